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
    void Clear();

private:
    struct CSlot
    {
        std::uint32_t hash = 0;
        std::uint32_t offset = 0;
        int id = -1;
    };

    const CSlot* FindSlot(const char* text, std::uint32_t hash) const;
    void Grow();
    void Place(const CSlot& entry);

    // The folded texts, each ending in a NUL, one after another.
    std::vector<char> m_texts;
    std::vector<CSlot> m_slots;
    int m_count = 0;
};
