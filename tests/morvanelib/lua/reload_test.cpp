/*
 * Checks what ReloadFile does with a name: it finds the file's folder, runs the file if it is a
 * Lua script, and asks the objects registered under the resulting name to reload. Objects register
 * by being constructed and drop out by being destroyed, so the lifetimes of the locals in a test
 * decide who is asked. Recording objects append their names to a list owned by the test, which
 * shows both the choice and the order. Script runs show in a counter global of the shared Lua
 * state.
 */
#include "morvanelib/lua/reload.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "morvanelib/lua/reloadableinterface.h"
#include "tests/morvanelib/lua/scripting_fixture.h"
#include "tests/support/fixturepath.h"

namespace
{
// Records its name in a shared list when reloaded and answers as told.
class CRecordingReloadable : public CReloadableInterface
{
public:
    CRecordingReloadable(const char* fileName, std::vector<std::string>* calls, const char* name,
                         std::function<bool()> onReload = [] { return true; })
        : CReloadableInterface(fileName), m_calls(calls), m_name(name), m_onReload(std::move(onReload))
    {
    }

    bool Reload() override
    {
        // Recorded before the callback runs, so an object that answers false still appears in the
        // list.
        m_calls->push_back(m_name);
        return m_onReload();
    }

private:
    // Borrowed from the test, which declares the list before the objects so that it outlives them.
    std::vector<std::string>* m_calls;
    std::string m_name;
    std::function<bool()> m_onReload;
};

using ReloadTest = CScriptingTest;
using Calls = std::vector<std::string>;

TEST_F(ReloadTest, AsksEveryRegisteredObjectInOrder)
{
    Calls calls;
    bool secondSucceeds = false;
    CRecordingReloadable first("panel.txt", &calls, "first");
    CRecordingReloadable second("panel.txt", &calls, "second", [&] { return secondSucceeds; });
    CRecordingReloadable third("panel.txt", &calls, "third");
    CRecordingReloadable elsewhere("other.txt", &calls, "elsewhere");

    // The second object's failure makes the whole answer false but does not stop the round: the
    // third is still asked.
    EXPECT_FALSE(ReloadFile("panel.txt"));
    EXPECT_EQ(calls, (Calls{"first", "second", "third"}));

    calls.clear();
    secondSucceeds = true;
    EXPECT_TRUE(ReloadFile("panel.txt"));
    EXPECT_EQ(calls, (Calls{"first", "second", "third"}));
}

TEST_F(ReloadTest, LooksFilesUpInTheirFolder)
{
    struct Case
    {
        const char* requested;
        const char* finalName;
        int runs;  // of script/reload_counter.lua
    };
    // A bare name goes to script or interface by its extension, and backslashes become slashes.
    // The file is found despite different capitals, yet objects are matched under the name as
    // typed. A missing file is no failure; it just runs nothing.
    const Case cases[] = {
        {"reload_counter.lua", "script/reload_counter.lua", 1},
        {"script/reload_counter.lua", "script/reload_counter.lua", 1},
        {"script\\reload_counter.lua", "script/reload_counter.lua", 1},
        {"Reload_Counter.lua", "script/Reload_Counter.lua", 1},
        {"missing.lua", "script/missing.lua", 0},
        {"panel.gui", "interface/panel.gui", 0},
        {"missing.gui", "interface/missing.gui", 0},
    };
    for (const Case& c : cases)
    {
        Calls calls;
        CRecordingReloadable asRequested(c.requested, &calls, "requested");
        CRecordingReloadable asFound(c.finalName, &calls, "found");
        const lua_Integer runsBefore = GetGlobalInteger("ReloadCounter");

        EXPECT_TRUE(ReloadFile(c.requested)) << c.requested;
        const bool renamed = std::string(c.requested) != c.finalName;
        // When the name is already final, both objects are registered under it and answer in the
        // order they were made. Otherwise only the one under the final name is asked.
        EXPECT_EQ(calls, (renamed ? Calls{"found"} : Calls{"requested", "found"})) << c.requested;
        // The counter keeps growing across cases in the shared state, so only the difference
        // counts.
        EXPECT_EQ(GetGlobalInteger("ReloadCounter") - runsBefore, c.runs) << c.requested;
    }
    EXPECT_TRUE(m_log.empty());
}

TEST_F(ReloadTest, FailingScriptFailsButObjectsStillReload)
{
    Calls calls;
    CRecordingReloadable reloadable("script/reload_syntax_error.lua", &calls, "reloadable");

    // The object is registered under the name with its folder, which is the name ReloadFile
    // arrives at.
    EXPECT_FALSE(ReloadFile("reload_syntax_error.lua"));
    EXPECT_FALSE(calls.empty());
    EXPECT_FALSE(m_log.empty());
}

TEST_F(ReloadTest, NothingToLoadAndNobodyRegisteredSucceeds)
{
    EXPECT_TRUE(ReloadFile("nothing.lua"));
    EXPECT_TRUE(ReloadFile("nothing.txt"));
}

TEST_F(ReloadTest, DestroyedObjectIsNotAsked)
{
    Calls calls;
    auto gone = std::make_unique<CRecordingReloadable>("panel.txt", &calls, "gone");
    CRecordingReloadable kept("panel.txt", &calls, "kept");
    gone.reset();

    EXPECT_TRUE(ReloadFile("panel.txt"));
    EXPECT_EQ(calls, Calls{"kept"});
}

TEST_F(ReloadTest, ObjectsMadeOrDestroyedDuringTheReloadAreNotAsked)
{
    Calls calls;
    // Both pointers are declared before the rebuilder because its callback captures them by
    // reference.
    std::unique_ptr<CRecordingReloadable> destroyed;
    std::unique_ptr<CRecordingReloadable> made;
    CRecordingReloadable rebuilder("panel.txt", &calls, "rebuilder", [&] {
        destroyed.reset();
        made = std::make_unique<CRecordingReloadable>("panel.txt", &calls, "made");
        return true;
    });
    // Made after the rebuilder, so it is still waiting its turn when the callback destroys it.
    // Asking it then would touch freed memory.
    destroyed = std::make_unique<CRecordingReloadable>("panel.txt", &calls, "destroyed");
    CRecordingReloadable last("panel.txt", &calls, "last");

    EXPECT_TRUE(ReloadFile("panel.txt"));
    EXPECT_EQ(calls, (Calls{"rebuilder", "last"}));
}

TEST_F(ReloadTest, RefusesNamesOutsideTheGameFolder)
{
    // Kept in a named string because the array below stores only a pointer to its characters.
    const std::string absolute = std::string(FixturesDir()) + "/scripting/script/reload_counter.lua";
    const char* const names[] = {
        "../scripting/script/reload_counter.lua",
        "script/../script/reload_counter.lua",
        "..\\scripting\\script\\reload_counter.lua",
        absolute.c_str(),
    };
    for (const char* name : names)
    {
        Calls calls;
        // Registered under the very name requested, so an empty list shows that the refusal comes
        // before any object is asked.
        CRecordingReloadable reloadable(name, &calls, "reloadable");
        const lua_Integer runsBefore = GetGlobalInteger("ReloadCounter");

        EXPECT_FALSE(ReloadFile(name)) << name;
        EXPECT_TRUE(calls.empty()) << name;
        EXPECT_EQ(GetGlobalInteger("ReloadCounter"), runsBefore) << name;
    }
}
}  // namespace
