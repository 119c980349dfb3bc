#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>
#include <vector>

#include "morvanelib/core/random.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/lua/luainterface.h"
#include "morvanelib/net/session.h"
#include "source/ai/aistrategy.h"
#include "source/ai/kovai.h"
#include "source/ai/ministers.h"
#include "source/config/flags.h"
#include "source/country/country.h"
#include "source/diplomacy/declarewaraction.h"
#include "source/diplomacy/diplomaticactioncommand.h"
#include "source/diplomacy/peaceaction.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/construction.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/map/province.h"
#include "source/units/subunitdatabase.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/ai/commandwatch.h"
#include "tests/source/game/samplegame.h"

namespace
{

// The sample game under way, with the AI of its computer countries, whose
// scripts the tests replace.
class MinistersTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_game.StartNewGame();
        m_game.SetUp(7);
    }

    static CCurrentGameState& State() { return GetCurrentGameState(); }

    CAIForeignMinister& ForeignMinister(const char* tag)
    {
        return *State().FindAI(LookupCountryTag(tag).GetIndex())->GetForeignMinister();
    }

    static void RunLua(const std::string& code) { GetLuaState(0)->RunString(code.c_str()); }

    static std::string LuaText(const char* name)
    {
        lua_State* state = GetLuaState(0)->m_state;
        lua_getglobal(state, name);
        const char* text = lua_tostring(state, -1);
        std::string result = text ? text : "nil";
        lua_pop(state, 1);
        return result;
    }

    static double LuaNumber(const char* name)
    {
        lua_State* state = GetLuaState(0)->m_state;
        lua_getglobal(state, name);
        const double number = lua_tonumber(state, -1);
        lua_pop(state, 1);
        return number;
    }

    // The day after the date, at the same hour.
    void NextDay()
    {
        CKovDate date = State().GetDate();
        date.AddHours(24);
        State().SetDate(date);
    }

    // Runs what the AI posted.
    void RunCommands() { m_game.RunFrame(); }

    CHeadlessGame m_game;
};

TEST_F(MinistersTest, AMinisterCallsItsScriptOnceADayAndCarriesOnAfterAnError)
{
    RunLua("calls = 0\nfunction ForeignMinister_Tick(minister) calls = calls + 1 end");
    CAIForeignMinister& minister = ForeignMinister("GER");
    NextDay();
    const uint32_t draws = State().GetAIRandom().GetCount();
    minister.Tick();
    minister.Tick();
    EXPECT_EQ(State().GetAIRandom().GetCount(), draws + 2) << "each tick draws its countdown";
    EXPECT_EQ(LuaNumber("calls"), 1);
    EXPECT_GE(minister.GetCountdown(), 10);
    EXPECT_LE(minister.GetCountdown(), 24);

    CLogRecorder log;
    RunLua("function ForeignMinister_Tick(minister) calls = calls + 1; error('no plan') end");
    NextDay();
    minister.Tick();
    NextDay();
    minister.Tick();
    int errors = 0;
    for (const std::string& line : log.GetLines(LOG_ERROR))
        errors += line.find("no plan") != std::string::npos ? 1 : 0;
    EXPECT_EQ(errors, 2);
    EXPECT_EQ(LuaNumber("calls"), 3);
}

TEST_F(MinistersTest, AScriptsBadTagIsALuaError)
{
    CLogRecorder log;
    RunLua("function ForeignMinister_Tick(minister) minister:ProposeWar(CNullTag(), 90) end");
    CAIForeignMinister& minister = ForeignMinister("GER");
    minister.Tick();
    bool reported = false;
    for (const std::string& line : log.GetLines(LOG_ERROR))
        reported = reported || line.find("--- is no country of the game") != std::string::npos;
    EXPECT_TRUE(reported);
    EXPECT_TRUE(minister.GetProposedWarTarget().IsNull());
}

