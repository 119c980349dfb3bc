/*
 * Lends units from one country to another in a sample game and brings them home again, checking
 * ownership, influence, messages and dates. A loan is an offer that the recipient answers: the
 * open offer is kept with the lender's status towards the borrower, and acceptance moves the whole
 * unit tree. A return needs no answer; it only sets a due date, and the borrower's daily update
 * later hands the force back. The helpers find units in the loaded game and build or post actions,
 * so most tests differ only in countries, unit, value and claim type.
 */
#include "source/diplomacy/sendexpeditionaryforceaction.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "morvanelib/net/command.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/app/messagehandler.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/country/countryunits.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/diplomaticactioncommand.h"
#include "source/diplomacy/relation.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/units/unit.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/game/samplegame.h"

namespace
{

using CAction = CSendExpeditionaryForceAction;

CCountryTag Tag(const char* tag)
{
    return LookupCountryTag(tag);
}

CCountry& Country(const char* tag)
{
    return *Tag(tag).GetCountry();
}

// The unit and every unit under it, parents first.
std::vector<CUnit*> Tree(CUnit& unit)
{
    // Each child's whole subtree is added before the next child. An army with corps A (divisions 1
    // and 2) and corps B gives army, A, 1, 2, B.
    std::vector<CUnit*> tree{&unit};
    for (const auto* node = unit.GetChildren().GetHead(); node; node = node->next) {
        const std::vector<CUnit*> below = Tree(*node->value);
        tree.insert(tree.end(), below.begin(), below.end());
    }
    return tree;
}

// The country's first top unit with grandchildren: the sample's French army.
CUnit& Army(const char* tag)
{
    for (const auto* node = Country(tag).GetUnits().GetHead(); node; node = node->next) {
        CUnit& unit = *node->value;
        // The tree counts the unit itself, its children and everything below. Two children without
        // units of their own give 3, which is not more than 2 + 1; one grandchild makes it 4 and
        // the unit is taken.
        if (unit.IsTopLevel() && Tree(unit).size() > unit.GetChildren().GetSize() + 1u)
            return unit;
    }
    // The function returns a reference and has no way to say "none", so a sample without such an
    // army fails the test with an exception.
    throw std::logic_error("no army with corps");
}

CUnit& FirstFleet(const char* tag)
{
    for (const auto* node = Country(tag).GetUnits().GetHead(); node; node = node->next) {
        if (node->value->IsNavy())
            return *node->value;
    }
    throw std::logic_error("no fleet");
}

std::unique_ptr<CAction> Action(const char* actor, const char* recipient, CUnit& unit, bool offer = true,
                                CAction::EClaimType claim = CAction::SEND)
{
    // A true value offers a loan and a false one asks for a return. For a return the claim type
    // tells who acts: TAKE is the lender calling its force back, SEND the borrower sending it
    // home.
    auto action = std::make_unique<CAction>(Tag(actor), Tag(recipient));
    action->SetUnit(&unit);
    action->SetValue(offer);
    action->SetClaimType(claim);
    return action;
}

// Runs the action through the command that carries it, as every machine does.
bool Post(CDiplomaticAction& action)
{
    const std::unique_ptr<CCommand> command = action.CreateCommand();
    // An invalid command is not executed and gives false, so a test can check a refusal and then
    // that nothing changed.
    if (!command->IsValid())
        return false;
    command->Execute();
    return true;
}

// France, England and Germany of the sample's new game: France and England
// share a faction, Germany leads another.
class SendExpeditionaryForceTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_game.StartNewGame();
        m_game.SetUp(7);
        // The start date is fixed because the return dates are counted from it.
        GetCurrentGameState().SetDate(CKovDate(1936, 3, 1));
        // A loan costs the lender 10, so France gets enough to pay for it.
        Country("FRA").ChangeDiplomaticInfluence(CFixedPoint(50));
    }

    // France's army, offered to and taken by England.
    CUnit& LendTheArmy()
    {
        // The army is looked up once and returned, since after the loan it is no longer among
        // France's units and a second search would not find it.
        CUnit& army = Army("FRA");
        std::unique_ptr<CAction> offer = Action("FRA", "ENG", army);
        // EXPECT is used here because ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(Post(*offer));
        offer->SetType(CDiplomaticAction::ACCEPT);
        EXPECT_TRUE(Post(*offer));
        return army;
    }

    CHeadlessGame m_game;
};

