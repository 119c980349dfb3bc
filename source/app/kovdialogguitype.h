#pragma once

#include "morvanelib/core/list.h"
#include "morvanelib/core/point.h"
#include "morvanelib/gui/windowtype.h"

class C2dObject;
class C3dObjectGroup;
class CGraphicalObject;
class CIcon;
class CKovDialogGui;

// The game's dialog window: a window type that also names shield icons
// ("shieldtype" blocks of icon keys), filed by name but in no child list.
class CKovDialogGuiType : public CWindowType
{
public:
    CKovDialogGuiType(CGraphics* graphics, CGui* gui) : CWindowType(graphics, gui) {}

    void ReadField(CTokenReader& reader, int key) override;
    const char* GetClassName() const override { return "CKovDialogGuiType"; }
    void Describe(CGuiTypeDescription& description) const override;

    // A new dialog of this type at its position, under the parent when one
    // is given, with the text as its description when not empty; the caller
    // owns it.
    CKovDialogGui* CreateDialog(CGraphics* graphics, CGui* gui, const CString& text, C2dObject* parent) const;

    const CList<CString>& GetShieldNames() const { return m_shields; }
    // The icon of the shield type of that name, the type's own or else the
    // GUI's, made under the parent and listed with the GUI; null (logged)
    // when neither has an icon type of the name.
    CIcon* CreateShield(const CString& name, CGraphicalObject* parent, C3dObjectGroup* group,
                        CPoint<int> windowSize) const;

private:
    CList<CString> m_shields;
};
