/*
 * Checks the classes and functions that the game gives its AI scripts, by running small Lua chunks
 * and comparing the type and text of their one result. The fixture makes a new Lua state over a
 * small world of countries for each test, registers the API in it and closes it before the world
 * goes. Some tests register further functions and classes in that state to see how game objects
 * reach Lua: by which class, with or without a finaliser, and as how many Lua objects. Others
 * check that a failing script is logged with its line and leaves the state usable, and that
 * registration sets the globals in a fixed order, once.
 */
#include "source/ai/luaapi.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <lua.hpp>

#include <luabind/luabind.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "morvanelib/core/random.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/lua/luainterface.h"
#include "source/ai/luabinding.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/country/countrytag.h"
#include "source/game/kovdate.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/ai/luachunk.h"
#include "tests/source/country/countryworld.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The API in a state of its own, made as the game makes its states, with the
// countries GER, FRA and REB.
class LuaApiTest : public CCountryWorldTest
{
protected:
    void SetUp() override
    {
        CCountryWorldTest::SetUp();
        LoadCountries("GER = { }\nFRA = { }\nREB = { }\n");
        // Only the state's pointer is kept from the temporary CLuaState, so closing it falls to
        // TearDown.
        m_state = CLuaState().m_state;
        RegisterLuaAPI(m_state);
    }

    void TearDown() override
    {
        // Closed before the world is torn down: closing runs the finalisers still waiting, and Lua
        // objects may refer to the world's countries.
        lua_close(m_state);
        CCountryWorldTest::TearDown();
    }

    // Runs a chunk named "test.lua" and gives its one result as
    // "type value", or "error" after reporting the error.
    std::string Run(const std::string& code) { return RunLuaChunk(m_state, code); }

    lua_State* m_state = nullptr;
};

TEST_F(LuaApiTest, FixedPointsConvertCountAndPrintAsTheGameDoes)
{
    struct Case
    {
        const char* code;
        const char* result;
    };
    // Values are held in thousandths: 0.0005 becomes 0.001, while 0.0004 and the product of two
    // 0.001 become 0. Printing keeps six digits, so 1234.567 shows as 1234.57. A fixed point on
    // the left gives a fixed point, a plain number on the left gives a number. GetRounded takes
    // halves to the even neighbour, 2.5 to 2 and 3.5 to 4. Division by zero raises no error but
    // gives -0.001.
    const Case cases[] = {
        {"return CFixedPoint(0.0004)", "userdata 0"},
        {"return CFixedPoint(0.0005)", "userdata 0.001"},
        {"return CFixedPoint(-0.0004)", "userdata 0"},
        {"return CFixedPoint(-0.0006)", "userdata -0.001"},
        {"return CFixedPoint()", "userdata 0"},
        {"return CFixedPoint(1) / CFixedPoint(0)", "userdata -0.001"},
        {"return CFixedPoint(2) * CFixedPoint(1.5)", "userdata 3"},
        {"return CFixedPoint(0.001) * CFixedPoint(0.001)", "userdata 0"},
        {"return CFixedPoint(0.25) - CFixedPoint(0.5)", "userdata -0.25"},
        {"return CFixedPoint(1234.567)", "userdata 1234.57"},
        {"return CFixedPoint(1.5) + 1", "userdata 2.5"},
        {"return CFixedPoint(3) / 2", "userdata 1.5"},
        {"return 10 - CFixedPoint(4)", "number 6"},
        {"return 10 / CFixedPoint(4)", "number 2.5"},
        {"return 2 * CFixedPoint(4)", "number 8"},
        {"return 1 + CFixedPoint(0.5)", "number 1.5"},
        {"return CFixedPoint(1) == 1", "boolean false"},
        {"return CFixedPoint(1) == CFixedPoint(1)", "boolean true"},
        {"return CFixedPoint(0.5) < CFixedPoint(1)", "boolean true"},
        {"return CFixedPoint(1) <= CFixedPoint(0.999)", "boolean false"},
        {"return CFixedPoint(2.5):Get()", "number 2.5"},
        {"return CFixedPoint(-2.5):GetTruncated()", "number -2"},
        {"return CFixedPoint(2.5):GetRounded()", "number 2"},
        {"return CFixedPoint(3.5):GetRounded()", "number 4"},
        // A result of the game's functions (here of arithmetic) meets values
        // the script made as their like.
        {"return CFixedPoint(0.5) + 0 == CFixedPoint(0.5)", "boolean true"},
        {"return CFixedPoint(0.5) == CFixedPoint(1) / 2", "boolean true"},
        {"return CFixedPoint(1) * 1 < CFixedPoint(2)", "boolean true"},
        {"return CFixedPoint(2) <= CFixedPoint(1) + 1", "boolean true"},
        {"return CFixedPoint(2) < CFixedPoint(1) + 1", "boolean false"},
        {"return (CFixedPoint(1.25) + 1):Get()", "number 2.25"},
        {"return (CFixedPoint(1) / 3):GetTruncated()", "number 0"},
        {"return tostring(CFixedPoint(1) / 3)", "string 0.333"},
        {"return CFixedPoint(1) + (CFixedPoint(1) / 4)", "userdata 1.25"},
        {"return 1 + (CFixedPoint(1) / 4)", "number 1.25"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.code), c.result) << c.code;
}

