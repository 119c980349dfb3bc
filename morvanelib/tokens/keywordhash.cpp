#include "morvanelib/tokens/keywordhash.h"

namespace
{

constexpr int kInitialSlots = 64;

char Fold(char character)
{
    return static_cast<unsigned char>(character - 'A') < 26 ? static_cast<char>(character + ('a' - 'A')) : character;
}

// FNV-1a over the folded bytes.
std::uint32_t HashOf(const char* text)
{
    std::uint32_t hash = 2166136261u;
    for (; *text; ++text)
        hash = (hash ^ static_cast<unsigned char>(Fold(*text))) * 16777619u;
    return hash;
}

bool MatchesFolded(const char* text, const char* folded)
{
    for (; *text && Fold(*text) == *folded; ++text, ++folded)
    {
    }
    return *text == '\0' && *folded == '\0';
}

} // namespace

CKeywordHash::CKeywordHash() : m_slots(kInitialSlots) {}

void CKeywordHash::Add(const char* text, int id)
{
    if (text[0] == '\0' || Find(text) >= 0)
        return;
    if (2 * (m_count + 1) > static_cast<int>(m_slots.size()))
        Grow();
    CSlot entry;
    entry.hash = HashOf(text);
    entry.offset = static_cast<std::uint32_t>(m_texts.size());
    entry.id = id;
    for (; *text; ++text)
        m_texts.push_back(Fold(*text));
    m_texts.push_back('\0');
    Place(entry);
    ++m_count;
}

int CKeywordHash::Find(const char* text) const
{
    const CSlot* slot = FindSlot(text, HashOf(text));
    return slot ? slot->id : -1;
}

void CKeywordHash::Clear()
{
    m_texts.clear();
    m_slots.assign(kInitialSlots, CSlot());
    m_count = 0;
}

// Linear probing; the table is at most half full, so a run ends soon at an
// empty slot.
const CKeywordHash::CSlot* CKeywordHash::FindSlot(const char* text, std::uint32_t hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t index = hash & mask;; index = (index + 1) & mask)
    {
        const CSlot& slot = m_slots[index];
        if (slot.id < 0)
            return nullptr;
        if (slot.hash == hash && MatchesFolded(text, &m_texts[slot.offset]))
            return &slot;
    }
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
