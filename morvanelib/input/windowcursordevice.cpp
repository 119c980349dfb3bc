/*
 * Turns the window's mouse messages into button states, wheel counts and notifications, and owns
 * the SDL cursors that can be shown. Messages change buttons and wheel at once, while Update,
 * called once per round, compares the screen position with the stored one and ends the round's
 * input flag and wheel delta. Cursor slots start empty and are filled by LoadCursors; slots
 * without a picture of their own share one arrow, which shapes how they are freed.
 */
#include "morvanelib/input/windowcursordevice.h"

#include <SDL2/SDL.h>

#include "morvanelib/core/exception.h"
#include "morvanelib/input/cursorfile.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/discfile.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/window/windowmessage.h"

namespace {

constexpr int WHEEL_DIVISOR = 100;

// The cast to unsigned comes before masking, and in High16 before the shift, so a negative value
// brings no sign bits along.
int Low16(std::intptr_t value)
{
    return static_cast<int>(static_cast<std::uintptr_t>(value) & 0xFFFF);
}

int High16(std::intptr_t value)
{
    return static_cast<int>((static_cast<std::uintptr_t>(value) >> 16) & 0xFFFF);
}

bool ReadCursorImage(const CString& path, CCursorImage& image)
{
    CByteBuffer bytes;
    try {
        CDiscFile file(path, 0, false);
        file.ReadIntoBuffer(bytes);
    } catch (const CFileException&) {
        // Only file errors become a plain failure here; other exceptions pass on to the caller.
        return false;
    }
    return bytes.GetSize() > 0 && ParseCursorFile(bytes.GetData(), bytes.GetSize(), image);
}

} // namespace

CWindowCursorDevice::CWindowCursorDevice(SDL_Window* window, bool, int x, int y, int largestX, int largestY)
    : m_x(x), m_y(y), m_largestX(largestX), m_largestY(largestY), m_window(window)
{
}

CWindowCursorDevice::~CWindowCursorDevice()
{
    FreeCursors();
}

void CWindowCursorDevice::SetCursor(int index)
{
    if (index < 0 || index >= CURSOR_COUNT || (index == m_cursor && index != 0))
        return;
    m_cursor = index;
    ApplyCursor(m_cursors[static_cast<std::size_t>(index)]);
}

void CWindowCursorDevice::ApplyCursor(SDL_Cursor* cursor)
{
    // A slot is null before LoadCursors, or if SDL could not make even the arrow; the cursor on
    // show then stays.
    if (cursor != nullptr)
        SDL_SetCursor(cursor);
}

SDL_Cursor* CWindowCursorDevice::GetCursorHandle(int index) const
{
    if (index < 0 || index >= CURSOR_COUNT)
        return nullptr;
    return m_cursors[static_cast<std::size_t>(index)];
}

void CWindowCursorDevice::FreeCursors()
{
    // The arrow can sit in many slots, so the loop skips it and it is freed once afterwards.
    // Clearing the pointers lets this run again from LoadCursors and the destructor.
    for (SDL_Cursor*& cursor : m_cursors) {
        if (cursor != m_arrow)
            SDL_FreeCursor(cursor);
        cursor = nullptr;
    }
    SDL_FreeCursor(m_arrow);
    m_arrow = nullptr;
}

SDL_Cursor* CWindowCursorDevice::GetArrow()
{
    // Made on first need and kept until FreeCursors. If SDL fails, the pointer stays null and the
    // next call tries again.
    if (m_arrow == nullptr)
        m_arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    return m_arrow;
}

SDL_Cursor* CWindowCursorDevice::LoadCursorFile(const CString& path)
{
    CCursorImage image;
    if (!ReadCursorImage(path, image))
        return nullptr;
    // The surface borrows the pixels of image without copying, so it must be freed before image
    // goes out of scope. The finished cursor keeps its own copy. The format matches pixels stored
    // as 0xAARRGGBB values.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                                              image.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
        return nullptr;
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, image.hotX, image.hotY);
    SDL_FreeSurface(surface);
    return cursor;
}

void CWindowCursorDevice::LoadCursors(const std::vector<CString>& paths)
{
    FreeCursors();
    // Each of the slots is visited, even with fewer paths; paths beyond the last slot are ignored.
    for (std::size_t index = 0; index < m_cursors.size(); ++index) {
        SDL_Cursor* cursor = nullptr;
        if (index < paths.size() && !paths[index].IsEmpty()) {
            cursor = LoadCursorFile(paths[index]);
            if (cursor == nullptr)
                CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "Error loading cursor: " << paths[index] << "\n";
        }
        m_cursors[index] = cursor != nullptr ? cursor : GetArrow();
    }
}