TEST_F(MinistersTest, AWarTargetMustBeatTheHeldOneByMoreThanForty)
{
    CAIForeignMinister& minister = ForeignMinister("GER");
    const CCountryTag france = LookupCountryTag("FRA");
    const CCountryTag poland = LookupCountryTag("POL");
    minister.ProposeWar(france, 30.0f);
    EXPECT_TRUE(minister.GetProposedWarTarget().IsNull());
    minister.ProposeWar(france, 60.0f);
    EXPECT_EQ(minister.GetProposedWarTarget(), france);
    minister.ProposeWar(poland, 90.0f);
    EXPECT_EQ(minister.GetProposedWarTarget(), france);
    minister.ProposeWar(poland, 100.0f);
    EXPECT_EQ(minister.GetProposedWarTarget(), france) << "forty more keeps the held target";
    minister.ProposeWar(poland, 100.5f);
    EXPECT_EQ(minister.GetProposedWarTarget(), poland);
    minister.ClearWarProposal();
    EXPECT_TRUE(minister.GetProposedWarTarget().IsNull());
}

TEST_F(MinistersTest, ADecisionWeighedOneOrMoreIsTakenByCommand)
{
    State().SetDate(CKovDate(1936, 6, 2, 5));
    CCountry& yugoslavia = *LookupCountryTag("YUG").GetCountry();
    CAIForeignMinister& minister = ForeignMinister("YUG");
    RunLua("function ForeignMinister_EvaluateDecision(minister, decision, scope) return 0.9 end");
    minister.ExecuteDiploDecisions();
    RunCommands();
    EXPECT_FALSE(yugoslavia.GetFlags().HasFlag("balkan_entente"));

    RunLua("function ForeignMinister_EvaluateDecision() return 'yes' end");
    EXPECT_THROW(minister.ExecuteDiploDecisions(), std::runtime_error);

    RunLua("function ForeignMinister_EvaluateDecision(minister, decision, scope)\n"
           "  return decision:GetKey():GetCharPtr() == 'balkan_entente' and 1.0 or 0 end");
    minister.ExecuteDiploDecisions();
    RunCommands();
    EXPECT_TRUE(yugoslavia.GetFlags().HasFlag("balkan_entente"));
}

TEST_F(MinistersTest, AnAIPostsNoProposalInAnotherCountrysName)
{
    const CCountryTag hungary = LookupCountryTag("HUN");
    const CCountryTag czechoslovakia = LookupCountryTag("CZE");
    CKovAI& czechAI = *State().FindAI(czechoslovakia.GetIndex());
    hungary.GetCountry()->ChangeNeutrality(CFixedPoint(-100));
    hungary.GetCountry()->ChangeDiplomaticInfluence(CFixedPoint(100));
    CDeclareWarAction declaration(hungary, czechoslovakia, State().GetDate());
    ASSERT_TRUE(declaration.IsSelectable());
    EXPECT_FALSE(czechAI.PostAction(declaration));
    RunCommands();
    EXPECT_FALSE(hungary.GetCountry()->IsEnemy(czechoslovakia));
    EXPECT_TRUE(State().FindAI(hungary.GetIndex())->PostAction(declaration)) << "Hungary's own AI may";
}

// A minister's script plans only its own country's wars: another country's
// AI would post the plan in that country's name.
TEST_F(MinistersTest, AScriptChangesNoOtherCountrysStrategy)
{
    CLogRecorder log;
    RunLua("function ForeignMinister_Tick(minister)\n"
           "  local france = CCountryDataBase.GetTag('FRA')\n"
           "  CCountryDataBase.GetTag('HUN'):GetCountry():GetStrategy():PrepareWar(france, 60)\n"
           "end");
    ForeignMinister("GER").Tick();
    RunCommands();
    bool reported = false;
    for (const std::string& line : log.GetLines(LOG_ERROR))
        reported = reported || line.find("may not change the strategy of HUN") != std::string::npos;
    EXPECT_TRUE(reported);
    EXPECT_FALSE(LookupCountryTag("HUN").GetCountry()->GetStrategy().IsPreparingWarWith(LookupCountryTag("FRA")));
}

