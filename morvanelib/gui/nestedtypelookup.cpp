/*
 * Finds a GUI type by name among the children of windows, at any depth, and gives null when no
 * window has it.
 */
#include "morvanelib/gui/nestedtypelookup.h"

#include "morvanelib/gui/guitypetable.h"
#include "morvanelib/gui/windowtype.h"

namespace
{

const CGuiType* FindInWindow(const CWindowType& window, const CString& name)
{
    // A window's own children come before those of its nested windows, so the shallower match wins
    // within a branch.
    if (const CGuiType* own = window.FindChildType(name))
        return own;
    const CList<CString>& windows = window.GetChildNames(kWindowWindows);
    for (const CList<CString>::CNode* node = windows.GetHead(); node; node = node->next)
    {
        const auto* nested = dynamic_cast<const CWindowType*>(window.FindChildType(node->value));
        const CGuiType* found = nested ? FindInWindow(*nested, name) : nullptr;
        if (found)
            return found;
    }
    return nullptr;
}

} // namespace

const CGuiType* FindTypeInWindows(const CGuiTypeTable& table, const CString& name)
{
    const CGuiType* found = nullptr;
    table.Walk([&](const CGuiType& type) {
        const auto* window = dynamic_cast<const CWindowType*>(&type);
        // Once a match is found the remaining windows are passed over, so the first in walk order
        // stands.
        if (!found && window)
            found = FindInWindow(*window, name);
    });
    return found;
}