TEST_F(SendExpeditionaryForceTest, TheFactoryMakesAFreshOfferOfNoUnit)
{
    const std::unique_ptr<CDiplomaticAction> made = CreateDiplomaticAction(kKeywordSendExpedition);
    const auto* action = dynamic_cast<const CAction*>(made.get());
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->GetValue());
    EXPECT_EQ(action->GetClaimType(), CAction::SEND);
    EXPECT_EQ(action->GetUnit(), nullptr);
    EXPECT_TRUE(action->RequiresAnswer());
    EXPECT_EQ(action->GetMessageKey(), "SENDEXPED");
    // The first action is still alive, so a different address shows that each call makes a new
    // object.
    EXPECT_NE(CreateDiplomaticAction(kKeywordSendExpedition).get(), made.get());
}

// Allies or fellow members lend; two countries outside any faction share
// the null faction. Only the actor's own unit can be lent.
TEST_F(SendExpeditionaryForceTest, AnOfferNeedsAnAllyAndAUnitOfTheActor)
{
    CUnit& army = Army("FRA");
    EXPECT_TRUE(Action("FRA", "ENG", army)->IsValid());
    EXPECT_FALSE(Action("FRA", "GER", army)->IsValid()) << "another faction";
    EXPECT_FALSE(Action("ENG", "FRA", army)->IsValid()) << "a unit of the recipient";
    ASSERT_FALSE(Country("HUN").HasFaction());
    ASSERT_FALSE(Country("SPA").HasFaction());
    CUnit& hungarian = *Country("HUN").GetUnits().GetHeadData();
    EXPECT_FALSE(Action("HUN", "SPA", hungarian)->IsValid()) << "no influence to pay with";
    // Only the influence changes between the two checks, so it is what the first one lacked.
    Country("HUN").ChangeDiplomaticInfluence(CFixedPoint(50));
    EXPECT_TRUE(Action("HUN", "SPA", hungarian)->IsValid());
    auto empty = std::make_unique<CAction>(Tag("FRA"), Tag("ENG"));
    EXPECT_FALSE(empty->IsValid()) << "no unit";
    std::unique_ptr<CAction> odd = Action("FRA", "ENG", army, false);
    EXPECT_FALSE(odd->IsValid()) << "nothing of England's to send home";
}

// A force called home and lent again is not due on its first loan's date.
TEST_F(SendExpeditionaryForceTest, AForceLentAgainHasNoReturnDate)
{
    CUnit& army = LendTheArmy();
    // An old date is set by hand to play the part of a force that was called home earlier.
    army.SetExpeditionaryDate(CKovDate(1936, 1, 1));
    HandOverUnitTree(army, Tag("FRA"), false);
    // The end date from the defines stands for a force with no return date.
    EXPECT_EQ(army.GetExpeditionaryDate(), GetDefines()->GetEndDate());
    // The old date is set again so that the handover to England has to clear it too, and not rely
    // on the one before.
    army.SetExpeditionaryDate(CKovDate(1936, 1, 1));
    HandOverUnitTree(army, Tag("ENG"), true);
    EXPECT_EQ(army.GetExpeditionaryDate(), GetDefines()->GetEndDate());
}

