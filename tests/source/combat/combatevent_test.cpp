/*
 * Checks how combat events are read from text, looked up and described in tooltips. Each test
 * passes a short event file to Load, which writes it to disk, runs the loader on it and returns
 * the shared database. A later load replaces what an earlier one read, and the fixture destroys
 * the database after each test.
 */
#include "source/combat/combatevent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "morvanelib/log/logchanneltable.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/common/tokentext.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class CombatEventDataBase : public testing::Test
{
protected:
    ~CombatEventDataBase() override { DestroyCombatEventDataBase(); }

    // The temporary directory is local, so the loader has to finish with the file before this
    // returns. The result refers to shared data: do not keep an event from one Load across the
    // next.
    static const CCombatEventDataBase& Load(const std::string& text)
    {
        CTempDirectory directory;
        WriteFileBytes(directory / "combat_events.txt", text);
        LoadCombatEvents(OpenDataFile((directory / "combat_events.txt").c_str()));
        return GetCombatEventDataBase();
    }
};

TEST_F(CombatEventDataBase, HoldsTheNullEventFirstThenTheEntriesInFileOrder)
{
    CLogRecorder log;
    const CCombatEventDataBase& events =
        Load("shock = { is_attacker = yes attacker = 0.25 chance = 1 }\nambush = { defender = 0.2 }\n"
             "shock = { combat_width = 2 }\n");
    // The null event takes index 0 and both shock entries count, so three entries give 4.
    ASSERT_EQ(GetDataBaseCount(events), 4);
    EXPECT_EQ(events.GetByIndex(0), GetNullCombatEvent());
    EXPECT_EQ(events.GetByName("nullCombatEvent"), GetNullCombatEvent());
    EXPECT_EQ(events.GetByName("ambush")->GetIndex(), 2);
    EXPECT_EQ(events.GetByName("Ambush"), GetNullCombatEvent()) << "names are case-sensitive";
    EXPECT_EQ(events.GetByName("shock")->GetIndex(), 3) << "the later of two entries is found";
    const CCombatEvent& first = *events.GetByIndex(1);
    EXPECT_TRUE(first.IsAttacker());
    // Raw values are thousandths: 0.25 is 250.
    EXPECT_EQ(first.GetAttacker(), CFixedPoint::FromRawSaturated(250));
    EXPECT_EQ(events.GetByIndex(4), GetNullCombatEvent());
    EXPECT_EQ(events.GetByIndex(-1), GetNullCombatEvent());
    EXPECT_FALSE(GetNullCombatEvent()->IsValid());
    // An unknown effect is logged without dropping its entry, which keeps its attacker value.
    EXPECT_THAT(log.GetLines(LOG_ERROR), ElementsAre(HasSubstr("Unknown combat event effect 'chance'.")));
    const std::vector<std::string> setup = log.GetLines(LOG_SETUP);
    ASSERT_EQ(setup.size(), 4u);
    EXPECT_THAT(setup[0], HasSubstr("CombatEvent #0 tag = nullCombatEvent name = "));
    EXPECT_THAT(setup[3], HasSubstr("CombatEvent #3 tag = shock name = "));
}

TEST_F(CombatEventDataBase, AnEmptyFileLeavesTheNullEventAlone)
{
    Load("shock = { }\n");
    EXPECT_EQ(GetDataBaseCount(Load("")), 1);
}

TEST_F(CombatEventDataBase, TheTooltipShowsEachModifierThatIsNotZero)
{
    // The escape \xA7 ends before R, G or W because none is a hex digit; a letter from A to F
    // would be read as part of it. Width prints as a plain number and comes before speed, even
    // where the entry names speed first.
    const struct
    {
        const char* entry;
        const char* tooltip;
    } cases[] = {
        {"attacker = -0.15", "COMEV_ATTACKER: \xA7R-15%\xA7W\n"},
        {"defender = 0.25", "COMEV_DEFENDER: \xA7G+25%\xA7W\n"},
        {"combat_width = 2.0", "COMEV_COMBATWIDTH: \xA7G+2\xA7W\n"},
        {"movement_speed = 0.1 combat_width = -1",
         "COMEV_COMBATWIDTH: \xA7R-1\xA7W\nCOMEV_MOVEMENTSPEED: \xA7G+10%\xA7W\n"},
        {"is_attacker = yes", ""},
    };
    for (const auto& item : cases) {
        const CCombatEventDataBase& events = Load(std::string("event = { ") + item.entry + " }\n");
        EXPECT_EQ(events.GetByName("event")->GetTooltip(), CString(item.tooltip)) << item.entry;
    }
    EXPECT_EQ(GetNullCombatEvent()->GetTooltip(), CString());
}

} // namespace
