#include "morvanelib/tokens/keywordregistry.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "morvanelib/core/string.h"
#include "morvanelib/tokens/keywordhash.h"
#include "morvanelib/platform/criticalsection.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/tokens/keywordtable.h"
#include "morvanelib/tokens/token.h"

namespace
{

struct CKeywordRegistry
{
    // The fixed keywords and, after them, the run-time words.
    CKeywordHash words;
    std::atomic<bool> built{false};
    std::vector<CToken> runTimeWords;
    // Empty until first asked for, then extended with every run-time word;
    // never moved, so that a text handed out stays in place.
    std::deque<CString> texts;
    // The same texts as records, id for id.
    std::vector<CKeywordRecord> records;
};

CKeywordRegistry& Registry()
{
    static CKeywordRegistry registry;
    return registry;
}

int HighestFixedId()
{
    static const int highest = [] {
        int id = 0;
        for (int i = 0; i < GetKeywordCount(); ++i)
        {
            id = std::max(id, GetKeyword(i).type);
        }
        return id;
    }();
    return highest;
}

// One more than the highest id given out. Run-time words get consecutive ids
// after the fixed ones, so this follows from their count.
int NextFreeId()
{
    return HighestFixedId() + 1 + static_cast<int>(Registry().runTimeWords.size());
}

// A word registered before the fixed keywords are in the hash could take
// the id of a fixed keyword's text; building first rules that out.
void EnsureBuilt()
{
    if (!Registry().built.load(std::memory_order_acquire))
    {
        InitKeywordTree();
    }
}

void SetLexicalCodeTexts(std::deque<CString>& texts)
{
    for (int code = 0; code <= kTokenUnsigned; ++code)
    {
        const std::string_view text = kLexicalCodeTexts[code];
        if (!text.empty())
        {
            texts[code] = CString(text.data(), static_cast<int>(text.size()));
        }
    }
}

CKeywordRecord MakeRecord(const CString& text)
{
    CKeywordRecord record{};
    if (text.GetLength() <= CKeywordRecord::kMaxLength)
    {
        std::memcpy(record.text, text.GetCharPtr(), static_cast<std::size_t>(text.GetLength()));
        record.text[CKeywordRecord::kSize - 1] = static_cast<char>(text.GetLength());
    }
    return record;
}

void AddText(CKeywordRegistry& registry, const char* text)
{
    registry.texts.emplace_back(text);
    registry.records.push_back(MakeRecord(registry.texts.back()));
}

} // namespace

// The flag is tested again under the lock, so that of two lexers made at
// once on different threads only one builds.
void InitKeywordTree()
{
    CKeywordRegistry& registry = Registry();
    if (registry.built.load(std::memory_order_acquire))
        return;
    const std::unique_ptr<TCriticalSection> lock =
        GetSystemInterface()->CreateLock(CString("MORVANE_LEXER_MUTEX"));
    if (lock)
        lock->Lock();
    if (!registry.built.load(std::memory_order_acquire))
        BuildKeywordTree();
    if (lock)
        lock->Unlock();
}

void BuildKeywordTree()
{
    CKeywordRegistry& registry = Registry();
    for (int i = 0; i < GetKeywordCount(); ++i)
    {
        const CToken& keyword = GetKeyword(i);
        registry.words.Add(keyword.text, keyword.type);
    }
    registry.built.store(true, std::memory_order_release);
}

std::optional<int> FindKeywordId(const char* text)
{
    EnsureBuilt();
    const int id = Registry().words.Find(text);
    if (id < 0)
    {
        return std::nullopt;
    }
    return id;
}

const CKeywordHash& GetKeywordHash()
{
    EnsureBuilt();
    return Registry().words;
}

int GetOrAddKeywordId(const CString& word)
{
    CToken record{};
    record.SetKeyword(NextFreeId(), word);
    if (record.text[0] == '\0')
    {
        return 0;
    }
    // Looked up as stored: a word longer than a token keeps one id.
    if (const std::optional<int> known = FindKeywordId(record.text))
    {
        return *known;
    }
    CKeywordRegistry& registry = Registry();
    registry.words.Add(record.text, record.type);
    registry.runTimeWords.push_back(record);
    if (!registry.texts.empty())
    {
        AddText(registry, record.text);
    }
    return record.type;
}

// Appends the texts of the ids given out since the last call.
void BuildKeywordTextTable()
{
    CKeywordRegistry& registry = Registry();
    std::deque<CString>& texts = registry.texts;
    const int firstRunTimeId = HighestFixedId() + 1;
    if (texts.empty())
    {
        texts.resize(firstRunTimeId);
        for (int i = 0; i < GetKeywordCount(); ++i)
        {
            const CToken& keyword = GetKeyword(i);
            texts[keyword.type] = CString(keyword.text);
        }
        SetLexicalCodeTexts(texts);
        for (const CString& text : texts)
        {
            registry.records.push_back(MakeRecord(text));
        }
    }
    for (int id = static_cast<int>(texts.size()); id < NextFreeId(); ++id)
    {
        AddText(registry, registry.runTimeWords[id - firstRunTimeId].text);
    }
}

// Once made, the table grows with every word registered, so only its first
// use builds it: writers ask for a text with every key.
const std::deque<CString>& GetKeywordTextTable()
{
    const std::deque<CString>& texts = Registry().texts;
    if (texts.empty())
    {
        BuildKeywordTextTable();
    }
    return texts;
}

const std::vector<CKeywordRecord>& GetKeywordRecordTable()
{
    GetKeywordTextTable();
    return Registry().records;
}

const CString& GetKeywordText(int id)
{
    static const CString empty;
    const std::deque<CString>& texts = GetKeywordTextTable();
    if (id < 0 || id >= static_cast<int>(texts.size()))
    {
        return empty;
    }
    return texts[id];
}

void FreeKeywordTree()
{
    CKeywordRegistry& registry = Registry();
    registry.runTimeWords.clear();
    registry.texts.clear();
    registry.records.clear();
    registry.words.Clear();
    registry.built.store(false, std::memory_order_release);
}
