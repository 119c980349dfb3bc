#include "source/localisedtext.h"

#include "morvanelib/sourcelocation.h"
#include "morvanelib/textdatabase.h"
#include "source/settings.h"

CString GetLocalisedText(const CSourceLocation& location, const CString& key)
{
    return GetText(location, key).GetString(GetSettings()->GetGuiBlock());
}
