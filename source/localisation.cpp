/*
 * Looks up the text of a key and renders it with the GUI settings block, handing the caller's
 * place in the source to the lookup.
 */
#include "source/localisation.h"

#include "morvanelib/internationalizedtext.h"
#include "morvanelib/textdatabase.h"
#include "source/settings.h"
#include "morvanelib/sourcelocation.h"

namespace {

// Takes the location as a parameter, since asking for the current one here would name this
// function and not the caller.
CInternationalizedText GetCallerText(const CString& key, const std::source_location& caller)
{
    return GetText(CSourceLocation(caller.file_name(), static_cast<int>(caller.line())), key);
}

}  // namespace

CString GetLocalisedText(const CString& key, std::source_location caller)
{
    return GetCallerText(key, caller).GetString(GetSettings()->GetGuiBlock());
}

CString GetLocalisedText(const CString& key, const CString& variable, const CString& value,
                         std::source_location caller)
{
    CInternationalizedText text = GetCallerText(key, caller);
    // Has to come before GetString, which renders the text.
    text.AddString(variable, value);
    return text.GetString(GetSettings()->GetGuiBlock());
}
