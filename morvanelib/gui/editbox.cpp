/*
 * Implements a text field drawn with two sprites, one for the text and one for the caret. Keys
 * arrive on one of two paths: HandleInput filters a keyboard event through TakesKey, edits the
 * layout and leaves the caret to Update, while UpdateWithKey edits from the widget's own key
 * stroke and moves the caret in one call. RefreshText puts the caret's wrapped line into the text
 * sprite, and PlaceCaret sets the caret sprite over it. Both paths edit only while the box is
 * visible and m_active.
 */
#include "morvanelib/gui/editbox.h"

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/textsprite.h"
#include "morvanelib/gui/fontlookup.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/orientation.h"
#include "morvanelib/input/inputevent.h"
#include "morvanelib/platform/cursordevice.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/platform/timer.h"

namespace
{

// The blink period: visible in its first half, hidden in its second.
constexpr double kBlinkHalf = 0.5;
constexpr double kBlinkPeriod = 1.0;

// The text formatting that the chat's colour codes, the save format and the
// lobby's messages give a meaning of their own.
constexpr int kRefusedCharacters[] = {'"', 0xA7, 0xA4, 0xA3, '@'};

// Returns the text to show in place of the line and leaves in maskedLine only the part after the
// last line break. With a star as mask, "ab", a break and "c" give two stars, the break and one
// star, and maskedLine ends as one star.
CString MaskLine(const CString& line, const CString& mask, CString& maskedLine)
{
    CString shown;
    maskedLine = CString();
    for (int index = 0; index < line.GetLength(); ++index) {
        if (line.GetAt(index) == '\n') {
            shown += "\n";
            maskedLine = CString();
            continue;
        }
        shown += mask;
        maskedLine += mask;
    }
    return shown;
}

} // namespace

// Without graphics both sprites stay null and the box still holds its text, so the other methods
// test them before use. The address of m_fontMeasure goes to CTextLayout before that member is
// constructed, since bases come first, so the layout's constructor can keep it but not use it.
CEditBox::CEditBox(const CGuiType* type, CGraphics* graphics, CGui* gui, const CEditBoxSettings& settings)
    : TEditBox(type, gui), CTextLayout(gui->GetClipboard(), &m_fontMeasure),
      m_fontMeasure(FindFontOrFallback(graphics, settings.fontName)), m_graphics(graphics),
      m_fontName(settings.fontName), m_textureFile(settings.textureFile), m_border(settings.border),
      m_creationPosition(settings.position), m_position(settings.position), m_size(settings.size),
      m_orientation(settings.orientation), m_reference(settings.reference), m_parent(settings.parent)
{
    SetMaxLength(kMaxLength);
    SetText(settings.text);
    // The border comes off on both sides: a 200 by 30 box with a border of 5 by 4 leaves 190 by 22
    // for the text.
    SetArea(m_size.x - 2 * m_border.x, m_size.y - 2 * m_border.y);
    if (m_graphics) {
        const int values[6] = {m_size.x, m_size.y, m_border.x, m_border.y, 0, 0};
        m_textObject = m_graphics->CreateTextObject(settings.typeName, settings.text, m_fontName, "left", values,
                                                    m_parent);
    }
    if (m_textObject) {
        m_textObject->Hide();
        m_textObject->SetOwnSize({static_cast<short>(m_size.x), static_cast<short>(m_size.y)});
        m_graphics->RegisterGuiObject(m_textObject, this);
    }
    SetPosition(m_position.x, m_position.y);
    m_blinkTimer = GetSystemInterface()->CreateTimer();
    m_blinkTimer->Start();
    if (m_graphics)
        m_caret = m_graphics->CreateScreenObject("cursor", m_parent, false, CString());
    if (m_caret)
        m_caret->Hide();
    SetUnbounded(false);
}

