#pragma once

#include "morvanelib/gui/standardlistboxitem.h"
#include "source/common/textline.h"

// A row of the unit panel: a list row that also answers the tooltips of the
// widgets of its window. The unit boxes of a multiple selection are rows of
// this kind too.
class CUnitViewBaseEntry : public CStandardlistboxItem
{
public:
    using CStandardlistboxItem::CStandardlistboxItem;

    // From the row's model object; the base row has none.
    virtual void Refresh() {}
    // The tooltip of a widget of the row's window; empty for a name the row
    // does not know.
    virtual CTextLine GetTooltip(const CGuiObject* widget) const = 0;
    // Whether the widget lies in the row's window.
    bool IsPointInside(const CGuiObject* widget) const { return Owns(widget); }
};
