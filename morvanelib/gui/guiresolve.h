#pragma once

#include <vector>

#include "morvanelib/core/point.h"
#include "morvanelib/core/string.h"
#include "morvanelib/gui/guitype.h"
#include "morvanelib/gui/guitypetable.h"

// How an inheritable key counts as unset: an empty text, a point with either
// coordinate 0, a number 0.
inline bool IsUnsetKey(const CString& value)
{
    return value.IsEmpty();
}
inline bool IsUnsetKey(const CPoint<int>& value)
{
    return value.x == 0 || value.y == 0;
}
template <class V>
bool IsUnsetKey(const V& value)
{
    return value == V{};
}

// Copies the ancestor's value of the key when it is unset here (no ancestor
// copies nothing); true when the key is still unset.
template <class T, class V, class TUnset>
bool InheritKey(T& type, const T* from, V T::*key, TUnset unset)
{
    if (from && unset(type.*key))
        type.*key = from->*key;
    return unset(type.*key);
}
template <class T, class V>
bool InheritKey(T& type, const T* from, V T::*key)
{
    return InheritKey(type, from, key, [](const V& value) { return IsUnsetKey(value); });
}

// Logs why a parent chain ended early.
void LogParentChainEnd(const CGuiType& type, const CString& parentName, const char* reason);

// Walks the type's parent chain through the table. Each ancestor of the
// class T hands down the keys still unset: type.InheritKeys(ancestor) copies
// them and answers whether any is still unset (with null it only answers).
// A missing ancestor, one of another class and one met before end the chain,
// each logged. True when the chain ended with keys still unset after a
// parent was followed: then the class's defaults apply.
template <class T>
bool ResolveParentChain(T& type, const CGuiTypeTable& table)
{
    if (!type.InheritKeys(nullptr) || type.GetParentName().IsEmpty())
        return false;
    std::vector<const CGuiType*> visited{&type};
    CString parentName = type.GetParentName();
    for (;;)
    {
        const CGuiType* found = table.Find(parentName);
        if (!found)
        {
            LogParentChainEnd(type, parentName, "names no type");
            return true;
        }
        for (const CGuiType* earlier : visited)
        {
            if (earlier == found)
            {
                LogParentChainEnd(type, parentName, "comes back to a type of the chain");
                return true;
            }
        }
        const auto* ancestor = dynamic_cast<const T*>(found);
        if (!ancestor)
        {
            LogParentChainEnd(type, parentName, "is a type of another kind");
            return true;
        }
        visited.push_back(found);
        if (!type.InheritKeys(ancestor))
            return false;
        parentName = ancestor->GetParentName();
        if (parentName.IsEmpty())
            return true;
    }
}

// The button types' texts for tooltips that no type of the chain gives.
void ApplyTooltipDefaults(CString& tooltipText, CString& delayedTooltipText);

// Resolves every type of a nested table against that table.
void ResolveNestedTypes(const CGuiTypeTable& nested);
