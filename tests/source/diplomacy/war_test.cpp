/*
 * Checks how a war ties its sides together: a country that joins one side is put at war with the
 * members of the other, and the pairs' status points to the war. The fixture starts wars on the
 * game's list of active wars and keeps a listener that records what the AI is told. The tests go
 * through joining and leaving, the naming of several wars, a pair that two wars share, messages to
 * the player, and saving and loading. A war has to be ended before its saved form is loaded, as
 * both would claim the same pairs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/ai/aisubscriber.h"
#include "source/app/messagehandler.h"
#include "source/country/countrytag.h"
#include "source/diplomacy/war.h"
#include "tests/source/common/blockbytes.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/diplomacy/diplomacyworld.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace
{

// Writes down the pairs of the war events it hears of.
class CWarListener : public CAISubscriber
{
public:
    CWarListener()
    {
        Subscribe(kAIEventWarJoined, false);
        Subscribe(kAIEventWarLeft, false);
    }

    void OnWarJoined(const CCountryTag& tag, const CCountryTag& enemy) override { Note("joined", tag, enemy); }
    void OnWarLeft(const CCountryTag& tag, const CCountryTag& enemy) override { Note("left", tag, enemy); }

    std::vector<std::string> notices;

private:
    // Puts an event down as "GER joined CZE", the country that moved first and its enemy second,
    // so that a test can compare the notices and their order as plain text.
    void Note(const char* what, const CCountryTag& tag, const CCountryTag& enemy)
    {
        notices.push_back(std::string(tag.GetLetters()) + " " + what + " " + enemy.GetLetters());
    }
};

class WarTest : public CDiplomacyWorldTest
{
protected:
    // A running war of the game with its sides.
    CWar& StartWar(const std::vector<int>& attackers, const std::vector<int>& defenders)
    {
        auto* war = new CWar();
        GetCurrentGameState().GetActiveWars().AddTail(war);
        // The last argument is false to keep the set-up from announcing the countries to the
        // player, so tests can count the messages of their own steps.
        for (int index : attackers)
            war->AddAttacker(Tag(index), true, false);
        for (int index : defenders)
            war->AddDefender(Tag(index), true, false);
        // The name is drawn from the countries on both sides, so it has to be built after they
        // have joined.
        war->BuildName(true);
        return *war;
    }

    std::vector<std::string> AINotices() const { return m_listener.notices; }

    // Being a member of the fixture, it listens before the first war starts and gathers notices
    // over the whole test, without being emptied in between.
    CWarListener m_listener;

    // Takes the countries out of the war and deletes it.
    static void EndWar(CWar& war)
    {
        // Removing a country changes the list, so the loop takes the head until nothing is left
        // instead of walking the nodes. The sides are emptied before the delete so that no pair is
        // left pointing to the war, and the caller's reference is dead afterwards.
        while (!war.GetAttackers().IsEmpty())
            war.RemoveAttacker(war.GetAttackers().GetHeadData(), false);
        while (!war.GetDefenders().IsEmpty())
            war.RemoveDefender(war.GetDefenders().GetHeadData(), false);
        delete &war;
    }
};

TEST_F(WarTest, AnAttackerIsPutAtWarWithEachDefenderInTurn)
{
    // The defenders join while there is no attacker, so they bring no notices, and those checked
    // below come from Germany's entry alone.
    CWar& war = StartWar({}, {kCze, kHun});
    war.AddAttacker(Tag(kGer), true, false);
    for (int defender : {kCze, kHun}) {
        EXPECT_EQ(Status(kGer, defender).GetWar(), &war);
        EXPECT_EQ(Status(defender, kGer).GetWar(), &war);
    }
    EXPECT_THAT(AINotices(), ElementsAre("GER joined CZE", "GER joined HUN"));
    EXPECT_TRUE(Country(kGer).IsAtWar());
    EXPECT_EQ(Status(kGer, kHun).GetLastWarDate(), CKovDate(1936, 1, 1)) << "the war goes on today";
    EXPECT_THAT(Country(kGer).GetCurrentAtWarWith().GetSize(), 2);
    EXPECT_TRUE(Status(kCze, kHun).IsFightingWarTogether());
    // One entry for each country that joined: two defenders and one attacker.
    EXPECT_EQ(war.GetHistory().GetEntryCount(), 3);
    war.RemoveAttacker(Tag(kGer), true);
    // The notices of joining are still in the list, and the two of leaving follow in the order of
    // the defenders.
    EXPECT_THAT(AINotices(), ElementsAre("GER joined CZE", "GER joined HUN", "GER left CZE", "GER left HUN"));
    EXPECT_FALSE(Status(kCze, kGer).HasWar());
    EXPECT_FALSE(Country(kCze).IsAtWar());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(WarTest, TheNameTakesTheFirstFreeOrdinal)
{
    std::vector<std::string> names;
    // The wars all go on at the same time, so each name stays taken and the next war has to move
    // on to a higher ordinal. The first war goes without one.
    for (int ordinal = 1; ordinal <= 23; ++ordinal)
        names.push_back(StartWar({kGer}, {kCze}).GetName().GetString());
    EXPECT_EQ(names[0], "German-Czech War");
    // 11, 12 and 13 take "th" in spite of their last digit, while 21 and 23 go back to "st" and
    // "rd".
    const struct
    {
        int ordinal;
        const char* name;
    } cases[] = {{2, "2nd German-Czech War"},   {3, "3rd German-Czech War"},   {11, "11th German-Czech War"},
                 {12, "12th German-Czech War"}, {13, "13th German-Czech War"}, {21, "21st German-Czech War"},
                 {23, "23rd German-Czech War"}};
    for (const auto& c : cases)
        EXPECT_EQ(names[c.ordinal - 1], c.name);
}

TEST_F(WarTest, ATemplateWithoutTheOrdinalPutsItAfterTheName)
{
    CWar& first = StartWar({kGer}, {kCze});
    // StartWar has already named the war from the other template, and this call replaces that
    // name.
    first.BuildName(false);
    EXPECT_EQ(first.GetName(), "German Aggression");
    CWar& second = StartWar({kGer}, {kHun});
    second.BuildName(false);
    // The two wars have different defenders, yet the second gets a number, because it is the
    // finished name that must be free and not the pair of countries.
    EXPECT_EQ(second.GetName(), "German Aggression 2");
}

TEST_F(WarTest, APairAtWarKeepsItsWarAndGoesOnInItWhenTheOtherEnds)
{
    CWar& first = StartWar({kGer}, {kCze});
    CWar& second = StartWar({kHun}, {kCze});
    // Czechoslovakia defends in both wars. Germany still becomes an attacker of the second one,
    // but the pair keeps pointing to the first, and the clash is logged.
    second.AddAttacker(Tag(kGer), false, false);
    EXPECT_EQ(Status(kGer, kCze).GetWar(), &first) << "the pair's war stays";
    EXPECT_THAT(Errors().at(0), HasSubstr("Illegal AddAttacker:  GER is already at war with CZE in"));
    second.RemoveAttacker(Tag(kGer), false);
    EXPECT_EQ(Status(kGer, kCze).GetWar(), &first) << "peace in the second war leaves the first alone";
    // Germany joins again so that both wars cover the pair when the first one ends. Without this
    // there would be no war for the pair to move to.
    second.AddAttacker(Tag(kGer), false, false);
    first.RemoveAttacker(Tag(kGer), false);
    EXPECT_EQ(Status(kGer, kCze).GetWar(), &second) << "the first war's end moves the pair to the second";
    EXPECT_EQ(Status(kCze, kGer).GetWar(), &second);
    second.AddDefender(Tag(kGer), false, false);
    EXPECT_TRUE(second.IsAttacker(Tag(kGer)));
    EXPECT_FALSE(second.IsDefender(Tag(kGer))) << "a country on one side is refused on the other";
}

TEST_F(WarTest, TheLocalPlayerHearsOfCountriesJoiningItsSide)
{
    GetCurrentGameState().SetPlayerCountry(Tag(kCze));
    CWar& war = StartWar({kGer}, {kCze});
    // The message handler is one shared instance, so the test compares with the count at this
    // point and not with zero.
    const int shown = CMessageHandler::GetInstance().GetShownMessageCount();
    war.AddDefender(Tag(kSwe), false, true);
    EXPECT_EQ(CMessageHandler::GetInstance().GetShownMessageCount(), shown + 1);
    EXPECT_EQ(CMessageHandler::GetInstance().GetLastMessageType(), "ALLYTAKEOVER");
    war.AddAttacker(Tag(kHun), false, true);
    EXPECT_EQ(CMessageHandler::GetInstance().GetShownMessageCount(), shown + 1)
        << "an attacker joining a leader that is no subject is not announced";
}

TEST_F(WarTest, ASavedWarComesBackWithItsCallsAndWithoutHistoryOrMessages)
{
    CWar& war = StartWar({kGer, kHun}, {kCze});
    war.SetLimited(true);
    war.SetDate(CKovDate(1936, 1, 1));
    // The second argument sets or takes back the call and the third is its value flag. Sweden's
    // call therefore writes two keys, while Hungary's is withdrawn again and writes none.
    war.SetCalledToArms(Tag(kSwe), true, true);
    war.SetCalledToArms(Tag(kHun), true, false);
    war.SetCalledToArms(Tag(kHun), false, false);
    const std::string written = WriteToText(war);
    EXPECT_EQ(written, "name=\"German-Czech War\"\nlimited=yes\nattacker=\"GER\"\nattacker=\"HUN\"\n"
                       "defender=\"CZE\"\naction=\"1936.1.1.0\"\ncalled_to_arms=\"SWE\"\n"
                       "called_to_arms_value=\"SWE\"\n");
    // The text has to be taken before this, as the war is deleted here. Ending it also frees the
    // pairs, so that the loaded war can claim them.
    EndWar(war);
    const int shown = CMessageHandler::GetInstance().GetShownMessageCount();
    auto* loaded = new CWar();
    GetCurrentGameState().GetActiveWars().AddTail(loaded);
    // A tag that doesn't exist and a key that doesn't exist are added to the saved text. Both are
    // skipped with one error each, and writing the war again gives the text without them.
    ReadFromText(*loaded, written + "attacker = \"XXX\" mood = 3");
    EXPECT_EQ(WriteToText(*loaded), written);
    EXPECT_TRUE(loaded->IsCalledToArms(Tag(kSwe), true)) << "with the call's value flag";
    EXPECT_FALSE(loaded->IsCalledToArms(Tag(kHun)));
    // Joining a running war adds history entries and may show messages, but sides restored from a
    // save do neither.
    EXPECT_EQ(loaded->GetHistory().GetEntryCount(), 0);
    EXPECT_EQ(CMessageHandler::GetInstance().GetShownMessageCount(), shown);
    EXPECT_EQ(Status(kCze, kHun).GetWar(), loaded);
    EXPECT_EQ(Errors().size(), 2u) << "the unknown tag and the unknown key";
}

// Binary saves carry the key as a keyword id, not as its text.
TEST_F(WarTest, TheCallsToArmsCrossTheBinaryFormUnderTheirKeyword)
{
    CWar& war = StartWar({kGer}, {kCze});
    war.SetCalledToArms(Tag(kSwe), true, false);
    // Sweden is called without the value flag here, so the call itself has to cross under its own
    // keyword. The search below shows that the key's text is not among the bytes.
    const std::string binary = WriteNamedBlock("war", war, true);
    EXPECT_EQ(binary.find("called_to_arms"), std::string::npos);
    EndWar(war);
    auto* loaded = new CWar();
    GetCurrentGameState().GetActiveWars().AddTail(loaded);
    ReadBlockBytes(*loaded, binary, true);
    EXPECT_TRUE(loaded->IsCalledToArms(Tag(kSwe)));
    EXPECT_TRUE(Errors().empty());
}

} // namespace
