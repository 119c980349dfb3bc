/*
 * Resolves tags against the current game state, from index to country and from letters to tag.
 */
#include "source/countrytag.h"

#include "morvanelib/string.h"
#include "source/country.h"
#include "source/gamestate.h"

bool CCountryTag::IsRebelTag() const
{
    return m_letters[0] == 'R' && m_letters[1] == 'E' && m_letters[2] == 'B';
}

CCountry* CCountryTag::GetCountry() const
{
    return GetCurrentGameState().GetCountryByIndex(m_index);
}

CCountryTag LookupCountryTag(const CString& letters)
{
    // Only the first three letters count, in either case, so "abcd" finds the country ABC.
    CString name = letters.Mid(0, 3);
    name.ToUpper();
    const CGameState& state = GetCurrentGameState();
    // Index 0 belongs to the null tag, so the search starts at 1.
    for (int index = 1; index < state.GetNumCountries(); ++index) {
        const CCountry* country = state.GetCountryByIndex(index);
        if (!country)
            continue;
        CString countryName(country->GetTag().GetLetters());
        countryName.ToUpper();
        if (countryName == name)
            return country->GetTag();
    }
    return CCountryTag();
}
