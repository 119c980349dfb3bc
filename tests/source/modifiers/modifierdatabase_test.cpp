/*
 * Checks how static, triggered and timed modifiers are read from data files, looked up and written
 * back. The tests put a file or a text through the loaders, then compare the resulting objects,
 * and often the recorded log lines, with what is expected, so faulty input is judged both by its
 * error line and by what survives it. The databases are shared by the whole process and destroyed
 * after each test; the sizes and positions expected here hold only from an empty start. Raw values
 * are thousandths, so 0.1 in a file becomes 100.
 */
#include "source/modifiers/modifierdatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/country/countrytag.h"
#include "source/modifiers/timedmodifier.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/modifiers/registries.h"
#include "tests/support/fixturepath.h"

namespace {

const std::string kFolder = std::string(FixturesDir()) + "/modifiers/";

class ModifierDataBase : public CRegistriesTest
{
protected:
    // Runs before the base class's destructor, so the databases go while the modifier types and
    // rules are still registered.
    ~ModifierDataBase() override
    {
        DestroyStaticModifierDataBase();
        DestroyTriggeredModifierDataBase();
    }

    // Adds a fixture file to whatever the static database already holds; a second call in one test
    // does not start afresh.
    static void LoadStatic(const std::string& name)
    {
        LoadStaticModifiers(GetStaticModifierDataBase(), OpenDataFile((kFolder + name).c_str()));
    }
};

TEST_F(ModifierDataBase, StaticLoadsLogEveryModifierAndFillTheNamedSlots)
{
    CLogRecorder log;
    CStaticModifierDataBase& dataBase = GetStaticModifierDataBase();
    LoadStatic("static_modifiers.txt");
    EXPECT_EQ(log.GetLines(LOG_SETUP),
              (std::vector<std::string>{"StaticModifier #0 tag = coastal name = coastal\n",
                                        "StaticModifier #1 tag = core name = core\n"}));
    CStaticModifier* staticCoastal = dataBase.GetNamed(kStaticModifierCoastal);
    ASSERT_NE(staticCoastal, nullptr);
    EXPECT_EQ(dataBase.GetNamed(kStaticModifierCore)->GetIcon(), 5);
    EXPECT_EQ(dataBase.GetNamed(kStaticModifierWar), nullptr);

    // The second file defines coastal again. That is logged as an error, yet the new entry is
    // still added and takes over both the name and the slot.
    LoadStatic("event_modifiers.txt");
    EXPECT_EQ(log.GetLines(LOG_ERROR),
              std::vector<std::string>{DataErrorLine("duplicate modifier 'coastal'",
                                                     kFolder + "event_modifiers.txt", 1)});
    // Each load logs the whole database, not just what it added: two lines after the first file
    // and three after the second make five.
    EXPECT_EQ(log.GetLines(LOG_SETUP).size(), 5u);
    EXPECT_EQ(log.GetLines(LOG_SETUP).back(), "StaticModifier #2 tag = coastal name = coastal\n");
    ASSERT_EQ(dataBase.GetSize(), 3);
    // The older entry keeps its place, so a pointer taken before the second load still refers to
    // it.
    EXPECT_EQ(dataBase.GetAt(0), staticCoastal);
    CStaticModifier* eventCoastal = dataBase.GetModifier("coastal");
    EXPECT_EQ(eventCoastal, dataBase.GetAt(2));
    EXPECT_EQ(dataBase.GetNamed(kStaticModifierCoastal), eventCoastal);
    EXPECT_EQ(eventCoastal->GetValue(kModifierLocalInfrastructure).GetRaw(), 100);
}

// The triggered modifiers, whose conditions name countries, provinces and
// regions, are checked with the whole sample world (tests/source/script).
TEST_F(ModifierDataBase, SampleWorldLoadsCleanlyAndNamesEverySlot)
{
    CLogRecorder log;
    const std::string common = std::string(FixturesDir()) + "/../../game/common/";
    LoadStaticModifiers(GetStaticModifierDataBase(), OpenDataFile((common + "static_modifiers.txt").c_str()));
    LoadStaticModifiers(GetStaticModifierDataBase(), OpenDataFile((common + "event_modifiers.txt").c_str()));
    EXPECT_EQ(log.GetLines(LOG_ERROR), std::vector<std::string>());
    EXPECT_EQ(log.GetLines(LOG_MORVANE_ERROR), std::vector<std::string>());
    for (int slot = 0; slot < kStaticModifierSlotCount; ++slot)
        EXPECT_NE(GetStaticModifierDataBase().GetNamed(EStaticModifierSlot(slot)), nullptr) << slot;
}

TEST_F(ModifierDataBase, StrayBracesAndEntriesWithoutBlockAreSkipped)
{
    CLogRecorder log;
    CTempDirectory directory;
    const std::string path = directory / "static_modifiers.txt";
    WriteFileBytes(path, "stray = 5\n}\ncore = { local_ic = 0.1 }\n");
    LoadStaticModifiers(GetStaticModifierDataBase(), OpenDataFile(path.c_str()));
    ASSERT_EQ(GetStaticModifierDataBase().GetSize(), 1);
    const CStaticModifier* core = GetStaticModifierDataBase().GetNamed(kStaticModifierCore);
    EXPECT_EQ(core->GetValue(kModifierLocalIc).GetRaw(), 100);
    EXPECT_EQ(log.GetLines(LOG_ERROR),
              (std::vector<std::string>{DataErrorLine("'stray' without a block", path, 1),
                                        DataErrorLine("unmatched '}'", path, 2)}));
}

// A lookup needs the whole key in the same case: neither Core nor the prefix cor finds core.
TEST_F(ModifierDataBase, NamesAreCaseSensitive)
{
    LoadStatic("static_modifiers.txt");
    EXPECT_NE(GetStaticModifierDataBase().GetModifier("core"), nullptr);
    EXPECT_EQ(GetStaticModifierDataBase().GetModifier("Core"), nullptr);
    EXPECT_EQ(GetStaticModifierDataBase().GetModifier("cor"), nullptr);
}

TEST_F(ModifierDataBase, TriggeredModifiersWithoutConditionHoldForEveryCountry)
{
    CLogRecorder log;
    CTriggeredModifierDataBase& dataBase = GetTriggeredModifierDataBase();
    // Loading the same file twice must still leave two modifiers.
    for (int load = 0; load < 2; ++load)
        LoadTriggeredModifiers(dataBase, OpenDataFile((kFolder + "triggered_modifiers.txt").c_str()));
    ASSERT_EQ(dataBase.GetSize(), 2);
    EXPECT_EQ(log.GetLines(LOG_SETUP).back(),
              "TriggeredModifier #1 tag = empty_condition name = empty_condition\n");
    EXPECT_TRUE(dataBase.GetModifier("always_on")->IsActive(CCountryTag("GER", 5)));
    CTriggeredModifier* emptyCondition = dataBase.GetModifier("empty_condition");
    EXPECT_TRUE(emptyCondition->IsActive(CCountryTag()));
    EXPECT_EQ(emptyCondition->GetValue(kModifierResearchEfficiency).GetRaw(), 100);
}

TEST_F(ModifierDataBase, ConditionThatIsNoBlockIsReportedAndSkipped)
{
    CLogRecorder log;
    CTriggeredModifier modifier("faulty");
    // Only the bad trigger is dropped: global_ic after it is still read, 0.5 becoming 500.
    const std::string path = ReadFromText(modifier, "trigger = 5\nglobal_ic = 0.5");
    EXPECT_EQ(modifier.GetValue(kModifierGlobalIc).GetRaw(), 500);
    EXPECT_EQ(log.GetLines(LOG_ERROR),
              std::vector<std::string>{DataErrorLine("'trigger' without a block", path, 1)});
}

TEST_F(ModifierDataBase, AssignmentCopiesValuesAndNameButNotTheIcon)
{
    LoadStatic("static_modifiers.txt");
    CStaticModifier copy;
    // Gives the target an icon and a value first, so that replaced and kept members can be told
    // apart: attrition falls from 1 to core's 0, while icon 9 survives although core has 5.
    ReadFromText(copy, "icon = 9 attrition = 1");
    copy = *GetStaticModifierDataBase().GetNamed(kStaticModifierCore);
    EXPECT_EQ(copy.GetKey(), CString("core"));
    EXPECT_EQ(copy.GetValue(kModifierLocalIc).GetRaw(), 250);
    EXPECT_EQ(copy.GetValue(kModifierAttrition).GetRaw(), 0);
    EXPECT_EQ(copy.GetIcon(), 9);
    EXPECT_EQ(copy.GetDescriptionText(), CString("desc_core"));
}

TEST_F(ModifierDataBase, TimedModifiersRoundTrip)
{
    LoadStatic("static_modifiers.txt");
    CStaticModifier* core = GetStaticModifierDataBase().GetModifier("core");
    CTimedModifier written(core, CKovDate(CString("1938.3.12.6")));
    const std::string text = WriteToText(written);
    EXPECT_EQ(text, "modifier=\"core\"\ndate=\"1938.3.12.6\"\n");

    CTimedModifier read;
    // The text holds only the key and the date, so reading finds the modifier by name in the
    // static database, which must be loaded first. The result is the same object, not a copy.
    ReadFromText(read, text);
    EXPECT_EQ(read.GetModifier(), core);
    EXPECT_EQ(read.GetExpiry(), written.GetExpiry());
}

TEST_F(ModifierDataBase, TimedModifierOfAVanishedNameRefersToNothing)
{
    CLogRecorder log;
    LoadStatic("static_modifiers.txt");
    CTimedModifier read;
    const std::string path = ReadFromText(read, "modifier = \"old_name\" date = \"1939.9.1.0\"");
    EXPECT_EQ(read.GetModifier(), nullptr);
    EXPECT_EQ(log.GetLines(LOG_ERROR),
              std::vector<std::string>{
                  DataErrorLine("timed modifier of the unknown modifier 'old_name'", path, 1)});
    // Writing leaves out the modifier line when there is nothing to refer to, but keeps the date.
    EXPECT_EQ(WriteToText(read), "date=\"1939.9.1.0\"\n");
}

} // namespace
