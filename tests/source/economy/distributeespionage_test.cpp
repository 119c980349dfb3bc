/*
 * Follows Germany's spies through single days: a share of leadership becomes spy points, and whole
 * points become spies in the countries of the highest priority. A cursor for each priority
 * remembers where the next day's round begins, so a small income reaches the targets in turn. The
 * tests set priorities and levels in Germany's records, run a day, and read back levels, points
 * left and cursors. The last one checks that the cursors survive a save.
 */
#include <gtest/gtest.h>

#include <string>

#include "source/economy/distributionsetting.h"
#include "source/economy/spypresence.h"
#include "tests/source/economy/distributionworld.h"

namespace
{

// Takes thousandths: Raw(5900) is 5.9.
CFixedPoint Raw(int raw)
{
    CFixedPoint value;
    value.SetRaw(raw);
    return value;
}

constexpr int kGer = 1;
constexpr int kLast = 5;

// Five countries with land; Germany's spies care for none of them yet.
class DistributeEspionageTest : public CDistributionWorldTest
{
protected:
    void SetUp() override
    {
        CDistributionWorldTest::SetUp();
        // The order of the entries gives the indexes the tests use, from GER = 1 to SOV = 5.
        SetUpWorld("GER = { color = { 1 2 3 } }\nENG = { color = { 1 2 3 } }\nFRA = { color = { 1 2 3 } }\n"
                   "ITA = { color = { 1 2 3 } }\nSOV = { color = { 1 2 3 } }\n");
        for (int index = kGer; index <= kLast; ++index) {
            Country(index).AddOwnedProvince(index);
            SetSpies(index, 0, CFixedPoint());
        }
    }

    static CDistributeEspionage& Espionage() { return Germany().GetEspionageDistribution(); }
    static int Cursor(int priority) { return Espionage().GetCursors()[priority]; }
    static const CSpyPresence& Record(int index)
    {
        return *Germany().GetSpyPresence(GetCountryDataBase().GetTagOfIndex(index));
    }
    static void SetSpies(int index, int priority, CFixedPoint level)
    {
        // Works on a copy and stores it back, since the record can be read but not changed in
        // place.
        CSpyPresence record = Record(index);
        record.SetPriority(priority);
        record.SetLevel(level);
        Germany().SetSpyPresence(record);
    }
    // An amount of 0 earns nothing, so the day can spend just the points Germany already has.
    static void PlaceDay() { Espionage().DailyUpdate(CFixedPoint(), false); }
};

TEST_F(DistributeEspionageTest, TheShareBecomesSpyPoints)
{
    Espionage().SetPercentage(CFixedPoint(50));
    // 50 % of 2 is 1, and that yields 0.050 spy points. With every priority at 0 there is no
    // target, so they stay unspent.
    Espionage().DailyUpdate(CFixedPoint(2), false);
    EXPECT_EQ(Germany().GetSpyPoints(), Raw(50));
}

// 5.9 points over three targets: one spy each, 2.9 points kept, and the
// cursor just past the last target.
TEST_F(DistributeEspionageTest, PointsAreSharedOverTheHighestPriorityInRotation)
{
    for (int index : {2, 3, 4})
        SetSpies(index, 3, CFixedPoint());
    Germany().SetSpyPoints(Raw(5900));
    PlaceDay();
    for (int index : {2, 3, 4})
        EXPECT_EQ(Record(index).GetLevel(), CFixedPoint(1)) << index;
    EXPECT_EQ(Record(kLast).GetLevel(), CFixedPoint());
    EXPECT_EQ(Germany().GetSpyPoints(), Raw(2900));
    EXPECT_EQ(Cursor(3), 5);

    // From the cursor on nobody is left: nothing placed, back to 1.
    PlaceDay();
    EXPECT_EQ(Germany().GetSpyPoints(), Raw(2900));
    EXPECT_EQ(Cursor(3), 1);
    // The next day starts from the front again.
    PlaceDay();
    // The 2.9 points pay for two whole spies. The 0.9 left is less than one, so country 4 waits
    // and the cursor stops on it.
    for (int index : {2, 3})
        EXPECT_EQ(Record(index).GetLevel(), CFixedPoint(2)) << index;
    EXPECT_EQ(Record(4).GetLevel(), CFixedPoint(1));
    EXPECT_EQ(Cursor(3), 4);
}

TEST_F(DistributeEspionageTest, TheCursorReturnsAfterTheLastCountry)
{
    SetSpies(kLast, 3, CFixedPoint());
    // Four points over one target place four spies in a day, where 5.9 over three placed one each.
    // The cursor would move on to 6, past the last country, and returns to 1.
    Germany().SetSpyPoints(CFixedPoint(4));
    PlaceDay();
    EXPECT_EQ(Record(kLast).GetLevel(), CFixedPoint(4));
    EXPECT_EQ(Cursor(3), 1);
}

// From 7 of 10 spies a record counts one priority lower; never beyond 10.
TEST_F(DistributeEspionageTest, RecordsAtTheMarkDropOnePriorityAndStopAtTheMost)
{
    // At level 7 country 2 drops from priority 1 to 0 and gets nothing, while country 3 drops from
    // 2 to 1 and is served. Its rise to 10 costs 3 of the 20 points, and the cursor that moves is
    // that of priority 1.
    SetSpies(2, 1, CFixedPoint(7));
    SetSpies(3, 2, CFixedPoint(7));
    Germany().SetSpyPoints(CFixedPoint(20));
    PlaceDay();
    EXPECT_EQ(Record(2).GetLevel(), CFixedPoint(7));
    EXPECT_EQ(Record(3).GetLevel(), CFixedPoint(10));
    EXPECT_EQ(Germany().GetSpyPoints(), CFixedPoint(17));
    EXPECT_EQ(Cursor(2), 1);
    EXPECT_EQ(Cursor(1), 4);
}

TEST_F(DistributeEspionageTest, MovedCursorsAreSavedAndReadBack)
{
    // Cursors still at their start of 1 are left out of the save.
    EXPECT_EQ(WriteCountry(Germany()).find("spy_cursor"), std::string::npos);
    SetSpies(3, 3, CFixedPoint());
    Germany().SetSpyPoints(CFixedPoint(1));
    PlaceDay();
    ASSERT_EQ(Cursor(3), 4);
    for (bool binary : {false, true}) {
        const std::string saved = WriteCountry(Germany(), binary);
        if (!binary) {
            EXPECT_NE(saved.find("spy_cursor_3=4"), std::string::npos);
        } else {
            EXPECT_EQ(saved.find("spy_cursor"), std::string::npos) << "binary saves carry keyword ids";
        }
        // Without the reset the old value of 4 would still be there, and the check would pass even
        // if nothing were read.
        Espionage().ResetCursors();
        ReadCountry(Germany(), saved, binary);
        EXPECT_EQ(Cursor(3), 4) << binary;
    }
    // A cursor naming no country starts over.
    ReadCountryFile(Germany(), "spy_cursor_2 = 6 spy_cursor_1 = -3 spy_cursor_0 = 5");
    // With five countries 6 is too high and -3 too low, so both become 1, while 5 is kept. The
    // loop below makes sure that no error about these keywords was logged.
    EXPECT_EQ(Cursor(2), 1);
    EXPECT_EQ(Cursor(1), 1);
    EXPECT_EQ(Cursor(0), 5);
    for (const std::string& line : Errors())
        EXPECT_EQ(line.find("spy_cursor"), std::string::npos) << line;
}

} // namespace
