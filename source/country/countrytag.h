#pragma once

#include "morvanelib/core/string.h"

class CCountry;

// The name of a country in data files, saves, commands and scripts: three
// letters and the country's index in the country database. "---" with index
// 0 is the null tag, which lookups that find nothing return. Tags are values,
// copied freely; two tags are equal when their indexes are.
class CCountryTag
{
public:
    // The null tag.
    constexpr CCountryTag() : CCountryTag("---", 0) {}
    // Reads at most the first three letters; a shorter text leaves the rest
    // zero.
    constexpr CCountryTag(const char* letters, int index) : m_index(index)
    {
        for (int position = 0; position < 3 && letters[position] != '\0'; ++position)
            m_letters[position] = letters[position];
    }

    constexpr const char* GetLetters() const { return m_letters; }
    CString GetString() const { return CString(m_letters); }
    constexpr int GetIndex() const { return m_index; }
    // No country: the index is 0.
    constexpr bool IsNull() const { return m_index == 0; }

    // The letters are exactly "REB", in this case.
    bool IsRebelTag() const;
    // Every tag but the rebels' counts as real, the null tag included.
    bool IsReal() const { return !IsRebelTag(); }

    CString GetName() const;
    CString GetAdjective() const;
    // Null for an index that names no country of the database.
    CCountry* GetCountry() const;
    static CCountryTag GetTagOfIndex(int index);

    friend constexpr bool operator==(const CCountryTag& a, const CCountryTag& b)
    {
        return a.m_index == b.m_index;
    }

private:
    char m_letters[4] = {};
    int m_index;
};

// The tag that stands for no country.
inline constexpr CCountryTag kNullCountryTag("---", 0);

// The tag's country; null for the null tag, which leads nothing.
CCountry* CountryOf(const CCountryTag& tag);

// The tag named by the first three characters of the name (see the country
// database for the case rules); the null tag when no country has it.
CCountryTag LookupCountryTag(const char* name);
CCountryTag LookupCountryTag(const CString& name);
