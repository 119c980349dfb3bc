/*
 * Resolves a tag through the country database, which holds the countries and their texts; the tag
 * itself carries just letters and an index. Only the rebel test works from the letters alone.
 */
#include "source/country/countrytag.h"

#include "source/country/countrydatabase.h"

bool CCountryTag::IsRebelTag() const
{
    // Asked for every pair of countries that may fight: no library call.
    return m_letters[0] == 'R' && m_letters[1] == 'E' && m_letters[2] == 'B' && m_letters[3] == '\0';
}

CString CCountryTag::GetName() const
{
    return CCountryDataBase::GetNameText(*this);
}

CString CCountryTag::GetAdjective() const
{
    return CCountryDataBase::GetAdjectiveText(*this);
}

CCountry* CCountryTag::GetCountry() const
{
    return GetCountryDataBase().GetCountry(m_index);
}

CCountryTag CCountryTag::GetTagOfIndex(int index)
{
    return GetCountryDataBase().GetTagOfIndex(index);
}

CCountryTag LookupCountryTag(const char* name)
{
    return GetCountryDataBase().Lookup(name);
}

CCountryTag LookupCountryTag(const CString& name)
{
    return LookupCountryTag(name.GetCharPtr());
}

CCountry* CountryOf(const CCountryTag& tag)
{
    // The null tag is turned away before the database is asked, so callers need only a null check.
    return tag.IsNull() ? nullptr : tag.GetCountry();
}
