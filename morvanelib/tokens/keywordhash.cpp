#include "morvanelib/tokens/keywordhash.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace
{

constexpr int kInitialSlots = 64;

constexpr std::array<char, 256> kFolded = [] {
    std::array<char, 256> folded{};
    for (int code = 0; code < 256; ++code)
        folded[code] = static_cast<char>(code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code);
    return folded;
}();

char Fold(char character)
{
    return kFolded[static_cast<unsigned char>(character)];
}

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Full;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// Folds A to Z in every byte of the chunk, and only those: bit 0x20 is set
// in the bytes from 'A' to 'Z'; no carry crosses bytes.
std::uint64_t FoldChunkExactly(std::uint64_t chunk)
{
    const std::uint64_t low7 = chunk & kLowBits;
    const std::uint64_t atLeastA = low7 + (0x80 - 'A') * kOnes;
    const std::uint64_t aboveZ = low7 + (0x7F - 'Z') * kOnes;
    const std::uint64_t upper = atLeastA & ~aboveZ & ~chunk & kHighBits;
    return chunk | (upper >> 2);
}

} // namespace

CKeywordHash::CKeywordHash() : m_slots(kInitialSlots) {}

// The bytes after the last whole chunk are copied out, as the text may end
// anywhere.
std::uint32_t CKeywordHash::HashOf(const char* text, int length)
{
    const int whole = length & ~7;
    char tail[8] = {};
    std::memcpy(tail, text + whole, static_cast<std::size_t>(length - whole));
    return HashWithTail(text, length, tail);
}

void CKeywordHash::Add(const char* text, int id)
{
    const int length = static_cast<int>(std::strlen(text));
    if (length == 0 || Find(text, length) >= 0)
        return;
    if (2 * (m_count + 1) > static_cast<int>(m_slots.size()))
        Grow();
    CSlot entry;
    entry.hash = HashOf(text, length);
    entry.offset = static_cast<std::uint32_t>(m_texts.size());
    entry.length = length;
    entry.id = id;
    for (int index = 0; index < length; ++index)
        m_texts.push_back(Fold(text[index]));
    m_texts.resize(m_texts.size() + (-length & 7), '\0');
    Place(entry);
    ++m_count;
    m_longest = std::max(m_longest, length);
}

int CKeywordHash::Find(const char* text) const
{
    return Find(text, static_cast<int>(std::strlen(text)));
}

int CKeywordHash::Find(const char* text, int length) const
{
    return length > m_longest ? -1 : Find(text, length, HashOf(text, length));
}

// The bytes after the last whole chunk are copied out, as the text may end
// anywhere.
int CKeywordHash::Find(const char* text, int length, std::uint32_t hash) const
{
    if (length > m_longest)
        return -1;
    const int whole = length & ~7;
    char tail[8] = {};
    std::memcpy(tail, text + whole, static_cast<std::size_t>(length - whole));
    return FindWithTail(text, length, tail, hash);
}

void CKeywordHash::Clear()
{
    m_texts.clear();
    m_slots.assign(kInitialSlots, CSlot());
    m_count = 0;
    m_longest = 0;
}

bool CKeywordHash::Matches(const CSlot& slot, const char* text, const char* tail) const
{
    const char* folded = &m_texts[slot.offset];
    const int whole = slot.length & ~7;
    for (int index = 0; index < whole; index += 8)
    {
        if (FoldChunkExactly(LoadChunk(text + index)) != LoadChunk(folded + index))
            return false;
    }
    if (whole == slot.length)
        return true;
    return FirstBytes(FoldChunkExactly(LoadChunk(tail)), slot.length - whole) == LoadChunk(folded + whole);
}

void CKeywordHash::Grow()
{
    std::vector<CSlot> old(m_slots.size() * 2);
    old.swap(m_slots);
    for (const CSlot& entry : old)
    {
        if (entry.id >= 0)
            Place(entry);
    }
}

void CKeywordHash::Place(const CSlot& entry)
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t index = entry.hash & mask;
    while (m_slots[index].id >= 0)
        index = (index + 1) & mask;
    m_slots[index] = entry;
}
