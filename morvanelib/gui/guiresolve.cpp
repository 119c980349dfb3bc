/*
 * Holds the parts of type resolution that do not depend on the type's class: the log line for a
 * broken parent chain, the walk over nested types and the fallback tooltip texts.
 */
#include "morvanelib/gui/guiresolve.h"

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"

void LogParentChainEnd(const CGuiType& type, const CString& parentName, const char* reason)
{
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "GUI type " << type.GetName() << " (" << type.GetSourceFile()
                                              << "): parent " << parentName << " " << reason << "\n";
}

void ResolveNestedTypes(const CGuiTypeTable& nested)
{
    // The same table is walked and searched, so a nested type finds its parents only among its
    // siblings.
    nested.Walk([&nested](CGuiType& type) { type.Resolve(nested); });
}

void ApplyTooltipDefaults(CString& tooltipText, CString& delayedTooltipText)
{
    // Belongs after the parent chain: a text filled in earlier would count as set and block
    // inheritance.
    if (tooltipText.IsEmpty())
        tooltipText = CString("Please add Text");
    if (delayedTooltipText.IsEmpty())
        delayedTooltipText = CString("Please add Text To the delayTooltip");
}
