#include <gtest/gtest.h>

#include <lua.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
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
#include "source/diplomacy/diplomacy.h"
#include "source/diplomacy/diplomaticactioncommand.h"
#include "source/diplomacy/peaceaction.h"
#include "source/diplomacy/tradeaction.h"
#include "source/diplomacy/traderoute.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/construction.h"
#include "source/economy/goodspool.h"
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

    // The trades among the commands posted since the watch was last read.
    static std::vector<CTradeAction> PostedTrades(CCommandWatch& watch)
    {
        std::vector<CTradeAction> trades;
        for (const auto& command : watch.TakePosted()) {
            const auto* diplomatic = dynamic_cast<const CDiplomaticActionCommand*>(command.get());
            const auto* trade = diplomatic ? dynamic_cast<const CTradeAction*>(&diplomatic->GetAction()) : nullptr;
            if (trade != nullptr)
                trades.push_back(*trade);
        }
        return trades;
    }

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

// Hungary at war with Czechoslovakia, on the day of each case, holding the
// case's provinces of Kosice, Uzhhorod and Prague: whether its foreign
// minister offers Czechoslovakia peace. A case that offers comes last, since
// its diplomat stays on the way.
class SamplePeaceTest : public MinistersTest
{
protected:
    struct Case
    {
        CKovDate day;
        std::vector<int> held;
        bool offered;
    };

    void SetUp() override
    {
        MinistersTest::SetUp();
        m_hungary = LookupCountryTag("HUN");
        m_czechoslovakia = LookupCountryTag("CZE");
        CDeclareWarAction war(m_hungary, m_czechoslovakia, State().GetDate());
        m_game.GetGameSession().PostCommand(war.CreateCommand().release());
        RunCommands();
        ASSERT_TRUE(m_hungary.GetCountry()->IsEnemy(m_czechoslovakia));
    }

    void ExpectOffers(const std::vector<Case>& cases)
    {
        CCommandWatch watch;
        for (const Case& item : cases) {
            for (int id : {217, 222, 223})
                State().GetProvince(id)->SetController(m_czechoslovakia, State().GetDate(), false, false);
            for (int id : item.held)
                State().GetProvince(id)->SetController(m_hungary, State().GetDate(), false, false);
            watch.TakePosted();
            State().SetDate(item.day);
            ForeignMinister("HUN").Tick();
            EXPECT_EQ(OffersPeace(watch.TakePosted()), item.offered)
                << item.day.GetTotalDays() << " " << ::testing::PrintToString(item.held);
        }
    }

    CCountryTag m_hungary;
    CCountryTag m_czechoslovakia;

private:
    bool OffersPeace(const std::vector<std::unique_ptr<CCommand>>& posted) const
    {
        for (const auto& command : posted) {
            const auto* diplomatic = dynamic_cast<const CDiplomaticActionCommand*>(command.get());
            if (diplomatic != nullptr && dynamic_cast<const CPeaceAction*>(&diplomatic->GetAction()) &&
                diplomatic->GetAction().GetRecipient() == m_czechoslovakia)
                return true;
        }
        return false;
    }
};

// Hungary's sample leaning claims Kosice and Uzhhorod: from June 1936 it
// offers Czechoslovakia peace once it holds both, even with more of
// Czechoslovakia's land, which the peace gives back.
TEST_F(SamplePeaceTest, TheSamplePeaceIsOfferedOnceTheCountryHoldsAllItsClaims)
{
    ExpectOffers({{CKovDate(1936, 6, 2, 12), {}, false},
                  {CKovDate(1936, 6, 3, 12), {217}, false},
                  {CKovDate(1936, 6, 4, 12), {223}, false},
                  {CKovDate(1936, 6, 5, 12), {223, 217}, false},
                  {CKovDate(1936, 6, 6, 12), {222, 223, 217}, true}});
}

// From March 1940, a year into the war of its event, Hungary settles for the
// part of its claims it holds: Kosice alone brings the offer then, not the
// day before, and no land but its claims brings none.
TEST_F(SamplePeaceTest, TheSamplePeaceSettlesForTheClaimsHeldFromTheLeaningsMonth)
{
    ExpectOffers({{CKovDate(1940, 2, 28, 12), {222}, false},
                  {CKovDate(1940, 3, 1, 12), {217}, false},
                  {CKovDate(1940, 3, 2, 12), {222}, true}});
}