// The whole tree changes hands and keeps its shape; each unit remembers
// its lender, who pays the influence.
TEST_F(SendExpeditionaryForceTest, AnAcceptedOfferMovesTheWholeTreeToTheBorrower)
{
    // Influence, tree and parents are all noted before the loan, as the loan changes the state
    // they are compared with.
    const CFixedPoint influence = Country("FRA").GetDiplomaticInfluence();
    CUnit& army = Army("FRA");
    const std::vector<CUnit*> tree = Tree(army);
    ASSERT_GE(tree.size(), 3u);
    std::vector<CUnit*> parents;
    for (CUnit* unit : tree)
        parents.push_back(unit->GetParent());
    LendTheArmy();
    // The vectors hold pointers, so this shows the same unit objects in the same order, not
    // copies.
    EXPECT_EQ(Tree(army), tree);
    // England can now pay, so the refusal comes from the borrowed unit and not from missing
    // influence.
    Country("ENG").ChangeDiplomaticInfluence(CFixedPoint(50));
    EXPECT_FALSE(Action("ENG", "FRA", army)->IsValid()) << "a borrowed force is not lent on";
    for (size_t index = 0; index < tree.size(); ++index) {
        const CUnit& unit = *tree[index];
        EXPECT_EQ(unit.GetOwner(), Tag("ENG")) << unit.GetName();
        EXPECT_EQ(unit.GetExpeditionaryOwner(), Tag("FRA")) << unit.GetName();
        // The parents were noted in tree order, so the same index belongs to the same unit in both
        // vectors.
        EXPECT_EQ(unit.GetParent(), parents[index]) << unit.GetName();
        EXPECT_TRUE(Country("ENG").GetUnits().Contains(tree[index]));
        EXPECT_FALSE(Country("FRA").GetUnits().Contains(tree[index]));
    }
    EXPECT_EQ(Country("FRA").GetDiplomaticInfluence(), influence - CFixedPoint(10));
}

// The answering machine may name only the unit that was offered, and only
// once; the open offer is kept with the lender's relation, which a save keeps.
TEST_F(SendExpeditionaryForceTest, AnAnswerTakesOnlyTheUnitOfferedAndOnlyOnce)
{
    CUnit& army = Army("FRA");
    CUnit& fleet = FirstFleet("FRA");
    std::unique_ptr<CAction> offer = Action("FRA", "ENG", fleet);
    ASSERT_TRUE(Post(*offer));
    CDiplomacyStatus& status = *FindStatus(Tag("FRA"), Tag("ENG"));
    EXPECT_EQ(status.GetOfferedExpedition(), fleet.GetID());
    // The status goes out as text and into a fresh object, which shows that an open offer survives
    // saving and loading.
    CDiplomacyStatus reloaded(Tag("ENG"));
    ReadFromText(reloaded, WriteToText(status));
    EXPECT_EQ(reloaded.GetOfferedExpedition(), fleet.GetID());

    std::unique_ptr<CAction> other = Action("FRA", "ENG", army);
    // The date is copied from the real offer, so the unit is the only thing that differs.
    other->SetDate(offer->GetDate());
    other->SetType(CDiplomaticAction::ACCEPT);
    EXPECT_FALSE(Post(*other)) << "a unit the lender did not offer";
    EXPECT_EQ(army.GetOwner(), Tag("FRA"));

    offer->SetType(CDiplomaticAction::DECLINE);
    // The false answer did not use up the offer: the right unit can still be declined.
    EXPECT_TRUE(Post(*offer));
    EXPECT_EQ(status.GetOfferedExpedition(), CID()) << "the answer closes the offer";
    // The action is the same, but no offer is open any more, so a refusal cannot be turned into an
    // acceptance.
    offer->SetType(CDiplomaticAction::ACCEPT);
    EXPECT_FALSE(Post(*offer)) << "a second answer to the same offer";
    EXPECT_EQ(fleet.GetOwner(), Tag("FRA"));
}

// Only the lender's player hears of a refusal.
TEST_F(SendExpeditionaryForceTest, ADeclinedOfferChangesNothingAndTellsOnlyTheLender)
{
    CUnit& army = Army("FRA");
    for (const char* player : {"ENG", "FRA"}) {
        // The same refusal is run once for each player's view; the only difference is whose
        // country is played on this machine.
        GetCurrentGameState().SetPlayerCountry(Tag(player));
        std::unique_ptr<CAction> offer = Action("FRA", "ENG", army);
        offer->SetType(CDiplomaticAction::DECLINE);
        // The message handler is shared, so the test compares the growth of the count and not the
        // count itself.
        const int shown = CMessageHandler::GetInstance().GetShownMessageCount();
        offer->Execute();
        EXPECT_EQ(army.GetOwner(), Tag("FRA"));
        const bool lender = Tag(player) == Tag("FRA");
        EXPECT_EQ(CMessageHandler::GetInstance().GetShownMessageCount(), shown + (lender ? 1 : 0)) << player;
        if (lender) {
            // The last type is read only when a message was just shown; otherwise it could belong
            // to an earlier one.
            EXPECT_EQ(CMessageHandler::GetInstance().GetLastMessageType(), "OUREXPDEC");
        }
    }
}

