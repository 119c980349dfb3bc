#pragma once

#include <algorithm>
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

    // The same for a text of 1 to 16 bytes in a buffer that may be read in
    // 16 bytes from its start, whose hash and comparison both come from the
    // two chunks there: most keywords are short. The bytes past the end are
    // cleared by shifts rather than by a branch on the length, which varies
    // from word to word.
    int FindShort(const char* paddedText, int length) const
    {
        const int secondCount = std::max(length, 9) - 8;
        const std::uint64_t secondKept = length > 8 ? ~0ull >> (64 - 8 * secondCount) : 0;
        return FindShortChunks(LoadChunk(paddedText) & ~0ull >> (64 - 8 * std::min(length, 8)),
                               LoadChunk(paddedText + 8) & secondKept, length);
    }
    // The same for a text of 1 to 16 bytes without a NUL, given as its two
    // chunks with the bytes past its end cleared, as a lexer that holds the
    // text in a vector has them at hand.
    int FindShortChunks(std::uint64_t first, std::uint64_t second, int length) const
    {
        const CChunks chunks = {first, second};
        return FindChunks(HashOfChunks(chunks), length, chunks);
    }

    static std::uint32_t HashOfPadded(const char* text, int length)
    {
        return HashWithTail(text, length, text + (length & ~7));
    }
    static std::uint32_t HashOf(const char* text, int length);
    void Clear();

private:
    // Texts of up to this many bytes are hashed and compared as two chunks.
    static constexpr int kShortLength = 16;

    // The bytes of a text of up to 16 in two chunks, those past its end
    // cleared; the second is 0 for a text of up to 8 bytes.
    struct CChunks
    {
        std::uint64_t first;
        std::uint64_t second;
    };
    // The bytes after the last whole chunk are read as a chunk from the
    // tail.
    static CChunks ShortChunks(const char* text, int length, const char* tail)
    {
        if (length <= 8)
            return {FirstBytes(LoadChunk(length < 8 ? tail : text), length), 0};
        return {LoadChunk(text), FirstBytes(LoadChunk(length < kShortLength ? tail : text + 8), length - 8)};
    }
    // Bit 0x20 cleared in every byte, which folds A to Z along with a few
    // other bytes; those share a hash with their partners, and the
    // comparison tells them apart. A short text takes one wide multiply of
    // its two chunks, whose halves together depend on every bit of both.
    static std::uint32_t HashOfChunks(CChunks chunks)
    {
        constexpr std::uint64_t kUnfolded = 0xDFDFDFDFDFDFDFDFull;
        const unsigned __int128 product =
            static_cast<unsigned __int128>((chunks.first & kUnfolded) ^ 0x9E3779B97F4A7C15ull) *
            ((chunks.second & kUnfolded) ^ 0xBF58476D1CE4E5B9ull);
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(product) ^
                                          static_cast<std::uint64_t>(product >> 64));
    }
    // A longer text eight bytes at a time, the bytes after the last whole
    // chunk read as a chunk from the tail.
    static std::uint32_t HashWithTail(const char* text, int length, const char* tail)
    {
        if (length <= kShortLength)
            return HashOfChunks(ShortChunks(text, length, tail));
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
        if (length <= kShortLength)
            return FindChunks(hash, length, ShortChunks(text, length, tail));
        const std::size_t mask = m_mask;
        for (std::size_t index = hash & mask;; index = (index + 1) & mask)
        {
            const CSlot& slot = m_slots[index];
            if (slot.id < 0)
                return -1;
            if (slot.hash == hash && slot.length == length && MatchesLong(slot, text, tail))
                return slot.id;
        }
    }
    bool MatchesLong(const CSlot& slot, const char* text, const char* tail) const;
    // The probe for a text of up to two chunks, compared here without a
    // call.
    int FindChunks(std::uint32_t hash, int length, CChunks chunks) const
    {
        const std::size_t mask = m_mask;
        for (std::size_t index = hash & mask;; index = (index + 1) & mask)
        {
            const CSlot& slot = m_slots[index];
            if (slot.id < 0)
                return -1;
            if (slot.hash == hash && slot.length == length && MatchesChunk(slot.offset, 0, chunks.first) &&
                (length <= 8 || MatchesChunk(slot.offset, 1, chunks.second)))
                return slot.id;
        }
    }
    // The stored text's chunk of the given index, folded, is followed by
    // the bits 0x20 of its bytes from 'a' to 'z': setting those in the
    // text's chunk folds exactly the bytes where that matters, as a byte
    // that is no letter must match as it is.
    bool MatchesChunk(std::uint32_t offset, int index, std::uint64_t chunk) const
    {
        const char* stored = &m_texts[offset + 16 * index];
        return (chunk | LoadChunk(stored + 8)) == LoadChunk(stored);
    }
    void Grow();
    void Place(const CSlot& entry);

    // The folded texts, one after another, each padded to whole chunks and
    // each chunk followed by the bits that fold its letters.
    std::vector<char> m_texts;
    std::vector<CSlot> m_slots;
    // The slots' count less one, kept so that a probe need not work it out.
    std::size_t m_mask = 0;
    int m_count = 0;
    // No longer text can match.
    int m_longest = 0;
};
