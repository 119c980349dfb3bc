/*
 * Names a region and writes out its province ids. The constructor looks the key up once and keeps
 * the result, which GetName returns unless it has to build a name from the first province.
 */
#include "source/map/region.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/token.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/localisedtext.h"
#include "source/common/nameorempty.h"
#include "source/map/map.h"
#include "source/map/provincetemplate.h"

CRegion::CRegion(const CString& key)
    : m_key(key), m_displayName(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key))
{
}

CString CRegion::GetName() const
{
    // A stored name equal to the key counts as untranslated; an empty region has no province to
    // borrow from.
    if (!(m_displayName == m_key) || IsEmpty())
        return m_displayName;
    const CProvinceTemplate* first = GetMap() ? GetMap()->GetProvinceTemplate(GetHeadData()) : nullptr;
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "REGION_NAME", "NAME",
                            NameOrEmpty(first));
}

void CRegion::WriteFields(CTokenWriter& writer)
{
    CToken token;
    writer.WriteToken(token.SetString(" "));
    for (const auto* node = GetHead(); node; node = node->next)
        writer.WriteToken(token.SetString(CString::FromInt(node->value) + " "));
}
