/*
 * Checks what the idler does with diplomatic actions pending at the local player's country. Each
 * test queues actions on CZE, calls Update and counts the popups that remain. Update both turns
 * pending actions into popups and drops those whose time or reason has passed, so a test changes
 * the date or the relations first and sees the effect after the next Update.
 */
#include <gtest/gtest.h>

#include "source/app/kovidler.h"
#include "source/app/updateable.h"
#include "source/diplomacy/allianceaction.h"
#include "source/diplomacy/callallyaction.h"
#include "source/diplomacy/factionaction.h"
#include "source/diplomacy/napaction.h"
#include "source/diplomacy/peaceaction.h"
#include "source/diplomacy/relationkinds.h"
#include "source/game/player.h"
#include "tests/source/diplomacy/diplomacyworld.h"

namespace
{

const CKovDate kDay(1936, 3, 7);

// Keeps the offers as popups until they are answered or expire.
class COfferIdler : public CKovIdler
{
public:
    void AddDiplomaticOffer(std::unique_ptr<CUpdateable> dialog, int, const CCountryTag&) override
    {
        AddUpdateable(std::move(dialog));
    }
};

// The local player leads CZE, which GER attacks.
class DiplomaticOfferTest : public CDiplomacyWorldTest
{
protected:
    void SetUp() override
    {
        CDiplomacyWorldTest::SetUp();
        SetDate(kDay);
        GetCurrentGameState().SetPlayerCountry(Tag(kCze));
        GetCurrentGameState().SetInPlay(true);
        // The list takes the raw pointer and nothing here deletes the war. Without this war a
        // peace offer from GER would have no ground: the last test ends it and the popup goes.
        auto* war = new CWar();
        GetCurrentGameState().GetActiveWars().AddTail(war);
        war->AddAttacker(Tag(kGer), false, false);
        war->AddDefender(Tag(kCze), false, false);
    }

    void TearDown() override
    {
        GetCurrentGameState().SetInPlay(false);
        CDiplomacyWorldTest::TearDown();
    }

    // Puts the action where a received one would wait. The callers pass a new object and keep no
    // duty to delete it.
    static void Receive(CDiplomaticAction* action) { Country(kCze).AddPendingDiplomaticAction(action); }
};

TEST_F(DiplomaticOfferTest, ThePlayersOffersWaitUntilTheyExpireOrGoStale)
{
    COfferIdler idler;
    Receive(new CPeaceAction(Tag(kGer), Tag(kCze), kDay));
    Receive(new CAllianceAction(Tag(kSwe), Tag(kCze), kDay));
    auto* call = new CCallAllyAction(Tag(kHun), Tag(kCze), Tag(kSwe), kDay);
    call->SetValue(false);
    Receive(call);
    idler.Update(0.0f);
    EXPECT_TRUE(Country(kCze).GetPendingDiplomaticActions().IsEmpty());
    EXPECT_EQ(idler.GetUpdateableCount(), 2) << "a call with its value flag clear asks no one";
    // A week is 168 hours, so 169 is the first full hour beyond it. The peace offer outlives this
    // step, which leaves one popup.
    SetDate(HoursAfter(kDay, 169));
    idler.Update(0.0f);
    EXPECT_EQ(idler.GetUpdateableCount(), 1) << "the alliance expires after a week";
    // Two months from 7 March is 7 May, and hour 1 lies just past it.
    SetDate(CKovDate(1936, 5, 7, 1));
    idler.Update(0.0f);
    EXPECT_EQ(idler.GetUpdateableCount(), 0) << "the peace after two months";
}

// A pact offer stays two months unless the two ally; an answered
// invitation asks nothing.
TEST_F(DiplomaticOfferTest, APactOfferLastsTwoMonthsUnlessTheTwoAlly)
{
    COfferIdler idler;
    Receive(new CNapAction(Tag(kSwe), Tag(kCze), kDay));
    Receive(new CNapAction(Tag(kHun), Tag(kCze), kDay));
    auto* answered = new CFactionAction(Tag(kSwe), Tag(kCze), kDay);
    // An action of type ACCEPT is already a reply, so Update takes it without a popup and the
    // count is 2, not 3.
    answered->SetType(CDiplomaticAction::ACCEPT);
    Receive(answered);
    idler.Update(0.0f);
    EXPECT_EQ(idler.GetUpdateableCount(), 2);
    SetDate(HoursAfter(kDay, 169));
    idler.Update(0.0f);
    EXPECT_EQ(idler.GetUpdateableCount(), 2) << "still open after a week";
    // The date stays the same here, so the alliance alone removes HUN's offer while SWE's remains.
    Add<CAlliance>(kHun, kCze);
    idler.Update(0.0f);
    EXPECT_EQ(idler.GetUpdateableCount(), 1) << "allies make no pact";
    SetDate(CKovDate(1936, 5, 7, 1));
    idler.Update(0.0f);
    EXPECT_EQ(idler.GetUpdateableCount(), 0);
}

TEST_F(DiplomaticOfferTest, APeaceOfferGoesOnceTheWarIsOverAndAutomationAnswersItself)
{
    COfferIdler idler;
    Receive(new CPeaceAction(Tag(kGer), Tag(kCze), kDay));
    idler.Update(0.0f);
    ASSERT_EQ(idler.GetUpdateableCount(), 1);
    // GER is the sole attacker, so its removal ends the ground for the offer although no time has
    // passed.
    Status(kGer, kCze).GetWar()->RemoveAttacker(Tag(kGer), false);
    idler.Update(0.0f);
    EXPECT_EQ(idler.GetUpdateableCount(), 0);

    // With this entry set, Update leaves the action on the pending list instead of making a popup
    // of it.
    GetCurrentGameState().GetLocalPlayer().automation[0] = 1;
    Receive(new CPeaceAction(Tag(kGer), Tag(kCze), kDay));
    idler.Update(0.0f);
    EXPECT_EQ(idler.GetUpdateableCount(), 0);
    EXPECT_EQ(Country(kCze).GetPendingDiplomaticActions().GetSize(), 1) << "the AI answers it";
    // Nothing has taken the action off the list, so the test empties it before teardown.
    Country(kCze).ClearPendingDiplomaticActions();
}

} // namespace
