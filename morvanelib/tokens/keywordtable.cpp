#include "morvanelib/tokens/keywordtable.h"

#include <array>

#include "morvanelib/core/string.h"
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

constexpr int kKeywordCount = sizeof(kKeywordEntries) / sizeof(kKeywordEntries[0]);
static_assert(kKeywordCount == 1780, "the fixed vocabulary has 1780 keywords");

using CKeywordTokens = std::array<CToken, kKeywordCount>;

// Filled on first use, so that words registered by static initialisers of
// other files never see an empty table.
const CKeywordTokens& KeywordTokens()
{
    static const CKeywordTokens tokens = [] {
        CKeywordTokens filled{};
        for (int i = 0; i < kKeywordCount; ++i)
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
    KeywordTokens();
}

int GetKeywordCount()
{
    return kKeywordCount;
}

const CToken& GetKeyword(int index)
{
    static const CToken empty{};
    if (index < 0 || index >= kKeywordCount)
    {
        return empty;
    }
    return KeywordTokens()[index];
}
