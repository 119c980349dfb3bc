/*
 * Turns pointer input into a button state, and that state into a sprite frame and notices to the
 * observers. HandleInput reacts to single events, while Update and UpdateFromPointer poll the
 * pointer, and all of them share m_state. RefreshVisual only reads the state, so the polling
 * methods call it last.
 */
#include "morvanelib/gui/spritebutton.h"

#include "morvanelib/graphics/2dobject.h"
#include "morvanelib/gui/buttontype.h"
#include "morvanelib/input/inputevent.h"
#include "morvanelib/platform/cursordevice.h"

namespace
{
// Folds the position into one number that Update can compare between frames: (10, 20) gives 5 * 20
// + 3 * 10 = 130, and (11, 20) gives 133. No pointer counts as (0, 0).
int PointerHash(const CCursorDevice* pointer)
{
    int x = 0;
    int y = 0;
    if (pointer)
        pointer->GetPosition(x, y);
    return 5 * y + 3 * x;
}
} // namespace

CSpriteButton::CSpriteButton(const CButtonType* type, CGraphics* graphics, CGui* gui, const CString& spriteType,
                             const CString& tooltip, CPoint<short> position, C2dObject* parent)
    : CButton(type, gui), m_sprite(graphics, this, spriteType, parent),
      m_position(position)
{
    m_sprite.Place(position);
    m_sprite.SetFrame(1);
    m_tooltip.CreateBox(gui, tooltip, position);
}

// The window is only kept for GetOwnerWindow; Release leaves it alone.
void CSpriteButton::SetWindowBackground(bool background, CGuiObject* window)
{
    m_windowBackground = background;
    m_window = window;
}

// Released goes out while m_state still holds the old state. A button already up tells nothing, so
// repeated calls give one notice.
void CSpriteButton::ReleaseHold()
{
    if (m_state != kStateUp)
        NotifyAll(&CButtonObserver::Released);
    m_state = kStateUp;
}

// A held button keeps the pointer's events wherever the pointer is.
void CSpriteButton::HandleInput(CInputEvent& event, CCursorDevice* pointer)
{
    if (event.m_kind == CInputEvent::KIND_KEYBOARD || !IsHovered())
    {
        if (m_state != kStateHeld)
            return;
        // A button that stopped accepting the pointer drops its hold without telling Released, and
        // leaves the event unhandled.
        if (!AcceptsPointer())
        {
            m_state = kStateUp;
            return;
        }
        if (!IsLeftDown(pointer))
            ReleaseHold();
        // Also marks the event that ended the hold, so it counts as used by this button.
        event.SetHandled();
        return;
    }
    if (AcceptsPointer())
        HandlePointerOver(event, pointer);
}

void CSpriteButton::HandlePointerOver(CInputEvent& event, CCursorDevice* pointer)
{
    const bool right = event.m_button == CInputEvent::BUTTON_RIGHT;
    const bool pressOrRelease = event.m_kind == CInputEvent::KIND_PRESSED || event.m_kind == CInputEvent::KIND_RELEASED;
    if (event.m_kind == CInputEvent::KIND_DOUBLE_CLICK)
    {
        NotifyDoubleClicked();
        OnClicked();
    }
    else if (right && event.m_kind == CInputEvent::KIND_PRESSED)
        m_rightPress = 1;
    else if (right && event.m_kind == CInputEvent::KIND_RELEASED)
    {
        // A right release counts only after a right press on this button; otherwise the event
        // stays unhandled.
        if (m_rightPress != 1)
            return;
        m_rightPress = 0;
        NotifyRightClicked();
    }
    else if (pressOrRelease && m_state != kStateDisabled)
    {
        // A left release over a held button changes nothing here: Update finds the left button up
        // and ends the hold through ReleaseHold.
        if (m_state != kStateHeld && event.m_button == CInputEvent::BUTTON_LEFT)
        {
            m_state = kStateHeld;
            NotifyAll(&CButtonObserver::Pressed);
        }
    }
    else
    {
        // Other event kinds come here, and so do left presses on a disabled button: the state
        // tests leave it disabled, yet the event is still handled.
        if (!IsLeftDown(pointer) && (m_state == kStateDown || m_state == kStateHeld))
        {
            m_state = kStateOver;
            NotifyAll(&CButtonObserver::Clicked);
        }
        if (m_state != kStateDisabled && !IsAnyButtonDown(pointer))
            m_state = kStateOver;
    }
    event.SetHandled();
}

