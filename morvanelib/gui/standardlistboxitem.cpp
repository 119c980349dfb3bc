/*
 * Forwards a list row's naming, placing, measuring and hanging to the window made for it in the
 * constructor. The calls check for that window first, because it may be missing or already
 * released.
 */
#include "morvanelib/gui/standardlistboxitem.h"

#include "morvanelib/graphics/2dobject.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/gui.h"

CStandardlistboxItem::CStandardlistboxItem(CGui* gui, C2dObject* parent, const CString& windowType)
{
    SetWindow(gui->CreateChildWindow(windowType, parent));
}

// CSimpleListbox::Release also releases its rows' windows, so this call may follow an earlier one.
CStandardlistboxItem::~CStandardlistboxItem()
{
    ReleaseWindow();
}

void CStandardlistboxItem::SetName(const CString& name)
{
    if (GetWindow())
        GetWindow()->SetName(name);
}

void CStandardlistboxItem::SetPosition(CPoint<short> position)
{
    if (GetWindow())
        GetWindow()->SetPosition({position.x, position.y});
}

CPoint<short> CStandardlistboxItem::GetSize() const
{
    if (!GetWindow())
        return {};
    const CPoint<int> size = GetWindow()->GetWindowSize();
    return {static_cast<short>(size.x), static_cast<short>(size.y)};
}

CPoint<int> CStandardlistboxItem::GetPosition() const
{
    return GetWindow() ? GetWindow()->GetPosition() : CPoint<int>{};
}

void CStandardlistboxItem::AttachTo(C2dObject* parent)
{
    if (!GetWindow())
        return;
    C2dObject* object = GetWindow()->GetGraphicalObject();
    // Leaves the old parent before joining the new one, as each layout hangs the rows again.
    object->DetachFromParent();
    object->InsertAsFirstChild(parent);
}

bool CStandardlistboxItem::Owns(const CGuiObject* widget) const
{
    CFixedWindow* window = GetWindow();
    // The window itself counts as well as what it owns.
    return window && (widget == window || window->Owns(widget));
}
