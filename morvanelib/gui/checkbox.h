#pragma once

#include "morvanelib/core/point.h"
#include "morvanelib/gui/buttontooltip.h"
#include "morvanelib/gui/guiobject.h"
#include "morvanelib/gui/observers.h"

class C2dObject;
class CButtonType;
class CGraphics;
class CTextBox;
class CTextQuad;

// The two-state toggle: one sprite whose frames 1, 2 and 4 show unchecked,
// checked and disabled. A member of a radio group cannot be unchecked by a
// click. Only a left press toggles it.
class CCheckBox : public CGuiObject, public CCheckBoxObservable
{
public:
    enum EState
    {
        STATE_UNCHECKED = 0,
        STATE_CHECKED = 1,
        STATE_OVER = 2,
        STATE_DISABLED = 3,
    };

    // Placed by the type's orientation in the parent's area; the sprite hangs
    // under the parent (the graphics root when null).
    CCheckBox(const CButtonType* type, CGraphics* graphics, CGui* gui, C2dObject* parent, int parentWidth,
              int parentHeight);
    ~CCheckBox() override;

    void HandleInput(CInputEvent& event, CCursorDevice* pointer) override;
    void Update(CCursorDevice* pointer) override;
    void Release() override;
    void Show() override;
    void Hide() override;
    CPoint<int> GetPosition() const override { return {m_position.x, m_position.y}; }
    CPoint<int> GetSize() const override;
    void AttachTo(C2dObject* parent) override;
    CString GetText() const override { return m_caption; }
    const char* GetKind() const override { return "checkbox"; }

    void SetChecked();
    void SetUnchecked();
    void SetCheckedQuiet();
    // A disabled member of a radio group stays disabled.
    void SetUncheckedQuiet();
    bool IsChecked() const { return m_state == STATE_CHECKED; }
    int GetState() const { return m_state; }
    void Disable();
    // Only a disabled box changes: to unchecked.
    void Enable();
    // Redraws the caption with the font, or else the one it was first drawn
    // with; without either only the text is kept.
    void SetText(const CString& text, const CString* fontName = nullptr);
    void SetClickable(bool clickable) { m_clickable = clickable; }
    void SetInGroup() { m_inGroup = true; }
    bool IsInGroup() const { return m_inGroup; }
    void SetPosition(int x, int y);
    C2dObject* GetSprite() const { return m_sprite; }
    CTextBox* GetTooltipBox() const { return m_tooltip.GetBox(); }

private:
    C2dObject* MakeSprite(const CButtonType& type, C2dObject* parent);
    void MakeCaptionQuad();
    void PlaceCaptionQuad();
    void CreateTooltip(const CButtonType& type);
    void RefreshLook();

    CGraphics* m_graphics;
    C2dObject* m_sprite = nullptr;
    // The caption beside a picture's box; null when the sprite draws it.
    CTextQuad* m_captionQuad = nullptr;
    C2dObject* m_parent;
    int m_state = STATE_UNCHECKED;
    CPoint<short> m_position;
    int m_orientation;
    CPoint<int> m_parentSize;
    CButtonTooltip m_tooltip;
    CString m_caption;
    CString m_defaultFont;
    bool m_inGroup = false;
    bool m_clickable = true;
};
