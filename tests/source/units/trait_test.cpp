/*
 * Exercises the loading of traits from text, their lookup by key and the description shown to the
 * player. Each test writes its text to a file in a temporary directory, loads that into the global
 * trait database and then queries the database. Because the database is shared by the whole
 * program, the fixture frees it after each test, so that traits of one test are not found by the
 * next.
 */
#include "source/units/trait.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/common/tokentext.h"

namespace {

// Reads the text as the trait file.
void LoadTraitText(const std::string& text)
{
    CTempDirectory directory;
    WriteFileBytes(directory / "traits.txt", text);
    LoadTraits(*OpenDataFile((directory / "traits.txt").c_str()));
}

class TraitTest : public ::testing::Test
{
protected:
    void TearDown() override { FreeTraitDataBase(); }
};

TEST_F(TraitTest, TheLaterOfTwoTraitsOfOneKeyIsFoundAndEveryOneIsLogged)
{
    // The recorder has to stand before the load, since the setup lines are written while the
    // traits are read.
    CLogRecorder log;
    LoadTraitText("brave = { river_attack = 0.2 }\nbrave = { fort_attack = 0.1 }\nodd = { x = 1 }\n");
    const std::vector<std::string> lines = log.GetLines(LOG_SETUP);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("Trait #0 tag = nulltrait name = ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[2].rfind("Trait #2 tag = brave name = ", 0), 0u) << lines[2];
    EXPECT_EQ(GetTraitDataBase().GetTrait("brave")->GetKind(), 8);
    EXPECT_EQ(GetTraitDataBase().GetTrait("brave")->GetNumber(), 2);
    EXPECT_EQ(log.GetLines(LOG_ERROR), std::vector<std::string>{"unknown trait-effect 'x' .\n"});
    EXPECT_EQ(GetTraitDataBase().GetTrait("odd")->GetKind(), kTraitKindNone) << "counts for no kind";
    EXPECT_EQ(GetTraitDataBase().GetTrait("none"), GetNullTrait());
    EXPECT_FALSE(GetNullTrait()->IsValid());
}

TEST_F(TraitTest, DescriptionsColourWhatHelpsGreen)
{
    // The cases differ in sign and unit: 0.2 shows as +20%, while the timer's -2 stays a plain
    // number.
    LoadTraitText("a = { river_attack = 0.2 }\nb = { supply_consumption = -0.1 }\n"
                  "c = { disengage_timer = -2 }\nd = { paradrop_mission = 1 }\n");
    const struct {
        const char* key;
        const char* suffix;
        bool hasText;
    } cases[] = {{"a", " \xA7G+20%\xA7W", true},
                 {"b", " \xA7G-10%\xA7W", true},
                 {"c", " \xA7R-2", true},
                 {"d", " \xA7G+100%\xA7W", false}};
    for (const auto& c : cases) {
        const std::string text = GetTraitDataBase().GetTrait(c.key)->GetDescription().GetCharPtr();
        const std::string suffix = c.suffix;
        // Without this check a text shorter than its suffix would wrap the unsigned subtraction
        // below, and substr would throw.
        ASSERT_GE(text.size(), suffix.size()) << c.key;
        EXPECT_EQ(text.substr(text.size() - suffix.size()), suffix) << c.key;
        EXPECT_EQ(text.size() > suffix.size(), c.hasText) << c.key;
    }
}

} // namespace