// Portugal's wolfram, a day into the game: holding a year of its whole
// industry's use while its day adds to the stock (and influence to spare),
// it offers the day's gain, up to what a proposal may ask, to a country that
// misses some or holds less than three years at its day's expense; holding
// less it offers none.
TEST_F(MinistersTest, TheSampleForeignMinisterSellsAGrowingStockItHoldsAYearOf)
{
    const CCountryTag portugal = LookupCountryTag("POR");
    CCountry& country = *portugal.GetCountry();
    country.GetPool()->Set(kGoodsRareMaterials, CFixedPoint());
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 3)));
    const CFixedPoint growth = country.GetDailyBalance(kGoodsRareMaterials);
    ASSERT_GT(growth, CFixedPoint());
    const int yearOfUse = country.GetMaxIC() * 365 / 2;
    CCommandWatch watch;
    for (const int stock : {yearOfUse - 1, yearOfUse + 1}) {
        country.GetPool()->Set(kGoodsRareMaterials, CFixedPoint(stock));
        country.ChangeDiplomaticInfluence(CFixedPoint(20) - country.GetDiplomaticInfluence());
        watch.TakePosted();
        NextDay();
        ForeignMinister("POR").Tick();
        const CTradeAction* sale = nullptr;
        const std::vector<CTradeAction> posted = PostedTrades(watch);
        for (const CTradeAction& trade : posted) {
            if (trade.GetTrading(kGoodsRareMaterials, portugal) > CFixedPoint())
                sale = &trade;
        }
        ASSERT_EQ(sale != nullptr, stock > yearOfUse) << stock;
        if (sale == nullptr)
            continue;
        const CFixedPoint sold = sale->GetTrading(kGoodsRareMaterials, portugal);
        EXPECT_LE(sold, std::min(CFixedPoint(growth.GetRounded() + 1), CFixedPoint(25)));
        CCountry& buyer = *sale->GetRecipient().GetCountry();
        const CFixedPoint held = buyer.GetPool()->Get(kGoodsRareMaterials);
        EXPECT_TRUE(held < CFixedPoint(buyer.GetMaxIC() * 90 / 2) ||
                    held < CFixedPoint(3 * 365) * buyer.GetDailyExpense(kGoodsRareMaterials))
            << sale->GetRecipient().GetString().GetCharPtr();
    }
}

// A trade costs a point of influence, Germany's pact with the Soviet Union
// ten: with four points, money to pay and its stocks of metal, energy and
// rare materials emptied Germany proposes no trade, so that it gathers what
// the pact asks, while Spain, whose leaning names no step, trades for its
// lack.
TEST_F(MinistersTest, TheSampleForeignMinisterHoldsItsTradesBackWhileAStepWaitsForInfluence)
{
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 3)));
    CCommandWatch watch;
    for (const auto& [tag, trades] : {std::pair{"GER", false}, {"SPA", true}}) {
        CCountry& country = *LookupCountryTag(tag).GetCountry();
        for (const int goods : {kGoodsMetal, kGoodsEnergy, kGoodsRareMaterials})
            country.GetPool()->Set(goods, CFixedPoint());
        country.GetPool()->Set(kGoodsMoney, CFixedPoint(9000));
        country.ChangeDiplomaticInfluence(CFixedPoint(4) - country.GetDiplomaticInfluence());
        watch.TakePosted();
        NextDay();
        ForeignMinister(tag).Tick();
        EXPECT_EQ(PostedTrades(watch).empty(), !trades) << tag;
    }
}

