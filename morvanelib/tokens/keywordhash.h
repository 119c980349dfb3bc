#pragma once

#include <cstdint>
#include <vector>

// An open-addressed table from keyword texts to ids, matched without regard
// to the case of A to Z only, as the C locale folds them. A lookup hashes the
// word once and compares a few folded bytes: no tree walk per character.
class CKeywordHash
{
public:
    CKeywordHash();

    // A text already present keeps its first id; an empty text is ignored.
    void Add(const char* text, int id);
    // The id of the text up to its NUL, or -1.
    int Find(const char* text) const;
    // The same for a text of the given length, without a NUL in it.
    int Find(const char* text, int length) const;
    // The same with the text's hash made beforehand, as a lexer makes it
    // while it scans the word. Linear probing; the table is at most half
    // full, so a run ends soon at an empty slot.
    int Find(const char* text, int length, std::uint32_t hash) const
    {
        if (length > m_longest)
            return -1;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t index = hash & mask;; index = (index + 1) & mask)
        {
            const CSlot& slot = m_slots[index];
            if (slot.id < 0)
                return -1;
            if (slot.hash == hash && Matches(slot, text, length))
                return slot.id;
        }
    }

    // Setting bit 0x20 of every byte folds A to Z along with a few other
    // bytes; those share a hash with their partners, and the comparison tells
    // them apart. A rotation and an exclusive or a byte, then one
    // multiplication: HashEnd(HashStep(... HashStep(0, c0) ..., cn), n).
    static std::uint32_t HashStep(std::uint32_t hash, char character)
    {
        return ((hash << 5) | (hash >> 27)) ^ (static_cast<unsigned char>(character) | 0x20u);
    }
    static std::uint32_t HashEnd(std::uint32_t hash, int length)
    {
        hash = (hash ^ static_cast<std::uint32_t>(length)) * 0x9E3779B1u;
        return hash ^ (hash >> 16);
    }
    static std::uint32_t HashOf(const char* text, int length);
    void Clear();

private:
    struct CSlot
    {
        std::uint32_t hash = 0;
        std::uint32_t offset = 0;
        int length = 0;
        int id = -1;
    };

    bool Matches(const CSlot& slot, const char* text, int length) const;
    void Grow();
    void Place(const CSlot& entry);

    // The folded texts, one after another.
    std::vector<char> m_texts;
    std::vector<CSlot> m_slots;
    int m_count = 0;
    // No longer text can match.
    int m_longest = 0;
};
