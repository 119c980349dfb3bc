#pragma once

#include "morvanelib/gui/buttonsprite.h"
#include "morvanelib/gui/buttontooltip.h"
#include "morvanelib/gui/tooltipbutton.h"

class TWindow;

// A one-sprite button that can be held and dragged: the frame and background
// of a scrolling window. Its polling update tells `Repeated` every frame while
// the left button holds it, wherever the pointer went, and `Released` while
// the left button is up. It shows frame 1 in every state but disabled.
class CBorderButton : public CButton
{
public:
    CBorderButton(const CButtonType* type, CGraphics* graphics, CGui* gui, const CTooltipButtonSettings& settings);

    bool IsWindowBackground() const override { return m_windowBackground; }
    void Release() override;
    // Pops the tooltip box up; the next refresh outside state 2 hides it.
    void Show() override;
    void Hide() override;
    CPoint<int> GetPosition() const override { return {}; }
    CPoint<int> GetSize() const override { return {}; }
    const char* GetKind() const override { return "borderbutton"; }
    // A hold outlasts the pointer's leaving: only the polling update ends it.
    void Update(CCursorDevice* pointer) override;

    void SetPosition(short x, short y) override;
    CPoint<short> GetObjectSize() const override { return m_objectSize; }
    void UpdateFromPointer(CCursorDevice* pointer) override;
    void RefreshVisual(CCursorDevice* pointer) override;

    void SetWindowBackground(bool background, TWindow* window);
    TWindow* GetOwnerWindow() const { return m_window; }
    void SetObjectSize(short width, short height);
    // The sprite's width and height as they are drawn.
    CPoint<int> GetDrawnSize() const { return m_sprite.GetSize(); }
    CGraphicalObject* GetSpriteObject() const;
    CTextBox* GetTooltipBox() const { return m_tooltip.GetBox(); }
    // Where the pointer was when the button last showed state 2.
    CPoint<int> GetPointerPosition() const { return m_pointerPosition; }

private:
    CButtonSprite m_sprite;
    CPoint<short> m_position;
    CPoint<int> m_pointerPosition;
    CButtonTooltip m_tooltip;
    bool m_windowBackground = false;
    TWindow* m_window = nullptr;
    CPoint<short> m_objectSize;
};
