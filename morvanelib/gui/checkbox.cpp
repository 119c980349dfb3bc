/*
 * Runs a toggle box made of a sprite, sometimes a separate caption quad, and a tooltip. Everything
 * turns on m_state: HandleInput changes it on a click, Update moves it between unchecked and
 * hovered, and RefreshLook turns it into a sprite frame and a tooltip call. The hovered state
 * counts as unchecked. Without graphics there is no sprite and hence no quad, so the methods test
 * both before use.
 */
#include "morvanelib/gui/checkbox.h"

#include "morvanelib/graphics/font.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/textsprite.h"
#include "morvanelib/graphics/textspritetype.h"
#include "morvanelib/gui/buttontype.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/guisprite.h"
#include "morvanelib/gui/orientation.h"
#include "morvanelib/gui/textbox.h"
#include "morvanelib/gui/textquad.h"
#include "morvanelib/gui/tooltipbutton.h"
#include "morvanelib/input/inputevent.h"

namespace
{
// Between a box and its caption.
constexpr int kCaptionGap = 4;
} // namespace

CCheckBox::CCheckBox(const CButtonType* type, CGraphics* graphics, CGui* gui, C2dObject* parent, int parentWidth,
                     int parentHeight)
    : CGuiObject(type, gui), m_graphics(graphics), m_parent(parent),
      m_position{static_cast<short>(type->GetPosition().x), static_cast<short>(type->GetPosition().y)},
      m_orientation(type->GetOrientationNumber()), m_parentSize{parentWidth, parentHeight},
      m_caption(type->GetButtonText())
{
    if (m_graphics)
        m_sprite = MakeSprite(*type, parent);
    // Must follow MakeSprite, which sets m_defaultFont and m_sprite; the quad depends on both.
    // SetPosition then places the two together.
    MakeCaptionQuad();
    SetPosition(m_position.x, m_position.y);
    if (m_sprite)
    {
        m_sprite->Show();
        m_graphics->RegisterGuiObject(m_sprite, this);
        m_sprite->SetFrame(1);
    }
    if (m_captionQuad)
        m_captionQuad->Show();
    CreateTooltip(*type);
    if (m_sprite)
        m_sprite->SetText(CString("CheckBox"));
}

CCheckBox::~CCheckBox()
{
    if (m_captionQuad)
        m_graphics->Remove2dObject(m_captionQuad, false);
    if (!m_sprite)
        return;
    // Undoes the constructor's RegisterGuiObject while the sprite is still there to be named.
    m_graphics->UnregisterGuiObject(m_sprite, this);
    m_graphics->Remove2dObject(m_sprite, false);
}

// A sprite type of the text kind draws the caption itself; a picture's
// caption is a quad of its own beside it.
C2dObject* CCheckBox::MakeSprite(const CButtonType& type, C2dObject* parent)
{
    const CString& sprite = type.GetQuadTextureSprite();
    const CObjectType* known = sprite.IsEmpty() ? nullptr : m_graphics->FindSpriteType(sprite);
    // A sprite name that finds no type does not count as a picture, so with a caption and a font
    // it still goes to CreateTextObject below.
    const bool picture = known != nullptr && dynamic_cast<const CTextSpriteType*>(known) == nullptr;
    if (!type.GetButtonFont().IsEmpty())
        m_defaultFont = type.GetButtonFont();
    if (m_caption.IsEmpty() || m_defaultFont.IsEmpty() || picture)
        return m_graphics->CreateScreenObject(sprite, parent, false, CString());
    const int values[6] = {0, 0, 0, 0, 2, 1};
    return m_graphics->CreateTextObject(sprite, m_caption, m_defaultFont, CString("centre"), values, parent);
}

void CCheckBox::MakeCaptionQuad()
{
    if (!m_sprite || m_caption.IsEmpty() || m_defaultFont.IsEmpty() || dynamic_cast<CTextSprite*>(m_sprite))
        return;
    CTextQuadSettings quad;
    quad.fontName = m_defaultFont;
    quad.caption = m_caption;
    // The quad gets the orientation and the parent's size itself, which is why PlaceCaptionQuad
    // passes the plain position, without the offset SetPosition adds for the sprite.
    quad.orientation = m_orientation;
    quad.reference = m_parentSize;
    m_captionQuad = new CTextQuad(m_graphics, quad);
    if (m_sprite->FindParent())
        m_captionQuad->InsertAfter(m_sprite);
}

// A sprite has its size once its picture is loaded, at the latest when shown.
void CCheckBox::PlaceCaptionQuad()
{
    if (!m_captionQuad)
        return;
    const CPoint<int> box = GetPixelSize(m_sprite);
    m_captionQuad->SetBoxHeight(box.y);
    // With the box at x 10 and 16 pixels wide, the caption starts at 10 + 16 + 4 = 30.
    OffsetContainer(m_captionQuad, m_position.x + box.x + kCaptionGap, m_position.y);
}

void CCheckBox::CreateTooltip(const CButtonType& type)
{
    m_tooltip.CreateBox(GetGui(), type.GetTooltip(), m_position);
    if (CTextBox* box = m_tooltip.GetBox())
        box->SetDepth(CTooltipButton::kTooltipDepth);
    m_tooltip.SetTexts(type.GetTooltipText(), type.GetDelayedTooltipText());
}

