/*
 * Wraps one CTextQuad as a GUI widget: the quad measures and draws, while the box keeps copies of
 * text, format, limits and colour. The constructor makes the quad, hangs it in the tree and
 * registers it for this widget; the destructor undoes that. Most other methods pass their call
 * straight to the quad, which exists for the whole life of the box and so is used without a null
 * test.
 */
#include "morvanelib/gui/instanttextbox.h"

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/gui/instanttextboxtype.h"
#include "morvanelib/gui/textquad.h"

namespace
{
// Works from the settings alone, because it is called in the constructor's initialiser list before
// all members are set.
CTextQuad* MakeQuad(CGraphics* graphics, const CInstantTextBoxSettings& settings)
{
    CTextQuadSettings quad;
    quad.fontName = settings.fontName;
    quad.position = settings.position;
    quad.width = settings.maxWidth;
    quad.height = settings.maxHeight;
    quad.caption = settings.text;
    quad.textOffset = settings.border;
    quad.format = settings.format;
    quad.orientation = settings.orientation;
    quad.reference = settings.parentSize;
    quad.extra = settings.alwaysTransparent ? 1 : 0;
    return new CTextQuad(graphics, quad);
}
} // namespace

CInstantTextBox::CInstantTextBox(const CInstantTextBoxType* type, CGraphics* graphics, CGui* gui,
                                 const CInstantTextBoxSettings& settings)
    : CGuiObject(type, gui), m_parentSize(settings.parentSize), m_graphics(graphics), m_fontName(settings.fontName),
      m_maxWidth(settings.maxWidth), m_maxHeight(settings.maxHeight), m_quad(MakeQuad(graphics, settings)),
      m_text(settings.text), m_fixedSize(settings.fixedSize), m_format(settings.format)
{
    // The given parent wins over the root. With neither parent nor graphics the quad hangs nowhere
    // and is not registered.
    if (settings.parent)
        m_quad->AttachToParent(settings.parent);
    else if (graphics)
        graphics->AttachToRoot(m_quad);
    if (graphics)
        graphics->RegisterGuiObject(m_quad, this);
}

CInstantTextBox::~CInstantTextBox()
{
    // Without graphics the quad was never registered, so the box deletes it itself. Otherwise it
    // is unregistered first, while the pointer is still valid, and then handed to the graphics for
    // removal.
    if (!m_graphics)
    {
        delete m_quad;
        return;
    }
    m_graphics->UnregisterGuiObject(m_quad, this);
    m_graphics->Remove2dObject(m_quad, false);
}

void CInstantTextBox::SetText(const CString& text)
{
    m_text = text;
    // The alignment goes along with each text, so a new text keeps the format the box was built
    // with.
    m_quad->SetText(text, nullptr, m_format);
}

void CInstantTextBox::SetMaxWidth(int width)
{
    m_maxWidth = width;
    m_quad->SetBoxWidth(width);
}

void CInstantTextBox::SetMaxHeight(int height)
{
    m_quad->SetBoxHeight(height);
    m_maxHeight = height;
}

void CInstantTextBox::Show()
{
    SetVisibleFlag(true);
    m_quad->Show();
}

void CInstantTextBox::Hide()
{
    SetVisibleFlag(false);
    m_quad->Hide();
}

CPoint<int> CInstantTextBox::GetSize() const
{
    const CPoint<short> text = m_quad->GetTextSize();
    // A text 80 wide in a right-aligned box with maximum width 200 gives 280; with another format
    // it gives 80. The sum is then cut to 16 bits.
    const int width = m_format == kFormatRight ? text.x + m_maxWidth : text.x;
    return {static_cast<short>(width), text.y};
}

void CInstantTextBox::AttachTo(C2dObject* parent)
{
    m_quad->DetachFromParent();
    m_quad->AttachToParent(parent);
}

void CInstantTextBox::SetColor(CColor color)
{
    m_color = color;
    m_quad->SetColor(color, color.IsWhite() ? 1 : 0);
}

void CInstantTextBox::DetachText()
{
    m_quad->DetachFromParent();
}

void CInstantTextBox::SetTextPosition(CPoint<int> position)
{
    m_quad->SetLocalPosition(position);
}

// The quad's translation is counted from the screen's centre, y up, and to
// its lower edge; the quad draws from its upper edge.
void CInstantTextBox::PlaceText(CPoint<int> offset)
{
    // On a screen of 800 by 600 with a quad 20 high, the offset 10, -30 gives x = 10 + 400 = 410
    // and y = -30 + 300 - 20 = 250. Without graphics the screen counts as 0 by 0.
    const auto [width, height] = m_graphics ? m_graphics->GetScreenSize() : std::pair<int, int>{};
    SetTextPosition({offset.x + width / 2, offset.y + height / 2 - m_quad->GetSize().y});
}

void CInstantTextBox::AttachTextToRoot()
{
    if (m_graphics)
        m_graphics->Add2dObject(m_quad, nullptr);
}

CPoint<short> CInstantTextBox::GetTextExtent() const
{
    // The size of the quad itself, not the text measure that GetSize starts from.
    return m_quad->GetSize();
}
