#pragma once

#include <array>
#include <memory>

#include "morvanelib/core/array.h"
#include "morvanelib/core/string.h"
#include "source/country/countrytag.h"

class CCountry;
class CTokenReader;

// The one owner of all countries: it builds them from the country list, keeps
// them by tag index (0 the null country) and finds tags by their letters
// through 64 buckets chosen by the sum of the letters. A bucket is an array,
// walked without a pointer chase: a save looks a tag up for every relation
// and every owner.
class CCountryDataBase
{
public:
    static constexpr int kBucketCount = 64;

    CCountryDataBase();
    ~CCountryDataBase();
    CCountryDataBase(const CCountryDataBase&) = delete;
    CCountryDataBase& operator=(const CCountryDataBase&) = delete;

    // Builds every country from the country list the reader stands in:
    // tag = definition file, or tag = { definition }.
    void Load(std::unique_ptr<CTokenReader> reader);
    // Applies "country_colors.txt": tag = { color1 = {..} color2 = {..} color3 = {..} }.
    void ReadColors(std::unique_ptr<CTokenReader> reader);

    int GetCount() const { return m_countries.GetSize(); }
    // Null outside 0 to GetCount() - 1.
    CCountry* GetCountry(int index) const;
    // The null tag for an index that names no country.
    CCountryTag GetTagOfIndex(int index) const;
    CCountryTag Lookup(const char* name) const;

    static CCountryTag GetTag(const CString& name);
    static CString GetNameText(const CCountryTag& tag);
    static CString GetAdjectiveText(const CCountryTag& tag);
    static CString GetFileName(const CCountryTag& tag);

private:
    void Clear();
    CCountry* AddCountry(const CString& letters);
    void ReadEntry(CTokenReader& reader);
    void ReadDefinition(CTokenReader& reader, CCountry& country);
    void CreateCountryTables();
    void LogCountries() const;

    CArray<CCountry*> m_countries;
    std::array<CArray<CCountryTag>, kBucketCount> m_buckets;
};

// Created on first use.
CCountryDataBase& GetCountryDataBase();
// Deletes the database with every country and empties the name, adjective
// and file name maps.
void ShutdownCountryDataBase();
