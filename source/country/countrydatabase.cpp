/*
 * Builds the countries from the country list and finds them again by index or by the letters of
 * their tag. Load empties what is there, puts the null country at index 0 and then adds a country
 * for each accepted entry, so a tag's index is its place in the array. ReadColors finds its
 * countries through the buckets that Load fills, so it has to run after Load. The names,
 * adjectives and file names sit in process-wide maps outside the database, which the static text
 * getters read.
 */
#include "source/country/countrydatabase.h"

#include <map>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/io/filepath.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/processholder.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/common/fieldreading.h"
#include "source/common/localisedtext.h"
#include "source/config/directorysettings.h"
#include "source/country/country.h"

namespace {

constexpr int kTagLength = 3;

// Keyed by the tag's letters; a lookup of an absent tag adds an empty entry.
using CTagTextMap = std::map<CString, CString>;

// The process-wide maps of the countries' texts, beside the database.
struct CCountryTexts
{
    CTagTextMap names;
    CTagTextMap adjectives;
    CTagTextMap fileNames;
};

CProcessHolder<CCountryTexts> g_texts;
CProcessHolder<CCountryDataBase> g_dataBase;

// The letters of a name as a lookup sees them: the first three characters,
// a shorter name padded with zero bytes.
struct CLetters
{
    char letters[kTagLength] = {};

    explicit CLetters(const char* name)
    {
        // Stops at the terminator, so a short name is not read past its end, and cuts a long one:
        // "ENGL" is looked up as "ENG". The name must not be null.
        for (int i = 0; i < kTagLength && name[i] != '\0'; ++i)
            letters[i] = name[i];
    }
};

// The sum of the character codes as signed bytes; characters beyond 7-bit
// ASCII can make it negative, and then the name has no bucket.
int BucketOf(const CLetters& name)
{
    int sum = 0;
    for (char letter : name.letters)
        sum += static_cast<signed char>(letter);
    // "ENG" gives 69 + 78 + 71 = 218, and 218 % 64 = 26. A negative sum is sorted out first
    // because % keeps the sign and could give an index below zero.
    return sum < 0 ? -1 : sum % CCountryDataBase::kBucketCount;
}

char FoldCase(char letter)
{
    return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

bool SameLetters(const CLetters& name, const CCountryTag& tag)
{
    for (int i = 0; i < kTagLength; ++i) {
        if (FoldCase(name.letters[i]) != FoldCase(tag.GetLetters()[i]))
            return false;
    }
    return true;
}

// One entry of the colour file: the three colours of a country.
class CCountryColors : public CPersistent
{
public:
    explicit CCountryColors(CCountry& country) : m_country(country) {}

    void ReadField(CTokenReader& reader, int key) override
    {
        // The three colour keywords must have consecutive ids, as the distance from the first is
        // the slot, 0 to 2.
        const int slot = key - kKeywordColor1;
        if (key < kKeywordColor1 || key > kKeywordColor3) {
            CPersistent::ReadField(reader, key);
            return;
        }
        CColor color;
        if (ReadBlockInto(reader, color))
            m_country.SetColor(slot, color);
    }

private:
    CCountry& m_country;
};

} // namespace

CCountryDataBase::CCountryDataBase() = default;

CCountryDataBase::~CCountryDataBase()
{
    Clear();
}

void CCountryDataBase::Clear()
{
    // The countries are owned here and must be deleted before their pointers are dropped. The
    // buckets go too, so no tag is found for a country that is gone; the text maps keep their
    // entries.
    for (CCountry* country : m_countries)
        delete country;
    m_countries.RemoveAll();
    for (CArray<CCountryTag>& bucket : m_buckets)
        bucket.RemoveAll();
}

CCountry* CCountryDataBase::GetCountry(int index) const
{
    return index >= 0 && index < m_countries.GetSize() ? m_countries.GetAt(index) : nullptr;
}

CCountryTag CCountryDataBase::GetTagOfIndex(int index) const
{
    const CCountry* country = GetCountry(index);
    return country ? country->GetCountryTag() : CCountryTag();
}

// Found only when written in the case of its definition, or in a case whose
// letters sum to the same bucket.
CCountryTag CCountryDataBase::Lookup(const char* name) const
{
    const CLetters letters(name);
    // A capital and its small letter are 32 apart, so "eng" sums to 314 and looks in bucket 58,
    // missing "ENG" in 26, while "Eng" sums to 282 and does land in 26, where SameLetters accepts
    // it.
    const int bucket = BucketOf(letters);
    if (bucket < 0)
        return CCountryTag();
    for (const CCountryTag& tag : m_buckets[bucket]) {
        // Different tags can share a bucket, as "ABC" and "CBA" do, so the letters decide.
        if (SameLetters(letters, tag))
            return tag;
    }
    return CCountryTag();
}

CCountry* CCountryDataBase::AddCountry(const CString& letters)
{
    // The index is the array size before the Add, which keeps it equal to the country's position,
    // as GetCountry expects. Putting the tag in a bucket is left to the caller.
    CCountry* country = new CCountry(CCountryTag(letters.GetCharPtr(), m_countries.GetSize()));
    m_countries.Add(country);
    return country;
}

void CCountryDataBase::Load(std::unique_ptr<CTokenReader> reader)
{
    Clear();
    AddCountry("---");
    // 88 * 3 = 264 puts this second spelling of the null country in bucket 8; "---" itself goes in
    // no bucket.
    m_buckets[BucketOf(CLetters("XXX"))].Add(CCountryTag("XXX", 0));
    ReadPairs(*reader, [this](CTokenReader& listReader, int) { ReadEntry(listReader); });
    CreateCountryTables();
    LogCountries();
}

void CCountryDataBase::ReadEntry(CTokenReader& reader)
{
    const CString key(reader.GetKey().text);
    if (key.GetLength() != kTagLength) {
        reader.SkipValue();
        return;
    }
    // The first entry for a tag wins; index 0, the null country, does not count as taken.
    if (Lookup(key.GetCharPtr()).GetIndex() > 0) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Duplicate Country Tag - " << key << "\n";
        reader.SkipValue();
        return;
    }
    CCountry* country = AddCountry(key);
    const int bucket = BucketOf(CLetters(key.GetCharPtr()));
    // Without a bucket the country can still be reached by index but not by its letters.
    if (bucket >= 0)
        m_buckets[bucket].Add(country->GetCountryTag());
    g_texts.Get().names[key] = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
    g_texts.Get().adjectives[key] = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key + "_ADJ");
    if (reader.GetValue().type == kTokenOpenBrace)
        reader.ReadObject(country);
    else
        ReadDefinition(reader, *country);
}