// A result the script keeps survives collections; one it drops is freed.
TEST_F(LuaApiTest, FixedPointResultsLiveWhileHeldAndAreFreedAfter)
{
    // Adding 0 makes each kept value a result of arithmetic instead of a constructed object. After
    // the collection all of them must still be readable: 1 to 1000 add up to 1000 * 1001 / 2 =
    // 500500.
    EXPECT_EQ(Run("local kept = {}\n"
                  "for i = 1, 1000 do kept[i] = CFixedPoint(i) + 0 local drop = CFixedPoint(i) * 2 end\n"
                  "collectgarbage()\n"
                  "local sum = CFixedPoint()\n"
                  "for i = 1, 1000 do sum = sum + kept[i] end\n"
                  "return sum"),
              "userdata 500500");
    // A collection frees what the one before it finalised: the constructed
    // operands have finalisers, and how many wait for theirs at the end
    // depends on the collector's pace.
    EXPECT_EQ(Run("local first = CFixedPoint(1) + 0\n"
                  "collectgarbage() collectgarbage() local before = collectgarbage('count')\n"
                  "for i = 1, 100000 do local x = CFixedPoint(1) + i end\n"
                  "collectgarbage() collectgarbage() return collectgarbage('count') - before < 64"),
              "boolean true");
}

