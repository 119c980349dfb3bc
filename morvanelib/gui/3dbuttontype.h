#pragma once

#include "morvanelib/core/point.h"
#include "morvanelib/gui/guitype.h"

class C3dButton;
class C3dObjectGroup;

// A button drawn as a mesh. Its texts stay keys until the button is built.
class C3dButtonType : public CGuiType
{
public:
    C3dButtonType(CGraphics* graphics, CGui* gui) : CGuiType(graphics, gui) {}

    void ReadField(CTokenReader& reader, int key) override;
    CString GetParentName() const override { return m_parent; }
    void Resolve(const CGuiTypeTable& table) override;
    // Copies the ancestor's values of the unset inheritable keys; true while
    // any is still unset.
    bool InheritKeys(const C3dButtonType* from);
    const char* GetClassName() const override { return "C3dButtonType"; }
    void Describe(CGuiTypeDescription& description) const override;

    const CString& GetTooltip() const { return m_tooltip; }
    const CString& GetTooltipTextKey() const { return m_tooltipText; }
    const CString& GetDelayedTooltipTextKey() const { return m_delayedTooltipText; }
    // Hidden, its mesh made under the parent and its texts localised now.
    C3dButton* CreateWidget(C3dObjectGroup* parent) const;

private:
    static const CGuiKey<C3dButtonType> kKeys[];

    CString m_buttonMesh;
    CString m_textureFile;
    CPoint<int> m_position;
    float m_position3d[3] = {0.0f, 0.0f, 0.0f};
    CString m_buttonText;
    CString m_buttonFont;
    CString m_tooltip;
    CString m_tooltipText;
    CString m_delayedTooltipText;
    CString m_parent;
};
