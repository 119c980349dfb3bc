/*
 * Checks how TranslateEvent turns SDL events into Windows-style messages for keys, text, mouse,
 * focus and quitting. The fixture's Translate runs one event and reduces the resulting messages to
 * pairs that can be compared, keeping the last lParam aside. Key events also change a virtual key
 * state that outlives the call, so the order of events within a test matters and the fixture
 * releases the keys after each one.
 */
#include "morvanelib/window/sdlmessages.h"

#include <gtest/gtest.h>

#include <vector>

#include "morvanelib/input/keystate.h"
#include "tests/morvanelib/window/sdlevents.h"

namespace {

// Leaves out lParam, so a case names only the message and its wParam; tests that care about lParam
// look at m_lastParameter.
struct CMessage
{
    unsigned int message;
    std::uintptr_t wParam;
    friend bool operator==(const CMessage& a, const CMessage& b)
    {
        return a.message == b.message && a.wParam == b.wParam;
    }
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CMessage. It prints wParam first, the reverse of the order in the initializers.
void PrintTo(const CMessage& m, std::ostream* out)
{
    *out << "(" << m.wParam << ", " << m.message << ")";
}

class SdlMessagesTest : public testing::Test
{
protected:
    // The key state is shared by the whole process, and several tests press keys they never
    // release. Without this they would still be down in the next test.
    void TearDown() override { ReleaseAllVirtualKeys(); }

    std::vector<CMessage> Translate(const SDL_Event& event)
    {
        std::vector<CWindowMessage> messages;
        TranslateEvent(event, messages);
        std::vector<CMessage> result;
        for (const CWindowMessage& m : messages) {
            result.push_back({m.message, m.wParam});
            m_lastParameter = m.lParam;
        }
        return result;
    }

    // The lParam of the last message seen. An event that makes no message leaves the earlier value
    // in place.
    std::intptr_t m_lastParameter = 0;
};

// Return, backspace, escape and tab bring their control character along with the key. A letter
// gives only its key-down here, since its character arrives as a separate text event; a key
// without a mapping gives nothing.
TEST_F(SdlMessagesTest, KeysBecomeVirtualKeyDownsAndTheirControlCharacters)
{
    EXPECT_EQ(Translate(MakeKeyEvent(SDL_KEYDOWN, SDLK_a, KMOD_NONE)),
              (std::vector<CMessage>{{WM_KEYDOWN, 65}}));
    EXPECT_EQ(Translate(MakeKeyEvent(SDL_KEYDOWN, SDLK_F12, KMOD_NONE)),
              (std::vector<CMessage>{{WM_KEYDOWN, 123}}));
    EXPECT_EQ(Translate(MakeKeyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE)),
              (std::vector<CMessage>{{WM_KEYDOWN, 13}, {WM_CHAR, 13}}));
    EXPECT_EQ(Translate(MakeKeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE, KMOD_NONE)),
              (std::vector<CMessage>{{WM_KEYDOWN, 8}, {WM_CHAR, 8}}));
    EXPECT_EQ(Translate(MakeKeyEvent(SDL_KEYDOWN, SDLK_ESCAPE, KMOD_NONE)),
              (std::vector<CMessage>{{WM_KEYDOWN, 27}, {WM_CHAR, 27}}));
    EXPECT_EQ(Translate(MakeKeyEvent(SDL_KEYDOWN, SDLK_TAB, KMOD_NONE)),
              (std::vector<CMessage>{{WM_KEYDOWN, 9}, {WM_CHAR, 9}}));
    EXPECT_TRUE(Translate(MakeKeyEvent(SDL_KEYDOWN, SDLK_AUDIOPLAY, KMOD_NONE)).empty());
}

TEST_F(SdlMessagesTest, ControlTypesNoCharacterAndAltTurnsKeysIntoAltKeyMessages)
{
    EXPECT_EQ(Translate(MakeKeyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LCTRL)),
              (std::vector<CMessage>{{WM_KEYDOWN, 13}}));
    EXPECT_EQ(Translate(MakeKeyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT)),
              (std::vector<CMessage>{{WM_SYSKEYDOWN, 13}}));
    EXPECT_NE(m_lastParameter & KEY_ALT_HELD, 0);
    // Alt was held in the key event before this one, and that is remembered: text is dropped until
    // the Alt key-up below.
    EXPECT_TRUE(Translate(MakeTextEvent("a")).empty());

    Translate(MakeKeyEvent(SDL_KEYUP, SDLK_LALT, KMOD_NONE));
    EXPECT_EQ(Translate(MakeTextEvent("a")), (std::vector<CMessage>{{WM_CHAR, 97}}));
}

