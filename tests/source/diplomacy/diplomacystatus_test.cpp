/*
 * Checks the record one country keeps about another: how it is read and written, how truce and
 * debt repayment are worked out, and how relations show up in it. The tests put relations in
 * through the fixture's Add, move the game date with SetDate and then ask Status(from, to), which
 * is directed, so the two sides of a pair can give different answers. BreakAlliance is the call
 * that ends relations whose time or conditions have run out. The statuses belong to countries of
 * the shared game state, so locals lent to them are taken back before a test returns.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "source/app/messagehandler.h"
#include "source/diplomacy/relationkinds.h"
#include "source/economy/faction.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/diplomacy/diplomacyworld.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace
{

// Positions within the diplomacy defines, used as keys for SetDefines. Positions a test does not
// name are written as 0.
constexpr int kDaysOfInfluence = 29;
constexpr int kYearsToRepayDebt = 49;

using DiplomacyStatusTest = CDiplomacyWorldTest;

TEST_F(DiplomacyStatusTest, TheValueIsClampedWhenReadAndSavedWithItsThousandths)
{
    CDiplomacyStatus status(Tag(kCze));
    ReadFromText(status, "value = 250");
    EXPECT_EQ(status.GetValue(), CFixedPoint(200));
    ReadFromText(status, "value = -250");
    EXPECT_EQ(status.GetValue(), CFixedPoint(-200));
    // -12.7 lies inside the range of -200 to 200, so it is stored as given and written with three
    // decimals.
    status.SetValue(CFixedPoint(-12.7));
    EXPECT_EQ(WriteToText(status), "value=-12.700\nthreat=0.000\n") << "a fresh record writes only these two";
}

TEST_F(DiplomacyStatusTest, EveryKeyComesBackAndUnknownKeysArePassedOver)
{
    CDiplomacyStatus status(Tag(kCze));
    // The unknown key mood holds a block and stands in the middle. Its braces must be skipped as a
    // whole, or debtaction_action and the keys after it would be lost.
    ReadFromText(status, "value = 12 threat = 3.5 military_access = yes last_send_diplomat = \"1935.4.2.0\" "
                         "last_war = \"1920.1.1.0\" mood = { a = b } debtaction_action = yes debt = 12.5 "
                         "dailyrepay = 0.25");
    const std::string written = WriteToText(status);
    EXPECT_EQ(written, "value=12.000\nthreat=3.500\nmilitary_access=yes\nlast_send_diplomat=\"1935.4.2.0\"\n"
                       "last_war=\"1920.1.1.0\"\ndebtaction_action=yes\ndebt=12.500\ndailyrepay=0.250\n");
    // Reading the written text into a second record and writing that again shows that nothing is
    // lost on the way, in either direction.
    CDiplomacyStatus copy(Tag(kCze));
    ReadFromText(copy, written);
    EXPECT_EQ(WriteToText(copy), written);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(DiplomacyStatusTest, ATruceLastsFiveYearsFromTheHourTheWarEnded)
{
    const CKovDate end(1936, 1, 1);
    CDiplomacyStatus& status = Status(kGer, kCze);
    status.SetLastWarDate(end);
    const struct
    {
        // The truce counts years of 365 days: 5 * 365 * 24 = 43800 hours. The first hour belongs
        // to it and hour 43800 no longer does; an hour before the war's end there is none yet.
        int hours;
        bool truce;
    } cases[] = {{-1, false}, {0, true}, {43799, true}, {43800, false}};
    for (const auto& c : cases) {
        SetDate(HoursAfter(end, c.hours));
        EXPECT_EQ(status.HasTruce(), c.truce) << c.hours;
    }
    CWar war;
    // Back to hour 0, which gave a truce above, so the war is the one thing that can take it away.
    SetDate(end);
    status.SetWar(&war);
    EXPECT_FALSE(status.HasTruce()) << "no truce while at war";
    // The war is a local while the status lives on in the country, so the pointer must be cleared
    // before the test returns.
    status.SetWar(nullptr);
}

TEST_F(DiplomacyStatusTest, TheDailyRepaymentSpreadsTheDebtOverTheDefinedYears)
{
    const struct
    {
        const char* years;
        double debt;
        // Raw values are thousandths, cut off rather than rounded: 100 / (2 * 365) = 0.13698 gives
        // 136, and 3000 / 730 = 4.1095 gives 4109. A term of 0 years gives -1.
        int repayRaw;
    } cases[] = {{"2", 100, 136}, {"2", 3000, 4109}, {"0", 100, -1}};
    for (const auto& c : cases) {
        SetDefines({{kYearsToRepayDebt, c.years}});
        CDiplomacyStatus status(Tag(kCze));
        status.AddTradeValue(CFixedPoint(c.debt));
        EXPECT_EQ(status.GetDailyRepay().GetRaw(), c.repayRaw) << c.years << " " << c.debt;
    }
    SetDefines({{kYearsToRepayDebt, "2"}});
    CDiplomacyStatus status(Tag(kCze));
    status.AddTradeValue(CFixedPoint(100));
    // The result is dropped on purpose: the first call fixes the rate for a debt of 100. Without
    // it the next call would already work from 3000 and return 4109.
    status.GetDailyRepay();
    status.AddTradeValue(CFixedPoint(2900));
    EXPECT_EQ(status.GetDailyRepay().GetRaw(), 136) << "kept until cleared";
    status.ClearDailyRepay();
    EXPECT_EQ(status.GetDailyRepay().GetRaw(), 4109);
}

TEST_F(DiplomacyStatusTest, TheDailyCheckEndsEachKindAfterItsTime)
{
    SetDefines({{kDaysOfInfluence, "30.5"}});
    const CKovDate start(1936, 1, 1);
    const struct
    {
        // Both limits include their last hour. A casus belli lasts 365 * 24 = 8760 hours and is
        // gone at 8761; a guarantee lasts twenty such years, 20 * 8760 = 175200 hours, and is gone
        // at 175201.
        int hours;
        bool casusBelli;
        bool guarantee;
    } cases[] = {{8760, true, true}, {8761, false, true}, {175200, false, true}, {175201, false, false}};
    for (const auto& c : cases) {
        Add<CCasusBelli>(kGer, kCze, start);
        Add<CGuarantee>(kHun, kCze, start);
        SetDate(HoursAfter(start, c.hours));
        // The check runs from both ends of each pair, so the outcome does not hang on which side's
        // status holds the relation.
        Status(kGer, kCze).BreakAlliance();
        Status(kCze, kGer).BreakAlliance();
        Status(kHun, kCze).BreakAlliance();
        Status(kCze, kHun).BreakAlliance();
        EXPECT_EQ(Status(kGer, kCze).HasCasusBelli(), c.casusBelli) << c.hours;
        EXPECT_EQ(Status(kHun, kCze).IsGuaranting(), c.guarantee) << c.hours;
        EXPECT_EQ(Status(kCze, kHun).IsGuaranteed(), c.guarantee) << c.hours;
        // The next case adds the same relations again from the same start date, so what survived
        // this one has to go from the relation list and from the statuses.
        Status(kGer, kCze).ClearCasusBelli();
        Diplomacy().Reset();
        for (int index : {kGer, kCze, kHun})
            for (int other : {kGer, kCze, kHun})
                Status(index, other).Reset();
    }
    // The half day is dropped before the conversion to hours: 30 * 24 = 720, not 732.
    EXPECT_EQ(CInfluence().GetEndDate(), HoursAfter(CKovDate(), 720)) << "30.5 days are 30 whole days";
}

TEST_F(DiplomacyStatusTest, AnInfluenceBetweenCountriesOfOneFactionEndsAtTheNextCheck)
{
    GiveLand(kGer);
    GiveLand(kHun);
    Add<CInfluence>(kGer, kHun);
    EXPECT_TRUE(Status(kHun, kGer).IsBeingInfluenced()) << "held by the influenced side";
    EXPECT_FALSE(Status(kGer, kHun).IsBeingInfluenced());
    // Two countries without a faction compare as being in the same one, so the influence ends
    // although the date has not moved since it began.
    Status(kHun, kGer).BreakAlliance();
    EXPECT_FALSE(Status(kHun, kGer).IsBeingInfluenced()) << "neither has a faction";
    EXPECT_TRUE(Diplomacy().GetRelations().IsEmpty());
}

TEST_F(DiplomacyStatusTest, OnlyTheEndOfAnAllianceIsAnnouncedToEachSideInItsWords)
{
    CFaction axis(nullptr);
    Country(kGer).JoinFaction(&axis);
    Country(kHun).JoinFaction(&axis);
    const struct
    {
        // The break is started from HUN's status in each case, so the text depends on who is
        // playing: the second country of the alliance, the first, or an outsider.
        int player;
        const char* type;
    } cases[] = {{kHun, "MILALLWEBAN"}, {kGer, "MILALLBAN"}, {kSwe, "MILALLBANOTHER"}};
    for (const auto& c : cases) {
        GetCurrentGameState().SetPlayerCountry(Tag(c.player));
        Add<CAlliance>(kGer, kHun);
        // The handler is shared and its count runs on from case to case, so the test compares with
        // the count just before the break. One more means one message, not one for each side.
        const int shown = CMessageHandler::GetInstance().GetShownMessageCount();
        Status(kHun, kGer).BreakAlliance();
        EXPECT_FALSE(Status(kGer, kHun).HasAlliance());
        EXPECT_EQ(CMessageHandler::GetInstance().GetShownMessageCount(), shown + 1);
        EXPECT_EQ(CMessageHandler::GetInstance().GetLastMessageType(), c.type);
    }
    Add<CVassal>(kGer, kHun);
    Add<CAlliance>(kGer, kHun);
    Status(kHun, kGer).BreakAlliance();
    EXPECT_TRUE(Status(kGer, kHun).HasAlliance()) << "a vassal keeps its alliance";
    // The faction is a local and the countries refer to it by pointer, so both must leave before
    // it goes out of scope.
    Country(kGer).LeaveFaction();
    Country(kHun).LeaveFaction();
}

TEST_F(DiplomacyStatusTest, AVassalBondMakesTheSubjectAndItsOverlord)
{
    // The first country named becomes the overlord and the second the subject. Swapping the
    // arguments would turn the bond round.
    CVassal* vassal = Add<CVassal>(kGer, kCze);
    EXPECT_TRUE(Status(kGer, kCze).IsOverlord());
    EXPECT_TRUE(Status(kCze, kGer).IsVassal());
    EXPECT_TRUE(Country(kCze).IsSubject());
    EXPECT_EQ(Country(kCze).GetOverlord(), Tag(kGer));
    EXPECT_FALSE(Country(kGer).IsSubject());
    Diplomacy().EndRelation(vassal);
    EXPECT_FALSE(Country(kCze).IsSubject());
    EXPECT_FALSE(Status(kGer, kCze).HasVassalRelation());
}

TEST_F(DiplomacyStatusTest, AnAgreementListsTheFriendlyOnesAndWar)
{
    Add<CGuarantee>(kGer, kCze);
    EXPECT_TRUE(Status(kGer, kCze).HasFriendlyAgreement());
    EXPECT_TRUE(Status(kCze, kGer).HasAnyAgreement());
    EXPECT_FALSE(Status(kGer, kHun).HasAnyAgreement());
    // Unlike the guarantee above, which counts as an agreement for the receiving side too, this
    // one shows up for its holder GER alone.
    Add<CCasusBelli>(kGer, kHun);
    EXPECT_TRUE(Status(kGer, kHun).HasHostileAgreement());
    EXPECT_FALSE(Status(kHun, kGer).HasHostileAgreement()) << "a casus belli is held one way";
}

} // namespace