TEST_F(MinistersTest, AReadyPreparedWarIsDeclaredOnce)
{
    CCountry& hungary = *LookupCountryTag("HUN").GetCountry();
    const CCountryTag czechoslovakia = LookupCountryTag("CZE");
    hungary.GetStrategy().PrepareWar(czechoslovakia, 100.0f);
    hungary.ChangeNeutrality(CFixedPoint(-100));
    hungary.ChangeDiplomaticInfluence(CFixedPoint(100));
    ASSERT_TRUE(hungary.GetStrategy().IsReadyForWar(czechoslovakia));
    ASSERT_TRUE(CDeclareWarAction(hungary.GetCountryTag(), czechoslovakia, State().GetDate()).IsSelectable());
    ASSERT_EQ(hungary.GetStrategy().GetWarTargets().GetSize(), 1);
    const int wars = State().GetActiveWars().GetSize();
    CAIForeignMinister& minister = ForeignMinister("HUN");
    NextDay();
    minister.Tick();
    RunCommands();
    EXPECT_TRUE(hungary.IsEnemy(czechoslovakia));
    NextDay();
    minister.Tick();
    RunCommands();
    EXPECT_EQ(State().GetActiveWars().GetSize(), wars + 1);
}

// Hungary's sample leaning claims Kosice and Uzhhorod: from June 1936 it
// offers Czechoslovakia peace once it holds both, even with more of
// Czechoslovakia's land, which the peace gives back. The offering case comes
// last, since its diplomat stays on the way.
TEST_F(MinistersTest, TheSamplePeaceIsOfferedOnceTheCountryHoldsAllItsClaims)
{
    const CCountryTag hungary = LookupCountryTag("HUN");
    const CCountryTag czechoslovakia = LookupCountryTag("CZE");
    CDeclareWarAction war(hungary, czechoslovakia, State().GetDate());
    m_game.GetGameSession().PostCommand(war.CreateCommand().release());
    RunCommands();
    ASSERT_TRUE(hungary.GetCountry()->IsEnemy(czechoslovakia));
    State().SetDate(CKovDate(1936, 6, 1, 12));
    const struct
    {
        std::vector<int> held;
        bool offered;
    } cases[] = {{{}, false}, {{217}, false}, {{223}, false}, {{223, 217}, false}, {{222, 223, 217}, true}};
    CCommandWatch watch;
    for (const auto& item : cases) {
        for (int id : {217, 222, 223})
            State().GetProvince(id)->SetController(czechoslovakia, State().GetDate(), false, false);
        for (int id : item.held)
            State().GetProvince(id)->SetController(hungary, State().GetDate(), false, false);
        watch.TakePosted();
        NextDay();
        ForeignMinister("HUN").Tick();
        bool offered = false;
        for (const auto& command : watch.TakePosted()) {
            const auto* diplomatic = dynamic_cast<const CDiplomaticActionCommand*>(command.get());
            offered = offered || (diplomatic != nullptr && dynamic_cast<const CPeaceAction*>(&diplomatic->GetAction()) &&
                                  diplomatic->GetAction().GetRecipient() == czechoslovakia);
        }
        EXPECT_EQ(offered, item.offered) << ::testing::PrintToString(item.held);
    }
}

TEST_F(MinistersTest, EveryCountdownAndScriptDrawStaysInItsRangeWhateverTheGeneratorGives)
{
    CAIForeignMinister& minister = ForeignMinister("GER");
    State().GetAIRandom().Seed(11);
    for (int tick = 0; tick < 200; ++tick) {
        minister.Tick();
        ASSERT_GE(minister.GetCountdown(), 10) << tick;
        ASSERT_LE(minister.GetCountdown(), 26) << tick;
    }
    RunLua("low, high = 2, 0 for i = 1, 200 do local d = math.random(3) local f = math.random() "
           "if d < low then low = d end if d > high then high = d end "
           "if f < 0 or f >= 1 then high = 99 end end");
    EXPECT_EQ(LuaNumber("low"), 1);
    EXPECT_EQ(LuaNumber("high"), 3);
}