TEST_F(SdlMessagesTest, KeyEventsKeepTheVirtualKeyStateOfThatMoment)
{
    // Shift is pressed under its left-hand key but asked for as VK_SHIFT. 46 is the virtual key
    // code of Delete.
    Translate(MakeKeyEvent(SDL_KEYDOWN, SDLK_LSHIFT, KMOD_LSHIFT));
    Translate(MakeKeyEvent(SDL_KEYDOWN, SDLK_DELETE, KMOD_LSHIFT));
    EXPECT_TRUE(IsVirtualKeyDown(VK_SHIFT));
    EXPECT_TRUE(IsVirtualKeyDown(46));

    Translate(MakeKeyEvent(SDL_KEYUP, SDLK_DELETE, KMOD_LSHIFT));
    Translate(MakeKeyEvent(SDL_KEYUP, SDLK_LSHIFT, KMOD_NONE));
    EXPECT_FALSE(IsVirtualKeyDown(VK_SHIFT));
    EXPECT_FALSE(IsVirtualKeyDown(46));
}

TEST_F(SdlMessagesTest, TextBecomesCharactersOfTheCodePage)
{
    // The five UTF-8 bytes are two characters, é and the euro sign. Each becomes one WM_CHAR with
    // its single-byte code, E9 and 80 as in Windows-1252.
    EXPECT_EQ(Translate(MakeTextEvent("\xC3\xA9\xE2\x82\xAC")),
              (std::vector<CMessage>{{WM_CHAR, 0xE9}, {WM_CHAR, 0x80}}));
}

// Click counts of 2 and 3 still give plain button-down messages; double clicks are worked out
// later, in ReadPointerMessage. The fourth button, X1, makes no message.
TEST_F(SdlMessagesTest, ButtonsArePressesAndReleasesWhateverTheirClickCount)
{
    EXPECT_EQ(Translate(MakeButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1)),
              (std::vector<CMessage>{{WM_LBUTTONDOWN, 0}}));
    // The position is packed with y in the high half and x in the low half: 20 * 65536 + 10 is
    // 1310730.
    EXPECT_EQ(m_lastParameter, (20 << 16) | 10);
    EXPECT_EQ(Translate(MakeButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2)),
              (std::vector<CMessage>{{WM_RBUTTONDOWN, 0}}));
    EXPECT_EQ(Translate(MakeButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 3)),
              (std::vector<CMessage>{{WM_MBUTTONDOWN, 0}}));
    EXPECT_EQ(Translate(MakeButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 3)),
              (std::vector<CMessage>{{WM_MBUTTONUP, 0}}));
    EXPECT_TRUE(Translate(MakeButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1)).empty());
}

TEST_F(SdlMessagesTest, TheWheelCountsOneHundredAndTwentyPerStep)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = -2;
    const std::vector<CMessage> messages = Translate(event);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, WM_MOUSEWHEEL);
    // Two steps down are -2 * 120 = -240, kept in sixteen bits of wParam as FF10. The cast to
    // short brings the sign back; without it the value would read 65296.
    EXPECT_EQ(static_cast<short>(messages[0].wParam >> 16), -240);
}

TEST_F(SdlMessagesTest, FocusActivatesAndQuitEnds)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_EQ(Translate(event), (std::vector<CMessage>{{WM_ACTIVATE, 0}}));
    event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    EXPECT_EQ(Translate(event), (std::vector<CMessage>{{WM_ACTIVATE, 1}}));
    // The same event is reused with a new type, which alone decides that it is read as a quit.
    event.type = SDL_QUIT;
    EXPECT_EQ(Translate(event), (std::vector<CMessage>{{WM_QUIT, 0}}));
}

} // namespace
