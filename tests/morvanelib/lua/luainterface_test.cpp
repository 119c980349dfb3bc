/*
 * Drives the Lua wrapper from outside: the state pool, the libraries scripts see, the statuses of
 * file loads, and the error report that reloads a failing script a limited number of times. The
 * fixture tests share state 0, so script globals outlive a test, and the base SetUp raises an
 * error without a script name to bring the reload allowance back to its start. Results are read
 * from script globals and from the lines in m_log. The last two tests need no fixture: one makes a
 * state of its own, the other passes plain text.
 */
#include "morvanelib/lua/luainterface.h"

#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>

#include "tests/morvanelib/lua/scripting_fixture.h"

namespace
{
class LuaInterfaceTest : public CScriptingTest
{
protected:
    void SetUp() override
    {
        // Must come first: it enters the fixture folder, against which the relative script path
        // below is resolved.
        CScriptingTest::SetUp();
        ASSERT_EQ(Lua().RunFile("script/fails_in_function.lua", CString()), LUA_STATUS_OK);
    }

public:

    // How many more errors in a script function the error report answers with
    // a reload. Spends the allowance, which then starts again.
    int ReloadsLeft()
    {
        int reloads = 0;
        // With the full allowance, ten calls change LoadCount and the eleventh does not, which
        // returns 10. A report that never stopped reloading would end the loop at 11 instead of
        // hanging the test.
        for (; reloads <= 10; ++reloads)
        {
            const lua_Integer loadsBefore = GetGlobalInteger("LoadCount");
            Lua().CallGlobal("FailInFunction");
            if (GetGlobalInteger("LoadCount") == loadsBefore)
                break;
        }
        return reloads;
    }

    // Public because the case lambdas call it through a LuaInterfaceTest reference, which a
    // derived test class may not do with a protected member.
    void FailInFunction(int times)
    {
        for (int i = 0; i < times; ++i)
            Lua().CallGlobal("FailInFunction");
    }

    int CountErrorLines() const
    {
        int count = 0;
        // Find must answer position 0, so a line that merely contains the prefix further on is not
        // counted.
        for (const CString& line : m_log)
            count += line.Find(CString("LUA Error: "), 0) == 0 ? 1 : 0;
        return count;
    }

