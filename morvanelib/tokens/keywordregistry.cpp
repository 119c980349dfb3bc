#include "morvanelib/tokens/keywordregistry.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "morvanelib/core/string.h"
#include "morvanelib/core/ternary.h"
#include "morvanelib/platform/criticalsection.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/tokens/keywordtable.h"
#include "morvanelib/tokens/token.h"

namespace
{

struct CKeywordRegistry
{
    CTernary<int, -1> tree;
    std::atomic<bool> built{false};
    std::vector<CToken> runTimeWords;
    std::vector<CString> texts;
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

// A word registered before the fixed keywords are in the tree could take
// the id of a fixed keyword's text; building first rules that out.
void EnsureBuilt()
{
    if (!Registry().built.load(std::memory_order_acquire))
    {
        InitKeywordTree();
    }
}

void SetLexicalCodeTexts(std::vector<CString>& texts)
{
    static const struct
    {
        int code;
        const char* text;
    } kCodeTexts[] = {{1, "="}, {2, "\""}, {3, "{"},   {4, "}"},     {5, "("}, {6, ")"},
                      {8, ","}, {9, "#"},  {16, "\n"}, {17, "    "}, {18, " "}};
    for (const auto& entry : kCodeTexts)
    {
        texts[entry.code] = CString(entry.text);
    }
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
    registry.tree.SetBulkMode();
    for (int i = 0; i < GetKeywordCount(); ++i)
    {
        const CToken& keyword = GetKeyword(i);
        registry.tree.Add(CString(keyword.text), keyword.type);
    }
    registry.tree.Rebuild();
    registry.built.store(true, std::memory_order_release);
}

std::optional<int> FindKeywordId(const char* text)
{
    EnsureBuilt();
    if (text[0] == '\0')
    {
        return std::nullopt;
    }
    const int id = Registry().tree.Find(text);
    if (id < 0)
    {
        return std::nullopt;
    }
    return id;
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
    registry.tree.Add(CString(record.text), record.type);
    registry.runTimeWords.push_back(record);
    return record.type;
}

void BuildKeywordTextTable()
{
    CKeywordRegistry& registry = Registry();
    std::vector<CString>& texts = registry.texts;
    texts.assign(NextFreeId(), CString());
    for (int i = 0; i < GetKeywordCount(); ++i)
    {
        const CToken& keyword = GetKeyword(i);
        texts[keyword.type] = CString(keyword.text);
    }
    for (const CToken& word : registry.runTimeWords)
    {
        texts[word.type] = CString(word.text);
    }
    SetLexicalCodeTexts(texts);
}

CString GetKeywordText(int id)
{
    const std::vector<CString>& texts = Registry().texts;
    if (static_cast<int>(texts.size()) != NextFreeId())
    {
        BuildKeywordTextTable();
    }
    if (id < 0 || id >= static_cast<int>(texts.size()))
    {
        return CString();
    }
    return texts[id];
}

void FreeKeywordTree()
{
    CKeywordRegistry& registry = Registry();
    registry.runTimeWords.clear();
    registry.texts.clear();
    registry.tree.Clear();
    registry.built.store(false, std::memory_order_release);
}
