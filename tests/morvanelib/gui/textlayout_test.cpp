/*
 * Exercises the text layout behind edit fields: wrapping, limits, caret moves, selection and
 * clipboard. Keystrokes go in through HandleKey, as typed characters or as key presses with SDL
 * modifiers, and the results are read back as text, caret and the probe's counts of notifications.
 * Characters are 10 pixels wide in the fixture, so widths can be worked out by hand. A caret is
 * written as column, then line, whereas TextIndex takes the line first.
 */
#include "morvanelib/gui/textlayout.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/window/windowmessage.h"
#include "tests/morvanelib/gui/tenpixelfont.h"
#include "tests/morvanelib/gui/textbufferprobe.h"

namespace
{

// These are Windows virtual key codes. They overlap with character codes, so the message kind has
// to tell the two apart.
constexpr int kLeft = 37;
constexpr int kUp = 38;
constexpr int kRight = 39;
constexpr int kDown = 40;
constexpr int kInsert = 45;
constexpr int kDelete = 46;

CKeyStroke Key(int code)
{
    return CKeyStroke(code, WM_KEYDOWN);
}

CKeyStroke Char(char code)
{
    // The cast keeps characters above 127 from turning negative where char is signed.
    return CKeyStroke(static_cast<unsigned char>(code), WM_CHAR);
}

class TextLayoutTest : public ::testing::Test
{
protected:
    TextLayoutTest() { m_layout.AddObserver(&m_probe); }
    // The modifier state belongs to the whole process and would leak into the next test.
    ~TextLayoutTest() override { SDL_SetModState(KMOD_NONE); }

    void Type(const std::string& text)
    {
        for (char character : text)
            m_layout.HandleKey(Char(character));
    }

    void Press(int code, SDL_Keymod held = KMOD_NONE)
    {
        // A keystroke carries only a code and a message, so held modifiers reach the layout
        // through SDL's global state, which is set just for this one key.
        SDL_SetModState(held);
        m_layout.HandleKey(Key(code));
        SDL_SetModState(KMOD_NONE);
    }

    CTextPosition Caret() const { return m_layout.GetCaret(); }
    std::string Text() const { return m_layout.GetText().GetString(); }

