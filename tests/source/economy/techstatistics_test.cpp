/*
 * Checks how the statistics of a technology level are read from script text, summed into a
 * country's totals and turned into coloured lines. The fixture loads two combat events and the
 * line texts first, because statistics are read and shown by event name and text key. Most cases
 * parse a small block with Read, then either add it to an empty total with AddScaled or ask for
 * its text directly.
 */
#include "source/economy/techstatistics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/text/textdatabase.h"
#include "source/combat/combatevent.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/common/testtexts.h"
#include "tests/source/common/tokentext.h"

namespace {

// Builds a value from its stored integer, which counts thousandths: 0.05 is raw 50 and 1.5 is raw
// 1500.
CFixedPoint Raw(int raw)
{
    CFixedPoint value;
    value.SetRaw(raw);
    return value;
}

// Two combat events and the texts of the lines that the cases show.
class TechStatistics : public testing::Test
{
protected:
    TechStatistics()
    {
        // The directory is local to the constructor, so its file has to be read before the
        // constructor ends.
        CTempDirectory directory;
        WriteFileBytes(directory / "combat_events.txt", "shock = { }\nambush = { }\n");
        LoadCombatEvents(OpenDataFile((directory / "combat_events.txt").c_str()));
        CreateEnglishTexts("RESEARC_EFF_TECH;Research;x\nSUPPLY_TRANSFER_COST_TECH;Transfer;x\n"
                           "MAX_ATTRITION_TECH;Attrition;x\nATTACK_DELAY_FROM_TECH;Delay;x\nAD_HOURS;hours;x\n"
                           "ALLOW_ESCORTS_TECH;Escorts;x\nMOVE_ORDER;Move;x\nORD_EFF;-eff;x\nORD_RED;-red;x\n"
                           "RADIO_STRENGTH_TECH;Radio;x\n");
    }
    // The text database and the combat events are shared globals; both are released so that the
    // next case starts without them.
    ~TechStatistics() override
    {
        SetTextDatabase(nullptr);
        DestroyCombatEventDataBase();
    }

    static CTechStatistics Read(const std::string& text)
    {
        CTechStatistics statistics;
        ReadFromText(statistics, text);
        return statistics;
    }
};

TEST_F(TechStatistics, LevelsSumTheirValuesAndTheTextShowsThemForTheLevels)
{
    const CTechStatistics level = Read("research_efficiency = 0.05\n");
    CTechStatistics country;
    // Three levels of 0.05 add raw 50 three times, giving raw 150. The text below does the same
    // scaling itself: 0.05 times 3 is shown as 15.00%.
    country.AddScaled(level, CFixedPoint(3));
    EXPECT_EQ(country.GetValue(kTechResearchEfficiency), Raw(150));
    EXPECT_EQ(level.GetStatisticsText(3), CString("Research: \xA7G+15.00%\xA7W\n"));
    country.Clear();
    EXPECT_EQ(country.GetValue(kTechResearchEfficiency), CFixedPoint());
    // A value of zero yields no line at all, so cleared statistics give an empty text.
    EXPECT_EQ(country.GetStatisticsText(1), CString());
}

TEST_F(TechStatistics, EachLineColoursItsNumberByItsRule)
{
    struct Case
    {
        const char* fields;
        const char* text;
    };
    // Green (G) marks a gain and red (R) a loss, which is not the same as the sign: a lower
    // transfer cost is green, while a higher attrition is red. Number formats differ too:
    // attrition 0.05 becomes 5.00%, but radio strength -1 stays -1%. The event ambush has no
    // registered text, so its line shows the key.
    const Case cases[] = {
        {"supply_transfer_cost = -0.1", "Transfer: \xA7G-0.10\xA7W\n"},
        {"supply_transfer_cost = 0.1", "Transfer: \xA7R+0.10\xA7W\n"},
        {"maximum_attrition = 0.05", "Attrition: \xA7R+5.00%\xA7W\n"},
        {"attack_delay = -2", "Delay: \xA7G-2 hours\xA7W\n"},
        {"radio_strength = -1", "Radio: \xA7R-1%\xA7W\n"},
        {"allow_escorts = yes", "Escorts\xA7W\n"},
        {"ambush = 5", "ambush: \xA7G+5%\xA7W\n"},
        {"move_order = { efficiency = 0.1 reduction_modifier = -0.02 }",
         "Move-eff \xA7G+10.0%\xA7W\nMove-red \xA7G-2.0%\xA7W\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.fields).GetStatisticsText(1), CString(c.text)) << c.fields;
}

TEST_F(TechStatistics, FlagsAreTakenOverOnlyForAPositiveFactorAndNeverCleared)
{
    const CTechStatistics escorts = Read("allow_escorts = yes\nlistening_station = yes\n");
    const CTechStatistics none = Read("allow_escorts = no\n");
    CTechStatistics country;
    // A default factor is zero, so this addition must leave the flags alone.
    country.AddScaled(escorts, CFixedPoint());
    EXPECT_FALSE(country.AllowsEscorts());
    country.AddScaled(escorts, CFixedPoint(1));
    // Adding a level that says no must not take back what the earlier level granted.
    country.AddScaled(none, CFixedPoint(1));
    EXPECT_TRUE(country.AllowsEscorts());
    EXPECT_TRUE(country.HasListeningStation());
}

TEST_F(TechStatistics, CombatEventsAndOrderKindsAreReadByNameAndOtherKeysReported)
{
    CLogRecorder log;
    CTechStatistics statistics;
    const std::string path = ReadFromText(statistics, "ambush = 0.2\nair_convoy_raid = { efficiency = 0.3 colour = 2 }\n"
                                                      "colour = 4\nground_attack = 1\n");
    const CCombatEventDataBase& events = GetCombatEventDataBase();
    EXPECT_EQ(statistics.GetCombatEventValue(*events.GetByName("ambush")), Raw(200));
    EXPECT_EQ(statistics.GetCombatEventValue(*events.GetByName("shock")), CFixedPoint());
    EXPECT_EQ(statistics.GetCombatEventValue(*GetNullCombatEvent()), CFixedPoint());
    // The efficiency given to air_convoy_raid is found under order index 11.
    EXPECT_EQ(statistics.GetOrderEfficiency(11), Raw(300));
    EXPECT_EQ(statistics.GetOrderReduction(11), CFixedPoint());
    EXPECT_EQ(log.GetLines(LOG_ERROR), std::vector<std::string>{"Unkown token 'colour' in " + path + ":3\n"});

    CTechStatistics sum;
    // A factor of 1.5 takes raw 200 to 300 for the event and raw 300 to 450 for the order.
    sum.AddScaled(statistics, Raw(1500));
    EXPECT_EQ(sum.GetCombatEventValue(*events.GetByName("ambush")), Raw(300));
    EXPECT_EQ(sum.GetOrderEfficiency(11), Raw(450));
}

} // namespace