    // An expression that fails to compile or raises an error never reaches the assignment, so the
    // global stays nil and the answer is false.
    bool Holds(const char* expression)
    {
        Lua().RunString(CString("ExpressionHolds = ") + CString(expression));
        const bool holds = IsGlobalTrue("ExpressionHolds");
        // Cleared so that a true left in the shared state cannot answer for a later expression
        // that fails.
        Lua().RunString("ExpressionHolds = nil");
        return holds;
    }
};

TEST_F(LuaInterfaceTest, PoolHoldsOneStateMadeOnFirstUse)
{
    EXPECT_EQ(GetLuaStateCount(), 1);
    EXPECT_EQ(GetLuaState(0), GetLuaState(0));
    EXPECT_NE(GetLuaState(0)->m_state, nullptr);
    EXPECT_THROW(GetLuaState(1), std::out_of_range);
}

TEST_F(LuaInterfaceTest, ScriptsSeeTheLibrariesTheyNeedAndNoWayOut)
{
    // The Lua 5.1 names loadstring, unpack and module must exist beside newer ones. Stock Lua has
    // four package searchers, two of them for native libraries; here two remain. Precompiled
    // chunks are refused, while text loads even under mode 'b' and still gets the environment
    // passed to load.
    const char* const expressions[] = {
        "string.format('%d', 7) == '7' and math.floor(2.5) == 2",
        "type(table.insert) == 'function' and type(coroutine.wrap) == 'function'",
        "loadstring('return 1')() == 1 and unpack({4}) == 4 and type(module) == 'function'",
        "os.execute == nil and io.popen == nil and package.loadlib == nil",
        "#package.searchers == 2 and not pcall(require, 'no_such_native_module')",
        "load(string.dump(function() end)) == nil and loadstring(string.dump(function() end)) == nil",
        "load('return 2')() == 2 and load('return x', 'c', 'b', {x = 3})() == 3",
    };
    for (const char* expression : expressions)
        EXPECT_TRUE(Holds(expression)) << expression;
    // An expression that raised an error would have left a line here, so this also tells a false
    // answer from a failed one.
    EXPECT_TRUE(m_log.empty());
}

TEST_F(LuaInterfaceTest, RunStringRunsTextAndReportsWhatFails)
{
    Lua().RunString("TextRan = true");
    EXPECT_TRUE(IsGlobalTrue("TextRan"));
    EXPECT_TRUE(m_log.empty());

    // The stray bracket is a syntax error, so the whole chunk is rejected before its assignment
    // can run.
    Lua().RunString("BrokenTextRan = true )");
    EXPECT_FALSE(IsGlobalTrue("BrokenTextRan"));
    ASSERT_EQ(m_log.size(), 1u);
    const CString& line = m_log[0];
    EXPECT_EQ(line.Find(CString("LUA Error: [string \"BrokenTextRan = true )\"]:1:"), 0), 0);
    EXPECT_NE(line.Find(CString(" - no script source to reload\n"), 0), -1);
}

TEST_F(LuaInterfaceTest, CallGlobalOfMissingNameIsRunError)
{
    // The call comes from C++ and not from a Lua line, so Lua puts no file and line before the
    // message and there is no script to reload.
    EXPECT_EQ(Lua().CallGlobal("NoSuchGlobal"), LUA_STATUS_RUN_ERROR);
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_EQ(m_log[0], CString("LUA Error: attempt to call a nil value - no script source to reload\n"));
}

TEST_F(LuaInterfaceTest, RunFileAnswersLua51Statuses)
{
    struct Case
    {
        const char* file;
        const char* function;
        int status;
        const char* logged;  // first error line holds it; null: nothing logged
    };
    // The status tells how loading went, not the function: good.lua answers OK even when the
    // function fails or does not exist. When loading fails, MarkGood is not called. These files
    // lie outside the script folder, so an error brings no reload and logs a single line.
    const Case cases[] = {
        {"other/good.lua", "", LUA_STATUS_OK, nullptr},
        {"other/good.lua", "MarkGood", LUA_STATUS_OK, nullptr},
        {"other/good.lua", "FailGood", LUA_STATUS_OK, "other/good.lua:8: good file, bad function"},
        {"other/good.lua", "NoSuchFunction", LUA_STATUS_OK, "attempt to call a nil value"},
        {"other/missing.lua", "MarkGood", LUA_STATUS_FILE_ERROR, "cannot open other/missing.lua"},
        {"other/syntax_error.lua", "MarkGood", LUA_STATUS_SYNTAX_ERROR, "other/syntax_error.lua:"},
        {"other/run_error.lua", "MarkGood", LUA_STATUS_RUN_ERROR, "other/run_error.lua:2: run error"},
    };
    for (const Case& c : cases)
    {
        m_log.clear();
        // The state is shared by the cases, so a mark left by an earlier one has to go.
        Lua().RunString("GoodMarked = nil");
        EXPECT_EQ(Lua().RunFile(c.file, c.function), c.status) << c.file << " " << c.function;
        const bool shouldMark = c.status == LUA_STATUS_OK && CString(c.function) == CString("MarkGood");
        EXPECT_EQ(IsGlobalTrue("GoodMarked"), shouldMark) << c.file << " " << c.function;
        if (c.logged == nullptr)
        {
            EXPECT_TRUE(m_log.empty()) << c.file << " " << c.function;
            continue;
        }
        ASSERT_EQ(m_log.size(), 1u) << c.file << " " << c.function;
        EXPECT_EQ(m_log[0].Find(CString("LUA Error: "), 0), 0);
        EXPECT_NE(m_log[0].Find(CString(c.logged), 0), -1) << m_log[0];
    }
    // run_error.lua ran up to its failing line, whereas syntax_error.lua ran nothing at all.
    EXPECT_TRUE(IsGlobalTrue("RunErrorReached"));
    EXPECT_FALSE(IsGlobalTrue("SyntaxErrorRan"));
}

TEST_F(LuaInterfaceTest, ScriptThatAlwaysFailsIsReloadedTenTimes)
{
    EXPECT_EQ(Lua().RunFile("script/always_fails.lua", CString()), LUA_STATUS_RUN_ERROR);
    // The first run logs one line and each of the ten reloads fails with another: 1 + 10 = 11.
    EXPECT_EQ(CountErrorLines(), 11);
    EXPECT_EQ(m_log.size(), 11u);
    EXPECT_EQ(m_log[0], CString("LUA Error: script/always_fails.lua:2: always fails\n"));
}

TEST_F(LuaInterfaceTest, ReloadAllowanceCountsErrorsInARow)
{
    struct Case
    {
        const char* name;
        std::function<void(LuaInterfaceTest&)> before;
        int errorLines;
        int reloadsLeft;
    };
    // Three function errors leave 10 - 3 = 7 reloads. An error naming no script starts the
    // allowance again, and a table as error value changes nothing. After three errors the failing
    // script logs its first run and the seven reloads left, 3 + 8 lines, and the refused reload
    // restores the allowance to 10.
    const Case cases[] = {
        {"nothing", [](LuaInterfaceTest&) {}, 0, 10},
        {"errors in a function", [](LuaInterfaceTest& t) { t.FailInFunction(3); }, 3, 7},
        {"error without script name", [](LuaInterfaceTest& t) { t.FailInFunction(3); Lua().RunString("error('x')"); }, 4, 10},
        {"error value that is a table", [](LuaInterfaceTest& t) { t.FailInFunction(3); Lua().RunString("error({})"); }, 3, 7},
        {"missing script file", [](LuaInterfaceTest&) { Lua().RunFile("script/missing.lua", CString()); }, 1, 9},
        {"always failing script", [](LuaInterfaceTest&) { Lua().RunFile("script/always_fails.lua", CString()); }, 11, 10},
        {"always failing script after errors",
         [](LuaInterfaceTest& t) { t.FailInFunction(3); Lua().RunFile("script/always_fails.lua", CString()); }, 3 + 8, 10},
    };
    for (const Case& c : cases)
    {
        m_log.clear();
        c.before(*this);
        // Counted before ReloadsLeft, whose own failing calls log further lines. ReloadsLeft also
        // leaves a full allowance for the next case.
        EXPECT_EQ(CountErrorLines(), c.errorLines) << c.name;
        EXPECT_EQ(ReloadsLeft(), c.reloadsLeft) << c.name;
    }
}

TEST_F(LuaInterfaceTest, ErrorValueThatIsNoTextIsDroppedUnlogged)
{
    lua_State* state = Lua().m_state;
    const int top = lua_gettop(state);
    lua_newtable(state);
    ReportLuaError(state);
    // The report takes the error value off the stack even when it logs nothing.
    EXPECT_EQ(lua_gettop(state), top);
    EXPECT_TRUE(m_log.empty());
}

// The binding and the game place objects of any alignment in userdata.
TEST(NewLuaStateTest, UserdataIsAlignedForAnyObject)
{
    lua_State* state = NewLuaState();
    ASSERT_NE(state, nullptr);
    for (std::size_t size : {1, 8, 24, 40, 100, 4096})
    {
        // Lua puts its own header before the object, so this checks the pool's block offset and
        // the header length together. The userdata stay on the stack, hence alive, until the state
        // closes.
        const void* block = lua_newuserdata(state, size);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u) << size;
    }
    lua_close(state);
}