// A definition file that cannot be opened throws to the caller.
void CCountryDataBase::ReadDefinition(CTokenReader& reader, CCountry& country)
{
    CString fileName;
    reader.ReadString(fileName);
    const CString path = GetDirectorySettings()->GetFilePath(kFolderCommon, ToSystemPath(fileName));
    OpenDataFile(path)->ReadObject(&country);
    country.KeepStartPolitics();
    g_texts.Get().fileNames[country.GetCountryTag().GetString()] = path;
}

void CCountryDataBase::CreateCountryTables()
{
    for (CCountry* country : m_countries)
        country->CreateCountryTables();
}

void CCountryDataBase::LogCountries() const
{
    for (const CCountry* country : m_countries) {
        const CCountryTag& tag = country->GetCountryTag();
        CLogStream(__FILE__, __LINE__, LOG_SETUP) << "Country ID #" << tag.GetIndex() << " tag = "
                                                  << tag.GetLetters() << " name = " << tag.GetName() << "\n";
    }
    // Index 0, the null country, and index 1, the first in the list, are not checked. Load calls
    // this before ReadColors can reach the new countries, so the colours seen here come from the
    // definitions.
    for (int index = 2; index < m_countries.GetSize(); ++index) {
        const CCountry* country = m_countries.GetAt(index);
        if (!country->HasColor())
            CLogStream(__FILE__, __LINE__, LOG_ERROR)
                << country->GetCountryTag().GetLetters() << " has no color defined. \n";
    }
    for (int bucket = 0; bucket < kBucketCount; ++bucket)
        CLogStream(__FILE__, __LINE__, LOG_SETUP)
            << "Bucket #" << bucket << " size = " << m_buckets[bucket].GetSize() << "\n";
}

// A tag that names no country gives its colours to the null country.
void CCountryDataBase::ReadColors(std::unique_ptr<CTokenReader> reader)
{
    while (NextBlockEntry(*reader)) {
        CCountry* country = GetCountry(Lookup(reader->GetKey().text).GetIndex());
        if (!country) {
            reader->SkipValue();
            continue;
        }
        CCountryColors colors(*country);
        reader->ReadObject(&colors);
    }
}

CCountryTag CCountryDataBase::GetTag(const CString& name)
{
    return LookupCountryTag(name);
}

CString CCountryDataBase::GetNameText(const CCountryTag& tag)
{
    return g_texts.Get().names[tag.GetString()];
}

CString CCountryDataBase::GetAdjectiveText(const CCountryTag& tag)
{
    return g_texts.Get().adjectives[tag.GetString()];
}

CString CCountryDataBase::GetFileName(const CCountryTag& tag)
{
    return g_texts.Get().fileNames[tag.GetString()];
}

CCountryDataBase& GetCountryDataBase()
{
    return g_dataBase.Get();
}

void ShutdownCountryDataBase()
{
    g_texts.Release();
    g_dataBase.Release();
}
