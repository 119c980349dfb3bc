/*
 * Renders the text of a key for callers that pass their own source location, either as it stands
 * or with one variable filled in.
 */
#include "source/localisedtext.h"

#include "morvanelib/internationalizedtext.h"
#include "morvanelib/sourcelocation.h"
#include "morvanelib/textdatabase.h"
#include "source/settings.h"

CString GetLocalisedText(const CSourceLocation& location, const CString& key)
{
    return GetText(location, key).GetString(GetSettings()->GetGuiBlock());
}

CString GetLocalisedText(const CSourceLocation& location, const CString& key,
                         const CString& variable, const CString& value)
{
    CInternationalizedText text = GetText(location, key);
    // The variable is set before rendering, as the returned string is already finished.
    text.AddString(variable, value);
    return text.GetString(GetSettings()->GetGuiBlock());
}