TEST(GetScriptNameFromErrorTest, FindsTheScriptFileInTheText)
{
    struct Case
    {
        const char* text;
        const char* name;
    };
    // The name runs from the first script folder, with either slash, to a .lua after it, and keeps
    // its slashes. Of two names the earlier wins, whichever slash it uses. A .lua standing before
    // the folder does not count, and a path that climbs with .. gives an empty name.
    const Case cases[] = {
        {"script\\ai\\minister.lua:3: attempt to call a nil value", "script\\ai\\minister.lua"},
        {"script/ai/minister.lua:12: attempt to index a nil value", "script/ai/minister.lua"},
        {"in script/a.lua and script\\b.lua", "script/a.lua"},
        {"in script\\a.lua and script/b.lua", "script\\a.lua"},
        {"cannot open script\\missing.lua", "script\\missing.lua"},
        {"script\\ names no file", ""},
        {"[string \"x = 1 +\"]:1: unexpected symbol near <eof>", ""},
        {"script/ names no file", ""},
        {".lua before script/x", ""},
        {"script/../../home/evil.lua:1: leaves the folder", ""},
        {"script\\..\\..\\home\\evil.lua:1: leaves the folder", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetScriptNameFromError(c.text), CString(c.name)) << c.text;
}
}  // namespace