TEST_F(LuaApiTest, StringsTagsIdentitiesAndGeneratorsAnswerScripts)
{
    // The same generator with the same seed, drawn from in C++, gives the number that the script's
    // first draw must match.
    CSimpleRandom generator;
    generator.Seed(5);
    const int firstDraw = generator.GetInteger();
    struct Case
    {
        const char* code;
        // A string of its own, since some of the results are put together at run time.
        std::string result;
    };
    // Looking up a tag ignores case, comparing two CStrings does not. An unknown tag gives the
    // null tag, which has index 0, prints as --- and is not valid, yet counts as real; REB is the
    // other way about in that IsReal is false for it. The seed 3000000000 is above the largest
    // signed 32-bit number, 2147483647, and must be taken as unsigned.
    const Case cases[] = {
        {"return CString('Abc')", "userdata Abc"},
        {"return CString('Abc'):GetCharPtr()", "string Abc"},
        {"return CString('Abc'):GetString()", "string Abc"},
        {"return CString('a') == CString('a')", "boolean true"},
        {"return CString('a') == CString('A')", "boolean false"},
        {"return CCountryDataBase.GetTag('ger')", "userdata GER"},
        {"return CCountryDataBase.GetTag('fRa'):GetTag()", "string FRA"},
        {"return CCountryDataBase.GetTag('GER'):GetIndex()", "number " + std::to_string(LookupCountryTag("GER").GetIndex())},
        {"return CCountryDataBase.GetTag('GER') == CCountryDataBase.GetTag('ger')", "boolean true"},
        {"return CCountryDataBase.GetTag('GER') == CCountryDataBase.GetTag('FRA')", "boolean false"},
        {"return CCountryDataBase.GetTag('GER'):IsValid()", "boolean true"},
        {"return CCountryDataBase.GetTag('GER'):GetCountry() ~= nil", "boolean true"},
        {"return CCountryDataBase.GetTag('REB'):IsReal()", "boolean false"},
        {"return CCountryDataBase.GetTag('xyz')", "userdata ---"},
        {"return CCountryDataBase.GetTag('xyz'):IsValid()", "boolean false"},
        {"return CCountryDataBase.GetTag('xyz'):IsReal()", "boolean true"},
        {"return CNullTag()", "userdata ---"},
        {"return CNullTag():GetIndex()", "number 0"},
        {"return CNullTag() == CCountryDataBase.GetTag('xyz')", "boolean true"},
        {"return type(CID())", "string userdata"},
        {"local r = CSimpleRandom() r:Seed(5) return r:GetInteger()", "number " + std::to_string(firstDraw)},
        {"local r = CSimpleRandom() r:Seed(3000000000) local n = r:GetNumber() return n >= 0 and n <= 1",
         "boolean true"},
        {"local r = CSimpleRandom() r:Seed(7) local f = r:GetFixedPoint()"
         " return f >= CFixedPoint(0) and f < CFixedPoint(1)",
         "boolean true"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.code), c.result) << c.code;
}

// Dates come from the game; these stand for a date the game hands over and
// one it hands over read-only.
CKovDate g_date(1936, 1, 1);

// Returned by a non-const reference, so a script can change the date itself.
CKovDate& GetTestDate()
{
    return g_date;
}

// The same date as above, but const: scripts may read it and must fail to change it.
const CKovDate& GetConstantTestDate()
{
    return g_date;
}

TEST_F(LuaApiTest, DatesReadTheirFieldsAndOnlyChangeWhenTheGameAllows)
{
    luabind::module(m_state)[(luabind::def("GetTestDate", &GetTestDate),
                              luabind::def("GetConstantTestDate", &GetConstantTestDate))];
    // The date is a global shared by whoever runs this test, so it is set afresh and not taken as
    // it was initialised.
    g_date = CKovDate(1936, 3, 5);
    EXPECT_EQ(Run("return GetConstantTestDate():GetYear()"), "number 1936");
    // Months and days count from 0: March reads as 2, and the 5th as 4.
    EXPECT_EQ(Run("return GetConstantTestDate():GetMonthOfYear()"), "number 2");
    EXPECT_EQ(Run("return GetConstantTestDate():GetDayOfMonth()"), "number 4");
    // The fraction is dropped, not rounded: 27 days after 5 March is 1 April, where 28 would give
    // 2 April. April reads as 3.
    EXPECT_EQ(Run("GetTestDate():AddDays(27.9) return GetTestDate():GetMonthOfYear()"), "number 3");
    EXPECT_EQ(g_date, CKovDate(1936, 4, 1));

    CLogRecorder log;
    EXPECT_EQ(Run("GetConstantTestDate():AddDays(1)"), "error");
    // The refused call must also have left the date as it was.
    EXPECT_EQ(g_date, CKovDate(1936, 4, 1));
    ASSERT_EQ(log.GetLines(LOG_ERROR).size(), 1u);
    EXPECT_THAT(log.GetLines(LOG_ERROR)[0], StartsWith("LUA Error: test.lua:1: "));
}

