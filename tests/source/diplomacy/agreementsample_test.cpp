/*
 * Plays licences, trade, military access and expeditionary forces on the sample game. The short
 * tests set the date and influence by hand, send a proposal and its accepting answer straight
 * through, and then look at money, influence, queues and relations. The year-long test posts its
 * commands to the game session instead and lets the clock run between fixed dates, ending with a
 * save. The helpers reach countries through global lookups, so a game has to be started and set up
 * before they are called.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/net/command.h"
#include "morvanelib/net/session.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/referenceobject.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacy.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/licencetechnologyaction.h"
#include "source/diplomacy/militaryaccessaction.h"
#include "source/diplomacy/relationkinds.h"
#include "source/diplomacy/sendexpeditionaryforceaction.h"
#include "source/diplomacy/tradeaction.h"
#include "source/economy/construction.h"
#include "source/economy/convoy.h"
#include "source/economy/goodspool.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/savegamefile.h"
#include "source/map/province.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "morvanelib/core/sourcelocation.h"
#include "source/common/localisedtext.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/game/samplegame.h"

using ::testing::HasSubstr;

namespace
{

CCountryTag Tag(const char* tag)
{
    return LookupCountryTag(tag);
}

CCountry& Country(const char* tag)
{
    return *Tag(tag).GetCountry();
}

// The relation is asked of the first country and dereferenced at once, so both tags must belong to
// countries that have one.
CDiplomacyStatus& Status(const char* from, const char* to)
{
    return *Country(from).GetRelation(Tag(to));
}

// Checks and executes the command at once, without the session. False means it was refused and
// nothing was executed. True says only that it ran, not that a deal came about: a buyer short of
// money still gets true.
bool Send(CDiplomaticAction& action)
{
    const std::unique_ptr<CCommand> command = action.CreateCommand();
    if (!command->IsValid())
        return false;
    command->Execute();
    return true;
}

// Hungary's purchase of Italy's fighter design.
CLicenceTechnologyAction Licence(int serial, int parallel, CFixedPoint money)
{
    CLicenceTechnologyAction licence(Tag("HUN"), Tag("ITA"));
    licence.SetSubunit(GetSubUnitDataBase().GetSubUnit("interceptor"));
    // Serial is the size of one run and parallel the number of runs: 3 and 2 make six units,
    // queued as two constructions of size 3.
    licence.SetSerial(serial);
    licence.SetParallel(parallel);
    licence.SetMoney(money);
    return licence;
}

// Replaces the stock instead of adding to it, so that tests can expect exact sums afterwards.
void SetMoney(const char* tag, CFixedPoint money)
{
    Country(tag).GetPool()->Set(kGoodsMoney, money);
}

// The sample's new game on 1936.3.1.
class AgreementSampleTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_game.StartNewGame();
        m_game.SetUp(7);
        // The date is set, not played to, so the AI has not changed the starting position by then.
        GetCurrentGameState().SetDate(CKovDate(1936, 3, 1));
        // Agreements cost influence, a licence 5, so these countries get 50 on top of what they
        // have.
        for (const char* tag : {"HUN", "ENG", "GER", "SWE", "TUR"})
            Country(tag).ChangeDiplomaticInfluence(CFixedPoint(50));
    }

    // The answer is a separate action with its own terms, and actor and recipient stand in the
    // same order as in the proposal. It is turned into an acceptance only here, after the proposal
    // has passed, and stays one for the caller. False can come from either half.
    static bool ProposeAndAccept(CDiplomaticAction& proposal, CDiplomaticAction& answer)
    {
        if (!Send(proposal))
            return false;
        answer.SetType(CDiplomaticAction::ACCEPT);
        return Send(answer);
    }

    // Declared before the game, the recorder is constructed first and destroyed last, so it
    // outlives the game.
    CLogRecorder m_log;
    CHeadlessGame m_game;
};

// The runs are built to Italy's levels at Hungary's capital; the price is
// paid once, to Italy.
TEST_F(AgreementSampleTest, AnAcceptedLicencePlacesItsRunsAndPaysTheSellerOnce)
{
    SetMoney("HUN", CFixedPoint(100));
    SetMoney("ITA", CFixedPoint(0));
    const CFixedPoint influence = Country("HUN").GetDiplomaticInfluence();
    const int queued = Country("HUN").GetProductionQueue().GetSize();
    CLicenceTechnologyAction proposal = Licence(3, 2, CFixedPoint(100));
    EXPECT_EQ(proposal.GetUnitCount(), 6);
    CLicenceTechnologyAction answer = Licence(3, 2, CFixedPoint(100));
    ASSERT_TRUE(ProposeAndAccept(proposal, answer));
    const CList<CConstruction*>& queue = Country("HUN").GetProductionQueue();
    ASSERT_EQ(queue.GetSize(), queued + 2);
    for (const auto* node = queue.GetHead(); node; node = node->next) {
        // The builder tells Italy's runs from anything Hungary had queued before.
        if (node->value->GetBuilder() == Tag("ITA")) {
            EXPECT_EQ(node->value->GetSize(), 3);
        }
    }
    // The 100 is the price of the whole deal; charged for each run it would come to 200.
    EXPECT_EQ(Country("HUN").GetPool()->Get(kGoodsMoney), CFixedPoint());
    EXPECT_EQ(Country("ITA").GetPool()->Get(kGoodsMoney), CFixedPoint(100));
    EXPECT_EQ(Country("HUN").GetDiplomaticInfluence(), influence - CFixedPoint(5));
}

// A buyer short of the price is declined; no runs still cost influence.
TEST_F(AgreementSampleTest, ALicenceBeyondTheBuyersMoneyIsDeclinedAndNoRunsStillCostInfluence)
{
    SetMoney("HUN", CFixedPoint(99));
    const CFixedPoint influence = Country("HUN").GetDiplomaticInfluence();
    const int queued = Country("HUN").GetProductionQueue().GetSize();
    CLicenceTechnologyAction dear = Licence(3, 2, CFixedPoint(100));
    CLicenceTechnologyAction dearAnswer = Licence(3, 2, CFixedPoint(100));
    // The acceptance is valid and runs, so this is true, but with 99 against a price of 100
    // neither money nor influence moves.
    ASSERT_TRUE(ProposeAndAccept(dear, dearAnswer));
    EXPECT_EQ(Country("HUN").GetPool()->Get(kGoodsMoney), CFixedPoint(99));
    EXPECT_EQ(Country("HUN").GetDiplomaticInfluence(), influence);
    GetCurrentGameState().SetDate(CKovDate(1936, 4, 1));
    CLicenceTechnologyAction none = Licence(3, 0, CFixedPoint(10));
    CLicenceTechnologyAction noneAnswer = Licence(3, 0, CFixedPoint(10));
    ASSERT_TRUE(ProposeAndAccept(none, noneAnswer));
    EXPECT_EQ(Country("HUN").GetProductionQueue().GetSize(), queued);
    // The price is taken even for no runs: 99 - 10 = 89. Influence falls by 5 in all, as the
    // declined deal before cost none.
    EXPECT_EQ(Country("HUN").GetPool()->Get(kGoodsMoney), CFixedPoint(89));
    EXPECT_EQ(Country("HUN").GetDiplomaticInfluence(), influence - CFixedPoint(5));
}

// What a peer sends is checked: the price, the type, the runs and, for an
// answer, the terms that were proposed.
TEST_F(AgreementSampleTest, ALicenceFromAPeerNeedsSoundAndUnchangedTerms)
{
    // Each text spoils one term of a licence for two runs of three interceptors: a negative price,
    // an unknown type, an empty run, far too many runs.
    for (const char* terms : {"definition = \"interceptor\" serial = 3 parallel = 2 money = -5",
                              "definition = \"flying_saucer\" serial = 3 parallel = 2 money = 5",
                              "definition = \"interceptor\" serial = 0 parallel = 2 money = 5",
                              "definition = \"interceptor\" serial = 3 parallel = 100000 money = 5"}) {
        const std::unique_ptr<CDiplomaticAction> read = CreateDiplomaticAction(kKeywordLicenceTechnology);
        ReadFromText(*read, std::string("actor = \"HUN\" recipient = \"ITA\" ") + terms);
        EXPECT_FALSE(read->IsValid()) << terms;
    }
    CLicenceTechnologyAction proposal = Licence(3, 2, CFixedPoint(5));
    // The answer differs from the proposal in price alone, 1 against 5.
    CLicenceTechnologyAction cheaper = Licence(3, 2, CFixedPoint(1));
    EXPECT_FALSE(ProposeAndAccept(proposal, cheaper));
}

// Turkey's capital lies in Asia: the buyer's convoy sails from a Turkish
// port to a Swedish one. Germany and Poland trade over land.
TEST_F(AgreementSampleTest, TradeOverseasTakesAConvoyAndOverLandNone)
{
    CTradeAction purchase(Tag("TUR"), Tag("SWE"));
    // A positive amount makes the actor the buyer; the negative one further down makes Germany the
    // seller.
    purchase.SetTrading(CFixedPoint(3), kGoodsMetal);
    ASSERT_TRUE(Country("TUR").NeedConvoyToTradeWith(Tag("SWE")));
    ASSERT_TRUE(purchase.IsSelectable());
    ASSERT_TRUE(purchase.IsConvoyPossible());
    // Copied while still a proposal, so the answer carries the same terms.
    CTradeAction answer = purchase;
    ASSERT_TRUE(ProposeAndAccept(purchase, answer));
    ASSERT_EQ(Status("TUR", "SWE").GetTradeRoutes().GetSize(), 1);
    const CConvoy* convoy = Status("TUR", "SWE").GetTradeRoutes().GetHeadData()->GetConvoy();
    ASSERT_NE(convoy, nullptr);
    EXPECT_TRUE(convoy->IsForTradeRoute());
    EXPECT_TRUE(convoy->IsShipped(kGoodsMetal));

    CTradeAction overland(Tag("GER"), Tag("POL"));
    overland.SetTrading(CFixedPoint(-2), kGoodsMetal);
    ASSERT_FALSE(Country("GER").NeedConvoyToTradeWith(Tag("POL")));
    const CFixedPoint influence = Country("GER").GetDiplomaticInfluence();
    CTradeAction overlandAnswer = overland;
    ASSERT_TRUE(ProposeAndAccept(overland, overlandAnswer));
    ASSERT_EQ(Status("GER", "POL").GetTradeRoutes().GetSize(), 1);
    // The route exists all the same: a null convoy is the normal state of a route over land, and
    // code that walks the routes has to expect it.
    EXPECT_EQ(Status("GER", "POL").GetTradeRoutes().GetHeadData()->GetConvoy(), nullptr);
    EXPECT_LT(Country("GER").GetDiplomaticInfluence(), influence);
}

TEST_F(AgreementSampleTest, NoTradeIsOfferedToAnAllyNorPastAnEmbargo)
{
    CTradeAction toAlly(Tag("ENG"), Tag("FRA"));
    toAlly.SetTrading(CFixedPoint(5), kGoodsMetal);
    ASSERT_TRUE(Status("ENG", "FRA").HasAlliance());
    EXPECT_FALSE(toAlly.IsSelectable());
    CTradeAction purchase(Tag("ENG"), Tag("SWE"));
    purchase.SetTrading(CFixedPoint(5), kGoodsMetal);
    ASSERT_TRUE(purchase.IsSelectable());
    auto* embargo = new CEmbargo();
    // Sweden comes first, as the side that imposes the embargo, so it is the recipient of the
    // purchase that bars it.
    embargo->Init(Tag("SWE"), Tag("ENG"), CKovDate(1936, 3, 1));
    embargo->Register();
    GetCurrentGameState().GetDiplomacy().AddRelation(embargo);
    // The action itself is unchanged since it was selectable; the answer is worked out anew from
    // the current relations at each call.
    EXPECT_FALSE(purchase.IsSelectable());
}

// Access is kept while a unit of the actor stands in the recipient's land.
TEST_F(AgreementSampleTest, NoAccessIsGivenUpWhileTroopsStandInTheLand)
{
    // Access is granted directly, so that there is something to cancel; the value false turns the
    // action from a request into a cancellation.
    Status("GER", "AUS").SetMilitaryAccess(true);
    CMilitaryAccessAction cancel(Tag("GER"), Tag("AUS"));
    cancel.SetValue(false);
    ASSERT_TRUE(cancel.IsSelectable());
    CUnit& unit = *Country("GER").GetUnits().GetHeadData();
    CProvince* home = unit.GetLocationProvince();
    CProvince* vienna = Country("AUS").GetCapitalLocation();
    ASSERT_NE(vienna, nullptr);
    unit.SetLocation(vienna);
    EXPECT_FALSE(cancel.IsSelectable());
    // The expected text goes through the same lookup by key, so the test does not depend on the
    // wording.
    EXPECT_EQ(std::string(cancel.GetRequirementText().GetString()),
              std::string(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "CANCELMILACCDESC_NOPES_TROOPS")
                              .GetString()));
    // Moving the unit back lifts the refusal, which shows that its place alone was the cause.
    unit.SetLocation(home);
    EXPECT_TRUE(cancel.IsSelectable());
}

// The sample's AI through a year, with what the driver's scenario posts:
// Germany's mountain division lent to Italy and called home, and Hungary's
// purchase of Italy's fighters.
class AgreementYearTest : public CSampleGameTest
{
protected:
    CLogRecorder m_log;
    CHeadlessGame m_game;
};

TEST_F(AgreementYearTest, AYearOfTheSampleKeepsItsAgreementsEmbargoesAndAccess)
{
    const CID division{41, 900008};
    m_game.StartNewGame();
    m_game.SetUp(5);
    CCurrentGameState& state = m_game.GetState();
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 3, 1)));
    const int queued = Country("HUN").GetProductionQueue().GetSize();
    SetMoney("HUN", CFixedPoint(50));
    CLicenceTechnologyAction licence = Licence(2, 2, CFixedPoint(20));
    // The session takes over the released command. No answer is posted here, unlike in the short
    // tests: accepting is left to Italy's AI, and the result is looked for after two months of
    // play.
    m_game.GetGameSession().PostCommand(licence.CreateCommand().release());
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 5, 1)));
    EXPECT_EQ(Country("HUN").GetProductionQueue().GetSize(), queued + 2);

    // The lender pays when the loan is taken.
    Country("GER").ChangeDiplomaticInfluence(CFixedPoint(40));
    CSendExpeditionaryForceAction loan(Tag("GER"), Tag("ITA"));
    // The cast gives null if the id belongs to something other than a unit, and the assertion
    // below then ends the test before the loan uses it.
    CUnit* unit = dynamic_cast<CUnit*>(LookupPersistentObject(division));
    ASSERT_NE(unit, nullptr);
    loan.SetUnit(unit);
    m_game.GetGameSession().PostCommand(loan.CreateCommand().release());
    // Italy's AI gives a lent division back as soon as its front is quiet;
    // led by a player, Italy keeps it until Germany calls it home.
    for (int hour = 1; hour < 48 && !(unit->GetOwner() == Tag("ITA")); ++hour)
        ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 5, 1 + hour / 24, hour % 24)));
    // The loop above moves an hour at a time, hour 25 being 1:00 on 2 May, so Italy is taken from
    // its AI right after the step in which the division changed hands. A longer step could let the
    // AI return it first.
    state.SetController(Tag("ITA"), CGameState::kLocalController);
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 7, 1)));
    EXPECT_EQ(unit->GetOwner(), Tag("ITA"));
    CSendExpeditionaryForceAction recall(Tag("GER"), Tag("ITA"));
    recall.SetUnit(unit);
    // The recall names the same actor and recipient as the loan; the value false and the claim
    // type make it Germany taking the unit back.
    recall.SetValue(false);
    recall.SetClaimType(CSendExpeditionaryForceAction::TAKE);
    m_game.GetGameSession().PostCommand(recall.CreateCommand().release());
    // The recall is posted on 1 July. After 29 days the division is still Italy's, and by 5
    // August, 35 days on, the month has passed.
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 7, 30)));
    EXPECT_EQ(unit->GetOwner(), Tag("ITA")) << "not before a month";
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 8, 5)));
    EXPECT_EQ(unit->GetOwner(), Tag("GER"));
    // Italy goes back to its AI, so the rest of the year is again played without a player.
    state.SetAIController(Tag("ITA"));

    ASSERT_TRUE(m_game.RunUntil(CKovDate(1937, 1, 1, 1)));
    // The test sets up none of these relations itself; they come out of the AI's play, so a change
    // in its decisions can show up here.
    EXPECT_TRUE(Status("FRA", "ITA").HasEmbargo());
    EXPECT_TRUE(Status("ENG", "ITA").HasEmbargo());
    EXPECT_EQ(Status("ENG", "SWE").GetTradeRoutes().GetSize(), 1);
    EXPECT_TRUE(Status("GER", "ITA").HasMilitaryAccess() || Status("SWE", "NOR").HasMilitaryAccess());
    WriteSaveGame(state, "save games/agreements.brel");
    const std::string save = ReadGameFile("save games/agreements.brel");
    // Looks only for the opening of each kind of entry, so it proves that the kind was saved, not
    // for which countries.
    for (const char* kept : {"embargo={", "trade={", "convoy=", "military_access="})
        EXPECT_THAT(save, HasSubstr(kept));
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>());
}

} // namespace
