/*
 * Translates SDL events into messages with Win32 names and parameter layouts, appended to the
 * caller's list in the order they are to be handled. Keyboard events also update the shared
 * virtual key state, which later decides whether a key counts as an Alt key, whether text is
 * dropped and which modifier bits a mouse message carries. Events must therefore be translated in
 * the order they arrive. Typed characters come from SDL's text events, except for a few control
 * characters made from the key press itself.
 */
#include "morvanelib/window/sdlmessages.h"

#include <SDL2/SDL.h>

#include <unordered_map>

#include "morvanelib/core/codepage.h"
#include "morvanelib/input/keystate.h"

namespace {

constexpr std::uintptr_t WHEEL_DELTA = 120;
constexpr std::intptr_t KEY_REPEATED = 1 << 30;

// Built once, on first use. Keys missing from it have no virtual key, which GetVirtualKey reports
// as 0.
const std::unordered_map<SDL_Keycode, int>& GetKeyTable()
{
    static const std::unordered_map<SDL_Keycode, int> table = [] {
        std::unordered_map<SDL_Keycode, int> keys = {
            {SDLK_BACKSPACE, 8}, {SDLK_TAB, 9}, {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13},
            {SDLK_LSHIFT, VK_SHIFT}, {SDLK_RSHIFT, VK_SHIFT}, {SDLK_LCTRL, VK_CONTROL},
            {SDLK_RCTRL, VK_CONTROL}, {SDLK_LALT, VK_MENU}, {SDLK_RALT, VK_MENU}, {SDLK_PAUSE, 19},
            {SDLK_CAPSLOCK, 20}, {SDLK_ESCAPE, 27}, {SDLK_SPACE, 32}, {SDLK_PAGEUP, 33},
            {SDLK_PAGEDOWN, 34}, {SDLK_END, 35}, {SDLK_HOME, 36}, {SDLK_LEFT, 37}, {SDLK_UP, 38},
            {SDLK_RIGHT, 39}, {SDLK_DOWN, 40}, {SDLK_PRINTSCREEN, 44}, {SDLK_INSERT, 45},
            {SDLK_DELETE, 46}, {SDLK_LGUI, 91}, {SDLK_RGUI, 92}, {SDLK_APPLICATION, 93},
            {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, 107}, {SDLK_KP_MINUS, 109},
            {SDLK_KP_PERIOD, 110}, {SDLK_KP_DIVIDE, 111}, {SDLK_NUMLOCKCLEAR, 144},
            {SDLK_SCROLLLOCK, 145}, {SDLK_SEMICOLON, 186}, {SDLK_EQUALS, 187}, {SDLK_COMMA, 188},
            {SDLK_MINUS, 189}, {SDLK_PERIOD, 190}, {SDLK_SLASH, 191}, {SDLK_BACKQUOTE, 192},
            {SDLK_LEFTBRACKET, 219}, {SDLK_BACKSLASH, 220}, {SDLK_RIGHTBRACKET, 221},
            {SDLK_QUOTE, 222},
        };
        // SDL's codes for letters and digits are their ASCII values and so run in sequence;
        // letters map to capitals, SDLK_c to 67.
        for (int letter = 0; letter < 26; ++letter)
            keys[SDLK_a + letter] = 'A' + letter;
        for (int digit = 0; digit < 10; ++digit)
            keys[SDLK_0 + digit] = '0' + digit;
        // Listed one by one because SDL numbers the keypad's 0 after its 9. Keypad 5 becomes 101.
        const SDL_Keycode keypadDigits[] = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                                            SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};
        for (int digit = 0; digit < 10; ++digit)
            keys[keypadDigits[digit]] = 96 + digit;
        // SDL's codes for F13 and up do not follow on from F12, hence the list. F5 becomes 116 and
        // F24 becomes 135.
        const SDL_Keycode functionKeys[] = {
            SDLK_F1,  SDLK_F2,  SDLK_F3,  SDLK_F4,  SDLK_F5,  SDLK_F6,  SDLK_F7,  SDLK_F8,
            SDLK_F9,  SDLK_F10, SDLK_F11, SDLK_F12, SDLK_F13, SDLK_F14, SDLK_F15, SDLK_F16,
            SDLK_F17, SDLK_F18, SDLK_F19, SDLK_F20, SDLK_F21, SDLK_F22, SDLK_F23, SDLK_F24};
        for (int index = 0; index < 24; ++index)
            keys[functionKeys[index]] = 112 + index;
        return keys;
    }();
    return table;
}

