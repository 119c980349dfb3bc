#pragma once

#include "morvanelib/core/point.h"
#include "morvanelib/gui/guitype.h"

class C2dObject;
class CBorderButton;
class CGuiButton;
class CMultiSpriteButton;
class CSpriteButton;
class CTooltipButton;

// A button, check box or multi-sprite button: the window's list decides
// which of them is built.
class CButtonType : public CGuiType
{
public:
    CButtonType(CGraphics* graphics, CGui* gui) : CGuiType(graphics, gui) {}

    void ReadField(CTokenReader& reader, int key) override;
    CString GetParentName() const override { return m_parent; }
    void Resolve(const CGuiTypeTable& table) override;
    // Copies the ancestor's values of the unset inheritable keys; true while
    // any is still unset.
    bool InheritKeys(const CButtonType* from);
    CString GetLuaClick() const override { return m_luaClick; }
    const char* GetClassName() const override { return "CButtonType"; }
    void Describe(CGuiTypeDescription& description) const override;

    // Already in the GUI's language.
    const CString& GetButtonText() const { return m_buttonText; }
    const CString& GetQuadTextureSprite() const { return m_quadTextureSprite; }
    const CPoint<int>& GetPosition() const { return m_position; }
    const CPoint<int>& GetSize() const { return m_size; }
    int GetFormat() const { return m_format; }
    const CString& GetTooltipTextKey() const { return m_tooltipText; }
    const CString& GetDelayedTooltipTextKey() const { return m_delayedTooltipText; }
    const CString& GetTooltip() const { return m_tooltip; }
    const CString& GetButtonFont() const { return m_buttonFont; }
    // The number of the orientation word, set by Resolve.
    int GetOrientationNumber() const { return m_orientationNumber; }
    const CString& GetUpSound() const { return m_upsound; }
    const CString& GetDownSound() const { return m_downsound; }
    const CString& GetOverSound() const { return m_oversound; }
    const CString& GetClickSound() const { return m_clicksound; }
    const CString& GetShortcut() const { return m_shortcut; }
    float GetRotation() const { return m_rotation; }
    // The tooltip texts in the GUI's language; an empty key gives "".
    CString GetTooltipText() const;
    CString GetDelayedTooltipText() const;

    // The widgets of the type, under the parent (the graphics root when
    // null), placed by orientation in the reference area. A button whose
    // type gives neither a sprite nor a caption and font is logged and not
    // made.
    CGuiButton* CreateButton(C2dObject* parent, int referenceWidth, int referenceHeight) const;
    CSpriteButton* CreateImage(C2dObject* parent) const;
    CTooltipButton* CreateSliderButton(C2dObject* parent) const;
    // As CreateButton, with room for extra sprites.
    CMultiSpriteButton* CreateMultiSpriteButton(C2dObject* parent, int referenceWidth, int referenceHeight) const;
    CBorderButton* CreateBorderPiece(C2dObject* parent) const;

private:
    static const CGuiKey<CButtonType> kKeys[];

    template <class TSettings>
    void FillSettings(TSettings& settings, C2dObject* parent) const;
    template <class TWidget>
    TWidget* CreateStandard(C2dObject* parent, int referenceWidth, int referenceHeight) const;

    CPoint<int> m_position;
    CPoint<int> m_size;
    CString m_orientation = CString("UPPER_LEFT");
    CString m_quadTextureSprite;
    CString m_upSprite;
    CString m_downSprite;
    CString m_overSprite;
    CString m_dissableSprite;
    CString m_buttonText;
    CString m_buttonFont;
    int m_format = 2;
    CString m_tooltip;
    CString m_tooltipText;
    CString m_delayedTooltipText;
    CString m_parent;
    CString m_upsound;
    CString m_downsound;
    CString m_oversound;
    CString m_clicksound;
    CString m_shortcut;
    CString m_luaClick;
    float m_rotation = 0.0f;
    int m_orientationNumber = 0;
};
