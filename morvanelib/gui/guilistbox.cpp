/*
 * Passes what is set on a listbox on to its rows: a name or propagated flag reaches the rows
 * present at that moment, and AddItem hands the flag to rows that come later. Ownership questions
 * are put to the rows too.
 */
#include "morvanelib/gui/guilistbox.h"

#include "morvanelib/gui/fixedwindow.h"

CGuiListbox::CGuiListbox(CGraphics* graphics, CGui* gui, const CListboxPlacement& placement,
                         const CString& scrollbarType, const CListBoxType* type)
    : CScrollListbox(graphics, gui, placement, scrollbarType, type)
{
    Frame().SetSize(placement.size);
}

void CGuiListbox::AddItem(CRow* row, bool relayout)
{
    if (row && row->GetWindow())
        row->GetWindow()->SetPropagatedFlag(m_propagated);
    CScrollListbox::AddItem(row, relayout);
}

void CGuiListbox::SetName(const CString& name)
{
    CGuiObject::SetName(name);
    ForEachRow([&](CRow& row) { row.SetName(name); });
}

bool CGuiListbox::Owns(const CGuiObject* widget) const
{
    if (widget == this)
        return true;
    bool owned = false;
    // The callback cannot stop the walk, but once one row owns the widget the short circuit spares
    // the remaining rows the question.
    ForEachRow([&](CRow& row) { owned = owned || row.Owns(widget); });
    return owned;
}

void CGuiListbox::SetPropagatedFlag(bool propagated)
{
    ForEachRow([&](CRow& row) {
        if (row.GetWindow())
            row.GetWindow()->SetPropagatedFlag(propagated);
    });
    m_propagated = propagated;
}