TEST_F(MinistersTest, TheAIsScriptsReadNoClockAndDrawFromTheAIGenerator)
{
    RunLua("clockless = (os.time == nil and os.clock == nil and os.date == nil) and 1 or 0");
    EXPECT_EQ(LuaNumber("clockless"), 1);
    State().GetAIRandom().Seed(5);
    RunLua("first = math.random(1, 1000)");
    EXPECT_EQ(State().GetAIRandom().GetCount(), 1u);
    State().GetAIRandom().Seed(5);
    RunLua("second = math.random(1, 1000)");
    EXPECT_EQ(LuaNumber("first"), LuaNumber("second"));
    EXPECT_GE(LuaNumber("first"), 1);
    EXPECT_LE(LuaNumber("first"), 1000);
}

TEST_F(MinistersTest, TheSpamPenaltyCountsWholeDaysAcrossTheYearsEnd)
{
    const CCountryTag france = LookupCountryTag("FRA");
    CAIForeignMinister& minister = ForeignMinister("GER");
    CDiplomacyStatus& status = *LookupCountryTag("GER").GetCountry()->GetRelation(france);
    EXPECT_EQ(minister.GetSpamPenalty(france), 0.0f) << "France has no human player";
    State().SetController(france, CGameState::kLocalController);
    struct Case
    {
        CKovDate sent;
        CKovDate today;
        float penalty;
    };
    const Case cases[] = {
        {CKovDate(1937, 3, 1), CKovDate(1937, 3, 6), 190.0f},
        {CKovDate(1936, 12, 27), CKovDate(1937, 1, 3), 170.0f},
        {CKovDate(1936, 1, 1), CKovDate(1937, 1, 3), 0.0f},
        {CKovDate(1937, 3, 1), CKovDate(1937, 4, 1), 0.0f},
    };
    for (const Case& test : cases) {
        status.SetLastSendDiplomat(test.sent);
        State().SetDate(test.today);
        EXPECT_EQ(minister.GetSpamPenalty(france), test.penalty) << test.today.GetTotalDays();
    }
    State().SetController(france, CGameState::kAIController);
}

TEST_F(MinistersTest, TheProductionMinisterCountsTheConvoyShipsOnTheQueue)
{
    CCountry& germany = *LookupCountryTag("GER").GetCountry();
    const CAIProductionMinister& minister = *State().FindAI(germany.GetCountryTag().GetIndex())->GetProductionMinister();
    const int transports = minister.CountTransportsUnderConstruction();
    const int escorts = minister.CountEscortsUnderConstruction();
    for (const bool escort : {true, false, true}) {
        auto* item = new CConvoyConstruction();
        item->SetCountry(germany.GetCountryTag());
        item->SetEscort(escort);
        item->SetSize(escort ? 3 : 2);
        germany.AddToProductionQueue(item);
    }
    // Five ships a piece in the sample's defines.
    EXPECT_EQ(minister.CountTransportsUnderConstruction(), transports + 2 * 5);
    EXPECT_EQ(minister.CountEscortsUnderConstruction(), escorts + 6 * 5);
}