// The character that a key types without SDL reporting text for it.
int GetControlCharacter(int virtualKey)
{
    // For Backspace, Tab, Enter and Escape the virtual key and the ASCII control character are the
    // same number.
    switch (virtualKey) {
    case 8:
    case 9:
    case 13:
    case 27:
        return virtualKey;
    default:
        return 0;
    }
}

// The modifiers as the event reports them, so that a query while its
// message is handled sees the state of that moment.
void UpdateModifierKeys(Uint16 modifiers)
{
    SetVirtualKeyDown(VK_SHIFT, (modifiers & KMOD_SHIFT) != 0);
    SetVirtualKeyDown(VK_CONTROL, (modifiers & KMOD_CTRL) != 0);
    SetVirtualKeyDown(VK_MENU, (modifiers & KMOD_ALT) != 0);
}

std::intptr_t MakeKeyParameter(const SDL_KeyboardEvent& key, bool altHeld)
{
    // The low 16 bits hold a repeat count of 1 and bits 16 to 23 the scan code: code 4 gives
    // 0x00040001, or 0x40040001 when the key repeats.
    std::intptr_t parameter = 1 | (static_cast<std::intptr_t>(key.keysym.scancode & 0xFF) << 16);
    if (key.repeat != 0)
        parameter |= KEY_REPEATED;
    if (altHeld)
        parameter |= KEY_ALT_HELD;
    return parameter;
}

std::intptr_t MakePointParameter(int x, int y)
{
    // The masks keep a negative x out of the half that holds y: x = -1 becomes 0xFFFF. The point
    // (300, 200) gives 0x00C8012C.
    return static_cast<std::intptr_t>((static_cast<std::uint32_t>(y & 0xFFFF) << 16)
                                      | static_cast<std::uint32_t>(x & 0xFFFF));
}

void TranslateKeyDown(const SDL_KeyboardEvent& key, std::vector<CWindowMessage>& messages)
{
    const int virtualKey = GetVirtualKey(key.keysym.sym);
    // Done before the return below, so that even a key without a virtual key brings the modifiers
    // up to date.
    UpdateModifierKeys(key.keysym.mod);
    if (virtualKey == 0)
        return;
    SetVirtualKeyDown(virtualKey, true);
    // Read after the key's own state is set, so pressing Alt itself is already sent as
    // WM_SYSKEYDOWN.
    const bool altHeld = IsVirtualKeyDown(VK_MENU);
    const std::intptr_t parameter = MakeKeyParameter(key, altHeld);
    if (altHeld) {
        messages.push_back({WM_SYSKEYDOWN, static_cast<std::uintptr_t>(virtualKey), parameter});
        return;
    }
    messages.push_back({WM_KEYDOWN, static_cast<std::uintptr_t>(virtualKey), parameter});
    const int character = GetControlCharacter(virtualKey);
    // Enter thus gives WM_KEYDOWN and then WM_CHAR, both with 13. With Control held only the key
    // message is sent.
    if (character != 0 && !IsVirtualKeyDown(VK_CONTROL))
        messages.push_back({WM_CHAR, static_cast<std::uintptr_t>(character), parameter});
}

void TranslateKeyUp(const SDL_KeyboardEvent& key)
{
    // A release changes the key state but sends no message.
    UpdateModifierKeys(key.keysym.mod);
    SetVirtualKeyDown(GetVirtualKey(key.keysym.sym), false);
}

void TranslateText(const char* text, std::vector<CWindowMessage>& messages)
{
    // With Alt held the key has already gone out as WM_SYSKEYDOWN, so its text is not sent as
    // well.
    if (IsVirtualKeyDown(VK_MENU))
        return;
    // One message for each converted byte. The unsigned type keeps a byte such as 0xE9 at 233; a
    // negative char would widen to a huge wParam.
    for (unsigned char character : Utf8ToWindows1252(text))
        messages.push_back({WM_CHAR, character, 1});
}

