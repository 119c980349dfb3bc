#pragma once

#include <cstdint>
#include <cstring>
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
    // The same with the text's hash made beforehand.
    int Find(const char* text, int length, std::uint32_t hash) const;

    // The same for a text in a buffer that may be read in whole 8-byte
    // chunks up to the first multiple of 8 at or past its end, as a token's
    // text may: a lexer hashes a word only once it knows it is no number.
    int FindPadded(const char* text, int length) const { return FindPadded(text, length, text); }
    // The same with the hash made from a padded copy of the text elsewhere.
    int FindPadded(const char* text, int length, const char* paddedCopy) const
    {
        return length > m_longest ? -1
                                  : FindWithTail(text, length, text + (length & ~7), HashOfPadded(paddedCopy, length));
    }

    // The same for a text of 1 to 16 bytes, whose hash and comparison
    // both come from the one or two chunks at the source: most keywords are
    // short.
    int FindShort(const char* paddedText, int length) const
    {
        const std::uint64_t first = LoadChunk(paddedText);
        if (length <= 8)
        {
            const std::uint32_t hash = HashEnd(HashChunk(0, FoldedChunk(first, length)), length);
            return FindChunks(hash, length, FirstBytes(FoldChunkExactly(first), length), 0);
        }
        const std::uint64_t second = LoadChunk(paddedText + 8);
        const int rest = length - 8;
        const std::uint32_t hash =
            HashEnd(HashChunk(HashChunk(0, FoldedChunk(first, 8)), FoldedChunk(second, rest)), length);
        return FindChunks(hash, length, FoldChunkExactly(first), FirstBytes(FoldChunkExactly(second), rest));
    }

    static std::uint32_t HashOfPadded(const char* text, int length)
    {
        return HashWithTail(text, length, text + (length & ~7));
    }
    static std::uint32_t HashOf(const char* text, int length);
    void Clear();

private:
    // Eight bytes at a time, each with bit 0x20 set, which folds A to Z along
    // with a few other bytes; those share a hash with their partners, and the
    // comparison tells them apart. The bytes after the last whole chunk are
    // read as a chunk from the tail, of which the bytes past the end are
    // left out.
    static std::uint32_t HashWithTail(const char* text, int length, const char* tail)
    {
        const int whole = length & ~7;
        std::uint64_t hash = 0;
        for (int index = 0; index < whole; index += 8)
            hash = HashChunk(hash, FoldedChunk(LoadChunk(text + index), 8));
        if (whole < length)
            hash = HashChunk(hash, FoldedChunk(LoadChunk(tail), length - whole));
        return HashEnd(hash, length);
    }
    static std::uint64_t LoadChunk(const char* bytes)
    {
        std::uint64_t chunk;
        std::memcpy(&chunk, bytes, sizeof chunk);
        return chunk;
    }
    // The first count bytes (in memory order, so the low ones) folded, the
    // others cleared.
    static std::uint64_t FoldedChunk(std::uint64_t chunk, int count)
    {
        return FirstBytes(chunk | 0x2020202020202020ull, count);
    }
    static std::uint64_t FirstBytes(std::uint64_t chunk, int count)
    {
        const std::uint64_t kept = count == 8 ? ~0ull : (1ull << (8 * count)) - 1;
        return chunk & kept;
    }
    static std::uint64_t HashChunk(std::uint64_t hash, std::uint64_t chunk)
    {
        hash = (hash ^ chunk) * 0x9E3779B97F4A7C15ull;
        return hash ^ (hash >> 32);
    }
    static std::uint32_t HashEnd(std::uint64_t hash, int length)
    {
        hash = (hash ^ static_cast<std::uint64_t>(length)) * 0xBF58476D1CE4E5B9ull;
        return static_cast<std::uint32_t>(hash >> 32);
    }

    struct CSlot
    {
        std::uint32_t hash = 0;
        std::uint32_t offset = 0;
        int length = 0;
        int id = -1;
    };

    // Linear probing; the table is at most half full, so a run ends soon at
    // an empty slot. The text's bytes after its last whole chunk are read
    // as a chunk from the tail.
    int FindWithTail(const char* text, int length, const char* tail, std::uint32_t hash) const
    {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t index = hash & mask;; index = (index + 1) & mask)
        {
            const CSlot& slot = m_slots[index];
            if (slot.id < 0)
                return -1;
            if (slot.hash == hash && slot.length == length && Matches(slot, text, tail))
                return slot.id;
        }
    }
    // Compares a chunk at a time with the folded text, stored with zero
    // bytes up to a whole chunk. Most keywords fit in one chunk, compared
    // here without a call.
    bool Matches(const CSlot& slot, const char* text, const char* tail) const
    {
        if (slot.length > 8)
            return MatchesLong(slot, text, tail);
        const std::uint64_t chunk = LoadChunk(slot.length < 8 ? tail : text);
        return FirstBytes(FoldChunkExactly(chunk), slot.length) == LoadChunk(&m_texts[slot.offset]);
    }
    bool MatchesLong(const CSlot& slot, const char* text, const char* tail) const;
    // The probe for a folded text of up to two chunks, the second 0 for a
    // text of up to 8 bytes, whose stored text has no second chunk.
    int FindChunks(std::uint32_t hash, int length, std::uint64_t first, std::uint64_t second) const
    {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t index = hash & mask;; index = (index + 1) & mask)
        {
            const CSlot& slot = m_slots[index];
            if (slot.id < 0)
                return -1;
            if (slot.hash == hash && slot.length == length && LoadChunk(&m_texts[slot.offset]) == first &&
                (length <= 8 || LoadChunk(&m_texts[slot.offset + 8]) == second))
                return slot.id;
        }
    }
    // Folds A to Z in every byte of the chunk, and only those: bit 0x20 is
    // set in the bytes from 'A' to 'Z'; no carry crosses bytes.
    static std::uint64_t FoldChunkExactly(std::uint64_t chunk)
    {
        constexpr std::uint64_t kOnes = 0x0101010101010101ull;
        constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Full;
        constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
        const std::uint64_t low7 = chunk & kLowBits;
        const std::uint64_t atLeastA = low7 + (0x80 - 'A') * kOnes;
        const std::uint64_t aboveZ = low7 + (0x7F - 'Z') * kOnes;
        const std::uint64_t upper = atLeastA & ~aboveZ & ~chunk & kHighBits;
        return chunk | (upper >> 2);
    }
    void Grow();
    void Place(const CSlot& entry);

    // The folded texts, one after another, each padded to whole chunks.
    std::vector<char> m_texts;
    std::vector<CSlot> m_slots;
    int m_count = 0;
    // No longer text can match.
    int m_longest = 0;
};
