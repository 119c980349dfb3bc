#pragma once

#include "morvanelib/core/list.h"
#include "morvanelib/gui/windowtype.h"

// The game's dialog window: a window type that also names shield icons
// ("shieldtype" blocks of icon keys), filed by name but in no child list.
class CKovDialogGuiType : public CWindowType
{
public:
    CKovDialogGuiType(CGraphics* graphics, CGui* gui) : CWindowType(graphics, gui) {}

    void ReadField(CTokenReader& reader, int key) override;
    const char* GetClassName() const override { return "CKovDialogGuiType"; }
    void Describe(CGuiTypeDescription& description) const override;

    const CList<CString>& GetShieldNames() const { return m_shields; }

private:
    CList<CString> m_shields;
};