// The button's message for a press or a release; the window system's click
// count is left to the pointer's click timers.
unsigned int GetButtonMessage(Uint8 button, bool pressed)
{
    unsigned int down = 0;
    switch (button) {
    case SDL_BUTTON_LEFT: down = WM_LBUTTONDOWN; break;
    case SDL_BUTTON_RIGHT: down = WM_RBUTTONDOWN; break;
    case SDL_BUTTON_MIDDLE: down = WM_MBUTTONDOWN; break;
    default: return 0;
    }
    // Win32 numbers a button's release message one above its press.
    return pressed ? down : down + 1;
}

std::uintptr_t GetButtonState(Uint32 buttons)
{
    // The bits follow the Win32 mouse flags, so the left button with Shift gives 5. Shift and
    // Control come from the key state kept here, not from SDL's mouse state.
    std::uintptr_t state = 0;
    if ((buttons & SDL_BUTTON_LMASK) != 0)
        state |= 0x0001;
    if ((buttons & SDL_BUTTON_RMASK) != 0)
        state |= 0x0002;
    if (IsVirtualKeyDown(VK_SHIFT))
        state |= 0x0004;
    if (IsVirtualKeyDown(VK_CONTROL))
        state |= 0x0008;
    if ((buttons & SDL_BUTTON_MMASK) != 0)
        state |= 0x0010;
    return state;
}

void TranslateButton(const SDL_MouseButtonEvent& button, std::vector<CWindowMessage>& messages)
{
    const unsigned int message = GetButtonMessage(button.button, button.state == SDL_PRESSED);
    // Buttons other than left, right and middle give 0 and send nothing.
    if (message != 0)
        messages.push_back({message, GetButtonState(SDL_GetMouseState(nullptr, nullptr)),
                            MakePointParameter(button.x, button.y)});
}

void TranslateWheel(const SDL_MouseWheelEvent& wheel, std::vector<CWindowMessage>& messages)
{
    // One step forward gives 120; one step back gives -120, kept as 0xFF88 so that only the upper
    // half of the 32-bit wParam is filled and the button bits stay readable.
    const auto delta = static_cast<std::uint16_t>(wheel.y * static_cast<int>(WHEEL_DELTA));
    int x = 0;
    int y = 0;
    // The position is the pointer's at translation, not one taken from the event.
    const Uint32 buttons = SDL_GetMouseState(&x, &y);
    messages.push_back({WM_MOUSEWHEEL, (static_cast<std::uintptr_t>(delta) << 16) | GetButtonState(buttons),
                        MakePointParameter(x, y)});
}

void TranslateWindowEvent(const SDL_WindowEvent& window, std::vector<CWindowMessage>& messages)
{
    switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        messages.push_back({WM_ACTIVATE, 1, 0});
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Once the focus is gone, releases are no longer reported here, so a key held at that
        // moment would stay down for good.
        ReleaseAllVirtualKeys();
        messages.push_back({WM_ACTIVATE, 0, 0});
        break;
    case SDL_WINDOWEVENT_ENTER:
        messages.push_back({WM_SETCURSOR, 0, 0});
        break;
    default:
        break;
    }
}

} // namespace

int GetVirtualKey(int sdlKey)
{
    const auto entry = GetKeyTable().find(sdlKey);
    return entry == GetKeyTable().end() ? 0 : entry->second;
}

// Appends without clearing, so the caller empties the list between events. Types not named here,
// mouse motion among them, add nothing.
void TranslateEvent(const SDL_Event& event, std::vector<CWindowMessage>& messages)
{
    switch (event.type) {
    case SDL_KEYDOWN:
        TranslateKeyDown(event.key, messages);
        break;
    case SDL_KEYUP:
        TranslateKeyUp(event.key);
        break;
    case SDL_TEXTINPUT:
        TranslateText(event.text.text, messages);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        TranslateButton(event.button, messages);
        break;
    case SDL_MOUSEWHEEL:
        TranslateWheel(event.wheel, messages);
        break;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window, messages);
        break;
    case SDL_QUIT:
        messages.push_back({WM_QUIT, 0, 0});
        break;
    default:
        break;
    }
}
