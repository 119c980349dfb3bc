/*
 * Looks up script texts by key, either finished through GetScriptText or as a template that the
 * caller fills and then passes to RenderScriptText.
 */
#include "source/script/scripttext.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/config/settings.h"

CString GetScriptText(const char* key)
{
    // The source location passed on is this line's, not the caller's.
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

CInternationalizedText GetScriptTemplate(const char* key)
{
    return GetText(CSourceLocation(__FILE__, __LINE__), key);
}

CString RenderScriptText(CInternationalizedText& text)
{
    return text.GetString(GetSettings()->GetGuiBlock());
}

CString Highlighted(const CString& text)
{
    return CString(kColourNeutral) + text + kColourEnd;
}
