#pragma once

#include "morvanelib/gui/scrolllistbox.h"

// The widget of a listBoxType block: every row window carries the listbox's
// name and propagated flag.
class CGuiListbox : public CScrollListbox
{
public:
    CGuiListbox(CGraphics* graphics, CGui* gui, const CListboxPlacement& placement, const CString& scrollbarType,
                const CListBoxType* type);

    void AddItem(CRow* row, bool relayout) override;
    void SetName(const CString& name) override;
    bool Owns(const CGuiObject* widget) const override;
    void SetPropagatedFlag(bool propagated) override;

private:
    bool m_propagated = true;
};
