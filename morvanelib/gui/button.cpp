/*
 * Turns pointer and keyboard input into button states and observer calls. There are two ways to
 * drive it: HandleInput takes events, with Update tidying the state each frame, or
 * UpdateFromPointer polls the pointer and does both jobs. They share m_state, but the polling path
 * does not use m_rightPress. Each update ends in RefreshVisual, which the derived button supplies
 * to show the state.
 */
#include "morvanelib/gui/button.h"

#include "morvanelib/input/inputevent.h"
#include "morvanelib/platform/cursordevice.h"

bool IsLeftDown(const CCursorDevice* pointer)
{
    return pointer && pointer->IsLeftButtonDown();
}

bool IsRightDown(const CCursorDevice* pointer)
{
    return pointer && pointer->IsRightButtonDown();
}

bool IsAnyButtonDown(const CCursorDevice* pointer)
{
    return pointer && (pointer->IsLeftButtonDown() || pointer->IsMiddleButtonDown() || pointer->IsRightButtonDown());
}

CButton::CButton(const CGuiType* type, CGui* gui) : TButton(type, gui)
{
}

// The observers are not deleted; the list is.
CButton::~CButton() = default;

void CButton::Enable()
{
    // Enabling a button that is not disabled changes nothing, so a press in progress survives.
    if (m_state == kStateDisabled)
        m_state = kStateUp;
}

void CButton::Disable()
{
    m_state = kStateDisabled;
    // The disabled look appears at once, without waiting for an update; RefreshVisual must
    // therefore cope with a null pointer.
    RefreshVisual(nullptr);
}

void CButton::NotifyClicked()
{
    // Observers hear the plain Clicked first and then the form that carries the button.
    NotifyAll(&CButtonObserver::Clicked);
    NotifyAll(&CButtonObserver::ButtonClicked, this);
}

void CButton::NotifyDoubleClicked()
{
    NotifyAll(&CButtonObserver::DoubleClicked);
    NotifyAll(&CButtonObserver::ButtonDoubleClicked, this);
}

void CButton::NotifyRightClicked()
{
    NotifyAll(&CButtonObserver::ButtonRightClicked, this);
}

// A disabled button takes nothing; a visible one that blocks input still
// swallows what it is offered.
void CButton::HandleInput(CInputEvent& event, CCursorDevice*)
{
    if (m_state != kStateDisabled)
    {
        if (event.m_kind == CInputEvent::KIND_KEYBOARD)
        {
            // Returning here also skips the blocking test at the end, so the event stays available
            // to others.
            if (!m_shortcut.IsEmpty() && !m_acceptsPointer)
                return;
            HandleShortcut(event);
        }
        else if (IsHovered())
        {
            if (!m_acceptsPointer)
                return;
            if (HandlePointer(event))
                event.SetHandled();
        }
    }
    // This holds for disabled buttons and for events away from the button as well, since neither
    // state nor hover is tested.
    if (IsVisible() && IsInputBlocking())
        event.SetHandled();
}

void CButton::HandleShortcut(CInputEvent& event)
{
    // Both strokes must be non-empty, or a button without a shortcut would match an event without
    // a key.
    if (m_shortcut.IsEmpty() || event.m_keyStroke.IsEmpty() || !(event.m_keyStroke == m_shortcut))
        return;
    // A shortcut notifies like a click but leaves m_state alone and does not call OnClicked.
    NotifyClicked();
    event.SetHandled();
}

bool CButton::HandlePointer(const CInputEvent& event)
{
    const bool left = event.m_button == CInputEvent::BUTTON_LEFT;
    const bool right = event.m_button == CInputEvent::BUTTON_RIGHT;
    switch (event.m_kind)
    {
    case CInputEvent::KIND_PRESSED:
        if (left)
        {
            m_state = kStateDown;
            NotifyAll(&CButtonObserver::Pressed);
            return true;
        }
        if (right)
            m_rightPress = 1;
        return right;
    case CInputEvent::KIND_RELEASED:
        // Only a release that finds kStateDown is a click. Dragging off and back with the button
        // held still counts, because Update keeps kStateDown until the left button is up.
        if (left && m_state == kStateDown)
        {
            // The state changes before the calls, so an observer that reads it already sees
            // kStateOver.
            m_state = kStateOver;
            NotifyClicked();
            NotifyAll(&CButtonObserver::Released);
            OnClicked();
            return true;
        }
        if (right && m_rightPress == 1)
        {
            m_rightPress = 0;
            NotifyRightClicked();
            return true;
        }
        return false;
    case CInputEvent::KIND_DOUBLE_CLICK:
        // Leaving kStateDown keeps the release that follows from counting as another click.
        m_state = kStateUp;
        NotifyDoubleClicked();
        OnClicked();
        return true;
    default:
        return false;
    }
}

void CButton::Update(CCursorDevice* pointer)
{
    if (m_state != kStateDisabled)
    {
        const bool hovered = IsHovered();
        if (hovered && m_state != kStateDown)
            m_state = kStateOver;
        if (!hovered)
        {
            // A left button let go away from the widget cancels the press, since no release event
            // over the button will do it.
            if (m_state == kStateOver || (m_state == kStateDown && !IsLeftDown(pointer)))
                m_state = kStateUp;
            if (m_rightPress == 1 && !IsRightDown(pointer))
                m_rightPress = 0;
        }
        // Pressed is repeated each frame while the press is held over the button, in addition to
        // the one sent by the press event.
        if (hovered && m_state == kStateDown)
            NotifyAll(&CButtonObserver::Pressed);
    }
    RefreshVisual(pointer);
}

void CButton::UpdateFromPointer(CCursorDevice* pointer)
{
    if (m_state != kStateDisabled)
    {
        if (IsHovered())
        {
            // A click is recognised by the change from kStateDown to a raised left button, so this
            // test must come before the state is overwritten below.
            if (!IsLeftDown(pointer) && m_state == kStateDown)
            {
                m_state = kStateOver;
                NotifyAll(&CButtonObserver::Clicked);
            }
            if (IsLeftDown(pointer))
            {
                m_state = kStateDown;
                NotifyAll(&CButtonObserver::Pressed);
            }
            if (!IsAnyButtonDown(pointer))
                m_state = kStateOver;
        }
        else
        {
            // Leaving the button drops the press at once, and Released is sent on each call while
            // the pointer is elsewhere.
            NotifyAll(&CButtonObserver::Released);
            m_state = kStateUp;
        }
    }
    RefreshVisual(pointer);
}