bool CWindowCursorDevice::OnWindowMessage(unsigned int message, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (message == WM_MOUSEWHEEL) {
        // The high word is signed: 0xFF88 is -120, and dividing by 100 truncates towards zero to
        // -1. Likewise 120 gives 1.
        const auto notches = static_cast<std::int16_t>((wParam >> 16) & 0xFFFF);
        m_wheelDelta = notches / WHEEL_DIVISOR;
        m_wheelTotal += m_wheelDelta;
        // Tells the next Update to keep the delta for one round. The fields are set before
        // NotifyWheel so that listeners already read the new values.
        m_wheelEvent = true;
        m_input = true;
        NotifyWheel();
        return true;
    }
    // The button messages are nine consecutive numbers. Plain moves lie outside them and are left
    // to Update, which polls the position.
    if (message < WM_LBUTTONDOWN || message > WM_MBUTTONDBLCLK)
        return false;
    m_input = true;
    OnButton(message, lParam);
    return true;
}

void CWindowCursorDevice::OnButton(unsigned int message, std::intptr_t lParam)
{
    // Each button has three messages in the order down, up, double click, and the buttons follow
    // as left, right, middle. WM_RBUTTONUP is 4 past WM_LBUTTONDOWN, so step is 1 and button is 1.
    // Both arrays below must keep that button order.
    const unsigned int step = (message - WM_LBUTTONDOWN) % 3;
    const unsigned int button = (message - WM_LBUTTONDOWN) / 3;
    bool* const states[] = {&m_leftDown, &m_rightDown, &m_middleDown};
    CButtonEvent event;
    int* const pairs[] = {event.left, event.right, event.middle};
    pairs[button][0] = Low16(lParam);
    pairs[button][1] = High16(lParam);
    // The window system's double click is a press like any other: the
    // click timers decide.
    if (step == 1) {
        *states[button] = false;
        NotifyButton(LIST_RELEASED, event);
    } else {
        *states[button] = true;
        NotifyPress(static_cast<int>(button), event);
    }
}

bool CWindowCursorDevice::Update()
{
    // Input flagged since the last Update is forgotten here, so HadInput must be asked before this
    // call.
    m_input = false;
    int screenX = 0;
    int screenY = 0;
    ReadScreenPosition(screenX, screenY);
    m_deltaX = screenX - m_x;
    m_deltaY = screenY - m_y;
    const bool moved = m_deltaX != 0 || m_deltaY != 0;
    // Listeners get the new position as arguments while m_x and m_y still hold the old one; the
    // delta is already new.
    if (moved)
        NotifyMove(screenX, screenY);
    m_x += m_deltaX;
    m_y += m_deltaY;
    ClampPosition();
    // The first Update after a wheel message only drops the flag, so GetWheelDelta still answers
    // until the second one sets it to 0.
    if (m_wheelEvent)
        m_wheelEvent = false;
    else
        m_wheelDelta = 0;
    return moved;
}

// SDL refreshes its global position only on raw device motion, which a
// warped pointer, a remote desktop or a virtual display does not make; the
// window's own motion events follow every move over it.
void CWindowCursorDevice::ReadScreenPosition(int& x, int& y) const
{
    if (m_window == nullptr || SDL_GetMouseFocus() != m_window) {
        SDL_GetGlobalMouseState(&x, &y);
        return;
    }
    SDL_GetMouseState(&x, &y);
    int left = 0;
    int top = 0;
    SDL_GetWindowPosition(m_window, &left, &top);
    // The window's origin turns the position inside the window into one on the screen, matching
    // the other branch.
    x += left;
    y += top;
}

void CWindowCursorDevice::SetSpeed(int speed)
{
    if (speed >= 1 && speed <= 4)
        m_speed = speed;
}

// Moves only the stored position, not the pointer itself. The next Update measures its delta from
// here to where the pointer really is.
void CWindowCursorDevice::SetPosition(int x, int y)
{
    m_x = x;
    m_y = y;
    ClampPosition();
}

// The stored position is not clamped at once; that waits for the next Update, SetPosition or
// ClampPosition.
void CWindowCursorDevice::SetBounds(int largestX, int largestY)
{
    m_largestX = largestX;
    m_largestY = largestY;
}

void CWindowCursorDevice::GetDelta(int& x, int& y) const
{
    x = m_deltaX;
    y = m_deltaY;
}

// SDL places the window by its inside, so no frame needs subtracting, in a
// window or full screen.
void CWindowCursorDevice::GetPosition(int& x, int& y) const
{
    // Takes off the window origin again: with the window at 100 and the pointer 30 inside it, 130
    // becomes 30. Going through the virtual call lets a derived class supply the position.
    ReadScreenPosition(x, y);
    int left = 0;
    int top = 0;
    if (m_window != nullptr)
        SDL_GetWindowPosition(m_window, &left, &top);
    x -= left;
    y -= top;
}

// Both limits are inclusive: with a largest x of 799, 800 becomes 799 and -5 becomes 0.
void CWindowCursorDevice::ClampPosition()
{
    m_x = m_x < 0 ? 0 : (m_x > m_largestX ? m_largestX : m_x);
    m_y = m_y < 0 ? 0 : (m_y > m_largestY ? m_largestY : m_y);
}
