#pragma once

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/buttonsprite.h"
#include "morvanelib/gui/buttontooltip.h"

class CButtonType;
class CGraphics;

// What a tooltip button is built with, besides its type.
struct CTooltipButtonSettings
{
    CString sprite;
    CPoint<short> position;
    CString tooltip;
    CString tooltipText;
    CString delayedTooltipText;
    C2dObject* parent = nullptr;
};

// A button of one sprite with a tooltip box: scrollbar tracks and the
// widgets the GUI manager makes by that name. Its input is the base's.
class CTooltipButton : public CButton
{
public:
    static constexpr float kTooltipDepth = 10.0f;

    CTooltipButton(const CButtonType* type, CGraphics* graphics, CGui* gui, const CTooltipButtonSettings& settings);

    void RefreshVisual(CCursorDevice* pointer) override;
    void Release() override;
    void Show() override;
    void Hide() override;
    CPoint<int> GetPosition() const override { return {m_position.x, m_position.y}; }
    CPoint<int> GetSize() const override { return m_sprite.GetSize(); }
    void AttachTo(C2dObject* parent) override { m_sprite.AttachTo(parent); }
    void BringToFront() override { m_sprite.BringToFront(); }
    void SendToBack() override { m_sprite.SendToBack(); }
    const char* GetKind() const override { return "tooltipbutton"; }

    // The box follows at its offset.
    void SetPosition(short x, short y) override;
    CGraphicalObject* GetGraphicalObject() const override;

    void SetStoredPosition(CPoint<short> position) { m_creationPosition = position; }
    CPoint<short> GetCreationPosition() const { return m_creationPosition; }
    void SetObjectSize(short width, short height);
    CTextBox* GetTooltipBox() const { return m_tooltip.GetBox(); }

private:
    CPoint<short> m_position;
    CPoint<short> m_creationPosition;
    CButtonSprite m_sprite;
    CButtonTooltip m_tooltip;
};
