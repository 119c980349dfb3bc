/*
 * Builds the keyword table and serves lookups of texts that have no padding after them. Add stores
 * the folded text in m_texts and a slot pointing to it in m_slots; Find hashes the word the same
 * way and probes from the slot the hash selects. Slots keep their hash, so adding and finding must
 * use the same hash functions.
 */
#include "morvanelib/tokens/keywordhash.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace
{

// A power of two, which Grow only doubles, so that the size less one works as a probe mask.
constexpr int kInitialSlots = 64;

constexpr std::array<char, 256> kFolded = [] {
    std::array<char, 256> folded{};
    for (int code = 0; code < 256; ++code)
        folded[code] = static_cast<char>(code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code);
    return folded;
}();

char Fold(char character)
{
    // Plain char may be signed; without the cast a byte such as 0xE9 could index below the table.
    return kFolded[static_cast<unsigned char>(character)];
}

} // namespace

CKeywordHash::CKeywordHash() : m_slots(kInitialSlots), m_mask(kInitialSlots - 1) {}

// The bytes after the last whole chunk are copied out, as the text may end
// anywhere.
std::uint32_t CKeywordHash::HashOf(const char* text, int length)
{
    // Rounds down to a multiple of 8: a length of 13 gives 8, leaving 5 bytes for the tail.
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
    // Growing comes before placing, so empty slots remain to end every probe: with 64 slots, the
    // 33rd word doubles the table.
    if (2 * (m_count + 1) > static_cast<int>(m_slots.size()))
        Grow();
    CSlot entry;
    entry.hash = HashOf(text, length);
    entry.offset = static_cast<std::uint32_t>(m_texts.size());
    entry.length = length;
    entry.id = id;
    // Each chunk takes 16 bytes in m_texts, so a 10-byte word takes 32. Bytes past the end stay
    // zero in both halves, matching the cleared bytes of a looked-up text.
    for (int chunk = 0; chunk < length; chunk += 8)
    {
        char folded[8] = {};
        char letters[8] = {};
        for (int index = 0; index < 8 && chunk + index < length; ++index)
        {
            folded[index] = Fold(text[chunk + index]);
            letters[index] = folded[index] >= 'a' && folded[index] <= 'z' ? 0x20 : 0;
        }
        m_texts.insert(m_texts.end(), folded, folded + 8);
        m_texts.insert(m_texts.end(), letters, letters + 8);
    }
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
    // The mask must follow the slots back to their first size, or probes would index past them.
    m_mask = kInitialSlots - 1;
    m_count = 0;
    m_longest = 0;
}

bool CKeywordHash::MatchesLong(const CSlot& slot, const char* text, const char* tail) const
{
    const int whole = slot.length & ~7;
    for (int index = 0; index < whole; index += 8)
    {
        if (!MatchesChunk(slot.offset, index / 8, LoadChunk(text + index)))
            return false;
    }
    return whole == slot.length ||
           MatchesChunk(slot.offset, whole / 8, FirstBytes(LoadChunk(tail), slot.length - whole));
}

void CKeywordHash::Grow()
{
    std::vector<CSlot> old(m_slots.size() * 2);
    // After the swap m_slots is the larger, empty table and old holds the entries. Their stored
    // hashes and offsets stay good, as m_texts is untouched.
    old.swap(m_slots);
    m_mask = m_slots.size() - 1;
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
    // Texts are not compared here: Add has already ruled out duplicates, and Grow moves entries
    // that are distinct.
    while (m_slots[index].id >= 0)
        index = (index + 1) & mask;
    m_slots[index] = entry;
}