// A stand-in country for the resource rules of the sample's scripts: its
// industry, stock, day's balance, income and expense of any resource, and
// one trade route that takes what it sends.
constexpr const char* kStandInCountry = R"(
function StandInCountry(case)
	local function Value(value) return { Get = function() return value end } end
	local tag, partner = {}, { GetCountryTag = function() return {} end }
	local route = {
		GetFrom = function() return tag end,
		GetTradedFromOf = function() return Value(case.sent) end,
		GetTradedToOf = function() return Value(0) end,
	}
	local function Once(value)
		local given = false
		return function()
			if given then return nil end
			given = true
			return value
		end
	end
	return {
		GetCountryTag = function() return tag end,
		GetMaxIC = function() return case.ic end,
		GetPool = function() return { Get = function() return Value(case.stock) end } end,
		GetDailyBalance = function() return Value(case.balance) end,
		GetDailyIncome = function() return Value(case.income) end,
		GetDailyExpense = function() return Value(case.expense) end,
		GetTradePartners = function() return Once(partner) end,
		GetRelation = function() return { GetTradeRoutes = function() return Once(route) end } end,
	}
end
)";

// Energy: the industry turns what a country holds beyond the day's need
// into oil, so a stock falls every day while the income covers the
// industry's use (two a day for each of the ten IC here) and what it sends;
// only a stock that falls for want of income runs low. A country takes none
// of a resource it sends away, or it would buy what it sells.
TEST_F(MinistersTest, TheSampleResourceRulesTellAFallingStockThatRunsLowFromOneTurnedIntoOil)
{
    RunLua(kStandInCountry);
    struct Case
    {
        int stock;
        int balance;
        int income;
        int expense;
        int sent;
        bool runsLow;
        bool wanted;
    };
    for (const Case& c : {Case{0, -5, 30, 35, 0, false, true}, Case{0, -5, 30, 35, 8, false, false},
                          Case{0, -5, 15, 20, 0, true, true}, Case{0, -5, 30, 35, 15, true, false},
                          Case{8000, -5, 15, 20, 0, false, true}, Case{30000, 5, 30, 25, 0, false, false},
                          Case{500, 5, 30, 25, 5, false, false}, Case{500, 5, 30, 25, 0, false, true}}) {
        RunLua("local country = StandInCountry({ ic = 10, stock = " + std::to_string(c.stock) + ", balance = " +
               std::to_string(c.balance) + ", income = " + std::to_string(c.income) + ", expense = " +
               std::to_string(c.expense) + ", sent = " + std::to_string(c.sent) + " })\n"
               "runsLow = tostring(ResourceRunsLow(country, IndustryResources[2]))\n"
               "wanted = ResourceWanted(country, IndustryResources[2])");
        EXPECT_EQ(LuaText("runsLow"), c.runsLow ? "true" : "false") << c.balance << " " << c.income << " " << c.sent;
        EXPECT_EQ(LuaNumber("wanted"), c.wanted ? 20 : 0) << c.stock << " " << c.expense << " " << c.sent;
    }
}

// A route whose end may not be asked gives way to the next: Italy fights
// Albania from the first day, so no partner may end its sales, and Spain,
// holding years of the rare materials both bring, ends Norway's.
TEST_F(MinistersTest, TheSampleForeignMinisterEndsTheNextRouteWhenOnesEndMayNotBeAsked)
{
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 3)));
    const CCountryTag spain = LookupCountryTag("SPA");
    for (const char* seller : {"ITA", "NOR"}) {
        auto* route = new CTradeRoute();
        route->Init(LookupCountryTag(seller), spain, State().GetDate());
        route->SetTrading(kGoodsRareMaterials, CFixedPoint(2), LookupCountryTag(seller), true);
        State().GetDiplomacy().AddRelation(route);
        route->Register();
    }
    CCountry& country = *spain.GetCountry();
    country.GetPool()->Set(kGoodsRareMaterials, CFixedPoint(90000));
    country.ChangeDiplomaticInfluence(CFixedPoint(20) - country.GetDiplomaticInfluence());
    CCommandWatch watch;
    watch.TakePosted();
    NextDay();
    ForeignMinister("SPA").Tick();
    std::vector<std::string> ended;
    for (const CTradeAction& trade : PostedTrades(watch)) {
        if (!trade.GetValue())
            ended.emplace_back(trade.GetRecipient().GetLetters());
    }
    EXPECT_EQ(ended, std::vector<std::string>{"NOR"});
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
