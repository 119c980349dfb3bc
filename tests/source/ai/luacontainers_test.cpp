/*
 * Checks the containers that Lua scripts can reach: arrays and lists they build themselves, the
 * construction queue, and the iterators that C++ functions return through morvane_iterator_policy.
 * The containers behind those functions have static storage, so a script walks the very object
 * that the test fills and inspects, and either side can change it in the middle of a walk. Run
 * gives the result of a chunk as its type and value, while RunFailing is for chunks whose second
 * line must raise an error. Because the containers outlive each test, TearDown has to empty them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>
#include <vector>

#include "morvanelib/core/array.h"
#include "morvanelib/core/list.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/lua/luainterface.h"
#include "source/ai/luaapi.h"
#include "source/ai/luaiterator.h"
#include "source/ai/subunitconstructionentry.h"
#include "source/country/country.h"
#include "source/country/countrylist.h"
#include "source/country/countrytag.h"
#include "source/units/subunitdefinition.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/ai/luachunk.h"
#include "tests/source/country/countryworld.h"

namespace
{

using ::testing::HasSubstr;
using ::testing::StartsWith;

using CQueue = CList<CSubUnitConstructionEntry>;

// What the test functions below hand to Lua through the iterator policy.
CList<int> g_ids;
CList<CCountryTag> g_tags;
// Holds pointers where the lists above hold values, so a null can stand among the elements; the
// test of null elements depends on that.
CArray<CCountry*> g_countries;
CQueue g_queue;

// Returns a reference, as do the other getters here, so that the iterator walks the live list and
// sees changes made during the loop.
const CList<int>& GetIds()
{
    return g_ids;
}

void AppendId(CScriptInt id)
{
    g_ids.AddTail(id);
}

// Removes every node, including the one a running walk stands on, and then adds 1 and 2. A walk
// must not carry on into these new nodes.
void RefillIds()
{
    g_ids.RemoveAll();
    g_ids.AddTail(1);
    g_ids.AddTail(2);
}

const CList<CCountryTag>& GetTags()
{
    return g_tags;
}

const CArray<CCountry*>& GetCountries()
{
    return g_countries;
}

// A nil from Lua arrives here as a null pointer and is added like any other element.
void AddCountry(CCountry* country)
{
    g_countries.Add(country);
}

const CQueue& GetQueue()
{
    return g_queue;
}

// The API in a state of its own with the countries GER and FRA, and test
// functions that give the containers above.
class LuaContainersTest : public CCountryWorldTest
{
protected:
    // The API is registered before the test functions and globals because luabind must know a
    // class before it can turn an object of it into a Lua value. The state outlives the temporary
    // CLuaState it is taken from, so TearDown closes it.
    void SetUp() override
    {
        CCountryWorldTest::SetUp();
        LoadCountries("GER = { }\nFRA = { }\n");
        m_state = CLuaState().m_state;
        RegisterLuaAPI(m_state);
        luabind::module(m_state)[(luabind::def("GetIds", &GetIds, morvane_iterator_policy),
                                  luabind::def("AppendId", &AppendId), luabind::def("RefillIds", &RefillIds),
                                  luabind::def("GetTags", &GetTags, morvane_iterator_policy),
                                  luabind::def("GetCountries", &GetCountries, morvane_iterator_policy),
                                  luabind::def("AddCountry", &AddCountry),
                                  luabind::def("GetQueue", &GetQueue, morvane_iterator_policy))];
        // Only the pointer is stored, so "queue" in a script is g_queue itself, and a removal made
        // in Lua shows in g_queue.GetSize().
        luabind::globals(m_state)["queue"] = &g_queue;
        luabind::globals(m_state)["null_type"] = GetNullSubUnitDefinition();
    }

    // Emptying comes first so that no element leaks into the next test. The state is closed while
    // the countries still stand, since Lua values may refer to them until then.
    void TearDown() override
    {
        g_ids.RemoveAll();
        g_tags.RemoveAll();
        g_countries.RemoveAll();
        g_queue.RemoveAll();
        lua_close(m_state);
        CCountryWorldTest::TearDown();
    }

    std::string Run(const std::string& code) { return RunLuaChunk(m_state, code); }

    // Runs code that must fail on its second line and gives the error.
    std::string RunFailing(const std::string& code)
    {
        CLogRecorder log;
        EXPECT_EQ(Run(code), "error") << code;
        const std::vector<std::string> lines = log.GetLines(LOG_ERROR);
        // A fatal gtest assertion works only in a function returning void, so a wrong count is
        // reported through this text instead, in which the caller's search for its message then
        // fails.
        if (lines.size() != 1u)
            return "no single error line";
        EXPECT_THAT(lines[0], StartsWith("LUA Error: test.lua:2: ")) << code;
        return lines[0];
    }

    // Appends without clearing: {3, 2, 1} puts 3 at the head and 1 at the tail of an empty queue,
    // and behind whatever a filled one holds.
    static void FillQueue(const std::vector<int>& priorities)
    {
        for (int priority : priorities)
            g_queue.AddTail({GetNullSubUnitDefinition(), priority});
    }

    lua_State* m_state = nullptr;
};

TEST_F(LuaContainersTest, ArraysStartAtZeroAndKeepWhatIsSet)
{
    struct Case
    {
        const char* code;
        const char* result;
    };
    // The third case reads x before the element is set to 2 and still finds 0, so GetAt gives a
    // copy. Sizes need not be whole: 2.9 makes an array that has an index 1, and -0.5 is accepted
    // although -1 is refused below. 65536 is accepted and 65537 is not, which marks the upper
    // limit.
    const Case cases[] = {
        {"local a = CArrayFix(3) return tostring(a:GetAt(0)) .. tostring(a:GetAt(1)) .. tostring(a:GetAt(2))",
         "string 000"},
        {"local a = CArrayFix(2) a:SetAt(1, CFixedPoint(1.5)) return a:GetAt(1)", "userdata 1.5"},
        {"local a = CArrayFix(1) local x = a:GetAt(0) a:SetAt(0, CFixedPoint(2)) return x", "userdata 0"},
        {"local a = CArrayFloat(2) a:SetAt(1, 2.5) return a:GetAt(1)", "number 2.5"},
        {"local a = CArrayFloat(2.9) a:SetAt(1, 1) return a:GetAt(1)", "number 1"},
        {"local a = CArrayFix(65536) return a:GetAt(65535)", "userdata 0"},
        {"local a = CArrayFloat(-0.5) return type(a)", "string userdata"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.code), c.result) << c.code;
}

TEST_F(LuaContainersTest, BadIndexesAndSizesRaiseErrorsAtTheScriptLine)
{
    struct Case
    {
        const char* code;
        const char* error;
    };
    // Index 3 is the first one beyond an array of three. The last two sizes are far too large and
    // not a number; 0/0 deserves its own case because each ordered comparison with it is false, so
    // a plain test against the two limits would let it pass. Their messages are matched without
    // the number.
    const Case cases[] = {
        {"local a = CArrayFix(3)\nreturn a:GetAt(3)", "index out of range"},
        {"local a = CArrayFix(3)\na:SetAt(3, CFixedPoint(1))", "index out of range"},
        {"local a = CArrayFloat(3)\nreturn a:GetAt(-1)", "index out of range"},
        {"local a = CArrayFloat(0)\nreturn a:GetAt(0)", "index out of range"},
        {"local n = -1\nreturn CArrayFix(n)", "-1 is no array size"},
        {"local n = 65537\nreturn CArrayFloat(n)", "65537 is no array size"},
        {"local n = 2^40\nreturn CArrayFix(n)", "is no array size"},
        {"local n = 0/0\nreturn CArrayFix(n)", "is no array size"},
        {"local empty = queue\nreturn empty:GetHeadData()", "the list is empty"},
        {"local empty = queue\nreturn empty:GetTailData()", "the list is empty"},
    };
    for (const Case& c : cases)
        EXPECT_THAT(RunFailing(c.code), HasSubstr(c.error)) << c.code;
}

TEST_F(LuaContainersTest, TheQueueRemovesFromEitherEndAndGivesCopies)
{
    // Removing from an empty queue answers false, whereas reading its head or tail raises an
    // error.
    EXPECT_EQ(Run("return queue:RemoveHead()"), "boolean false");
    EXPECT_EQ(Run("return queue:RemoveTail()"), "boolean false");
    EXPECT_EQ(Run("return queue:IsEmpty()"), "boolean true");

    FillQueue({5});
    EXPECT_EQ(Run("return queue:IsEmpty()"), "boolean false");
    EXPECT_EQ(Run("return queue:RemoveHead() and queue:IsEmpty()"), "boolean true");

    FillQueue({3, 2, 1});
    // The head has priority 3 and the tail 1, so 3 * 10 + 1 gives 31 and a swap of the two ends
    // would give 13.
    EXPECT_EQ(Run("return queue:GetHeadData().nPrio * 10 + queue:GetTailData().nPrio"), "number 31");
    // The head is read after its node has been removed, and still gives 3, so the script holds a
    // copy and not a reference into the queue.
    EXPECT_EQ(Run("local head = queue:GetHeadData() queue:RemoveHead() return head.nPrio"), "number 3");
    // The queue is now 2, 1. Removing the tail leaves 2, and "and" passes on its right operand
    // once the removal has answered true.
    EXPECT_EQ(Run("return queue:RemoveTail() and queue:GetTailData().nPrio"), "number 2");
    EXPECT_EQ(g_queue.GetSize(), 1);
    EXPECT_EQ(Run("return queue:GetHeadData().pUnit:IsValid()"), "boolean false");
}

TEST_F(LuaContainersTest, SubUnitListsGrowByAppendAndCountryListsFindNoEnemyWhenEmpty)
{
    EXPECT_EQ(Run("return SubUnitList():GetSize()"), "number 0");
    EXPECT_EQ(Run("local list = SubUnitList() SubUnitList.Append(list, null_type) return list:GetSize()"),
              "number 1");
    // Appending the same type twice counts twice: the list keeps duplicates.
    EXPECT_EQ(Run("local list = SubUnitList() SubUnitList.Append(list, null_type)"
                  " SubUnitList.Append(list, null_type) return list:GetSize()"),
              "number 2");
    // The global holds a bare pointer to this local list, so only chunks run within this test may
    // use it.
    CCountryList empty;
    luabind::globals(m_state)["countries"] = &empty;
    EXPECT_EQ(Run("return countries:IsEnemy(CCountryDataBase.GetTag('GER'))"), "boolean false");
}

TEST_F(LuaContainersTest, IteratorsWalkTheLiveContainerAndEndWithNil)
{
    for (int id : {5, 3, 9})
        g_ids.AddTail(id);
    g_tags.AddTail(LookupCountryTag("GER"));
    g_tags.AddTail(LookupCountryTag("FRA"));
    struct Case
    {
        const char* code;
        const char* result;
    };
    // The order matters, since all cases share g_ids: the two that change it stand last. Two
    // iterators keep separate places, so after a() has taken 5, a() + b() is 3 + 5. Appending 4
    // while at 3 lengthens the running walk to 5 3 9 4, but a refill at 5 ends it, although 1 and
    // 2 are in the list by then.
    const Case cases[] = {
        {"local s = '' for id in GetIds() do s = s .. id .. ' ' end return s", "string 5 3 9 "},
        {"local it = GetIds() it() it() it() return it() == nil and it() == nil", "boolean true"},
        {"local a, b = GetIds(), GetIds() a() return a() + b()", "number 8"},
        {"local s = '' for tag in GetTags() do s = s .. tostring(tag) end return s", "string GERFRA"},
        {"local n = 0 for tag in GetQueue() do n = n + 1 end return n", "number 0"},
        {"local s = '' for id in GetIds() do if id == 3 then AppendId(4) end s = s .. id end return s",
         "string 5394"},
        {"local s = '' for id in GetIds() do s = s .. id RefillIds() end return s", "string 5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.code), c.result) << c.code;
}

TEST_F(LuaContainersTest, NodesRemovedDuringTheGamesOwnWalkAreSkipped)
{
    // Of the two numbers removed, 3 lies between live nodes and 7 at the very end, so the iterator
    // must both step over a removed node and stop when only a removed one is left.
    for (int id : {5, 3, 9, 7})
        g_ids.AddTail(id);
    g_ids.BeginWalk();
    g_ids.Remove(3);
    g_ids.Remove(7);
    EXPECT_EQ(Run("local s = '' for id in GetIds() do s = s .. id .. ' ' end return s"), "string 5 9 ");
    g_ids.RemoveMarked();
}

TEST_F(LuaContainersTest, ElementsHeldByValueAreCopies)
{
    g_tags.AddTail(LookupCountryTag("GER"));
    EXPECT_EQ(Run("first = GetTags()() return first"), "userdata GER");
    // Overwrites the element inside the list. The global "first" was taken before and still reads
    // GER, so the iterator handed out a copy.
    g_tags.GetHeadData() = LookupCountryTag("FRA");
    EXPECT_EQ(Run("return first"), "userdata GER");
}

TEST_F(LuaContainersTest, ANullElementEndsTheLoopAndAnArrayReadsItsEndAnew)
{
    CCountry* germany = LookupCountryTag("GER").GetCountry();
    // A generic for loop in Lua stops at the first nil, and the null pointer becomes one. The
    // second Germany is therefore not reached, and the count is 1 of 3.
    g_countries.Add(germany);
    g_countries.Add(nullptr);
    g_countries.Add(germany);
    EXPECT_EQ(Run("local n = 0 for country in GetCountries() do n = n + 1 end return n"), "number 1");

    g_countries.RemoveAll();
    g_countries.Add(germany);
    // The array grows during the first pass and the walk reaches the new element. The check for n
    // == 1 keeps the loop from adding an element on each pass and never ending.
    EXPECT_EQ(Run("local n = 0 for country in GetCountries() do n = n + 1"
                  " if n == 1 then AddCountry(country) end end return n"),
              "number 2");
    // The array holds two countries here, so the third call already meets the end. The null added
    // afterwards lands at the place the fourth call would read, and the result is nil again.
    EXPECT_EQ(Run("local it = GetCountries() it() it() it() AddCountry(nil) return it()"), "nil nil");
}

// Removing nodes in the walk frees the node the iterator would take next;
// the walk must end there, not read it (the address sanitizer shows a read).
TEST_F(LuaContainersTest, AQueueWalkAcrossRemovalsEndsCleanly)
{
    struct Case
    {
        const char* body;
        const char* result;
        int left;
    };
    // Each removal ends the walk after the first entry, even that of the tail, which is far from
    // where the walk stands. The empty body is the control: with nothing removed, all four entries
    // are visited.
    const Case cases[] = {
        {"queue:RemoveHead()", "number 1", 3},
        {"queue:RemoveHead() queue:RemoveHead()", "number 1", 2},
        {"queue:RemoveTail()", "number 1", 3},
        {"", "number 4", 4},
    };
    for (const Case& c : cases) {
        // The case before may have left entries behind, so each one starts again from exactly
        // four.
        g_queue.RemoveAll();
        FillQueue({4, 3, 2, 1});
        EXPECT_EQ(Run(std::string("local n = 0 for entry in GetQueue() do n = n + 1 ") + c.body + " end return n"),
                  c.result)
            << c.body;
        EXPECT_EQ(g_queue.GetSize(), c.left) << c.body;
    }
}

TEST_F(LuaContainersTest, AnIteratorKeptBeyondItsCallIsAnError)
{
    g_ids.AddTail(1);
    // Stored in a global, the iterator survives the chunk. It works here because the call that
    // made it is still running; the next chunk is a new call into Lua, and there it must raise an
    // error instead of touching the list.
    EXPECT_EQ(Run("kept = GetIds() return kept()"), "number 1");
    EXPECT_THAT(RunFailing("local it = kept\nreturn it()"), HasSubstr("used after the call into Lua that made it"));
    // The error above must not spoil later calls: a new iterator works at once.
    EXPECT_EQ(Run("return GetIds()()"), "number 1");
}

} // namespace
