/*
 * Covers the stroke type itself, the IsSpecialKey test and the parsing of key names. IsSpecialKey
 * depends on the shared virtual key table as well as on the stroke, so its cases set Shift and
 * Control there first and the fixture releases everything afterwards. ParseKeyName is checked by
 * comparing whole strokes, which makes the message it picks part of the result.
 */
#include "morvanelib/input/keystroke.h"

#include <gtest/gtest.h>

#include "morvanelib/input/keystate.h"

namespace {

struct CSpecialKeyCase
{
    int key;
    int message;
    bool shift;
    bool control;
    bool special;
};

class SpecialKeyTest : public testing::TestWithParam<CSpecialKeyCase>
{
protected:
    // The key table is shared by the whole process; a Shift left down would change the answers of
    // later tests.
    void TearDown() override { ReleaseAllVirtualKeys(); }
};

TEST_P(SpecialKeyTest, ReadsTheLiveShiftAndControl)
{
    const CSpecialKeyCase& c = GetParam();
    // Both keys are written for each case, including the false ones, so a case does not depend on
    // the state before it.
    SetVirtualKeyDown(VK_SHIFT, c.shift);
    SetVirtualKeyDown(VK_CONTROL, c.control);
    EXPECT_EQ(IsSpecialKey(CKeyStroke(c.key, c.message)), c.special);
}

// The numbers sit on the edges of the ranges: 32 is out and 33 in, 111 is out and 112 in, 135 is
// in and 136 out. Insert (45) is special only with Shift or Control, while Delete (46) stops being
// special with Shift. Escape (27) counts as a key-down but not as a character; Tab (9) counts as
// both.
INSTANTIATE_TEST_SUITE_P(
    Keys, SpecialKeyTest,
    testing::Values(CSpecialKeyCase{9, WM_CHAR, false, false, true},
                    CSpecialKeyCase{27, WM_CHAR, false, false, false},
                    CSpecialKeyCase{97, WM_CHAR, false, false, false},
                    CSpecialKeyCase{9, WM_KEYDOWN, false, false, true},
                    CSpecialKeyCase{16, WM_KEYDOWN, false, false, true},
                    CSpecialKeyCase{17, WM_KEYDOWN, false, false, true},
                    CSpecialKeyCase{18, WM_KEYDOWN, false, false, false},
                    CSpecialKeyCase{19, WM_KEYDOWN, false, false, true},
                    CSpecialKeyCase{27, WM_KEYDOWN, false, false, true},
                    CSpecialKeyCase{32, WM_KEYDOWN, false, false, false},
                    CSpecialKeyCase{33, WM_KEYDOWN, false, false, true},
                    CSpecialKeyCase{40, WM_KEYDOWN, false, false, true},
                    CSpecialKeyCase{45, WM_KEYDOWN, false, false, false},
                    CSpecialKeyCase{45, WM_KEYDOWN, false, true, true},
                    CSpecialKeyCase{45, WM_KEYDOWN, true, false, true},
                    CSpecialKeyCase{46, WM_KEYDOWN, false, false, true},
                    CSpecialKeyCase{46, WM_KEYDOWN, true, false, false},
                    CSpecialKeyCase{65, WM_KEYDOWN, false, true, false},
                    CSpecialKeyCase{111, WM_KEYDOWN, false, false, false},
                    CSpecialKeyCase{112, WM_KEYDOWN, false, false, true},
                    CSpecialKeyCase{135, WM_KEYDOWN, false, false, true},
                    CSpecialKeyCase{136, WM_KEYDOWN, false, false, false}));

TEST(KeyStrokeTest, TheEmptyStrokeIsKeyAndMessageZero)
{
    CKeyStroke stroke(13, WM_KEYDOWN);
    EXPECT_FALSE(stroke.IsEmpty());
    stroke.ClearPair();
    EXPECT_TRUE(stroke.IsEmpty());
    EXPECT_EQ(stroke, CKeyStroke());
    // Equality compares the message too, not just the key.
    EXPECT_FALSE(CKeyStroke(13, WM_KEYDOWN) == CKeyStroke(13, WM_CHAR));
}

struct CKeyNameCase
{
    const char* name;
    CKeyStroke stroke;
};

class KeyNameTest : public testing::TestWithParam<CKeyNameCase>
{
};

TEST_P(KeyNameTest, GivesTheStrokeOfTheName)
{
    EXPECT_EQ(ParseKeyName(GetParam().name), GetParam().stroke) << GetParam().name;
}

// Names are case-sensitive, and F8 is the last function key tried that has a name. SPACE and ENTER
// give a character message, the arrows and ESCAPE a key-down. A single character stands for itself
// through a signed char, so byte 0xE9 (233) becomes 233 - 256 = -23. A name that is unknown, empty
// or longer than one character gives the empty stroke.
INSTANTIATE_TEST_SUITE_P(
    Names, KeyNameTest,
    testing::Values(CKeyNameCase{"RIGHT", {39, WM_KEYDOWN}}, CKeyNameCase{"UP", {38, WM_KEYDOWN}},
                    CKeyNameCase{"ESCAPE", {27, WM_KEYDOWN}}, CKeyNameCase{"SPACE", {32, WM_CHAR}},
                    CKeyNameCase{"ENTER", {13, WM_CHAR}}, CKeyNameCase{"PAGE_DOWN", {34, WM_KEYDOWN}},
                    CKeyNameCase{"F1", {112, WM_KEYDOWN}}, CKeyNameCase{"F8", {119, WM_KEYDOWN}},
                    CKeyNameCase{"a", {97, WM_CHAR}}, CKeyNameCase{"\xE9", {-23, WM_CHAR}},
                    CKeyNameCase{"right", {}}, CKeyNameCase{"Escape", {}}, CKeyNameCase{"F9", {}},
                    CKeyNameCase{"", {}}, CKeyNameCase{"ab", {}}));

} // namespace
