#include "source/config/selectable.h"

#include "source/config/selection.h"

CSelectable::~CSelectable()
{
    if (!m_selected)
        return;
    CSelection* selection = GetInterfaceSelection();
    if (!selection)
        return;
    // This object's own hooks are gone with its derived part: it leaves
    // quietly, the others leave with theirs.
    selection->Forget(this);
    selection->Clear();
}