// A tag returned by value is a copy of its own each time, without a
// finaliser, and equal to another copy of the same tag.
TEST_F(LuaApiTest, ATagResultIsACopyWithoutAFinaliser)
{
    // If a finaliser were there, the expression would stop at false and the result would be a
    // boolean; the tag's letters come back only when there is none.
    EXPECT_EQ(Run("local tag = CCountryDataBase.GetTag('GER')\n"
                  "return debug.getmetatable(tag).__gc == nil and tag:GetTag()"),
              "string GER");
    // rawequal compares the Lua objects themselves and == goes through the class's comparison, so
    // two copies of one tag differ by the first and agree by the second.
    EXPECT_EQ(Run("local first, again = CCountryDataBase.GetTag('GER'), CCountryDataBase.GetTag('GER')\n"
                  "return not rawequal(first, again) and first == again and not (first == CCountryDataBase.GetTag('FRA'))"),
              "boolean true");
}

// A game object the game hands over by a pointer to its base class: Lua sees
// it as an object of its own class.
struct CTestVehicle
{
    // The virtual destructor makes the type polymorphic, without which the object's own class
    // could not be found through a pointer to its base.
    virtual ~CTestVehicle() = default;
    int GetWheels() const { return 4; }
};

struct CTestTruck : CTestVehicle
{
    int GetLoad() const { return 12; }
};

// Not registered: Lua sees it as the vehicle it is.
struct CTestBus : CTestVehicle
{
    int GetSeats() const { return 40; }
};

// Static objects, so they outlast every Lua state that refers to them and nobody has to free them.
CTestTruck g_truck;
CTestBus g_bus;

// The return type tells Lua only of a vehicle; that it is a truck has to be found out from the
// object.
CTestVehicle* GetTestVehicle()
{
    return &g_truck;
}

CTestVehicle* GetTestBus()
{
    return &g_bus;
}

// Objects that refer to the game's are made without a finaliser, yet are of
// the object's own class, with its base's methods, and go with the collector.
TEST_F(LuaApiTest, AnObjectThatRefersToTheGamesIsOfItsOwnClassWithoutAFinaliser)
{
    // The truck names the vehicle as its base, which is how it comes by GetWheels. The bus is
    // returned by a function but has no class here, on purpose.
    luabind::module(m_state)[(luabind::class_<CTestVehicle>("CTestVehicle").def("GetWheels", &CTestVehicle::GetWheels),
                              luabind::class_<CTestTruck, CTestVehicle>("CTestTruck")
                                  .def("GetLoad", &CTestTruck::GetLoad),
                              luabind::def("GetTestVehicle", &GetTestVehicle),
                              luabind::def("GetTestBus", &GetTestBus))];
    // The truck's own method gives 12 and its base's gives 4, so 12 * 10 + 4 = 124 shows that both
    // were found on the one object.
    EXPECT_EQ(Run("local truck = GetTestVehicle() return truck:GetLoad() * 10 + truck:GetWheels()"), "number 124");
    EXPECT_EQ(Run("return GetTestBus():GetWheels()"), "number 4") << "an unregistered class as its registered base";
    EXPECT_EQ(Run("local meta = debug.getmetatable(GetTestVehicle()) return meta.__gc == nil and meta.__index ~= nil"),
              "boolean true");
    EXPECT_EQ(Run("return rawequal(GetTestVehicle(), GetTestVehicle())"), "boolean false") << "a new object each time";
    // The count is in kilobytes: 10000 objects left alive would take far more than 16. One
    // collection is enough, since objects without a finaliser are freed in the same pass that
    // finds them dead.
    const std::string made = "collectgarbage() local before = collectgarbage('count')\n"
                             "for i = 1, 10000 do GetTestVehicle() end\n"
                             "collectgarbage() return collectgarbage('count') - before < 16";
    EXPECT_EQ(Run(made), "boolean true") << "freed by the collector";
}

