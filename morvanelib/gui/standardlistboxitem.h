#pragma once

#include "morvanelib/gui/listboxitem.h"
#include "morvanelib/gui/option.h"

class C2dObject;
class CGui;
class CString;

// The row most lists use: an option whose window is made from a window type
// of the layout files. A row without window (type missing, or released)
// measures (0, 0) and places nothing.
class CStandardlistboxItem : public COption, public TListboxItem
{
public:
    // The window is a child window of the type under the parent (none: the
    // manager's screen area).
    CStandardlistboxItem(CGui* gui, C2dObject* parent, const CString& windowType);
    ~CStandardlistboxItem() override;

    void SetName(const CString& name);

    void SetPosition(CPoint<short> position) override;
    CPoint<short> GetSize() const override;
    CPoint<int> GetPosition() const override;
    CPoint<int> GetAnchor() const override { return GetPosition(); }
    // As the parent's first child: appending walks the parent's children,
    // and a layout hangs every row, last row first.
    void AttachTo(C2dObject* parent) override;
    bool Owns(const CGuiObject* widget) const override;
};
