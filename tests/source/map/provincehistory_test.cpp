/*
 * Reads province histories from text, runs them forward and back on Westmark, and checks the
 * province, the error log and the text written out again. Running back has to put back what each
 * entry replaced, so most tests give the province a known state first, then read, run forward, run
 * back and compare at both ends. Reading and running are separate steps: unknown keys and tags are
 * logged while reading, a controller without an owner while running. One test goes the other way
 * and lets the province's own setters record the history.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/economy/goodspool.h"
#include "source/map/provincebuilding.h"
#include "source/map/provincehistory.h"
#include "source/map/rebeltype.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "morvanelib/io/bytebuffer.h"
#include "source/common/datafile.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/map/provinceworld.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace
{

class ProvinceHistoryTest : public CProvinceWorldTest
{
protected:
    void SetUp() override
    {
        CProvinceWorldTest::SetUp();
        m_history = std::make_unique<CProvinceHistory>(&Westmark());
        m_log = std::make_unique<CLogRecorder>();
    }

    std::vector<std::string> Errors() const { return m_log->GetLines(LOG_ERROR); }

    // A history of Westmark read from the text, as a province file.
    void Read(const std::string& text)
    {
        // Each read starts from an empty history, so entries of an earlier text do not pile up.
        // The path is kept because the expected error lines name the file.
        m_history = std::make_unique<CProvinceHistory>(&Westmark());
        m_path = ReadFromText(*m_history, text, "1 - Westmark.txt");
    }

    void Run(bool forward) { m_history->Execute(forward); }

    CProvince& Westmark() { return Province(kWestmark); }

    // Made after the world, whose set-up logs its own lines.
    std::unique_ptr<CLogRecorder> m_log;
    std::unique_ptr<CProvinceHistory> m_history;
    std::string m_path;
};

TEST_F(ProvinceHistoryTest, ValuesRunForwardAndBackRestoringWholeUnits)
{
    // The fraction is there on purpose: running back restores 2, not 2.5, because the replaced
    // manpower is kept as a whole number. Victory points are cut when set, so 3.7 becomes 3.
    Westmark().SetManpower(CFixedPoint(2.5f), false);
    Westmark().SetVictoryPoints(1);
    Read("manpower = 5 points = 3.7 leadership = 1.5");
    Run(true);
    EXPECT_EQ(Westmark().GetManpower(), CFixedPoint(5));
    EXPECT_EQ(Westmark().GetVictoryPoints(), 3);
    EXPECT_EQ(Westmark().GetLeadership(), CFixedPoint(1.5f));
    Run(false);
    EXPECT_EQ(Westmark().GetManpower(), CFixedPoint(2));
    EXPECT_EQ(Westmark().GetVictoryPoints(), 1);
    EXPECT_EQ(Westmark().GetLeadership(), CFixedPoint());
}

TEST_F(ProvinceHistoryTest, NoOwnerAppliesTheNullTagAndBackRestoresOwnerAndController)
{
    SetHolders(kWestmark, kGer, kFra);
    Read("owner = XXX");
    // XXX is accepted as "no owner", unlike ZZZ in a later test, which is logged as unknown.
    EXPECT_TRUE(Errors().empty());
    Run(true);
    EXPECT_TRUE(Westmark().GetOwner().IsNull());
    EXPECT_TRUE(Westmark().GetController().IsNull());
    Run(false);
    EXPECT_EQ(Westmark().GetOwner(), Tag(kGer));
    // Germany, although France was the controller before: undoing an owner entry puts the old
    // owner in both places.
    EXPECT_EQ(Westmark().GetController(), Tag(kGer));
}

TEST_F(ProvinceHistoryTest, AControllerWithoutOwnerIsLoggedAndSet)
{
    Read("controller = FRA");
    Run(true);
    // The error does not stop the entry; control still passes to France.
    EXPECT_EQ(Westmark().GetController(), Tag(kFra));
    EXPECT_THAT(Errors(), ElementsAre(HasSubstr("has no owner set when FRA is set as controller. ")));
}

TEST_F(ProvinceHistoryTest, ACoreAddedTwiceIsRemovedWhenRunBack)
{
    Westmark().AddCore(Tag(kGer), false);
    Read("add_core = GER remove_core = FRA");
    // Added after the read but before the run, so the removal finds a core to take away.
    Westmark().AddCore(Tag(kFra), false);
    Run(true);
    EXPECT_TRUE(Westmark().IsCore(Tag(kGer)));
    EXPECT_FALSE(Westmark().IsCore(Tag(kFra)));
    Run(false);
    // The German core was there before the history ran, yet running back removes it: undoing an
    // add is a plain removal, with no memory of an earlier core.
    EXPECT_FALSE(Westmark().IsCore(Tag(kGer)));
    EXPECT_TRUE(Westmark().IsCore(Tag(kFra)));
}

TEST_F(ProvinceHistoryTest, GoodsAndBuildingsSetBothTheirValuesAndWriteTheirKeys)
{
    // One value fills two fields each time: current and maximum output for a good, size and level
    // for a building.
    Read("money = 2 roads = 3");
    Run(true);
    EXPECT_EQ(Westmark().GetCurrentProducing().Get(kGoodsMoney), CFixedPoint(2));
    EXPECT_EQ(Westmark().GetMaxProducing().Get(kGoodsMoney), CFixedPoint(2));
    const CProvinceBuilding& roads = *Westmark().GetProvinceBuilding(Building("roads"));
    EXPECT_EQ(roads.GetSize(), CFixedPoint(3));
    EXPECT_EQ(roads.GetLevel(), CFixedPoint(3));
    EXPECT_EQ(WriteToText(*m_history), "money=2.000\nroads=3.000\n");
    // Nothing was produced or built before, so both fall back to zero.
    Run(false);
    EXPECT_EQ(Westmark().GetMaxProducing().Get(kGoodsMoney), CFixedPoint());
    EXPECT_EQ(roads.GetSize(), CFixedPoint());
}

TEST_F(ProvinceHistoryTest, UnknownKeysAndTagsAreLoggedWithTheFile)
{
    Read("owner = ZZZ\nmystery = { a = b }\n1936.1.1 = { bogus = 1 manpower = 3 }");
    EXPECT_EQ(m_history->GetEntryCount(), 2);
    // The unknown block is passed over with its contents, so "mystery" gives one line and the key
    // inside it none. Reading goes on after each error, which is why "bogus" in the later dated
    // entry is reported too.
    EXPECT_THAT(Errors(),
                ElementsAre(HasSubstr("Unknown countrytag for ZZZ owner-change in "),
                            "Unknown History Command ==>'mystery'<==  for province: " + m_path + "\n",
                            "Unknown History Command ==>'bogus'<==  for province: " + m_path + "\n"));
}

// Play records history into the province's own, which a save keeps.
TEST_F(ProvinceHistoryTest, RecordedHistoryIsWrittenAndReadBackUnchanged)
{
    // The manpower and the core take no date of their own, so the game date is set for them. The
    // owner change brings its own date and lands in a separate block.
    GetCurrentGameState().SetDate(CKovDate(1937, 2, 1));
    Westmark().SetManpower(CFixedPoint(4), true);
    Westmark().AddCore(Tag(kFra), true);
    Westmark().SetOwner(Tag(kGer), CKovDate(1937, 3, 1), true, false);
    const std::string text = WriteToText(Westmark().GetHistory());
    EXPECT_THAT(text, HasSubstr("1937.3.1.0={\nowner=\"GER\"\n}"));
    Read(text);
    // Reading the written text and writing it again must give the same text, or a save would
    // change with each load.
    EXPECT_EQ(WriteToText(*m_history), text);
}

// Only the type and the size reach the province; the name and the leader
// are only written back. Without a type the revolt is cleared and nothing
// is written.
TEST_F(ProvinceHistoryTest, ARevoltSetsTypeAndSizeAndWritesItsBlockOnlyWithAType)
{
    CTempDirectory directory;
    WriteFileBytes(directory / "rebel_types.txt", "partisans = { }\n");
    // The types must be loaded before the history is read, as the read looks "partisans" up by
    // name.
    GetRebelTypeDataBase().Load(OpenDataFile((directory / "rebel_types.txt").c_str()));
    const int partisans = GetRebelTypeDataBase().Find("partisans")->GetKeyId();
    // A state that matches none of the entries, so the final step back can be told from a mere
    // clearing.
    Westmark().SetRevolt(0, 1);
    Read("revolt = { size = 3 type = partisans name = \"Free Westmark\" leader = \"Anna Berg\" }\n"
         "1937.1.1 = { revolt = { size = 2 } }\n"
         "1938.1.1 = { revolt = { type = nobody } }");
    ASSERT_EQ(m_history->GetEntryCount(), 3);
    // The entry with the unknown type is still counted among the three above; only its type is
    // lost.
    EXPECT_THAT(Errors(), ElementsAre(DataErrorLine("Unknown rebel type nobody", m_path, 3)));
    m_history->ExecuteBetween(kHistoryFirstRunStart, kHistoryFirstRunEnd);
    EXPECT_EQ(Westmark().GetRevoltType(), partisans);
    EXPECT_EQ(Westmark().GetRevoltSize(), 3);
    // The window covers the entry of January 1937 but not that of 1938. Its missing type clears
    // the type to 0 while its size of 2 is taken.
    m_history->ExecuteBetween(kHistoryFirstRunEnd, CKovDate(1937, 6, 1));
    EXPECT_EQ(Westmark().GetRevoltType(), 0);
    EXPECT_EQ(Westmark().GetRevoltSize(), 2);
    // An end before the start runs the entries backwards, newest first, until the size of 1 set at
    // the beginning is back.
    m_history->ExecuteBetween(CKovDate(1937, 6, 1), kHistoryFirstRunStart);
    EXPECT_EQ(Westmark().GetRevoltType(), 0);
    EXPECT_EQ(Westmark().GetRevoltSize(), 1);
    EXPECT_EQ(WriteToText(*m_history), "revolt={\ntype=\"partisans\"\nname=\"Free Westmark\"\n"
                                       "leader=\"Anna Berg\"\nsize=3\n}\n1937.1.1.0={\n}\n1938.1.1.0={\n}\n");
    // The database is shared by the whole process, so later tests must not find the types loaded
    // here.
    DestroyRebelTypeDataBase();
}

} // namespace