// The class of an object's dynamic type is found again for each object: a
// type met unregistered is of its own class once it is registered.
TEST_F(LuaApiTest, AnObjectIsOfItsClassRegisteredAfterItsTypeWasMet)
{
    luabind::module(m_state)[(luabind::class_<CTestVehicle>("CTestVehicle").def("GetWheels", &CTestVehicle::GetWheels),
                              luabind::def("GetTestBus", &GetTestBus))];
    // Joins the number of wheels, whether GetWheels is missing and whether GetSeats is there. A
    // bus seen as a vehicle gives 4falsefalse, and one seen as a bus 4falsetrue.
    const std::string classOf = "local bus = GetTestBus() return bus:GetWheels() .. tostring(bus.GetWheels == nil)"
                                " .. tostring(bus.GetSeats ~= nil)";
    EXPECT_EQ(Run(classOf), "string 4falsefalse");
    // The type has been met by now, and the answer must not change for that.
    EXPECT_EQ(Run(classOf), "string 4falsefalse") << "again";
    // Registered only after buses have been handed over twice, so a class remembered from those
    // times would show here as a missing GetSeats.
    luabind::module(m_state)[luabind::class_<CTestBus, CTestVehicle>("CTestBus").def("GetSeats", &CTestBus::GetSeats)];
    EXPECT_EQ(Run(classOf), "string 4falsetrue");
    EXPECT_EQ(Run("return GetTestBus():GetSeats()"), "number 40");
}

// A vehicle whose wheels Lua reads as a property.
struct CTestCart : CTestVehicle
{
};

CTestCart g_cart;

// Declared as a vehicle like the others, so the property is found only if the object is seen as a
// cart.
CTestVehicle* GetTestCart()
{
    return &g_cart;
}

// An object without a finaliser finds its members, the fields a script gave
// it and a property as luabind's own object of the class does, before and
// after the first field of its own; another object of the same game object
// has none of them.
TEST_F(LuaApiTest, AnObjectWithoutAFinaliserFindsMembersAndItsOwnFieldsAsLuabindsOwn)
{
    // The constructors let a script make luabind's own truck and cart, against which the
    // handed-over ones are compared. Only the cart has a property, so the two classes cover
    // finding members with and without one.
    luabind::module(m_state)[(luabind::class_<CTestVehicle>("CTestVehicle").def("GetWheels", &CTestVehicle::GetWheels),
                              luabind::class_<CTestTruck, CTestVehicle>("CTestTruck")
                                  .def(luabind::constructor<>())
                                  .def("GetLoad", &CTestTruck::GetLoad),
                              luabind::class_<CTestCart, CTestVehicle>("CTestCart")
                                  .def(luabind::constructor<>())
                                  .property("wheels", &CTestCart::GetWheels),
                              luabind::def("GetTestVehicle", &GetTestVehicle),
                              luabind::def("GetTestCart", &GetTestCart))];
    // Reads a field not yet set and a missing member, then sets a field and puts a function over a
    // method. An object whose own fields go before its class's members gives "nil nil 73": 7 from
    // the note, 3 from the replaced GetWheels.
    const std::string reads = "local function Reads(object)\n"
                              "  local seen = { tostring(object.note), tostring(object.Missing) }\n"
                              "  object.note = 7\n"
                              "  object.GetWheels = function() return 3 end\n"
                              "  seen[#seen + 1] = object.note .. object:GetWheels()\n"
                              "  return table.concat(seen, ' ')\n"
                              "end\n";
    struct Case
    {
        const char* object;
        const char* luabinds;
    };
    const Case cases[] = {
        {"GetTestVehicle()", "CTestTruck()"},
        {"GetTestCart()", "CTestCart()"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(reads + "return Reads(" + c.object + ")"), Run(reads + "return Reads(" + c.luabinds + ")"))
            << c.object;
        // After one object has been given its fields, a second one for the same game object must
        // show no note and the class's 4 wheels: the fields belong to the Lua object, not to the
        // game's.
        EXPECT_EQ(Run(reads + "local object = " + c.object + " Reads(object)\n" +
                      "return tostring(" + c.object + ".note) .. " + c.object + ":GetWheels()"),
                  "string nil4")
            << c.object;
    }
    // Here 12 and 4 are joined as text, not added up, which is why the result is a string.
    EXPECT_EQ(Run("return GetTestVehicle():GetLoad() .. GetTestCart().wheels"), "string 124");
    EXPECT_EQ(Run("return type(debug.getmetatable(GetTestVehicle()).__index)"), "string table")
        << "a class without properties finds its members through its table";
}

