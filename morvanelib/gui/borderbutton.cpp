/*
 * Runs a one-sprite button whose left-button hold continues after the pointer leaves it.
 * UpdateFromPointer is what starts and ends the hold in m_state and tells the observers; Update
 * leaves a held button's state alone. Both finish in RefreshVisual, which turns the state into a
 * sprite frame and tooltip action. Position changes go to the sprite and the tooltip together so
 * that the two stay aligned.
 */
#include "morvanelib/gui/borderbutton.h"

#include "morvanelib/graphics/2dobject.h"
#include "morvanelib/gui/buttontype.h"
#include "morvanelib/gui/textbox.h"
#include "morvanelib/platform/cursordevice.h"

CBorderButton::CBorderButton(const CButtonType* type, CGraphics* graphics, CGui* gui,
                             const CTooltipButtonSettings& settings)
    : CButton(type, gui), m_sprite(graphics, this, settings.sprite, settings.parent), m_position(settings.position)
{
    m_sprite.Place(m_position);
    m_sprite.SetFrame(1);
    m_tooltip.CreateBox(gui, settings.tooltip, m_position);
    m_tooltip.SetTexts(settings.tooltipText, settings.delayedTooltipText);
}

void CBorderButton::Release()
{
    m_sprite.Release();
    m_tooltip.HideBox();
    CButton::Release();
}

void CBorderButton::Show()
{
    SetVisibleFlag(true);
    m_sprite.Show();
    m_tooltip.ShowBox();
}

void CBorderButton::Hide()
{
    SetVisibleFlag(false);
    m_sprite.Hide();
    m_tooltip.HideBox();
}

void CBorderButton::SetPosition(short x, short y)
{
    m_position = {x, y};
    m_sprite.Place(m_position);
    m_tooltip.Place(m_position);
}

CGraphicalObject* CBorderButton::GetSpriteObject() const
{
    return m_sprite.GetObject();
}

void CBorderButton::SetWindowBackground(bool background, TWindow* window)
{
    m_windowBackground = background;
    m_window = window;
}

void CBorderButton::SetObjectSize(short width, short height)
{
    m_objectSize = {width, height};
    m_sprite.SetSize(m_objectSize);
}

void CBorderButton::Update(CCursorDevice* pointer)
{
    // The base update would turn a held button under the pointer into kStateOver and so end the
    // hold; only the visuals are refreshed here.
    if (m_state == kStateHeld)
        RefreshVisual(pointer);
    else
        CButton::Update(pointer);
}

void CBorderButton::UpdateFromPointer(CCursorDevice* pointer)
{
    const bool left = IsLeftDown(pointer);
    if (IsHovered())
    {
        // The frame in which the button is let go over the widget sends one last Repeated, ahead
        // of the Released below.
        if (!left && (m_state == kStateDown || m_state == kStateHeld))
        {
            m_state = kStateOver;
            NotifyAll(&CButtonObserver::Repeated);
        }
        // Only the current button state counts, so a press that began elsewhere also becomes a
        // hold once the pointer is over the button.
        if (left)
            m_state = kStateHeld;
        if (!IsAnyButtonDown(pointer))
            m_state = kStateOver;
    }
    else if (m_state == kStateDown && !left)
        m_state = kStateUp;
    // This tests the level and not the change: Released goes out on each call while the left
    // button is up, so observers must accept repeats.
    if (!left)
    {
        m_state = kStateUp;
        NotifyAll(&CButtonObserver::Released);
    }
    else if (m_state == kStateHeld)
        NotifyAll(&CButtonObserver::Repeated);
    RefreshVisual(pointer);
}

void CBorderButton::RefreshVisual(CCursorDevice* pointer)
{
    switch (m_state)
    {
    case kStateUp:
    case kStateDown:
    case kStateHeld:
        m_sprite.SetFrame(1);
        m_tooltip.Leave();
        break;
    case kStateOver:
        // Without a pointer there is no position to record, and the frame and tooltip stay as they
        // were.
        if (!pointer)
            break;
        pointer->GetPosition(m_pointerPosition.x, m_pointerPosition.y);
        m_sprite.SetFrame(1);
        m_tooltip.PopUpWhileResting();
        break;
    case kStateDisabled:
        m_sprite.SetFrame(4);
        // Only the rest timer is reset; a box that is already up is not hidden by this state.
        m_tooltip.ResetTimer();
        break;
    default:
        break;
    }
}
