/*
 * Packs a random generator into a byte buffer and restores it. The layout is the index, then
 * STATE_SIZE state words, then a check word over all the bytes before it. Decoding tests length
 * and check before it reads the words, and DecodeRandomStateAt also compares the index with a draw
 * count.
 */
#include "source/game/savedrandom.h"

#include "morvanelib/core/sha256.h"
#include "morvanelib/io/bytebuffer.h"

namespace
{

constexpr int kWordBytes = 4;
constexpr int kCheckedBytes = kWordBytes * (1 + CSimpleRandom::STATE_SIZE);

// The digest's first word: a save edited or cut by hand is told from one
// the game wrote.
int CheckOf(const unsigned char* bytes)
{
    const CSha256Digest digest = ComputeSha256(bytes, kCheckedBytes);
    return static_cast<int>(digest[0] | digest[1] << 8 | digest[2] << 16 | static_cast<unsigned int>(digest[3]) << 24);
}

int32_t WordAt(const unsigned char* bytes, int word)
{
    const unsigned char* at = bytes + word * kWordBytes;
    // The bytes 1, 2, 0, 0 give 1 + 2 * 256 = 513. The top byte is made unsigned first, since
    // shifting a value of 128 or more by 24 would overflow an int.
    return static_cast<int32_t>(at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24);
}

} // namespace

CByteBuffer EncodeRandomState(const CSimpleRandom& generator)
{
    CByteBuffer bytes(kCheckedBytes + kWordBytes);
    bytes.AppendInt32(generator.GetIndex());
    for (const int32_t word : generator.GetWords())
        bytes.AppendInt32(word);
    bytes.AppendInt32(CheckOf(bytes.GetData()));
    return bytes;
}

bool DecodeRandomState(const CByteBuffer& bytes, CSimpleRandom& generator)
{
    if (bytes.GetSize() != kCheckedBytes + kWordBytes)
        return false;
    const unsigned char* data = bytes.GetData();
    if (WordAt(data, 1 + CSimpleRandom::STATE_SIZE) != CheckOf(data))
        return false;
    CSimpleRandom::CWords words;
    for (int word = 0; word < CSimpleRandom::STATE_SIZE; ++word)
        words[word] = WordAt(data, 1 + word);
    return generator.SetState(words, WordAt(data, 0));
}

const char* DecodeRandomStateAt(const CByteBuffer& bytes, int64_t count, CSimpleRandom& generator)
{
    // Decoding into a local leaves the caller's generator unchanged when the count does not match.
    CSimpleRandom decoded;
    if (!DecodeRandomState(bytes, decoded))
        return "a random generator state that is damaged";
    // A count of STATE_SIZE + 3 needs index 3.
    if (decoded.GetIndex() != count % CSimpleRandom::STATE_SIZE)
        return "a random generator state of another draw count";
    generator = decoded;
    return nullptr;
}