TEST_F(LuaApiTest, BadCallsReportTheScriptLineAndTheNextCallWorks)
{
    struct Case
    {
        const char* code;
        const char* error;
    };
    // Each chunk fails on its second line, so the reported number shows that the failing line is
    // found and not merely the first. 2^40 is above the unsigned 32-bit limit of 4294967295, and
    // 0/0 is not a number at all. Ordering a fixed point against a number raises an error, unlike
    // ==, which just gives false; adding 0 repeats this for a result of arithmetic. os.exit is nil
    // in these states, so calling it fails.
    const Case cases[] = {
        {"local tag = CCountryDataBase.GetTag('GER')\nreturn tag.IsValid(CFixedPoint(1))", "No matching overload"},
        {"local r = CSimpleRandom()\nr:Seed(nil)", "No matching overload"},
        {"local r = CSimpleRandom()\nr:Seed(2^40)", "is no unsigned 32-bit integer"},
        {"local r = CSimpleRandom()\nr:Seed(0/0)", "is no unsigned 32-bit integer"},
        {"local x = CFixedPoint(0.5)\nreturn x < 1", "attempt to compare userdata with number"},
        {"local x = CFixedPoint(0.5)\nreturn 1 <= x", "attempt to compare number with userdata"},
        {"local x = CFixedPoint(0.5) + 0\nreturn x < 1", "attempt to compare userdata with number"},
        {"local x = CFixedPoint(0.5) + 0\nreturn x:Missing()", "attempt to call method 'Missing'"},
        {"local tag = CCountryDataBase.GetTag('GER')\nreturn tag.GetIndex(nil)", "No matching overload"},
        {"local text = 'x'\nreturn CString(nil)", "No matching overload"},
        {"local name = nil\nreturn CCountryDataBase.GetTag(name)", "No matching overload"},
        {"local f = os.exit\nf(1)", "attempt to call local 'f'"},
    };
    for (const Case& c : cases) {
        // A recorder for each case, so that exactly one line is expected every time.
        CLogRecorder log;
        EXPECT_EQ(Run(c.code), "error") << c.code;
        const std::vector<std::string> lines = log.GetLines(LOG_ERROR);
        ASSERT_EQ(lines.size(), 1u) << c.code;
        EXPECT_THAT(lines[0], StartsWith("LUA Error: test.lua:2: ")) << c.code;
        EXPECT_THAT(lines[0], HasSubstr(c.error)) << c.code;
        // A failed call must leave the state fit for the next one, so a good chunk runs after each
        // bad one in the same state.
        EXPECT_EQ(Run("return CFixedPoint(1) + CFixedPoint(2)"), "userdata 3") << "after " << c.code;
    }
}

// An endless loop has to be broken off by the limit on instructions and reported like any other
// error, and the state must go on working afterwards.
TEST_F(LuaApiTest, ARunawayScriptStopsAtItsLine)
{
    // Taken from GetLuaState and not from the fixture, as the script goes through the state's own
    // RunString here.
    CLuaState& state = *GetLuaState(0);
    RegisterLuaAPI(0);
    CLogRecorder log;
    state.RunString("local n = 0\nwhile true do n = n + 1 end");
    const std::vector<std::string> lines = log.GetLines(LOG_ERROR);
    ASSERT_EQ(lines.size(), 1u);
    // Lua names a chunk run from a string [string "..."], so the quote and bracket before :2: are
    // the end of that name, and 2 is the line of the loop.
    EXPECT_THAT(lines[0], HasSubstr("\"]:2: the script ran longer than 100 million instructions"));
    // A short script in the same state must not be stopped by what the first one used up; the log
    // still holds just the one line.
    state.RunString("local f = CFixedPoint(1) for i = 1, 1000 do f = f + CFixedPoint(1) end");
    EXPECT_EQ(log.GetLines(LOG_ERROR).size(), 1u);
}