void CCheckBox::HandleInput(CInputEvent& event, CCursorDevice*)
{
    if (m_state == STATE_DISABLED || event.m_kind == CInputEvent::KIND_KEYBOARD || !IsHovered() || !m_clickable)
        return;
    if (event.m_kind != CInputEvent::KIND_PRESSED || event.m_button != CInputEvent::BUTTON_LEFT)
        return;
    // Unchecked and hovered both lead here, since a box under the pointer is normally in
    // STATE_OVER by the time it is pressed.
    if (m_state != STATE_CHECKED)
    {
        m_state = STATE_CHECKED;
        // The state is set before the observers are told, so one that asks IsChecked gets the new
        // answer. A click sends both notices, whereas SetChecked sends only the first.
        NotifyAll(&CCheckBoxObserver::OnChecked);
        NotifyAll(&CCheckBoxObserver::OnCheckBoxChecked, this);
    }
    else if (!m_inGroup)
    {
        m_state = STATE_UNCHECKED;
        NotifyAll(&CCheckBoxObserver::OnUnchecked);
    }
    // A press on a checked member of a group changes nothing but is still marked as handled.
    event.SetHandled();
}

void CCheckBox::Update(CCursorDevice*)
{
    if (m_state != STATE_DISABLED)
    {
        // Only an unchecked box becomes hovered. A checked one keeps its state under the pointer,
        // or moving over it would lose the check.
        if (IsHovered() && m_state == STATE_UNCHECKED)
            m_state = STATE_OVER;
        else if (!IsHovered() && m_state != STATE_CHECKED)
            m_state = STATE_UNCHECKED;
    }
    RefreshLook();
}

void CCheckBox::RefreshLook()
{
    // Hovered shares frame 1 with unchecked; checked gives 2 and disabled gives 4.
    if (m_sprite)
        m_sprite->SetFrame(m_state == STATE_CHECKED ? 2 : m_state == STATE_DISABLED ? 4 : 1);
    // The tooltip therefore rests only over an unchecked, enabled box; a checked or disabled one
    // calls Leave each time.
    if (m_state == STATE_OVER)
        m_tooltip.Rest(m_position);
    else
        m_tooltip.Leave();
}

// Changes the state and tells the observers even if the box was already checked. The sprite's
// frame follows at the next Update.
void CCheckBox::SetChecked()
{
    m_state = STATE_CHECKED;
    NotifyAll(&CCheckBoxObserver::OnChecked);
}

void CCheckBox::SetUnchecked()
{
    m_state = STATE_UNCHECKED;
    NotifyAll(&CCheckBoxObserver::OnUnchecked);
}

// Tells no observer, so code reacting to a change can set the box without setting off another
// round of notices.
void CCheckBox::SetCheckedQuiet()
{
    m_state = STATE_CHECKED;
}

void CCheckBox::SetUncheckedQuiet()
{
    if (!(m_inGroup && m_state == STATE_DISABLED))
        m_state = STATE_UNCHECKED;
}

void CCheckBox::Disable()
{
    // Overwrites the check, which is not remembered: a checked box that is disabled and enabled
    // again comes back unchecked.
    m_state = STATE_DISABLED;
    RefreshLook();
}

void CCheckBox::Enable()
{
    if (m_state == STATE_DISABLED)
        m_state = STATE_UNCHECKED;
    RefreshLook();
}

void CCheckBox::SetText(const CString& text, const CString* fontName)
{
    // Kept before the font test so that GetText returns the new text even when nothing can be
    // drawn.
    m_caption = text;
    const CString font = fontName ? *fontName : m_defaultFont;
    if (font.IsEmpty())
        return;
    if (auto* textObject = dynamic_cast<CTextSprite*>(m_sprite))
        textObject->SetText(text);
    else if (m_captionQuad)
        m_captionQuad->SetText(text, fontName ? dynamic_cast<CFont*>(m_graphics->GetFont(font)) : nullptr,
                               m_captionQuad->GetFormat());
}

void CCheckBox::SetPosition(int x, int y)
{
    // Holds the position before the orientation offset, as GetPosition returns it and the caption
    // and tooltip use it.
    m_position = {static_cast<short>(x), static_cast<short>(y)};
    const CPoint<int> offset = GetOrientationOffset(m_orientation, m_parentSize.x, m_parentSize.y);
    PlaceAt(m_sprite, x + offset.x, y + offset.y);
    PlaceCaptionQuad();
}

CPoint<int> CCheckBox::GetSize() const
{
    return GetPixelSize(m_sprite);
}

// Only detaches and hides the sprite and the quad; the destructor is what removes them from the
// graphics.
void CCheckBox::Release()
{
    if (m_sprite)
    {
        m_sprite->DetachFromParent();
        m_sprite->Hide();
    }
    if (m_captionQuad)
    {
        m_captionQuad->DetachFromParent();
        m_captionQuad->Hide();
    }
    // The box goes with it, or every window opened again would leave one.
    m_tooltip.Release();
    CGuiObject::Release();
}

void CCheckBox::Show()
{
    SetVisibleFlag(true);
    if (m_sprite)
        m_sprite->Show();
    if (m_captionQuad)
    {
        // Showing the sprite may be what gives it its size, so the caption is placed again after
        // that and before it appears.
        PlaceCaptionQuad();
        m_captionQuad->Show();
    }
}

void CCheckBox::Hide()
{
    SetVisibleFlag(false);
    if (m_sprite)
        m_sprite->Hide();
    if (m_captionQuad)
        m_captionQuad->Hide();
}

void CCheckBox::AttachTo(C2dObject* parent)
{
    m_parent = parent;
    if (!m_sprite)
        return;
    m_sprite->DetachFromParent();
    m_sprite->AttachToParent(parent);
    // The quad goes in directly after the sprite, so it has to wait until the sprite hangs under
    // its new parent.
    if (m_captionQuad)
    {
        m_captionQuad->DetachFromParent();
        m_captionQuad->InsertAfter(m_sprite);
    }
}
