/*
 * Feeds window messages to a keyboard and checks which codes it marks as down and as pressed. The
 * marks come from the messages, but Refresh also consults the shared virtual key table to decide
 * which keys remain down. Tests that need a key to survive Refresh therefore set it in both
 * places, and the fixture releases the table afterwards.
 */
#include "morvanelib/input/windowkeyboard.h"

#include <gtest/gtest.h>

#include "morvanelib/input/keystate.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/window/windowmessage.h"
#include "tests/morvanelib/log/logrecorder.h"

namespace {

class WindowKeyboardTest : public testing::Test
{
protected:
    void TearDown() override { ReleaseAllVirtualKeys(); }

    CWindowKeyboard keyboard;
};

TEST_F(WindowKeyboardTest, KeyDownAndCharacterMarkTheirCodeAndOtherMessagesNothing)
{
    keyboard.OnWindowMessage(WM_KEYDOWN, 17, 0);
    // Characters and keys share one table of numbers, so this marks code 97 just as a key-down
    // would.
    keyboard.OnWindowMessage(WM_CHAR, 97, 0);
    keyboard.OnWindowMessage(WM_KEYUP, 66, 0);

    EXPECT_TRUE(keyboard.IsControlDown());
    EXPECT_TRUE(keyboard.IsKeyDown(97));
    EXPECT_TRUE(keyboard.WasPressed(97));
    EXPECT_FALSE(keyboard.IsKeyDown(66));
    EXPECT_FALSE(keyboard.IsAltDown());
}

TEST_F(WindowKeyboardTest, AnAltKeyMessageMarksAltOnlyWhenAltWasHeld)
{
    keyboard.OnWindowMessage(WM_SYSKEYDOWN, 13, 0);
    EXPECT_TRUE(keyboard.IsKeyDown(13));
    EXPECT_FALSE(keyboard.IsAltDown());

    // The flag in the last argument says that Alt was held; the message type alone does not prove
    // it.
    keyboard.OnWindowMessage(WM_SYSKEYDOWN, 13, KEY_ALT_HELD);
    EXPECT_TRUE(keyboard.IsAltDown());
}

TEST_F(WindowKeyboardTest, RefreshClearsPressedAndKeepsKeysStillHeldDown)
{
    // Only key 17 is held in the shared table. Key 83 is known from its message alone, so Refresh
    // drops it.
    SetVirtualKeyDown(17, true);
    keyboard.OnWindowMessage(WM_KEYDOWN, 17, 0);
    keyboard.OnWindowMessage(WM_KEYDOWN, 83, 0);

    keyboard.Refresh();

    EXPECT_TRUE(keyboard.IsKeyDown(17));
    EXPECT_FALSE(keyboard.WasPressed(17));
    EXPECT_FALSE(keyboard.IsKeyDown(83));
}

TEST_F(WindowKeyboardTest, ACharacterMarksTheKeyOfTheSameNumberUntilTheRefresh)
{
    keyboard.OnWindowMessage(WM_KEYDOWN, VK_SHIFT, 0);
    keyboard.OnWindowMessage(WM_CHAR, 97, 0);
    EXPECT_TRUE(keyboard.IsShiftDown());
    EXPECT_TRUE(keyboard.WasPressed(97));

    keyboard.Refresh();

    EXPECT_FALSE(keyboard.WasPressed(97));
    // Shift was never set in the shared table, so Refresh clears it too.
    EXPECT_FALSE(keyboard.IsShiftDown());
}

TEST_F(WindowKeyboardTest, ReadsKeyNamesAndAnswersFalseForCodesANameCanGiveOutsideTheTable)
{
    const CKeyStroke stroke = keyboard.ParseKeyName("\xE9");
    EXPECT_EQ(stroke, CKeyStroke(-23, WM_CHAR));
    // -23 is a valid result of a name but not a table index, so the lookups must accept it and
    // answer false.
    EXPECT_FALSE(keyboard.IsKeyDown(stroke.m_key));
    EXPECT_FALSE(keyboard.WasPressed(stroke.m_key));
    EXPECT_EQ(keyboard.ParseKeyName("UP"), CKeyStroke(38, WM_KEYDOWN));
}

TEST_F(WindowKeyboardTest, CodesOutsideTheTableAreLoggedAndIgnored)
{
    // Has to exist before the messages are sent, or their log lines would be missed.
    const CLogRecorder log;
    // The table covers 0 to 255, so 256 is the first code past its end.
    keyboard.OnWindowMessage(WM_KEYDOWN, 256, 0);
    keyboard.OnWindowMessage(WM_CHAR, -1, 0);

    EXPECT_EQ(log.GetLines(LOG_MORVANE_ERROR).size(), 2u);
    EXPECT_FALSE(keyboard.IsKeyDown(256));
    EXPECT_FALSE(keyboard.IsKeyDown(-1));
}

} // namespace
