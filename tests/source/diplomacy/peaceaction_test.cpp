/*
 * Ends wars through the peace action and checks who leaves the war, who may offer peace and which
 * provinces change hands. The first fixture works with bare countries and factions, the second
 * with a map on which land is owned by one country and held by another. Tests that only want the
 * effect execute an accepted peace directly; the test about answers goes through commands, where
 * an acceptance needs an open offer. Wars are put on the game state's list, and the peace action
 * is given only the two countries and finds the war from them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/net/command.h"
#include "source/common/localisedtext.h"
#include "source/diplomacy/diplomaticactioncommand.h"
#include "source/diplomacy/peaceaction.h"
#include "source/economy/faction.h"
#include "source/history/warhistory.h"
#include "tests/source/diplomacy/diplomacyworld.h"
#include "tests/source/game/statisticsrecorder.h"
#include "tests/source/map/provinceworld.h"
#include "tests/support/fixturepath.h"

namespace
{

const CKovDate kDay(1936, 3, 7);

// A war between the sides, on the game state's list.
template <class TTag>
CWar& StartWar(const std::vector<int>& attackers, const std::vector<int>& defenders, TTag tag)
{
    // The tag argument is a callable that turns an index into a country tag, as each fixture
    // passes its own. The order of the indices matters: the first country of each side is the one
    // that may speak for it.
    auto* war = new CWar();
    GetCurrentGameState().GetActiveWars().AddTail(war);
    for (int index : attackers)
        war->AddAttacker(tag(index), true, false);
    for (int index : defenders)
        war->AddDefender(tag(index), true, false);
    return *war;
}

std::string Names(const CList<CCountryTag>& tags)
{
    // The letters are joined in list order, so a comparison also checks the order; an empty list
    // gives an empty string.
    std::string names;
    for (const auto* node = tags.GetHead(); node; node = node->next)
        names += std::string(names.empty() ? "" : " ") + node->value.GetLetters();
    return names;
}

class PeaceActionTest : public CDiplomacyWorldTest
{
protected:
    void SetUp() override
    {
        CDiplomacyWorldTest::SetUp();
        SetDate(kDay);
    }

    void TearDown() override
    {
        // Countries join the fixture's factions by pointer, and those factions are destroyed with
        // the fixture. Each country therefore leaves its faction first, so none is left pointing
        // at one that is gone.
        for (int index = kGer; index <= kSwe; ++index)
            Country(index).LeaveFaction();
        CDiplomacyWorldTest::TearDown();
    }

    static CWar& War(const std::vector<int>& attackers, const std::vector<int>& defenders)
    {
        return StartWar(attackers, defenders, &Tag);
    }

    static void Accept(int actor, int recipient)
    {
        // Executes the acceptance at once, with no proposal and no validity check, so it can also
        // be run where no war exists.
        CPeaceAction peace(Tag(actor), Tag(recipient), kDay);
        peace.SetType(CDiplomaticAction::ACCEPT);
        peace.Execute();
    }

    CFaction m_axis{nullptr};
    CFaction m_allies{nullptr};
};

TEST_F(PeaceActionTest, OneAgainstThreeRemovesOnlyTheAttackerAndTwoAgainstTwoRemovesAll)
{
    CWar& lone = War({kHun}, {kCze, kGer, kSwe});
    Accept(kHun, kCze);
    EXPECT_EQ(Names(lone.GetAttackers()), "");
    // The defenders stay listed in the war in the order they joined, though none of them is at war
    // with HUN any more.
    EXPECT_EQ(Names(lone.GetDefenders()), "CZE GER SWE");
    for (int defender : {kCze, kGer, kSwe})
        EXPECT_FALSE(Status(kHun, defender).HasWar()) << defender;
    EXPECT_FALSE(Country(kHun).IsAtWar());

    // HUN is free again after the first peace, so it can join this second war.
    CWar& pairs = War({kGer, kHun}, {kCze, kSwe});
    Accept(kCze, kGer);
    std::string removed;
    for (const auto* node = pairs.GetHistory().GetEntries().GetHead(); node; node = node->next) {
        // The first cast gives access to the tag, and the two below keep only removals from either
        // side. The string thus records the order in which the countries left.
        const auto* change = dynamic_cast<const CWarSideChange*>(node->value);
        if (change != nullptr && (dynamic_cast<const CRemoveAttackerChange*>(change) != nullptr ||
                                  dynamic_cast<const CRemoveDefenderChange*>(change) != nullptr))
            removed += std::string(removed.empty() ? "" : " ") + change->GetTag().GetLetters();
    }
    EXPECT_EQ(removed, "CZE SWE GER HUN") << "defenders first";
    EXPECT_FALSE(pairs.IsActive());
    EXPECT_TRUE(pairs.GetAttackers().IsEmpty());
    EXPECT_TRUE(pairs.GetDefenders().IsEmpty());
    for (int index : {kGer, kHun, kCze, kSwe})
        EXPECT_FALSE(Country(index).IsAtWar()) << index;
    // Peace does more than clear the war: the two that signed it now have a truce.
    EXPECT_TRUE(Status(kGer, kCze).HasTruce());
}

TEST_F(PeaceActionTest, WithoutAWarNothingChangesAndTheOfferIsNotValid)
{
    const CPeaceAction peace(Tag(kGer), Tag(kCze), kDay);
    EXPECT_FALSE(peace.IsValid());
    EXPECT_FALSE(peace.IsSelectable());
    EXPECT_TRUE(peace.GetTermsText().IsEmpty());
    // Executing a peace without a war must pass quietly and leave the country as it was.
    Accept(kGer, kCze);
    EXPECT_FALSE(Country(kGer).IsAtWar());
}

TEST_F(PeaceActionTest, OnlyFactionLeadersOrTheFirstOfASideMakePeace)
{
    CreateTextDatabase(MakeBuffer("PEACE_FACTION;factions;x\nPEACE_NOT_LEADER;not leader;x\nPEACEDESC;peace;x\n"
                                  "ACT_NO_SELF;self;x\n"),
                       1);
    War({kGer, kHun}, {kCze, kSwe});
    // GER and CZE come first on their sides. HUN as actor and SWE as recipient each break the rule
    // from one end, and the text shows which check refused.
    const struct
    {
        int actor;
        int recipient;
        bool selectable;
        const char* text;
    } cases[] = {
        {kGer, kCze, true, "peace"},   {kHun, kCze, false, "not leader"}, {kGer, kSwe, false, "not leader"},
        {kGer, kGer, false, "self"},
    };
    for (const auto& c : cases) {
        const CPeaceAction peace(Tag(c.actor), Tag(c.recipient), kDay);
        EXPECT_EQ(peace.IsSelectable(), c.selectable) << c.actor << " " << c.recipient;
        EXPECT_EQ(std::string(peace.GetRequirementText().GetString()), c.text) << c.actor << " " << c.recipient;
    }
    // GER joins first and leads the faction. CZE belongs to none yet, so it still speaks for its
    // side as the first defender.
    Country(kGer).JoinFaction(&m_axis);
    Country(kHun).JoinFaction(&m_axis);
    EXPECT_TRUE(CPeaceAction(Tag(kGer), Tag(kCze), kDay).IsSelectable()) << "the faction's leader";
    EXPECT_FALSE(CPeaceAction(Tag(kHun), Tag(kCze), kDay).IsSelectable()) << "a member that fights";
    // Now each side has a faction, and then even the two leaders cannot make peace.
    Country(kCze).JoinFaction(&m_allies);
    const CPeaceAction leaders(Tag(kGer), Tag(kCze), kDay);
    EXPECT_FALSE(leaders.IsSelectable());
    EXPECT_EQ(std::string(leaders.GetRequirementText().GetString()), "factions");
}

TEST_F(PeaceActionTest, ThePeaceIsAnsweredOnlyFromTheRecipientsMachineAgainstTheOpenOffer)
{
    War({kGer}, {kCze});
    CPeaceAction offer(Tag(kGer), Tag(kCze), kDay);
    std::unique_ptr<CCommand> proposal = offer.CreateCommand();
    ASSERT_TRUE(proposal->IsValid());
    // The same acceptance is tried three times, before the offer, while it is open and after the
    // peace, so only the game state can explain the different results.
    CPeaceAction early(Tag(kGer), Tag(kCze), kDay);
    early.SetType(CDiplomaticAction::ACCEPT);
    EXPECT_FALSE(early.CreateCommand()->IsValid()) << "no offer is open";
    proposal->Execute();
    EXPECT_TRUE(Status(kGer, kCze).HasWar()) << "an offer changes nothing";
    std::unique_ptr<CCommand> answer = early.CreateCommand();
    ASSERT_TRUE(answer->IsValid());
    answer->Execute();
    EXPECT_FALSE(Status(kGer, kCze).HasWar());
    EXPECT_FALSE(early.CreateCommand()->IsValid()) << "the war is over";
}

// GER (1) attacks FRA (2) and ITA (3). Westmark, FRA's, holds GER's core
// and GER holds it; Northcape, GER's, holds the cores of FRA and ITA and
// ITA holds it; Highcrag, FRA's, holds only the rebels' core and GER holds
// it.
class PeaceCessionTest : public CProvinceWorldTest
{
protected:
    void SetUp() override
    {
        CProvinceWorldTest::SetUp();
        // The province names from the fixture map go into the same database as the texts below,
        // because the terms name the provinces.
        const std::string names = ReadFileBytes(std::string(FixturesDir()) + "/world/localisation/map.csv");
        CreateTextDatabase(MakeBuffer(names + "\nPEACENEWWITHE;white peace;x\nPEACENEWPROVUS;$NATION$ gives:;x\n"
                                              "PEACENEWPROVTHEM;$NATION$ cedes:;x\nPEACETO;to $REC$;x\n"
                                              "GER;Germany;x\nFRA;France;x\nITA;Italy;x\n"),
                           1);
        // All land goes to GER first and the three exceptions follow; in the other order this call
        // would overwrite them.
        GiveAllLandTo(kGer);
        // The owner comes before the controller: FRA owns Highcrag and GER holds it.
        SetHolders(kHighcrag, kFra, kGer);
        SetHolders(kWestmark, kFra, kGer);
        Province(kWestmark).AddCore(Tag(kGer), false);
        SetHolders(kNorthcape, kGer, kIta);
        // FRA's core is added before ITA's. The order decides the new owner, since FRA gets
        // Northcape although ITA holds it.
        Province(kNorthcape).AddCore(Tag(kFra), false);
        Province(kNorthcape).AddCore(Tag(kIta), false);
        Province(kHighcrag).AddCore(Tag(kReb), false);
        m_war = &StartWar({kGer}, {kFra, kIta}, &Tag);
    }

    // Set by SetUp; the war itself is on the game state's list.
    CWar* m_war = nullptr;
};

TEST_F(PeaceCessionTest, CoredOccupationsChangeOwnerAndTheRestGoesBack)
{
    const CPeaceAction peace(Tag(kGer), Tag(kFra), CKovDate(1936, 3, 7));
    // Highcrag is missing from the terms because neither side has a core there. In the literals
    // the escape ends before the W, which is not a hexadecimal digit.
    EXPECT_EQ(std::string(peace.GetTermsText().GetString()),
              std::string("Germany gives:") + Province(kNorthcape).GetName().GetString() +
                  "\xA7W to France\nFrance cedes:" + Province(kWestmark).GetName().GetString() + "\xA7W to Germany\n")
        << "the attackers' cessions first, as the actor's";
    CPeaceAction accepted(Tag(kGer), Tag(kFra), CKovDate(1936, 3, 7));
    accepted.SetType(CDiplomaticAction::ACCEPT);
    // The recorder has to exist before the peace is executed, or it would miss the events.
    const CStatisticsRecorder statistics;
    accepted.Execute();
    EXPECT_THAT(statistics.GetEvents(), testing::UnorderedElementsAre("ceded GER", "ceded FRA"))
        << "the two owners' gains; an occupation handed back gains no one a province";
    EXPECT_EQ(Province(kWestmark).GetOwner(), Tag(kGer)) << "held by the enemy principal with its core";
    EXPECT_EQ(Province(kWestmark).GetController(), Tag(kGer));
    EXPECT_EQ(Province(kNorthcape).GetOwner(), Tag(kFra)) << "the first core of the enemy side";
    EXPECT_EQ(Province(kNorthcape).GetController(), Tag(kFra));
    EXPECT_EQ(Province(kHighcrag).GetOwner(), Tag(kFra)) << "a core outside the war";
    EXPECT_EQ(Province(kHighcrag).GetController(), Tag(kFra));
    // One attacker faced two defenders, so only GER is taken out and both defenders stay listed.
    EXPECT_EQ(Names(m_war->GetDefenders()), "FRA ITA");
    EXPECT_TRUE(m_war->GetAttackers().IsEmpty());
}

TEST_F(PeaceCessionTest, WithoutCoredOccupationsThePeaceIsWhite)
{
    // Westmark and Northcape go back to their owners. Highcrag is still held by GER, but its only
    // core is the rebels', so there is nothing to cede.
    SetHolders(kWestmark, kFra, kFra);
    SetHolders(kNorthcape, kGer, kGer);
    EXPECT_EQ(std::string(CPeaceAction(Tag(kFra), Tag(kGer), CKovDate(1936, 3, 7)).GetTermsText().GetString()),
              "white peace");
}

} // namespace