TEST_F(MinistersTest, AlignmentDistancesAreStraightOrSquaredOverTheJoinDistance)
{
    CCountry& germany = *LookupCountryTag("GER").GetCountry();
    CCountry& france = *LookupCountryTag("FRA").GetCountry();
    const CKovAI& ai = *State().FindAI(germany.GetCountryTag().GetIndex());
    germany.UpdateAlignment({CFixedPoint(10), CFixedPoint(20)});
    france.UpdateAlignment({CFixedPoint(13), CFixedPoint(24)});
    EXPECT_EQ(ai.GetCountryAlignmentDistance(germany, france), CFixedPoint(5));
    // 25 over the sample's join distance of 20.
    EXPECT_EQ(ai.GetNormalizedAlignmentDistance(france, germany), CFixedPoint(1.25f));
    EXPECT_EQ(ai.GetCountryAlignmentDistance(france, france), CFixedPoint());
}

TEST_F(MinistersTest, TheSampleProductionMinisterAsksForItsCountrysUnitsOnce)
{
    const CKovAI& ai = *State().FindAI(LookupCountryTag("GER").GetIndex());
    CAIProductionMinister& minister = *ai.GetProductionMinister();
    for (int day = 0; day < 2; ++day) {
        NextDay();
        minister.Tick();
    }
    ASSERT_EQ(ai.GetReqProdQueue().GetSize(), 3);
    EXPECT_EQ(ai.GetReqProdQueue().GetHeadData().unit, GetSubUnitDataBase().GetSubUnit(CString("infantry_brigade")));
}

class SampleProductionTest : public MinistersTest
{
protected:
    // The key of the one sub-unit type that the country's production
    // minister raises when the type is wanted before an infantry brigade;
    // empty when it raises no single brigade.
    std::string RaisedOverInfantry(const char* tag, const char* wanted)
    {
        CCountry& country = *LookupCountryTag(tag).GetCountry();
        CKovAI& ai = *State().FindAI(country.GetCountryTag().GetIndex());
        ai.GetReqProdQueue().RemoveAll();
        ai.RequestSubUnit(GetSubUnitDataBase().GetSubUnit(CString(wanted)), 9);
        ai.RequestSubUnit(GetSubUnitDataBase().GetSubUnit(CString("infantry_brigade")), 5);
        const int queued = country.GetProductionQueue().GetSize();
        NextDay();
        ai.GetProductionMinister()->Tick();
        RunCommands();
        const auto* raised = dynamic_cast<const CMilitaryConstruction*>(country.GetProductionQueue().GetTailData());
        if (country.GetProductionQueue().GetSize() != queued + 1 || raised == nullptr ||
            raised->GetBrigades().GetSize() != 1)
            return std::string();
        return raised->GetBrigades().GetHeadData()->GetType()->GetKey().GetString();
    }

    // Bulgaria takes every province of the country but the two, which the
    // country keeps apart.
    void KeepOnly(CCountry& country, int first, int second)
    {
        std::vector<int> taken;
        for (const auto* node = country.GetControlledProvinces().GetHead(); node; node = node->next) {
            if (node->value != first && node->value != second)
                taken.push_back(node->value);
        }
        for (int id : taken)
            State().GetProvince(id)->SetController(LookupCountryTag("BUL"), State().GetDate(), false, true);
        country.UpdateRelationLists();
    }
};

// A ship is placed only in a port of the capital's own area and an air wing
// only on an air base there; one finished without such a place waits on the
// deployment queue until the country has one, so the most wanted type it
// can place is raised instead: Czechoslovakia has no naval base, Bulgaria
// no air base, and Yugoslavia here holds its port cut off from its capital.
TEST_F(SampleProductionTest, TheSampleProductionMinisterRaisesOnlyUnitsItCanPlace)
{
    constexpr int kBelgrade = 241;
    constexpr int kSplit = 244;
    CCountry& yugoslavia = *LookupCountryTag("YUG").GetCountry();
    KeepOnly(yugoslavia, kBelgrade, kSplit);
    ASSERT_NE(State().GetProvince(kSplit)->GetOwnerArea(), State().GetProvince(kBelgrade)->GetOwnerArea());
    ASSERT_FALSE(yugoslavia.GetNavalBases().IsEmpty());
    ASSERT_TRUE(LookupCountryTag("CZE").GetCountry()->GetNavalBases().IsEmpty());
    ASSERT_TRUE(LookupCountryTag("BUL").GetCountry()->GetAirBases().IsEmpty());

    struct Case
    {
        const char* country;
        const char* wanted;
        const char* raised;
    };
    for (const Case& c : {Case{"CZE", "destroyer", "infantry_brigade"}, Case{"YUG", "destroyer", "infantry_brigade"},
                          Case{"BUL", "interceptor", "infantry_brigade"}, Case{"ITA", "destroyer", "destroyer"},
                          Case{"GER", "interceptor", "interceptor"}})
        EXPECT_EQ(RaisedOverInfantry(c.country, c.wanted), c.raised) << c.country << " " << c.wanted;
}

