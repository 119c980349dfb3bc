#pragma once

#include <cstdint>
#include <memory>

#include "morvanelib/core/list.h"
#include "morvanelib/core/point.h"
#include "morvanelib/gui/fontmeasure.h"
#include "morvanelib/gui/guiobject.h"
#include "morvanelib/gui/textlayout.h"

class C2dObject;
class CGraphics;
class TTimer;

// The edit box interface.
class TEditBox : public CGuiObject
{
public:
    using CGuiObject::CGuiObject;
    // Active without the focus.
    virtual void Activate() = 0;
    // Update that also edits the text with the widget's key stroke.
    virtual void UpdateWithKey(CCursorDevice* pointer) = 0;
    virtual CPoint<short> GetCreationPosition() const = 0;
};

// What an edit box shows and where: the values of its type as built.
struct CEditBoxSettings
{
    CString textureFile;
    CString fontName;
    CPoint<int> border;
    CPoint<short> position;
    CString text;
    CString typeName;
    CPoint<std::uint16_t> size;
    C2dObject* parent = nullptr;
    int orientation = 0;
    CPoint<int> reference;
};

// A box the player types into: a text layout that shows the wrapped line
// holding the caret in a text sprite, with a blinking caret sprite "cursor".
// Characters that would break the chat's colour codes or the save format
// never reach the text; a mask shows each character as the mask's text
// (password boxes). Texts stay within 250 characters and the area inside
// the border.
class CEditBox : public TEditBox, public CTextLayout
{
public:
    static constexpr int kMaxLength = 250;

    CEditBox(const CGuiType* type, CGraphics* graphics, CGui* gui, const CEditBoxSettings& settings);
    ~CEditBox() override;

    void HandleInput(CInputEvent& event, CCursorDevice* pointer) override;
    void Update(CCursorDevice* pointer) override;
    void Release() override;
    void Show() override;
    void Hide() override;
    CPoint<int> GetPosition() const override { return {m_position.x, m_position.y}; }
    void OnFocusGained() override;
    void OnFocusLost() override;
    bool CanTakeFocus() const override { return !m_disabled && IsVisible(); }
    CPoint<int> GetSize() const override;
    void AttachTo(C2dObject* parent) override;
    void BringToFront() override;
    CString GetText() const override { return CTextLayout::GetText(); }
    const char* GetKind() const override { return "editbox"; }

    void Activate() override { m_active = true; }
    void UpdateWithKey(CCursorDevice* pointer) override;
    CPoint<short> GetCreationPosition() const override { return m_creationPosition; }

    // Shows the caret's wrapped line again after the text or the caret
    // changed.
    void RefreshText();
    // Shows wrapped line n, unmasked.
    void ShowLine(int line);
    void SetMask(const CString& mask) { m_mask = mask; }
    void AddForbiddenCharacter(int character) { m_forbidden.AddTail(character); }
    // Places the text by the orientation in the reference area.
    void SetPosition(int x, int y);
    // A disabled box never takes the focus.
    void SetDisabled(bool disabled) { m_disabled = disabled; }
    bool IsDisabled() const { return m_disabled; }
    bool IsActive() const { return m_active; }
    C2dObject* GetTextObject() const { return m_textObject; }
    C2dObject* GetCaretObject() const { return m_caret; }

private:
    // Whether the key may edit the text: characters and the plain caret
    // keys, less the characters the box refuses.
    bool TakesKey(const CKeyStroke& key) const;
    bool IsFocusClick(CCursorDevice* pointer) const;
    // Advances the blink phase by the timer.
    void Blink();
    // Shows or hides the caret by the phase turn, or hides it after a key.
    void ShowCaretByPhase(bool keyPressed);
    void PlaceCaret();
    void Render(const CString& text);
    CPoint<int> Anchor() const;

    CFontMeasure m_fontMeasure;
    CGraphics* m_graphics;
    C2dObject* m_textObject = nullptr;
    C2dObject* m_caret = nullptr;
    CString m_fontName;
    CString m_textureFile;
    CPoint<int> m_border;
    CPoint<short> m_creationPosition;
    CPoint<short> m_position;
    CPoint<std::uint16_t> m_size;
    bool m_active = false;
    bool m_disabled = false;
    int m_blinkPhase = 0;
    int m_previousBlinkPhase = 1;
    std::unique_ptr<TTimer> m_blinkTimer;
    int m_orientation;
    CPoint<int> m_reference;
    C2dObject* m_parent;
    bool m_changed = false;
    CList<int> m_forbidden;
    CString m_mask;
    CString m_maskedLine;
};
