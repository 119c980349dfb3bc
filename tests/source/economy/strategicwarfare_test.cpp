/*
 * Checks how CStrategicWarfare gathers dated additions for allies, convoys and ground bombing into
 * one impact per kind. Each test adds or loads entries, then compares the impacts with the text
 * that WriteFields gives, so stored entries and running sums are checked side by side. The two can
 * differ: an entry disappears with age while its share of the impact stays. The last test needs a
 * global text database, which it sets up and takes away itself.
 */
#include "source/economy/strategicwarfare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/text/textdatabase.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/morvanelib/tokens/writtenbytes.h"
#include "tests/source/common/testtexts.h"
#include "tests/source/common/tokentext.h"

namespace {

// Builds a value from thousandths, so Raw(250) is 0.250 and is free of any rounding from a float.
CFixedPoint Raw(int raw)
{
    CFixedPoint value;
    value.SetRaw(raw);
    return value;
}

std::string Saved(CStrategicWarfare& warfare)
{
    return Written(false, [&](CTokenWriter& writer) { warfare.WriteFields(writer); });
}

TEST(StrategicWarfare, EveryAdditionIsClampedToTheCap)
{
    CStrategicWarfare warfare;
    const CKovDate date(1939, 9, 1);
    warfare.AddConvoyImpact(date, CFixedPoint(1.5f));
    warfare.AddConvoyImpact(date, CFixedPoint(1.5f));
    // 1.5 + 1.5 is cut to 2 as it is added. The surplus is lost, so the next -1 gives 1 and not 2.
    EXPECT_EQ(warfare.GetConvoyImpact(), CFixedPoint(2));
    warfare.AddConvoyImpact(date, CFixedPoint(-1));
    EXPECT_EQ(warfare.GetConvoyImpact(), CFixedPoint(1));
    warfare.AddBombingImpact(date, CFixedPoint(-5));
    EXPECT_EQ(warfare.GetBombingImpact(), CFixedPoint(-2));
    EXPECT_EQ(warfare.GetAlliesImpact(), CFixedPoint());
    warfare.Clear();
    EXPECT_EQ(warfare.GetConvoyImpact(), CFixedPoint());
    EXPECT_EQ(Saved(warfare), "alliance={\n}\nconvoy={\n}\nground_bombing={\n}\n");
}

// The impacts keep what expired, and a loaded game goes on with them.
TEST(StrategicWarfare, EntriesExpireAfterAWeekAndALoadKeepsTheImpacts)
{
    CStrategicWarfare warfare;
    CKovDate today(1940, 5, 20, 12);
    CKovDate old = today;
    // One hour past the week of 168 hours, so this entry goes, while the one exactly 168 hours old
    // stays.
    old.AddHours(-169);
    CKovDate week = today;
    week.AddHours(-168);
    warfare.AddAlliesImpact(old, CFixedPoint(1.5f));
    warfare.AddAlliesImpact(week, Raw(250));
    warfare.AddAlliesImpact(today, CFixedPoint(-1));
    warfare.AddBombingImpact(today, CFixedPoint(-1));
    warfare.DailyUpdate(today);
    // 1.5 + 0.25 - 1 = 0.75: the expired 1.5 still counts, although the two entries left add up to
    // -0.75.
    EXPECT_EQ(warfare.GetAlliesImpact(), Raw(750));
    const std::string text = Saved(warfare);
    EXPECT_EQ(text, "alliance={\n\"1940.5.13.12\"=\"0.250\"\n\"1940.5.20.12\"=\"-1.000\"\n}\nconvoy={\n}\n"
                    "ground_bombing={\n\"1940.5.20.12\"=\"-1.000\"\n}\n"
                    "total={\nalliance=0.750\nconvoy=0.000\nground_bombing=-1.000\n}\n");

    CStrategicWarfare loaded;
    // WriteFields leaves out the brace that ends the enclosing block, so it is added for the
    // reader.
    ReadFromText(loaded, text + "}");
    EXPECT_EQ(loaded.GetAlliesImpact(), Raw(750));
    EXPECT_EQ(loaded.GetBombingImpact(), CFixedPoint(-1));
    EXPECT_EQ(Saved(loaded), text);

    // A save written before the impacts were kept rebuilds them from the
    // entries left.
    CStrategicWarfare older;
    // Without the total block only 0.250 and -1.000 are left to add up.
    ReadFromText(older, text.substr(0, text.find("total=")) + "}");
    EXPECT_EQ(older.GetAlliesImpact(), Raw(-750));
}

TEST(StrategicWarfare, EntriesThatAreNoDateOrNoNumberAreLoggedAndSkipped)
{
    CLogRecorder log;
    CStrategicWarfare warfare;
    // A date may lack its hour, which is then 0, but not its day. The unknown block fleet at the
    // outer level is passed over without a log line, whereas an unknown name inside total is
    // logged.
    const std::string file = ReadFromText(warfare, "convoy = {\n\"1939.9.1.0\" = \"0.5\"\n\"soon\" = \"1.0\"\n\"1939.9\" = \"1.0\"\n"
                          "\"1939.9.2\" = \"lots\"\n\"1939.9.3\" = \"-0.25\"\n}\nfleet = { 1 }\n"
                          "total = {\nconvoy = \"lots\"\nfleet = 1\nalliance = { 1 }\n}\n}");
    EXPECT_EQ(log.GetLines(LOG_ERROR), (std::vector<std::string>{
                                           "Bad strategic warfare entry 'soon' in " + file + ":3\n",
                                           "Bad strategic warfare entry '1939.9' in " + file + ":4\n",
                                           "Bad strategic warfare entry '1939.9.2' in " + file + ":5\n",
                                           "Bad strategic warfare entry 'convoy' in " + file + ":10\n",
                                           "Bad strategic warfare entry 'fleet' in " + file + ":11\n",
                                           "Bad strategic warfare entry 'alliance' in " + file + ":12\n"}));
    // 0.5 - 0.25 = 0.25. The unreadable convoy total does not disturb the sum taken from the
    // entries.
    EXPECT_EQ(warfare.GetConvoyImpact(), Raw(250));
    EXPECT_EQ(Saved(warfare), "alliance={\n}\nconvoy={\n\"1939.9.1.0\"=\"0.500\"\n\"1939.9.3.0\"=\"-0.250\"\n}\n"
                              "ground_bombing={\n}\n");
}

TEST(StrategicWarfare, TheTextsCountAndSumTheGoodAndTheBadEntries)
{
    CreateEnglishTexts("POL_SW_CON;$GOOD$ $GSC$ / $EVIL$ $ESC$ / $CAP$;x\nPOL_SW_BOM;$GOOD$ $GSC$ / $EVIL$ $ESC$ / $CAP$;x\n");
    CStrategicWarfare warfare;
    const CKovDate date(1941, 1, 1);
    warfare.AddConvoyImpact(date, CFixedPoint(0.5f));
    warfare.AddConvoyImpact(date, CFixedPoint());
    warfare.AddConvoyImpact(date, CFixedPoint(-0.25f));
    warfare.AddConvoyImpact(date, CFixedPoint(0.75f));
    // An addition of zero counts among the bad entries: 0.5 + 0.75 makes two good ones, 0 and
    // -0.25 two bad ones.
    EXPECT_EQ(warfare.GetConvoyText(), "2 1.25 / 2 -0.25 / 2.0");
    EXPECT_EQ(warfare.GetBombingText(), "0 0.00 / 0 0.00 / 2.0");
    // The database is global, so it is taken away again before other tests run.
    SetTextDatabase(nullptr);
}

} // namespace
