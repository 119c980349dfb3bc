#pragma once

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/buttonsprite.h"
#include "morvanelib/gui/buttontooltip.h"

class CButtonType;
class CGraphics;

// A button of one sprite: window backgrounds and scrollbar sliders. While
// the left button stays down after a press on it, it is held (state 4) and
// tells Clicked each frame the pointer moved; its tooltip box never shows.
class CSpriteButton : public CButton
{
public:
    CSpriteButton(const CButtonType* type, CGraphics* graphics, CGui* gui, const CString& spriteType,
                  const CString& tooltip, CPoint<short> position, C2dObject* parent);

    void HandleInput(CInputEvent& event, CCursorDevice* pointer) override;
    void Update(CCursorDevice* pointer) override;
    void UpdateFromPointer(CCursorDevice* pointer) override;
    void RefreshVisual(CCursorDevice* pointer) override;
    bool IsWindowBackground() const override { return m_windowBackground; }
    void Release() override;
    void Show() override;
    void Hide() override;
    CPoint<int> GetPosition() const override { return {m_position.x, m_position.y}; }
    CPoint<int> GetSize() const override { return m_sprite.GetSize(); }
    void AttachTo(C2dObject* parent) override { m_sprite.AttachTo(parent); }
    void BringToFront() override { m_sprite.BringToFront(); }
    void SendToBack() override { m_sprite.SendToBack(); }
    const char* GetKind() const override { return "spritebutton"; }

    void SetPosition(short x, short y) override;
    CGraphicalObject* GetGraphicalObject() const override;
    CPoint<short> GetObjectSize() const override;

    void SetStoredPosition(CPoint<short> position) { m_position = position; }
    // A window gives its background the window's size.
    void SetObjectSize(short width, short height) { m_sprite.SetSize({width, height}); }
    void SetWindowBackground(bool background, CGuiObject* window);
    CGuiObject* GetOwnerWindow() const { return m_window; }
    // Where the pointer was when the button last showed the over frame.
    CPoint<int> GetPointerPosition() const { return m_pointerPosition; }
    CTextBox* GetTooltipBox() const { return m_tooltip.GetBox(); }

private:
    // The pointer event over the button, by action.
    void HandlePointerOver(CInputEvent& event, CCursorDevice* pointer);
    void ReleaseHold();

    CButtonSprite m_sprite;
    CPoint<short> m_position;
    CPoint<int> m_pointerPosition;
    CButtonTooltip m_tooltip;
    bool m_windowBackground = false;
    CGuiObject* m_window = nullptr;
    int m_pointerHash = 0;
};