CEditBox::~CEditBox()
{
    if (!m_graphics)
        return;
    if (m_textObject)
        m_graphics->UnregisterGuiObject(m_textObject, this);
    if (m_caret)
        m_graphics->Remove2dObject(m_caret, false);
    if (m_textObject)
        m_graphics->Remove2dObject(m_textObject, false);
}

bool CEditBox::IsFocusClick(CCursorDevice* pointer) const
{
    return IsHovered() && pointer && pointer->IsLeftButtonDown();
}

bool CEditBox::TakesKey(const CKeyStroke& key) const
{
    const bool editingKey = CInputEvent::IsCharMessage(key) || CInputEvent::IsPlainLeftKey(key) ||
                            CInputEvent::IsPlainRightKey(key) || CInputEvent::IsHomeKey(key) ||
                            CInputEvent::IsEndKey(key) || CInputEvent::IsPlainDeleteKey(key);
    if (!editingKey || CInputEvent::IsTabKey(key))
        return false;
    // Only the low byte counts on both sides, so a key code of 0x1A7 is refused like 0xA7, and a
    // forbidden value of 0x141 refuses 0x41.
    const int low = key.m_key & 0xFF;
    for (int refused : kRefusedCharacters) {
        if (low == refused)
            return false;
    }
    for (const auto* node = m_forbidden.GetHead(); node; node = node->next) {
        if (low == (node->value & 0xFF))
            return false;
    }
    return true;
}

void CEditBox::HandleInput(CInputEvent& event, CCursorDevice* pointer)
{
    if (event.m_kind != CInputEvent::KIND_KEYBOARD) {
        if (IsFocusClick(pointer)) {
            SetFocus();
            event.SetHandled();
        }
        return;
    }
    if (!IsVisible() || !m_active)
        return;
    const CKeyStroke& key = event.m_keyStroke;
    // An active box swallows an empty key stroke, while a key that TakesKey refuses is left
    // unhandled.
    if (key.IsEmpty()) {
        event.SetHandled();
        return;
    }
    if (!TakesKey(key))
        return;
    HandleKey(key);
    m_changed = true;
    RefreshText();
    event.SetHandled();
}

// An elapsed time of 0.3 gives phase 0 and 0.7 gives phase 1. At 1.2 only the timer restarts, and
// the phase stays as it was until the next call reads the new time.
void CEditBox::Blink()
{
    const double elapsed = m_blinkTimer->GetTime();
    if (elapsed < kBlinkHalf) {
        m_blinkPhase = 0;
    } else if (elapsed > kBlinkHalf && elapsed < kBlinkPeriod) {
        m_blinkPhase = 1;
    } else {
        m_blinkTimer->Reset();
        m_blinkTimer->Start();
    }
}

// Acts on a turn of the phase, not on the phase itself. A caret hidden by a key stays hidden until
// the phase next turns from 1 to 0. m_previousBlinkPhase starts at 1, so a first update in phase 0
// already counts as such a turn.
void CEditBox::ShowCaretByPhase(bool keyPressed)
{
    if (!m_caret)
        return;
    if ((m_blinkPhase == 1 && m_previousBlinkPhase == 0) || keyPressed)
        m_caret->Hide();
    else if (m_blinkPhase == 0 && m_previousBlinkPhase == 1)
        m_caret->Show();
}

void CEditBox::Update(CCursorDevice*)
{
    if (!IsVisible() || !m_active)
        return;
    Blink();
    ShowCaretByPhase(m_changed);
    // Stored after ShowCaretByPhase, which compares it with the new phase; stored earlier, no turn
    // would ever be seen.
    m_previousBlinkPhase = m_blinkPhase;
    PlaceCaret();
    m_changed = false;
}

void CEditBox::UpdateWithKey(CCursorDevice* pointer)
{
    if (IsFocusClick(pointer))
        SetFocus();
    if (!IsVisible() || !m_active)
        return;
    const CKeyStroke key = GetKeyStroke();
    HandleKey(key);
    Blink();
    ShowCaretByPhase(CInputEvent::IsCharMessage(key));
    if (!key.IsEmpty())
        RefreshText();
    m_previousBlinkPhase = m_blinkPhase;
    PlaceCaret();
}

