/*
 * Names a region and writes its province ids as text tokens. The display name is looked up once,
 * at construction, so the texts must be loaded by then.
 */
#include "source/region.h"

#include "morvanelib/token.h"
#include "morvanelib/tokenwriter.h"
#include "source/localisation.h"
#include "source/map.h"
#include "source/provincetemplate.h"

CRegion::CRegion(const CString& key) : m_key(key), m_displayName(GetLocalisedText(key)) {}

CString CRegion::GetName() const
{
    // A name equal to the key counts as untranslated; a non-empty region is then named after its
    // first province.
    if (!(m_displayName == m_key) || IsEmpty())
        return m_displayName;
    const CProvinceTemplate* first = GetMap() ? GetMap()->GetProvinceTemplate(GetHeadData()) : nullptr;
    return GetLocalisedText("REGION_NAME", "NAME", first ? first->GetName() : CString());
}

void CRegion::WriteFields(CTokenWriter& writer)
{
    CToken token;
    writer.WriteToken(token.SetString(" "));
    // Provinces 5 and 12 are written as "5 " and "12 ".
    for (const auto* node = GetHead(); node; node = node->next)
        writer.WriteToken(token.SetString(CString::FromInt(node->value) + " "));
}