TEST(LuaApiRegistrationTest, TheClassesBecomeGlobalsInTheirOrderOnce)
{
    // The order matters as much as the names: it is compared by position with the API's own list,
    // and later with the order in which the globals were set.
    const std::vector<std::string> expected = {
        "CID", "CArrayFloat", "CArrayFix", "CList_CSubUnitConstructionEntry", "CAI", "CFixedPoint", "CString",
        "CDate", "CCountryTag", "CNullTag", "CCountryDataBase", "CCountry", "CLawGroup", "CLaw", "CIdeologyData",
        "CGovernment", "CModifier", "CRule", "CCountryTagList", "CCountryList", "CAIStrategy", "CSubUnitDataBase",
        "CSubUnitDefinition", "CUnit", "CContinent", "CProvince", "CDiplomacyStatus", "CWar", "CIdeologyGroup",
        "CIdeology", "CFaction", "CAlignment", "CGoodsPool", "CCurrentGameState", "CTradeRoute",
        "CDiplomaticAction", "CTradeAction", "CDeclareWarAction", "CGuaranteeAction", "CInfluenceNation",
        "CMilitaryAccessAction", "CAllianceAction", "COfferMilitaryAccessAction", "CCallAllyAction", "CNapAction",
        "CInfluenceAllianceLeader", "CEmbargoAction", "CFactionAction", "CAISubscriber", "CAIAgent",
        "CAIForeignMinister", "CAIProductionMinister", "CAIEspionageMinister", "CAITechMinister",
        "CAIPoliticsMinister", "CEventScope", "CDecision", "CSimpleRandom", "CAIIntel", "CUnitList",
        "CDistributionSetting", "CCommand", "CConstructSingleUnitCommand", "CConstructUnitCommand",
        "CCancelUnitConstructionCommand", "SubUnitList", "CChangeInvestmentCommand", "CChangeLeadershipCommand",
        "CSubUnitConstructionEntry", "CBuilding", "CConstructBuildingCommand", "CBuildingDataBase",
        "CStrategicWarfare", "CChangeSpyPriority", "CChangeSpyMission", "SpyMission", "CSpyPresence",
        "CTechnologyCategory", "CTechnologyStatus", "CResearchBonus", "CTechnologyFolder", "CTechnology",
        "CNullTechnology", "CTechnologyDataBase", "CStartResearchCommand", "CLawDataBase", "CChangeLawCommand",
        "CLiberateCountryCommand", "CToggleMobilizationCommand", "CConstructConvoyCommand", "CConvoy",
        "CPeaceAction", "CSendExpeditionaryForceAction", "CLicenceTechnologyAction", "CDebtAction", "CTheatre"};
    // Stops the test on a difference, as the loop below uses the API's positions to index the
    // expected names.
    ASSERT_EQ(GetLuaAPIClassCount(), static_cast<int>(expected.size()));
    for (int position = 0; position < GetLuaAPIClassCount(); ++position)
        EXPECT_EQ(GetLuaAPIClassName(position), expected[position]) << position;

    // Each new global is recorded, in the order it is set.
    lua_State* state = NewLuaState();
    // Opened before the recording starts, so that Lua's own libraries are not among the recorded
    // names; the recorder also needs table.insert.
    luaL_openlibs(state);
    // __newindex is called only for a name that _G does not have yet, and rawset then really sets
    // it. The table registered is itself set before the metatable and so is not recorded.
    luaL_dostring(state, "registered = {}\n"
                         "setmetatable(_G, { __newindex = function(t, k, v)\n"
                         "  table.insert(registered, k) rawset(t, k, v) end })");
    RegisterLuaAPI(state);
    luaL_dostring(state, "first = CFixedPoint");
    // The second registration must change nothing: the class kept in first has to be the very
    // object that the global still holds.
    RegisterLuaAPI(state);
    // Leaves the table of names below the boolean on the stack, where the lines below read them.
    luaL_dostring(state, "return registered, rawequal(first, CFixedPoint)");
    EXPECT_TRUE(lua_toboolean(state, -1)) << "registered once";
    std::vector<std::string> globals;
    // Pushing the entry happens in the loop's condition, while the table is second from the top;
    // popping it at the end of each turn keeps the table there. The first nil ends the loop and
    // stays on the stack until the state is closed.
    for (int index = 1; lua_rawgeti(state, -2, index), !lua_isnil(state, -1); ++index) {
        // The text is copied before the value is popped, since Lua owns it.
        globals.emplace_back(lua_tostring(state, -1));
        lua_pop(state, 1);
    }
    lua_close(state);
    // luabind's own globals aside.
    globals.erase(std::remove_if(globals.begin(), globals.end(),
                                 [&](const std::string& name) {
                                     // This also drops the name first, which the test itself set
                                     // while recording.
                                     return std::find(expected.begin(), expected.end(), name) == expected.end();
                                 }),
                  globals.end());
    // Order and number both count, so a name recorded twice or out of its place would fail here.
    EXPECT_EQ(globals, expected);
}

} // namespace