    // The layout is built on the clipboard and the font, so both must stay declared before it.
    CString m_clipboard;
    CTenPixelFont m_font;
    CTextLayout m_layout{m_clipboard, &m_font};
    CTextBufferProbe m_probe;
};

struct WrapCase
{
    const char* name;
    std::string text;
    int width;
    std::vector<std::string> lines;
    // True where a word was cut for lack of width, false where the line ended at a space, a line
    // break or the end of the text.
    std::vector<bool> broken;
    int secondLineIndex;
};

TEST_F(TextLayoutTest, TheWrapBreaksAtSpacesAndHardBreaksWordsWiderThanTheArea)
{
    const std::string letters(40, 'x');
    // At 10 pixels each, 25 letters take 250 of 256 and a 26th would not fit. "hello world" needs
    // 110 of 100, so the line ends at the space before it, and "world foo" fits with 90. However
    // narrow the area, a line takes at least one character, so wrapping always advances.
    const WrapCase cases[] = {
        {"a long word", letters, 256, {std::string(25, 'x') + "\n", std::string(15, 'x')}, {true, false}, 25},
        {"two words", "abc def", 60, {"abc\n", "def"}, {false, false}, 4},
        {"the last space that fits", "hello world foo", 100, {"hello\n", "world foo"}, {false, false}, 6},
        {"a line break that fits", "a\nb", 256, {"a\n", "b"}, {false, false}, 2},
        {"a text ending with a break", "ab\n", 256, {"ab\n", ""}, {false, false}, 3},
        {"an empty text", "", 256, {""}, {false}, 0},
        {"an area narrower than the margin", "abc", 5, {"a\n", "b\n", "c\n", ""}, {true, true, true, false}, 1},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_layout.SetArea(c.width, 64);
        m_layout.SetText(CString(c.text.c_str()));
        const std::vector<CWrappedLine> lines = m_layout.GetWrappedLines(CString(c.text.c_str()));
        ASSERT_EQ(lines.size(), c.lines.size());
        for (std::size_t index = 0; index < lines.size(); ++index) {
            EXPECT_EQ(lines[index].text.GetString(), c.lines[index]);
            EXPECT_EQ(lines[index].broken, c.broken[index]);
        }
        // A wrap at a space replaces it, so the index counts it: "abc " puts the second line at 4.
        // The break added inside a word is not part of the text, so the long word's second line
        // starts at 25, not 26.
        EXPECT_EQ(m_layout.TextIndex(1, 0), c.secondLineIndex);
        // A line past the last one gives index 0.
        EXPECT_EQ(m_layout.TextIndex(static_cast<int>(lines.size()), 0), 0);
        EXPECT_EQ(m_layout.GetLineCount(), static_cast<int>(lines.size()));
    }
}

TEST_F(TextLayoutTest, SettingAnEmptyTextLeavesOneLineAndNotifiesOnce)
{
    m_layout.SetText("");
    EXPECT_EQ(m_layout.GetLineCount(), 1);
    EXPECT_EQ(Caret(), (CTextPosition{0, 0}));
    EXPECT_EQ(m_probe.changed, 1);
    EXPECT_EQ(m_probe.eventC, 0);
}

TEST_F(TextLayoutTest, TheMaximumLengthIsTestedBeforeTheInsertion)
{
    m_layout.SetMaxLength(250);
    m_layout.SetText(CString(std::string(249, 'a').c_str()));
    m_clipboard = "0123456789";
    // 249 is below the limit of 250, so the whole paste goes in and the text ends up at 259
    // characters.
    m_layout.Paste();
    EXPECT_EQ(Text().size(), 259u);
    const CTextPosition caret = Caret();
    const int notified = m_probe.changed;
    Type("z");
    EXPECT_EQ(Text().size(), 259u);
    EXPECT_EQ(Caret(), caret);
    // The refused character changes neither text nor caret, yet the change is still announced
    // once.
    EXPECT_EQ(m_probe.changed, notified + 1);
}

TEST_F(TextLayoutTest, TheLineLimitRemovesTheCharacterThatWrapped)
{
    m_layout.SetArea(60, 64);
    m_layout.SetUnbounded(false);
    m_layout.SetMaxLines(1);
    Type("abcde");
    m_probe.changed = 0;
    // "abcde" takes 50 pixels and fits; the sixth character makes 60, wraps to a second line and
    // is taken out again. The two steps are announced separately.
    Type("f");
    EXPECT_EQ(Text(), "abcde");
    EXPECT_EQ(m_layout.GetLineCount(), 1);
    EXPECT_EQ(Caret(), (CTextPosition{5, 0}));
    EXPECT_EQ(m_probe.changed, 2);
}

TEST_F(TextLayoutTest, ALimitOfNoLinesEmptiesTheTextAndEnds)
{
    m_layout.SetUnbounded(false);
    // Even an empty text has one line, so the limit can never be met; the removal has to stop once
    // no text is left.
    m_layout.SetMaxLines(0);
    m_layout.SetText("abc");
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(Caret(), (CTextPosition{0, 0}));
}

TEST_F(TextLayoutTest, BackspaceAtTheStartNotifiesAndDeleteAtTheEndDoesNot)
{
    m_layout.SetText("ab");
    m_layout.SetCaret({0, 0});
    m_probe.changed = 0;
    Type("\b");
    EXPECT_EQ(Text(), "ab");
    EXPECT_EQ(m_probe.changed, 1);
    m_layout.SetCaret({2, 0});
    Press(kDelete);
    EXPECT_EQ(Text(), "ab");
    EXPECT_EQ(m_probe.changed, 1);
    m_layout.SetCaret({0, 0});
    Press(kDelete);
    EXPECT_EQ(Text(), "b");
    // Delete leaves the count alone even when it removes a character, unlike Backspace, which
    // announced a change without removing one.
    EXPECT_EQ(m_probe.changed, 1);
}

TEST_F(TextLayoutTest, BackspaceAtALineStartJoinsTheLinesAndKeepsTheCaretThere)
{
    m_layout.SetText("ab\ncd");
    m_layout.SetCaret({0, 1});
    Type("\b");
    EXPECT_EQ(Text(), "abcd");
    // Backspace removes the line break itself, and the caret lands at the seam, after "ab".
    EXPECT_EQ(Caret(), (CTextPosition{2, 0}));
}

TEST_F(TextLayoutTest, TheCaretMovesThroughTheWrappedLines)
{
    m_layout.SetText("abcd\nef\nghij");
    EXPECT_EQ(Caret(), (CTextPosition{4, 2}));
    Press(kUp);
    // Column 4 does not exist in "ef", so the caret is pulled back to its end.
    EXPECT_EQ(Caret(), (CTextPosition{2, 1}));
    Press(kLeft);
    Press(kLeft);
    Press(kLeft);
    // Two steps reach the start of the line; the third crosses to the end of the line above.
    EXPECT_EQ(Caret(), (CTextPosition{4, 0}));
    Press(kRight);
    EXPECT_EQ(Caret(), (CTextPosition{0, 1}));
    m_layout.SetCaret({1, 0});
    Press(kDown);
    EXPECT_EQ(Caret(), (CTextPosition{1, 1}));
    m_layout.SetCaret({4, 2});
    Press(kRight);
    EXPECT_EQ(Caret(), (CTextPosition{4, 2}));
}

TEST_F(TextLayoutTest, WordMovesStopAfterSpacesAndExclamationMarks)
{
    m_layout.SetText("ab cd");
    m_layout.SetCaret({1, 0});
    Press(kRight, KMOD_LCTRL);
    EXPECT_EQ(Caret(), (CTextPosition{3, 0}));
    Press(kRight, KMOD_LCTRL);
    EXPECT_EQ(Caret(), (CTextPosition{5, 0}));
    Press(kLeft, KMOD_LCTRL);
    EXPECT_EQ(Caret(), (CTextPosition{3, 0}));
    Press(kLeft, KMOD_LCTRL);
    EXPECT_EQ(Caret(), (CTextPosition{0, 0}));
    m_layout.SetText("hi!");
    Press(kLeft, KMOD_LCTRL);
    // SetText put the caret at the end, 3. The move stops at 2, in front of the mark, instead of
    // running to the start.
    EXPECT_EQ(Caret(), (CTextPosition{2, 0}));
}

TEST_F(TextLayoutTest, CharactersWithTheCodesOfKeysAreTyped)
{
    m_layout.SetText("ab");
    m_layout.SetCaret({0, 0});
    // The codes are 39, 46 and 36. As key presses, the first two would be Right and Delete.
    Type("'.$");
    EXPECT_EQ(Text(), "'.$ab");
    EXPECT_EQ(Caret(), (CTextPosition{3, 0}));
}

TEST_F(TextLayoutTest, EnterRaisesTheEventAndBreaksTheLineOnlyInAMultiLineLayout)
{
    m_layout.SetText("ab");
    Type("\r");
    EXPECT_EQ(Text(), "ab");
    EXPECT_EQ(m_probe.eventC, 1);
    m_layout.SetMultiLine(true);
    Type("\r");
    EXPECT_EQ(Text(), "ab\n");
    EXPECT_EQ(Caret(), (CTextPosition{0, 1}));
    EXPECT_EQ(m_probe.eventC, 2);
    EXPECT_EQ(m_probe.eventA, 0);
}

TEST_F(TextLayoutTest, TheSelectionIsCopiedCutAndPastedThroughTheClipboard)
{
    m_layout.SetText("hello");
    Press(kLeft, KMOD_LSHIFT);
    // Two steps left from the end, 5 to 3, select "lo".
    Press(kLeft, KMOD_LSHIFT);
    EXPECT_TRUE(m_layout.IsSelecting());
    EXPECT_EQ(m_layout.GetSelectionText().GetString(), "lo");
    Press(kInsert, KMOD_LCTRL);
    EXPECT_EQ(m_clipboard.GetString(), "lo");
    m_layout.Cut();
    EXPECT_EQ(Text(), "hel");
    EXPECT_EQ(Caret(), (CTextPosition{3, 0}));
    EXPECT_FALSE(m_layout.IsSelecting());
    m_layout.SetCaret({0, 0});
    Press(kInsert, KMOD_LSHIFT);
    EXPECT_EQ(Text(), "lohel");
    EXPECT_EQ(Caret(), (CTextPosition{2, 0}));
}

TEST_F(TextLayoutTest, BackspaceOverASelectionRemovesItAndLeavesTheCaretAtItsStart)
{
    m_layout.SetText("hello");
    m_layout.SetCaret({1, 0});
    Press(kRight, KMOD_LSHIFT);
    Press(kRight, KMOD_LSHIFT);
    // Shrinking the selection and growing it again must leave "el" selected, so Backspace takes
    // those two and not the "h" before them.
    m_layout.SelectLeft();
    m_layout.SelectRight();
    m_layout.Backspace();
    EXPECT_EQ(Text(), "hlo");
    EXPECT_EQ(Caret(), (CTextPosition{1, 0}));
}

TEST_F(TextLayoutTest, ARejectedCharacterIsNotInsertedAndNotAnnounced)
{
    m_layout.AddRejectedCharacter('"');
    m_layout.SetText("a");
    m_probe.changed = 0;
    Type("\"");
    EXPECT_EQ(Text(), "a");
    EXPECT_EQ(m_probe.changed, 0);
}

TEST_F(TextLayoutTest, TheCaretPixelPositionMeasuresTheCaretsLine)
{
    m_layout.SetText("abc\nde");
    // The caret stands 3 pixels to the right of the measured text: 2 * 10 + 3 = 23. The font's
    // height is 0, so y stays 0 on the second line too.
    EXPECT_EQ(m_layout.GetCaretPixelPos(), (CPoint<int>{23, 0}));
    m_layout.SetCaret({1, 0});
    EXPECT_EQ(m_layout.GetCaretPixelPos(), (CPoint<int>{13, 0}));
    // The width is taken from the text passed in, up to the caret's column.
    EXPECT_EQ(m_layout.GetCaretPixelPosIn("**"), (CPoint<int>{13, 0}));
    // Column 9 lies past "abc", so only its 30 pixels are measured.
    m_layout.SetCaret({9, 0});
    EXPECT_EQ(m_layout.GetCaretPixelPos(), (CPoint<int>{33, 0}));
}

TEST(TextLayoutExtentTest, TheExtentAndScrollOffsetCountRowsOfTheMockFont)
{
    CString clipboard;
    const CMockFont font;
    CTextLayout layout(clipboard, &font);
    layout.SetSingleLine(true);
    layout.SetText("hello");
    EXPECT_EQ(layout.GetExtent(), (CPoint<int>{80, 64}));
    // Across, the offset is the extent less 256, so a short text gives 80 - 256 = -176. In the
    // second half, five rows of 16 make 80, which is 16 more than 64.
    EXPECT_EQ(layout.GetScrollOffset(), (CPoint<int>{-176, 64}));
    layout.SetSingleLine(false);
    layout.SetText("a\nb\nc\nd\ne");
    EXPECT_EQ(layout.GetExtent(), (CPoint<int>{256, 80}));
    EXPECT_EQ(layout.GetScrollOffset(), (CPoint<int>{0, 16}));
}

} // namespace
