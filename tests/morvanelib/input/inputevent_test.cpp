/*
 * Checks the key predicates of CInputEvent against a stroke, which is a key number plus a message,
 * and against the modifiers SDL reports at that moment. Each table row sets the SDL modifier
 * state, calls one predicate and compares the answer. Many rows exist because a character code can
 * equal a key code, and the predicates differ in whether they accept the character message. A last
 * test covers the text of a stroke.
 */
#include "morvanelib/input/inputevent.h"

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

namespace {

using CPredicate = bool (*)(const CKeyStroke&);

// One row: the predicate to call, its stroke, the modifiers held during the call and the answer
// wanted.
struct CPredicateCase
{
    const char* what;
    CPredicate predicate;
    CKeyStroke stroke;
    SDL_Keymod held;
    bool expected;
};

class KeyPredicateTest : public testing::TestWithParam<CPredicateCase>
{
protected:
    // The modifier state belongs to SDL and outlives the test, so it is cleared for whichever test
    // runs next.
    void TearDown() override { SDL_SetModState(KMOD_NONE); }
};

TEST_P(KeyPredicateTest, ReadsTheStrokeAndTheLiveModifiers)
{
    const CPredicateCase& c = GetParam();
    // Must come before the call, because the predicate takes only the stroke and reads the
    // modifiers from SDL.
    SDL_SetModState(c.held);
    EXPECT_EQ(c.predicate(c.stroke), c.expected) << c.what;
}

CKeyStroke Key(int key) { return CKeyStroke(key, WM_KEYDOWN); }
CKeyStroke Char(int key) { return CKeyStroke(key, WM_CHAR); }

// Character codes that equal key codes: 'p' is 112 (F1), '!' is 33 (page up), '%' is 37 (left),
// '$' is 36 (home) and '-' is 45 (Insert). Function key, page up, plain left and Shift+Insert
// accept the character; home and Shift+left want a key-down. The function keys end at 135. Left
// and right modifier keys both count, as the KMOD_LSHIFT and KMOD_RSHIFT rows show. Test names
// carry only the index, so the text of a row appears in the failure message.
INSTANTIATE_TEST_SUITE_P(
    Strokes, KeyPredicateTest,
    testing::Values(
        CPredicateCase{"character p is a function key", CInputEvent::IsFunctionKey, Char('p'), KMOD_NONE, true},
        CPredicateCase{"F24", CInputEvent::IsFunctionKey, Key(135), KMOD_NONE, true},
        CPredicateCase{"after F24", CInputEvent::IsFunctionKey, Key(136), KMOD_NONE, false},
        CPredicateCase{"character ! is page up", CInputEvent::IsPageUpKey, Char('!'), KMOD_NONE, true},
        CPredicateCase{"character % is plain left", CInputEvent::IsPlainLeftKey, Char('%'), KMOD_NONE, true},
        CPredicateCase{"left with Shift is not plain", CInputEvent::IsPlainLeftKey, Key(37), KMOD_LSHIFT, false},
        CPredicateCase{"right with Ctrl is not plain", CInputEvent::IsPlainRightKey, Key(39), KMOD_RCTRL, false},
        CPredicateCase{"Ctrl left", CInputEvent::IsCtrlLeftKey, Key(37), KMOD_LCTRL, true},
        CPredicateCase{"Ctrl right without Ctrl", CInputEvent::IsCtrlRightKey, Key(39), KMOD_NONE, false},
        CPredicateCase{"Shift left", CInputEvent::IsShiftLeftKey, Key(37), KMOD_RSHIFT, true},
        CPredicateCase{"Shift and character %", CInputEvent::IsShiftLeftKey, Char('%'), KMOD_LSHIFT, false},
        CPredicateCase{"Shift right", CInputEvent::IsShiftRightKey, Key(39), KMOD_LSHIFT, true},
        CPredicateCase{"space key is no space char", CInputEvent::IsSpaceChar, Key(32), KMOD_NONE, false},
        CPredicateCase{"space char", CInputEvent::IsSpaceChar, Char(32), KMOD_NONE, true},
        CPredicateCase{"character $ is not home", CInputEvent::IsHomeKey, Char('$'), KMOD_NONE, false},
        CPredicateCase{"home", CInputEvent::IsHomeKey, Key(36), KMOD_NONE, true},
        CPredicateCase{"Shift Insert as a character", CInputEvent::IsShiftInsertKey, Char(45), KMOD_LSHIFT, true},
        CPredicateCase{"Insert without Shift", CInputEvent::IsShiftInsertKey, Key(45), KMOD_NONE, false},
        CPredicateCase{"Ctrl Insert", CInputEvent::IsCtrlInsertKey, Key(45), KMOD_LCTRL, true},
        CPredicateCase{"plain delete", CInputEvent::IsPlainDeleteKey, Key(46), KMOD_NONE, true},
        CPredicateCase{"Shift delete", CInputEvent::IsPlainDeleteKey, Key(46), KMOD_LSHIFT, false},
        CPredicateCase{"Shift key", CInputEvent::IsShiftKey, Key(16), KMOD_NONE, true},
        CPredicateCase{"Control as a character", CInputEvent::IsControlKey, Char(17), KMOD_NONE, false},
        CPredicateCase{"tab character", CInputEvent::IsTabKey, Char(9), KMOD_NONE, true},
        CPredicateCase{"character message", CInputEvent::IsChar, Char(65), KMOD_NONE, true},
        CPredicateCase{"key-down is no character", CInputEvent::IsCharMessage, Key(65), KMOD_NONE, false}),
    [](const testing::TestParamInfo<CPredicateCase>& info) { return "case" + std::to_string(info.index); });

TEST(CharTextTest, OnlyACharacterStrokeHasText)
{
    // The same key number gives text or none depending on the message alone.
    EXPECT_EQ(CInputEvent::GetCharText(CKeyStroke(65, WM_CHAR)), CString("A"));
    EXPECT_EQ(CInputEvent::GetCharText(CKeyStroke(65, WM_KEYDOWN)), CString(""));
    // A negative key from a name keeps its byte.
    EXPECT_EQ(CInputEvent::GetCharText(CKeyStroke(-23, WM_CHAR)), CString("\xE9"));
}

} // namespace