// A game object that lasts (a country, its relation to another) gets one Lua
// object in a call however often it is asked for, and a new one in the next call; given before any call, each is
// new, since the game runs between calls and may free what it refers to.
TEST_F(LuaApiTest, ALastingObjectIsOneLuaObjectForTheCall)
{
    // Kept as script text, so that each place it is put in asks the game for the country again.
    const char* const germany = "CCountryDataBase.GetTag('GER'):GetCountry()";
    // The global kept holds the object beyond this call, for the chunks below to compare with and
    // use.
    const std::string sameCall = std::string("local first = ") + germany + "\n" +
                                 "local again = " + germany + "\n" +
                                 "kept = first\n"
                                 "return rawequal(first, again) and again:GetCountryTag():GetTag()";
    EXPECT_EQ(Run(sameCall), "string GER");
    EXPECT_EQ(Run(std::string("return rawequal(") + germany + ", CCountryDataBase.GetTag('FRA'):GetCountry())"),
              "boolean false");
    // The object from the first call is still alive in kept, yet the country asked for now is
    // another Lua object: sharing ends with the call.
    EXPECT_EQ(Run(std::string("return rawequal(kept, ") + germany + ")"), "boolean false");
    // The older object still works, as the country it refers to has not gone.
    EXPECT_EQ(Run("return kept:GetCountryTag():GetTag()"), "string GER");
    // A relation is shared by its partner as well: the same for France twice, but another one for
    // a different tag.
    const std::string relations = std::string("local germany = ") + germany + "\n" +
                                  "local france = CCountryDataBase.GetTag('FRA')\n"
                                  "local first = germany:GetRelation(france)\n"
                                  "return rawequal(first, germany:GetRelation(france)) and\n"
                                  "    not rawequal(first, germany:GetRelation(CCountryDataBase.GetTag('ITA')))";
    EXPECT_EQ(Run(relations), "boolean true");
    EXPECT_EQ(Run(std::string("local germany = ") + germany + "\n" +
                  "return rawequal(germany:GetPool(), germany:GetPool())"),
              "boolean true")
        << "a country's goods";

    CCountry* country = CCountryDataBase::GetTag("GER").GetCountry();
    // Pushed from C++ with no script running, so there is no call within which the two could be
    // shared.
    luabind::object(m_state, country).push(m_state);
    luabind::object(m_state, country).push(m_state);
    EXPECT_FALSE(lua_rawequal(m_state, -1, -2));
    // Takes both objects off again, leaving the stack as it was.
    lua_pop(m_state, 2);
}
