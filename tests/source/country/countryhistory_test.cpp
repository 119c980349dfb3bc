/*
 * Checks that a country's history text is parsed into entries, that running the entries changes
 * the country, and that running them backwards restores what it held. A test reads a text into the
 * fixture's own history, counts entries and logged errors, then executes forward and back and
 * compares Germany's state. Several tests also write the history out again, which shows what an
 * entry keeps of its source. This history is separate from the one Germany itself owns, to which
 * play adds its entries.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/country/country.h"
#include "source/country/countryhistory.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/goodspool.h"
#include "source/economy/governmentposition.h"
#include "source/economy/ideology.h"
#include "source/economy/law.h"
#include "source/economy/minister.h"
#include "source/economy/occupation.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/units/leader.h"
#include "source/units/subunit.h"
#include "source/units/unit.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/game/samplegame.h"
#include "tests/source/units/unitbuilder.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace
{

// Germany of the sample game, new-game executed to 1936, with a history of
// its own read from a text.
class CountryHistoryTest : public CSampleGameTest
{
protected:
    // The game must be started before the history is made for Germany, and the recorder comes last
    // so that Errors starts out empty.
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_game.StartNewGame();
        m_history = std::make_unique<CCountryHistory>(&Germany());
        m_log = std::make_unique<CLogRecorder>();
    }

    std::vector<std::string> Errors() const { return m_log->GetLines(LOG_ERROR); }

    static CCountryTag Tag(const char* letters) { return LookupCountryTag(letters); }
    static CCountry& Germany() { return *Tag("GER").GetCountry(); }
    static CIdeology& Party(const char* key) { return *GetIdeologyDataBase().GetIdeologyByName(key); }
    static const CGovernmentPosition& Position(const char* key)
    {
        return *GetGovernmentPositionDataBase().GetByName(key);
    }
    static const CLawGroup& LawGroup(const char* key) { return *GetLawDataBase().GetLawGroupByName(key); }
    static CDiplomacyStatus& TowardsPoland() { return *Germany().GetRelation(Tag("POL")); }

    // Returns the path under which the text was read, which the expected error lines quote.
    std::string Read(const std::string& text)
    {
        return ReadFromText(History(), text, "GER - Germany.txt");
    }

    // Not Germany().GetHistory(): reading and executing here leaves the country's own record
    // alone.
    CCountryHistory& History() { return *m_history; }

    // Declared before the history, so it is destroyed after it; the history was built with a
    // pointer to a country of this game.
    CHeadlessGame m_game;
    std::unique_ptr<CCountryHistory> m_history;
    // Made after the new game, which logs its own lines.
    std::unique_ptr<CLogRecorder> m_log;
};

// Each runs forward to the file's value and back to what the country held.
TEST_F(CountryHistoryTest, ValuesOfTheCountryAreSetAndRestored)
{
    CCountry& germany = Germany();
    // The starting values differ from those in the text, so both the change and the restoring can
    // be seen.
    germany.SetDissent(CFixedPoint(3));
    // AddOfficers adds to the count, so the difference to 5 is passed to arrive at 5.
    germany.AddOfficers(CFixedPoint(5) - germany.GetOfficers());
    germany.SetNukes(CFixedPoint(1));
    germany.UpdateAlignment({CFixedPoint(4), CFixedPoint(8)});
    Read("dissent = 7 officers = 12 officers_ratio = 1.5 threat = 20 nukes = 2\n"
         "alignment = { x = 10 y = -20 }");
    // Five single values and the alignment block, which counts as one entry though it holds two
    // numbers.
    ASSERT_EQ(History().GetEntryCount(), 6);
    History().Execute(true);
    EXPECT_EQ(germany.GetDissent(), CFixedPoint(7));
    EXPECT_EQ(germany.GetOfficers(), CFixedPoint(12));
    EXPECT_EQ(germany.GetStartOfficerRatio(), CFixedPoint(1.5f));
    EXPECT_EQ(germany.GetStartThreat(), CFixedPoint(20));
    EXPECT_EQ(germany.GetNukes(), CFixedPoint(2));
    EXPECT_EQ(germany.GetAlignmentCord().x, CFixedPoint(10));
    EXPECT_EQ(germany.GetAlignmentCord().y, CFixedPoint(-20));
    // Undated entries are written without a date block, in the order they were read.
    EXPECT_EQ(WriteToText(History()), "dissent=7.000\nofficers=12.000\nofficers_ratio=1.500\nthreat=20.000\n"
                                      "nukes=2.000\nalignment={\nx=10.000\ny=-20.000\n}\n\n");
    History().Execute(false);
    EXPECT_EQ(germany.GetDissent(), CFixedPoint(3));
    EXPECT_EQ(germany.GetOfficers(), CFixedPoint(5));
    // The officer ratio and the threat were not set above, so going back has to bring them to 0.
    EXPECT_EQ(germany.GetStartOfficerRatio(), CFixedPoint());
    EXPECT_EQ(germany.GetStartThreat(), CFixedPoint());
    EXPECT_EQ(germany.GetNukes(), CFixedPoint(1));
    EXPECT_EQ(germany.GetAlignmentCord().x, CFixedPoint(4));
    EXPECT_EQ(germany.GetAlignmentCord().y, CFixedPoint(8));
    EXPECT_THAT(Errors(), IsEmpty());
}

// Ministers by number, laws of their own group by name, the occupation
// policy towards a country by its tag; unknown values apply the null item.
TEST_F(CountryHistoryTest, PostsLawsAndOccupationPoliciesAreFoundByTheirKeys)
{
    CCountry& germany = Germany();
    // The present holders are kept to compare with after the way back.
    CMinister* chief = germany.GetMinister(Position("chief_of_staff"));
    CLaw* draft = germany.GetLaw(LawGroup("conscription_law"));
    CLaw* economy = germany.GetLaw(LawGroup("economic_law"));
    // The text has three lines, and the error for QQQ names the third. 906 and one_year_draft
    // exist; 4711 and QQQ do not, and volunteer_army is no law of the economic_law group.
    const std::string path = Read("chief_of_staff = 906 head_of_state = 4711\n"
                                  "1936.6.1 = { conscription_law = one_year_draft economic_law = volunteer_army }\n"
                                  "military_administration = POL puppet_administration = QQQ");
    // Unknown values still make entries: two posts, two laws and two policies give 6.
    ASSERT_EQ(History().GetEntryCount(), 6);
    // Two errors are expected in all, so the law from the wrong group passes without a line.
    EXPECT_THAT(Errors(),
                ElementsAre(HasSubstr("Unknown minister 4711 in "),
                            DataErrorLine("Unknown country tag QQQ for occupation policy puppet_administration",
                                          path, 3)));
    History().Execute(true);
    EXPECT_EQ(germany.GetMinister(Position("chief_of_staff")), FindMinister(906));
    // The unknown number empties the post while the entry is in force, rather than leaving the old
    // minister in place.
    EXPECT_FALSE(germany.GetMinister(Position("head_of_state"))->IsValid());
    EXPECT_EQ(germany.GetLaw(LawGroup("conscription_law")), GetLawDataBase().GetLawByName("one_year_draft"));
    EXPECT_FALSE(germany.GetLaw(LawGroup("economic_law"))->IsValid());
    EXPECT_EQ(TowardsPoland().GetOccupationPolicy(), FindOccupationPolicy("military_administration"));
    // Each dated entry gets a block of its own, even for the same day. The unknown law leaves its
    // block empty, and the unknown minister and both policies write nothing.
    EXPECT_EQ(WriteToText(History()), "chief_of_staff=906\n1936.6.1.0={\nconscription_law=\"one_year_draft\"\n}\n"
                                      "1936.6.1.0={\n}\n");
    History().Execute(false);
    EXPECT_EQ(germany.GetMinister(Position("chief_of_staff")), chief);
    EXPECT_EQ(germany.GetLaw(LawGroup("conscription_law")), draft);
    EXPECT_EQ(germany.GetLaw(LawGroup("economic_law")), economy);
    // Germany had no policy towards Poland before, so going back must clear it instead of leaving
    // the last one.
    EXPECT_EQ(TowardsPoland().GetOccupationPolicy(), nullptr);
}

// One entry per known party; the values go to the history's column.
TEST_F(CountryHistoryTest, PartyBlocksMakeAnEntryPerKnownParty)
{
    CIdeology& nazis = Party("national_socialist");
    const CFixedPoint organisation = Germany().AccessIdeologyOrganization().GetValue(nazis);
    // The party nowhere is skipped without an error, so three values make two entries.
    Read("organization = { national_socialist = 30 nowhere = 5 }\npopularity = { national_socialist = 60 }");
    ASSERT_EQ(History().GetEntryCount(), 2);
    History().Execute(true);
    EXPECT_EQ(Germany().AccessIdeologyOrganization().GetValue(nazis), CFixedPoint(30));
    EXPECT_EQ(Germany().AccessIdeologyPopularity().GetValue(nazis), CFixedPoint(60));
    EXPECT_EQ(WriteToText(History()), "organization={\nnational_socialist=30.000\n}\n"
                                      "popularity={\nnational_socialist=60.000\n}\n");
    History().Execute(false);
    EXPECT_EQ(Germany().AccessIdeologyOrganization().GetValue(nazis), organisation);
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(CountryHistoryTest, HistoricalFriendsJoinAndLeaveAndUnknownTagsAreLogged)
{
    // A reference to the live list, so the later sizes follow the changes, while the count below
    // is a copy from before.
    const CList<CCountryTag>& friends = Germany().GetHistoricalFriends();
    const int before = friends.GetSize();
    // All three make an entry, but QQQ alone is logged; XXX passes silently. Executing then adds
    // one friend, Hungary.
    Read("historical_friend = HUN historical_friend = XXX historical_friend = QQQ");
    EXPECT_EQ(History().GetEntryCount(), 3);
    EXPECT_THAT(Errors(), ElementsAre(HasSubstr("Unknown country tag for QQQ historical friend "
                                                "change for ")));
    History().Execute(true);
    ASSERT_EQ(friends.GetSize(), before + 1);
    EXPECT_EQ(friends.GetTailData(), Tag("HUN"));
    History().Execute(false);
    EXPECT_EQ(friends.GetSize(), before);
    EXPECT_FALSE(friends.Contains(Tag("HUN")));
}

// A leader of the history is one of the country's leaders, numbered after
// the others unless its block gives its number; play records leaders that
// take service.
TEST_F(CountryHistoryTest, ALeaderBlockMakesALeaderOfTheCountryThatTakesService)
{
    // Taken before reading, because the leader made from the block uses up this number.
    const int next = GetNextLeaderId();
    const int leaders = Germany().GetLeaders().GetSize();
    // The country given in the block does not decide whose leader this is: he belongs to Germany,
    // whose history is read.
    Read("1936.2.1 = { leader = { name = \"Karl Brandt\" type = sea rank = 2 skill = 3 country = ITA } }");
    // Reading the block already creates the leader; he takes service when the entry is executed.
    ASSERT_EQ(Germany().GetLeaders().GetSize(), leaders + 1);
    CLeader* leader = Germany().GetLeaders().GetTailData();
    EXPECT_EQ(leader->GetID().number, static_cast<unsigned int>(next));
    EXPECT_EQ(leader->GetCountryTag(), Tag("GER"));
    EXPECT_TRUE(leader->IsSea());
    History().ExecuteBetween(CKovDate(1936, 1, 1), CKovDate(1936, 3, 1));
    EXPECT_TRUE(Germany().GetActiveLeaders().Contains(leader));
    // Dates given in falling order run the entries back.
    History().ExecuteBetween(CKovDate(1936, 3, 1), CKovDate(1936, 1, 1));
    EXPECT_FALSE(Germany().GetActiveLeaders().Contains(leader));
    // Now he serves before the entry runs. Going forward and back must leave him in service, since
    // undoing restores the earlier state and does not simply remove him.
    Germany().AddActiveLeader(leader);
    History().ExecuteBetween(CKovDate(1936, 1, 1), CKovDate(1936, 3, 1));
    History().ExecuteBetween(CKovDate(1936, 3, 1), CKovDate(1936, 1, 1));
    EXPECT_TRUE(Germany().GetActiveLeaders().Contains(leader)) << "in service before the entry";
    // Takes him out again so that the call below is a real entry into service.
    Germany().RemoveActiveLeader(leader);

    GetCurrentGameState().SetDate(CKovDate(1937, 5, 1));
    const int recorded = Germany().GetHistory().GetEntryCount();
    // This entry goes to Germany's own history, dated with the current day set above.
    Germany().AddActiveLeader(leader, true);
    ASSERT_EQ(Germany().GetHistory().GetEntryCount(), recorded + 1);
    const CHistoryEntry& entry = *Germany().GetHistory().GetEntries().GetTailData();
    EXPECT_EQ(entry.GetToken(), kKeywordLeader);
    EXPECT_EQ(entry.GetDate(), CKovDate(1937, 5, 1));
}

// History dates the exile: going into it and back out of it keeps the
// money where it is, the manpower, the production and the units, and
// raises no militia.
TEST_F(CountryHistoryTest, ExileIsSetAndRestoredWithoutEnteringOrLeavingIt)
{
    m_game.SetUp(7);
    CCountry& germany = Germany();
    CUnit* army = nullptr;
    // Stops at the first army found; the regiment below is added to it.
    for (const auto* node = germany.GetUnits().GetHead(); node && !army; node = node->next) {
        if (node->value->IsArmy())
            army = node->value;
    }
    ASSERT_NE(army, nullptr);
    const CSubUnitDefinition unsupplied = MakeSubUnitType({});
    CSubUnit& regiment = AddSubUnitOf(*army, unsupplied);
    // Manpower and money are set to amounts above zero so that a loss on going into exile would
    // show.
    germany.SetManpower(CFixedPoint(100));
    CGoodsPool& stockpile = *germany.GetPool();
    stockpile.Set(kGoodsMoney, CFixedPoint(40));
    const int units = germany.GetUnits().GetSize();
    const int queued = germany.GetProductionQueue().GetSize();
    Read("1936.3.1 = { government_in_exile = yes }");
    ASSERT_EQ(History().GetEntryCount(), 1);

    History().ExecuteBetween(CKovDate(1936, 1, 1), CKovDate(1936, 4, 1));
    EXPECT_TRUE(germany.IsGovernmentInExile());
    EXPECT_EQ(germany.GetManpower(), CFixedPoint(100));
    EXPECT_EQ(stockpile.Get(kGoodsMoney), CFixedPoint(40));
    EXPECT_EQ(germany.GetUnits().GetSize(), units);
    EXPECT_EQ(germany.GetProductionQueue().GetSize(), queued);
    // An exile entry writes its date block but nothing inside it.
    EXPECT_EQ(WriteToText(History()), "1936.3.1.0={\n}\n");

    History().ExecuteBetween(CKovDate(1936, 4, 1), CKovDate(1936, 1, 1));
    EXPECT_FALSE(germany.IsGovernmentInExile());
    // The regiment still has the type it was built with, so coming back did not turn it into
    // anything else.
    EXPECT_EQ(regiment.GetDefinition().GetKey(), "test_brigade");
    EXPECT_EQ(germany.GetManpower(), CFixedPoint(100));
}

TEST_F(CountryHistoryTest, UnknownKeysAreLoggedWithTheFileAndTheBlockGoesOn)
{
    const std::string path = Read("1936.1.1 = { mystery = 3 national_unity = 70 }");
    // The unknown key makes no entry, but national_unity after it in the same block does, hence 1.
    EXPECT_EQ(History().GetEntryCount(), 1);
    EXPECT_THAT(Errors(), ElementsAre("Unknown History Command ==>'mystery'<==  for Country" +
                                                       path + "\n"));
}

} // namespace
