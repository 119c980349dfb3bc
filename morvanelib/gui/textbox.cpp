/*
 * A text box keeps its own text, position and visible state and passes them on to a text object
 * that the graphics creates and draws. The constructor makes that object hidden and registers it
 * for this box; SetText, SetPosition and the show and hide calls then act on it. m_textObject
 * stays null when there are no graphics, so it is tested before use, and wherever it is set
 * m_graphics is set too. The destructor takes back the registration before it has the object
 * removed.
 */
#include "morvanelib/gui/textbox.h"

#include <algorithm>

#include "morvanelib/graphics/font.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/textsprite.h"
#include "morvanelib/gui/fontlookup.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/orientation.h"
#include "morvanelib/gui/textboxtype.h"

namespace
{
const char* const kFormatWords[] = {"left", "right", "centre"};

// A format outside 0 to 2 falls back to the first word: 2 gives "centre", 7 gives "left".
CString FormatWord(int format)
{
    return CString(format >= 0 && format < 3 ? kFormatWords[format] : kFormatWords[0]);
}
} // namespace

CTextBox::CTextBox(const CTextBoxType* type, CGraphics* graphics, CGui* gui, const CTextBoxSettings& settings)
    : TTextBox(type, gui), m_graphics(graphics), m_parent(settings.parent), m_typeName(settings.typeName),
      m_fontName(settings.fontName), m_textureFile(settings.textureFile), m_maxWidth(settings.maxWidth),
      m_maxHeight(settings.maxHeight), m_border(settings.border), m_creationPosition(settings.position),
      m_position(settings.position), m_format(settings.format), m_fixedSize(settings.fixedSize),
      m_orientation(settings.orientation), m_reference(settings.reference), m_text(settings.text),
      m_font(FindFontOrFallback(graphics, settings.fontName)), m_defaultColor(m_font.GetColor()),
      m_textColor(m_font.GetColor())
{
    if (m_graphics)
    {
        const int values[6] = {m_maxWidth, m_maxHeight, m_border.x, m_border.y, m_format, m_fixedSize ? 1 : 0};
        m_textObject = m_graphics->CreateTextObject(m_typeName, m_text, m_fontName, FormatWord(m_format), values,
                                                    m_parent);
    }
    // The cast also yields null when no text object was made, so this one test covers both cases.
    if (auto* textSprite = dynamic_cast<CTextSprite*>(m_textObject); textSprite && !m_textureFile.IsEmpty())
        textSprite->SetBackground(m_textureFile);
    if (m_textObject)
    {
        m_textObject->Hide();
        m_graphics->RegisterGuiObject(m_textObject, this);
    }
    // Comes last because it moves the text object, which must have been created by then.
    SetPosition(m_position.x, m_position.y);
}

CTextBox::~CTextBox()
{
    if (!m_textObject)
        return;
    // Unregistering passes the object's pointer, so it comes before the graphics removes the
    // object.
    UnregisterFromGraphics();
    m_graphics->Remove2dObject(m_textObject, false);
}

void CTextBox::Release()
{
    if (m_textObject)
    {
        m_textObject->DetachFromParent();
        m_textObject->Hide();
    }
    TTextBox::Release();
}

void CTextBox::Show()
{
    SetVisibleFlag(true);
    if (m_textObject)
        m_textObject->Show();
}

void CTextBox::Hide()
{
    SetVisibleFlag(false);
    if (m_textObject)
        m_textObject->Hide();
}

// m_poppedUp is kept apart from the visible flag, and a second call while popped up leaves the
// text object alone.
void CTextBox::ShowPopup()
{
    if (!m_poppedUp && m_textObject)
        m_textObject->Show();
    m_poppedUp = true;
}

void CTextBox::HidePopup()
{
    if (m_poppedUp && m_textObject)
        m_textObject->Hide();
    m_poppedUp = false;
}

// The font's measure, kept to the maximum width unless the size is fixed:
// the rendered text exists only while it is shown.
CPoint<int> CTextBox::GetSize() const
{
    // With a border of 4, a text 100 pixels wide gives 108, and one of 400 stops at a maximum of
    // 300. Unless the size is fixed, the height is one font row plus both borders.
    const int textWidth = m_font.GetTextWidth(m_text) + 2 * m_border.x;
    const int width = m_fixedSize ? m_maxWidth : std::min<int>(textWidth, m_maxWidth);
    const int height = m_fixedSize ? m_maxHeight : m_font.GetHeight() + 2 * m_border.y;
    return {static_cast<short>(width), static_cast<short>(height)};
}

void CTextBox::AttachTo(C2dObject* parent)
{
    m_parent = parent;
    if (!m_textObject)
        return;
    m_textObject->DetachFromParent();
    m_textObject->AttachToParent(parent);
}

void CTextBox::BringToFront()
{
    if (m_textObject)
    {
        // Detached first so that it hangs in one place only. m_parent does not change in
        // MoveToOverlay, so this call also brings a box back from the overlay.
        m_textObject->DetachFromParent();
        m_graphics->Add2dObject(m_textObject, m_parent);
    }
    if (GetGui())
        GetGui()->MoveToHead(this);
}

void CTextBox::SendToBack()
{
    if (m_textObject)
    {
        m_textObject->DetachFromParent();
        m_graphics->Insert2dObject(m_textObject, m_parent);
    }
    if (GetGui())
        GetGui()->MoveToTail(this);
}

void CTextBox::MoveToOverlay()
{
    if (!m_textObject)
        return;
    m_textObject->DetachFromParent();
    m_graphics->AttachToOverlay(m_textObject);
}

bool CTextBox::SetText(const CString& text)
{
    if (text == m_text)
        return false;
    m_text = text;
    Render();
    return true;
}

void CTextBox::Render()
{
    // The font is held by reference, so the colour is pushed only while the sprite takes the text
    // and popped again afterwards.
    m_font.PushColor(m_textColor);
    if (auto* textObject = dynamic_cast<CTextSprite*>(m_textObject))
        textObject->SetText(m_text);
    ++m_renderCount;
    m_font.PopColor();
}

void CTextBox::SetPosition(int x, int y)
{
    m_position = {static_cast<short>(x), static_cast<short>(y)};
    const CPoint<int> anchor = GetOrientationOffset(m_orientation, m_reference.x, m_reference.y);
    // With the anchor at 400, an x of 10 and a maximum width of 300, a centred text is first put
    // at 410 and then moved left by 150 to 260.
    m_placed = {anchor.x + x, anchor.y + y};
    // A centred text centres its whole width on the area's middle.
    if (m_orientation == kOrientationCenter && m_format == 2)
        m_placed.x -= static_cast<int>(m_maxWidth / 2u);
    if (m_textObject)
        m_textObject->SetLocalPosition(m_placed);
}

void CTextBox::ApplyColor()
{
    FindFontOrFallback(m_graphics, m_fontName).PushColor(m_defaultColor);
}

void CTextBox::UnregisterFromGraphics()
{
    if (m_textObject)
        m_graphics->UnregisterGuiObject(m_textObject, this);
}