void CSpriteButton::Update(CCursorDevice* pointer)
{
    const int hash = PointerHash(pointer);
    if (m_state != kStateDisabled)
    {
        // A hold outlasts the pointer leaving the button, but other states fall back to up. This
        // runs before the movement test, so the frame that ends a hold tells Released and not
        // Clicked.
        if (!IsLeftDown(pointer) || (m_state != kStateHeld && !IsHovered()))
            ReleaseHold();
        if (hash != m_pointerHash && m_state == kStateHeld)
            NotifyAll(&CButtonObserver::Clicked);
        // Forgets a right press let go outside, or a later right release over the button would
        // pass for its end.
        if (!IsHovered() && m_rightPress == 1 && !IsRightDown(pointer))
            m_rightPress = 0;
    }
    // Stored after the comparison, so that the next frame measures movement against this one.
    m_pointerHash = hash;
    RefreshVisual(pointer);
}

void CSpriteButton::UpdateFromPointer(CCursorDevice* pointer)
{
    const bool left = IsLeftDown(pointer);
    // The left button was already down when the pointer came in, so the press began elsewhere. It
    // is ignored until the button comes up, and the early returns keep the sprite frame as it is.
    if (m_state != kStateHeld && !WasHoveredLastFrame() && IsHovered() && left)
    {
        m_state = kStateIgnoredPress;
        return;
    }
    if (m_state == kStateIgnoredPress)
    {
        if (left)
            return;
        m_state = kStateOver;
    }
    if (IsHovered())
    {
        if (!left && (m_state == kStateDown || m_state == kStateHeld))
        {
            m_state = kStateOver;
            NotifyAll(&CButtonObserver::Clicked);
        }
        // Needs two hovered frames in a row, since a pointer that enters with the button down was
        // turned away above.
        if (WasHoveredLastFrame() && left)
            m_state = kStateHeld;
        if (!IsAnyButtonDown(pointer))
            m_state = kStateOver;
    }
    else if (m_state == kStateDown)
        m_state = kStateUp;
    if (!left)
        m_state = kStateUp;
    // Repeats in each polled frame of a hold, whether or not the pointer moved, unlike in Update.
    if (m_state == kStateHeld)
        NotifyAll(&CButtonObserver::Clicked);
    RefreshVisual(pointer);
}

// The box is made but never shown.
void CSpriteButton::RefreshVisual(CCursorDevice* pointer)
{
    switch (m_state)
    {
    case kStateUp:
        m_sprite.SetFrame(1);
        m_tooltip.Leave();
        break;
    case kStateDown:
    case kStateHeld:
        m_sprite.SetFrame(2);
        m_tooltip.Leave();
        break;
    case kStateOver:
        // Without a pointer, both the sprite frame and the tooltip timer stay as they were.
        if (!pointer)
            break;
        pointer->GetPosition(m_pointerPosition.x, m_pointerPosition.y);
        m_sprite.SetFrame(3);
        m_tooltip.StartTimerIfIdle();
        break;
    case kStateDisabled:
        m_sprite.SetFrame(4);
        m_tooltip.ResetTimer();
        break;
    default:
        break;
    }
}

void CSpriteButton::Release()
{
    m_sprite.Release();
    m_tooltip.Release();
    CButton::Release();
}

void CSpriteButton::Show()
{
    SetVisibleFlag(true);
    m_sprite.Show();
}

void CSpriteButton::Hide()
{
    SetVisibleFlag(false);
    m_sprite.Hide();
    m_tooltip.HideBox();
}

// Moves the sprite along with the stored position; SetStoredPosition changes the stored one alone.
void CSpriteButton::SetPosition(short x, short y)
{
    m_position = {x, y};
    m_sprite.Place(m_position);
}

CGraphicalObject* CSpriteButton::GetGraphicalObject() const
{
    return m_sprite.GetObject();
}

CPoint<short> CSpriteButton::GetObjectSize() const
{
    const CPoint<int> size = m_sprite.GetSize();
    return {static_cast<short>(size.x), static_cast<short>(size.y)};
}
