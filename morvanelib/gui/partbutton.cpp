/*
 * Runs a one-sprite button as a small state machine fed from two sides. HandleInput takes presses
 * and releases that arrive while the button is hovered, and Update, expected regularly, notices a
 * release elsewhere, sends the events repeated during a hold and picks the frame. Both work on
 * m_state, whose value also selects the picture.
 */
#include "morvanelib/gui/partbutton.h"

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/gui/buttontype.h"
#include "morvanelib/gui/guisprite.h"
#include "morvanelib/input/inputevent.h"
#include "morvanelib/platform/cursordevice.h"

namespace
{
// Folds the position into one int that Update compares with the last one: (10, 20) gives 130, and
// no pointer gives 0.
int PointerHash(CCursorDevice* pointer)
{
    int x = 0;
    int y = 0;
    if (pointer)
        pointer->GetPosition(x, y);
    return 5 * y + 3 * x;
}
} // namespace

CPartButton::CPartButton(const CButtonType* type, CGraphics* graphics, CGui* gui, C2dObject* parent, bool follows)
    : CGuiObject(type, gui), m_graphics(graphics), m_follows(follows), m_position(type->GetPosition())
{
    if (m_graphics)
        m_sprite = m_graphics->CreateScreenObject(type->GetQuadTextureSprite(), parent, false, CString());
    // Without graphics there is no sprite either, so a non-null m_sprite implies a non-null
    // m_graphics; the destructor relies on this too.
    if (!m_sprite)
        return;
    PlaceAt(m_sprite, m_position.x, m_position.y);
    m_graphics->RegisterGuiObject(m_sprite, this);
    ShowFrame();
}

CPartButton::~CPartButton()
{
    if (!m_sprite)
        return;
    m_graphics->UnregisterGuiObject(m_sprite, this);
    m_graphics->Remove2dObject(m_sprite, false);
}

void CPartButton::HandleInput(CInputEvent& event, CCursorDevice*)
{
    // Leaving here does not mark the event handled.
    if (event.m_kind == CInputEvent::KIND_KEYBOARD || !IsHovered() || !m_acceptsPointer)
        return;
    // A disabled button still hears the right button and double clicks.
    const bool left = event.m_button == CInputEvent::BUTTON_LEFT && m_state != STATE_DISABLED;
    const bool right = event.m_button == CInputEvent::BUTTON_RIGHT;
    switch (event.m_kind)
    {
    case CInputEvent::KIND_PRESSED:
        if (left)
        {
            // Set before notifying, so a listener that reads GetState sees the hold.
            m_state = STATE_HELD;
            NotifyAll(&CButtonObserver::Pressed);
        }
        // Remembers that the right press began here; a right release without it sends nothing.
        m_rightPress = m_rightPress || right;
        break;
    case CInputEvent::KIND_RELEASED:
        if (left && m_state == STATE_HELD)
        {
            m_state = STATE_OVER;
            // A following button has its Clicked sent from Update instead.
            if (!m_follows)
                NotifyAll(&CButtonObserver::Clicked);
            NotifyAll(&CButtonObserver::Released);
        }
        if (right && m_rightPress)
        {
            m_rightPress = false;
            // The cast gives the template a CButton* to deduce instead of std::nullptr_t; this
            // class is not a CButton and has none to pass.
            NotifyAll(&CButtonObserver::ButtonRightClicked, static_cast<CButton*>(nullptr));
        }
        break;
    case CInputEvent::KIND_DOUBLE_CLICK:
        NotifyAll(&CButtonObserver::DoubleClicked);
        break;
    default:
        return;
    }
    event.SetHandled();
}

void CPartButton::Update(CCursorDevice* pointer)
{
    const int hash = PointerHash(pointer);
    if (m_state == STATE_HELD)
    {
        // Catches a release HandleInput did not act on, such as one off the button. A release
        // handled there has already left STATE_HELD, so Released is not sent twice.
        if (!pointer || !pointer->IsLeftButtonDown())
        {
            m_state = STATE_UP;
            NotifyAll(&CButtonObserver::Released);
        }
        else if (m_follows && hash != m_pointerHash)
            NotifyAll(&CButtonObserver::Clicked);
        else if (!m_follows && IsHovered())
            NotifyAll(&CButtonObserver::Pressed);
    }
    else if (m_state != STATE_DISABLED)
        m_state = IsHovered() ? STATE_OVER : STATE_UP;
    // Stored on every update, held or not, so the first update of a hold compares with the frame
    // before it.
    m_pointerHash = hash;
    ShowFrame();
}

void CPartButton::ShowFrame()
{
    // Indexed by EState: up 1, over 3, disabled 4, held 2. Index 1 belongs to no state and only
    // fills the gap.
    static const short kFrames[] = {1, 1, 3, 4, 2};
    if (m_sprite)
        m_sprite->SetFrame(kFrames[m_state]);
}

void CPartButton::Enable()
{
    // Other states are left alone, so enabling a held button does not break the hold.
    if (m_state == STATE_DISABLED)
        m_state = STATE_UP;
    ShowFrame();
}

void CPartButton::Disable()
{
    m_state = STATE_DISABLED;
    ShowFrame();
}

void CPartButton::SetPosition(int x, int y)
{
    m_position = {x, y};
    PlaceAt(m_sprite, x, y);
}

void CPartButton::SetObjectSize(int width, int height)
{
    m_objectSize = {width, height};
    if (m_sprite)
        m_sprite->SetOwnSize({static_cast<short>(width), static_cast<short>(height)});
}

// A size given to the button wins over its picture's.
CPoint<int> CPartButton::GetSize() const
{
    // A size of 0 by 0 counts as not given.
    return m_objectSize == CPoint<int>{} ? GetPixelSize(m_sprite) : m_objectSize;
}

CPoint<int> CPartButton::GetScreenPosition() const
{
    if (!m_sprite)
        return {};
    const CPoint<float> position = m_sprite->GetScreenPositionForSize({});
    return {static_cast<int>(position.x), static_cast<int>(position.y)};
}

void CPartButton::Release()
{
    if (m_sprite)
    {
        // Takes the sprite out of the scene but does not remove it; the destructor does that.
        m_sprite->DetachFromParent();
        m_sprite->Hide();
    }
    CGuiObject::Release();
}

void CPartButton::Show()
{
    SetVisibleFlag(true);
    if (m_sprite)
        m_sprite->Show();
}

void CPartButton::Hide()
{
    SetVisibleFlag(false);
    if (m_sprite)
        m_sprite->Hide();
}

void CPartButton::AttachTo(C2dObject* parent)
{
    if (!m_sprite)
        return;
    m_sprite->DetachFromParent();
    m_sprite->AttachToParent(parent);
}
