/*
 * Turns the included keyword entries into an array of tokens, filled once on first use, and hands
 * them out by index as references.
 */
#include "morvanelib/tokens/keywordtable.h"

#include <array>

#include "morvanelib/core/string.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/token.h"

namespace
{

struct CKeywordEntry
{
    int id;
    const char* text;
};

constexpr CKeywordEntry kKeywordEntries[] = {
#include "morvanelib/tokens/keywordentries.inc"
};

constexpr int kEntryCount = sizeof(kKeywordEntries) / sizeof(kKeywordEntries[0]);
// With id 20 + i at index i, the last index, kEntryCount - 1, has the id kFirstRunTimeKeywordId -
// 1, right below the first run-time word.
static_assert(kEntryCount == kFirstRunTimeKeywordId - 20, "the table runs from id 21 to the run-time words without a gap");

using CKeywordTokens = std::array<CToken, kEntryCount>;

// Filled on first use, so that words registered by static initialisers of
// other files never see an empty table.
const CKeywordTokens& KeywordTokens()
{
    static const CKeywordTokens tokens = [] {
        CKeywordTokens filled{};
        for (int i = 0; i < kEntryCount; ++i)
        {
            filled[i].SetKeyword(kKeywordEntries[i].id, CString(kKeywordEntries[i].text));
        }
        return filled;
    }();
    return tokens;
}

} // namespace

void InitKeywordTokens()
{
    // The call alone fills the table; later calls find it made.
    KeywordTokens();
}

int GetKeywordCount()
{
    return kEntryCount;
}

const CToken& GetKeyword(int index)
{
    // Static, as the caller gets a reference to it.
    static const CToken empty{};
    if (index < 0 || index >= kEntryCount)
    {
        return empty;
    }
    return KeywordTokens()[index];
}
