/*
 * Shows a button's state through one sprite's frames and a tooltip. The constructor places both at
 * the same point, and SetPosition moves them together. RefreshVisual maps the state held by the
 * button to a frame and starts or ends the tooltip's rest.
 */
#include "morvanelib/gui/tooltipbutton.h"

#include "morvanelib/graphics/2dobject.h"
#include "morvanelib/gui/buttontype.h"
#include "morvanelib/gui/textbox.h"

CTooltipButton::CTooltipButton(const CButtonType* type, CGraphics* graphics, CGui* gui,
                               const CTooltipButtonSettings& settings)
    : CButton(type, gui), m_position(settings.position), m_creationPosition(settings.position),
      m_sprite(graphics, this, settings.sprite, settings.parent)
{
    m_sprite.Show();
    m_sprite.Place(m_position);
    m_sprite.SetFrame(1);
    m_tooltip.CreateBox(gui, settings.tooltip, m_position);
    // The box may be absent after CreateBox, so it is checked before its depth is set.
    if (m_tooltip.GetBox())
        m_tooltip.GetBox()->SetDepth(kTooltipDepth);
    m_tooltip.SetTexts(settings.tooltipText, settings.delayedTooltipText);
}

void CTooltipButton::RefreshVisual(CCursorDevice*)
{
    switch (m_state)
    {
    case kStateUp:
        m_sprite.SetFrame(1);
        m_tooltip.Leave();
        break;
    case kStateDown:
        m_sprite.SetFrame(2);
        m_tooltip.Leave();
        break;
    // The one state that rests the tooltip; the other handled states make it leave, so pressing
    // the button ends it too.
    case kStateOver:
        m_sprite.SetFrame(3);
        m_tooltip.Rest(m_position);
        break;
    case kStateDisabled:
        m_sprite.SetFrame(4);
        m_tooltip.Leave();
        break;
    default:
        break;
    }
}

void CTooltipButton::Release()
{
    m_sprite.Release();
    m_tooltip.Release();
    // The base's release runs last, after the sprite and tooltip have been released.
    CButton::Release();
}

void CTooltipButton::Show()
{
    SetVisibleFlag(true);
    m_sprite.Show();
}

void CTooltipButton::Hide()
{
    SetVisibleFlag(false);
    m_sprite.Hide();
}

void CTooltipButton::SetPosition(short x, short y)
{
    // The creation position is left alone, so it still tells where the button began after a move.
    m_position = {x, y};
    m_sprite.Place(m_position);
    m_tooltip.Place(m_position);
}

CGraphicalObject* CTooltipButton::GetGraphicalObject() const
{
    return m_sprite.GetObject();
}

void CTooltipButton::SetObjectSize(short width, short height)
{
    m_sprite.SetSize({width, height});
}