TEST_F(SendExpeditionaryForceTest, AnOfferForAUnitThatIsGoneDoesNothing)
{
    CUnit& fleet = FirstFleet("FRA");
    std::unique_ptr<CAction> offer = Action("FRA", "ENG", fleet);
    // The offer outlives its unit. From here on the fleet reference must not be used, and the
    // action has to notice by itself that the unit is gone.
    GetCurrentGameState().DeleteUnit(&fleet);
    EXPECT_FALSE(offer->IsValid());
    offer->SetType(CDiplomaticAction::ACCEPT);
    offer->Execute();
    EXPECT_EQ(offer->GetUnit(), nullptr);
}

// Lender and borrower are each offered the return they may ask for.
TEST_F(SendExpeditionaryForceTest, TheOfferListHoldsTheReturnsOfLentForces)
{
    CUnit& army = LendTheArmy();
    struct Case
    {
        const char* actor;
        const char* recipient;
        CAction::EClaimType claim;
        const char* key;
    };
    // The lender is offered TAKE and the borrower SEND, each with its own message key.
    for (const Case& c : {Case{"FRA", "ENG", CAction::TAKE, "RETRIEVEEXPED"},
                          Case{"ENG", "FRA", CAction::SEND, "RESENDEXPED"}}) {
        CList<CDiplomaticAction*> offers = Country(c.actor).GetAvailableDiplomaticActions(Tag(c.recipient));
        int sends = 0;
        const CAction* back = nullptr;
        for (const auto* node = offers.GetHead(); node; node = node->next) {
            if (node->value->GetTypeToken() != kKeywordSendExpedition)
                continue;
            ++sends;
            // The token was checked above, so the cast holds. The false value marks the return
            // among the two expeditionary actions.
            if (!node->value->GetValue())
                back = static_cast<const CAction*>(node->value);
        }
        EXPECT_EQ(sends, 2) << c.actor;
        ASSERT_NE(back, nullptr) << c.actor;
        EXPECT_EQ(back->GetClaimType(), c.claim) << c.actor;
        EXPECT_EQ(back->GetUnit(), &army) << c.actor;
        EXPECT_EQ(back->GetMessageKey(), c.key);
        EXPECT_TRUE(back->IsValid()) << c.actor;
        EXPECT_FALSE(back->RequiresAnswer());
        // The actions in the list are freed here, so back must not be used after this.
        offers.DeleteAll();
    }
}