CPoint<int> CEditBox::Anchor() const
{
    return GetOrientationOffset(m_orientation, m_reference.x, m_reference.y);
}

void CEditBox::PlaceCaret()
{
    if (!m_caret)
        return;
    // With a mask the caret is measured in the masked text, whose characters can differ in width
    // from the typed ones.
    const CPoint<int> offset = m_maskedLine.IsEmpty() ? GetCaretPixelPos() : GetCaretPixelPosIn(m_maskedLine);
    const CPoint<int> anchor = Anchor();
    m_caret->SetLocalPosition({anchor.x + m_position.x + m_border.x + offset.x,
                               anchor.y + m_position.y + m_border.y + offset.y});
}

// Keeps the position without the anchor, which is added again at each placement. An anchor of 100,
// an x of 10 and a border of 5 put the text at 115. The caret follows at the next PlaceCaret.
void CEditBox::SetPosition(int x, int y)
{
    m_position = {static_cast<short>(x), static_cast<short>(y)};
    if (!m_textObject)
        return;
    const CPoint<int> anchor = Anchor();
    m_textObject->SetLocalPosition({anchor.x + x + m_border.x, anchor.y + y + m_border.y});
}

void CEditBox::Render(const CString& text)
{
    if (auto* textObject = dynamic_cast<CTextSprite*>(m_textObject))
        textObject->SetText(text);
}

void CEditBox::RefreshText()
{
    if (!m_textObject)
        return;
    const std::vector<CWrappedLine> lines = GetWrappedLines(CTextLayout::GetText());
    const std::size_t caretLine = GetCaret().line;
    // The caret's line is clamped to the last wrapped line, so index 3 with three lines becomes 2;
    // at least one line must exist. The reference points into lines, which has to outlive Render.
    const CString& line = lines[std::min(caretLine, lines.size() - 1)].text;
    Render(m_mask.IsEmpty() ? line : MaskLine(line, m_mask, m_maskedLine));
}

void CEditBox::ShowLine(int line)
{
    const std::vector<CWrappedLine> lines = GetWrappedLines(CTextLayout::GetText());
    if (line >= 0 && line < static_cast<int>(lines.size()))
        Render(lines[line].text);
}

void CEditBox::Release()
{
    if (m_textObject) {
        m_textObject->DetachFromParent();
        m_textObject->Hide();
    }
    if (m_caret)
        m_caret->Hide();
    TEditBox::Release();
}

void CEditBox::Show()
{
    SetVisibleFlag(true);
    if (m_textObject)
        m_textObject->Show();
    if (m_caret && m_active)
        m_caret->Show();
}

void CEditBox::Hide()
{
    SetVisibleFlag(false);
    if (m_textObject)
        m_textObject->Hide();
    if (m_caret)
        m_caret->Hide();
}

void CEditBox::OnFocusGained()
{
    if (m_disabled)
        return;
    m_active = true;
    if (m_caret)
        m_caret->Show();
}

void CEditBox::OnFocusLost()
{
    m_active = false;
    if (m_caret)
        m_caret->Hide();
}

CPoint<int> CEditBox::GetSize() const
{
    if (!m_textObject)
        return {};
    const CPoint<short> size = m_textObject->GetOwnSize();
    return {size.x, size.y};
}

void CEditBox::AttachTo(C2dObject* parent)
{
    m_parent = parent;
    for (C2dObject* object : {m_textObject, m_caret}) {
        if (!object)
            continue;
        object->DetachFromParent();
        object->AttachToParent(parent);
    }
}

void CEditBox::BringToFront()
{
    // A text sprite exists only if m_graphics does, so graphics needs no test of its own here.
    if (m_textObject) {
        m_textObject->DetachFromParent();
        m_graphics->Add2dObject(m_textObject, m_parent);
    }
    if (GetGui())
        GetGui()->MoveToHead(this);
}
