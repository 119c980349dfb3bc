/*
 * Looks up a key's text and renders it with the block that the settings name for the interface.
 * The settings are asked on each call, so no choice of language is kept here.
 */
#include "source/common/localisedtext.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "source/config/settings.h"

CString GetLocalisedText(const CSourceLocation& location, const CString& key)
{
    return GetText(location, key).GetString(GetSettings()->GetGuiBlock());
}

CString GetLocalisedText(const CSourceLocation& location, const CString& key,
                         const CString& variable, const CString& value)
{
    CInternationalizedText text = GetText(location, key);
    // Variables must be set before GetString, which builds the finished text.
    text.AddString(variable, value);
    return text.GetString(GetSettings()->GetGuiBlock());
}

CString GetLocalisedText(const CSourceLocation& location, const CString& key,
                         std::initializer_list<std::pair<const char*, CString>> variables)
{
    CInternationalizedText text = GetText(location, key);
    // An empty list leaves the text as the version without variables gives it.
    for (const auto& [variable, value] : variables)
        text.AddString(variable, value);
    return text.GetString(GetSettings()->GetGuiBlock());
}