TEST_F(MinistersTest, AScriptWalksTheRequestsInFallingPriority)
{
    RunLua("function ProductionMinister_Tick(minister)\n"
           "  local ai = minister:GetOwnerAI()\n"
           "  ai:RequestSubUnit(CSubUnitDataBase.GetSubUnit('infantry_brigade'), 3)\n"
           "  ai:RequestSubUnit(CSubUnitDataBase.GetSubUnit('artillery_brigade'), 7)\n"
           "  walked = ''\n"
           "  for request in ai:GetReqProdQueueIter() do\n"
           "    walked = walked .. request.pUnit:GetKey():GetCharPtr() .. ' ' .. request.nPrio .. ';'\n"
           "  end\n"
           "end");
    const CKovAI& ai = *State().FindAI(LookupCountryTag("GER").GetIndex());
    NextDay();
    ai.GetProductionMinister()->Tick();
    std::string expected;
    for (const auto* node = ai.GetReqProdQueue().GetHead(); node; node = node->next)
        expected += std::string(node->value.unit->GetKey().GetCharPtr()) + " " + std::to_string(node->value.priority) + ";";
    EXPECT_NE(expected.find("artillery_brigade 7;infantry_brigade 3;"), std::string::npos) << expected;
    EXPECT_EQ(LuaText("walked"), expected);
}

TEST_F(MinistersTest, ScriptsChangeTheRequestQueueTheFolderWeightsAndTheScopeThemselves)
{
    RunLua("function TechMinister_Tick(minister)\n"
           "  local ai = minister:GetOwnerAI()\n"
           "  local queue = ai:GetReqProdQueue()\n"
           "  while not queue:IsEmpty() do queue:RemoveHead() end\n"
           "  ai:RequestSubUnit(CSubUnitDataBase.GetSubUnit('infantry_brigade'), 3)\n"
           "  ai:RequestSubUnit(CSubUnitDataBase.GetSubUnit('artillery_brigade'), 7)\n"
           "  queue:RemoveHead()\n"
           "  minister:GetFolderModifers():SetAt(0, 0.25)\n"
           "end\n"
           "function ForeignMinister_EvaluateDecision(minister, decision, scope)\n"
           "  scope._nProvince = 12\n"
           "  scope._Country = CNullTag()\n"
           "  seen = tostring(scope._Country) .. ' ' .. scope._nProvince\n"
           "  return 0\n"
           "end");
    CKovAI& ai = *State().FindAI(LookupCountryTag("YUG").GetIndex());
    NextDay();
    ai.GetTechMinister()->Tick();
    ASSERT_EQ(ai.GetReqProdQueue().GetSize(), 1);
    EXPECT_EQ(ai.GetReqProdQueue().GetHeadData().unit, GetSubUnitDataBase().GetSubUnit(CString("infantry_brigade")));
    EXPECT_EQ(ai.GetTechMinister()->GetFolderModifers().GetAt(0), 0.25f);

    State().SetDate(CKovDate(1936, 6, 2, 5));
    ForeignMinister("YUG").ExecuteDiploDecisions();
    EXPECT_EQ(LuaText("seen"), "--- 12");
}

} // namespace
