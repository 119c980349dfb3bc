#pragma once

#include "morvanelib/core/hashtable.h"
#include "morvanelib/core/string.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textentry.h"
#include "morvanelib/text/texttemplate.h"

#include <memory>
#include <vector>

class CByteBuffer;
class CSourceLocation;
class CTextTable;

// The localised texts of one language, filed by key.
class CTextDatabase
{
public:
    CTextDatabase();
    CTextDatabase(const CTextDatabase&) = delete;
    CTextDatabase& operator=(const CTextDatabase&) = delete;
    ~CTextDatabase();

    void Load(const CTextTable& table, int language);
    // The empty key yields the default entry; a missing key gets a new entry
    // without variants.
    CTextEntry& FindOrAdd(const CString& key);
    // Null when the key has no entry; the empty key never has one.
    CTextEntry* FindEntry(const CString& key);
    CInternationalizedText MakeText(const CString& key);
    const CTextTemplate& GetEmptyTemplate() const;

private:
    struct CTextKey
    {
        CString m_key;
        CTextEntry m_entry;
    };
    struct CKeyOf
    {
        const CString& operator()(const CTextKey& record) const { return record.m_key; }
    };

    CTextEntry& AddEntry(const CString& key, CTextEntry entry);

    CTextTemplate m_emptyTemplate;
    CTextEntry m_defaultEntry;
    CHashTable<CTextKey, CKeyOf> m_keys;
    std::vector<std::unique_ptr<CTextKey>> m_records;
};

// Builds the database of one language from the bytes of the CSV tables and
// installs it as the process-wide one.
void CreateTextDatabase(const CByteBuffer& buffer, int language);
// The process-wide database, created empty on first use.
CTextDatabase* GetTextDatabase();
// Deletes the installed database when it is replaced; null leaves none.
void SetTextDatabase(CTextDatabase* database);
// The one way to a displayed text. A missing key is added with its own name
// as its text.
CInternationalizedText GetText(const CSourceLocation& location, const CString& key);
CString GetLanguageName(int language);