// Taken back on 1 March, the army is due on 1 April and leaves England the
// day after; the fleet, due the same day, follows a day later.
TEST_F(SendExpeditionaryForceTest, AReturnIsDueAMonthLaterAndOneForceGoesHomeADay)
{
    CUnit& army = LendTheArmy();
    CUnit& fleet = FirstFleet("FRA");
    std::unique_ptr<CAction> fleetOffer = Action("FRA", "ENG", fleet);
    // Executed directly, so this second loan does not pass through the command's validity check.
    fleetOffer->SetType(CDiplomaticAction::ACCEPT);
    fleetOffer->Execute();
    ASSERT_EQ(fleet.GetOwner(), Tag("ENG"));
    for (CUnit* unit : {&army, &fleet}) {
        std::unique_ptr<CAction> retrieve = Action("FRA", "ENG", *unit, false, CAction::TAKE);
        // Executing the return only sets the due date; the owner changes in the daily update
        // below.
        retrieve->Execute();
        EXPECT_EQ(unit->GetExpeditionaryDate(), CKovDate(1936, 4, 1));
    }
    EXPECT_EQ(army.GetOwner(), Tag("ENG")) << "a return takes effect later";
    const std::vector<CUnit*> tree = Tree(army);
    CCurrentGameState& state = GetCurrentGameState();
    state.SetDate(CKovDate(1936, 4, 1));
    // The borrower's update carries out the returns. On the due date itself nothing moves; the
    // date has to be past, so 1 April keeps the army and 2 April sends it.
    Country("ENG").DailyUpdate(state);
    EXPECT_EQ(army.GetOwner(), Tag("ENG"));
    state.SetDate(CKovDate(1936, 4, 2));
    Country("ENG").DailyUpdate(state);
    EXPECT_EQ(Tree(army), tree);
    for (const CUnit* unit : tree) {
        EXPECT_EQ(unit->GetOwner(), Tag("FRA")) << unit->GetName();
        EXPECT_FALSE(unit->IsExpeditionary()) << unit->GetName();
        EXPECT_TRUE(Country("FRA").GetUnits().Contains(const_cast<CUnit*>(unit)));
    }
    // The fleet was also overdue on 2 April, but the army used up that day's return, so it leaves
    // on 3 April.
    EXPECT_EQ(fleet.GetOwner(), Tag("ENG")) << "one force a day";
    state.SetDate(CKovDate(1936, 4, 3));
    Country("ENG").DailyUpdate(state);
    EXPECT_EQ(fleet.GetOwner(), Tag("FRA"));
}

// A lender cannot reach for a unit it never lent, nor a borrower send home
// a unit of its own; a claim type of no kind is refused.
TEST_F(SendExpeditionaryForceTest, AReturnNeedsAUnitLentBetweenTheTwo)
{
    CUnit& army = Army("FRA");
    // Nothing is lent yet, so both claim types fail on France's own army.
    EXPECT_FALSE(Action("FRA", "ENG", army, false, CAction::TAKE)->IsValid());
    EXPECT_FALSE(Action("FRA", "ENG", army, false, CAction::SEND)->IsValid());
    LendTheArmy();
    EXPECT_TRUE(Action("FRA", "ENG", army, false, CAction::TAKE)->IsValid());
    // Germany is neither lender nor borrower. In the checks around it each side has just one claim
    // type that works: TAKE for France, SEND for England.
    EXPECT_FALSE(Action("GER", "ENG", army, false, CAction::TAKE)->IsValid());
    EXPECT_TRUE(Action("ENG", "FRA", army, false, CAction::SEND)->IsValid());
    EXPECT_FALSE(Action("ENG", "FRA", army, false, CAction::TAKE)->IsValid());
    std::unique_ptr<CAction> odd = Action("FRA", "ENG", army, false, CAction::TAKE);
    // The reader overwrites the claim of an otherwise valid retrieval, so the number alone makes
    // it invalid.
    ReadFromText(*odd, "action = 7");
    EXPECT_FALSE(odd->IsValid());
}

// The unit travels by its identity and resolves on the reading machine.
TEST_F(SendExpeditionaryForceTest, TheCommandCarriesTheUnitAndTheClaim)
{
    CUnit& army = LendTheArmy();
    // The offer's diplomat is back.
    GetCurrentGameState().SetDate(CKovDate(1936, 3, 15));
    std::unique_ptr<CAction> retrieve = Action("FRA", "ENG", army, false, CAction::TAKE);
    const std::unique_ptr<CCommand> command = retrieve->CreateCommand();
    CDiplomaticActionCommand read;
    // Writing the command out and reading it into an empty one does what sending it to another
    // machine would do.
    ReadFromText(read, WriteToText(*command));
    const auto* action = dynamic_cast<const CAction*>(&read.GetAction());
    ASSERT_NE(action, nullptr);
    // The action that was read finds the same army object again, as both were made in one game
    // state.
    EXPECT_EQ(action->GetUnit(), &army);
    EXPECT_EQ(action->GetClaimType(), CAction::TAKE);
    EXPECT_FALSE(action->GetValue());
    EXPECT_TRUE(read.IsValid());
}

} // namespace
