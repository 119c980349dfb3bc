/*
 * Computes MD5 by gathering input into 64-byte blocks and mixing each block into four state words.
 * Update checks that the digest is still open and leaves the work to AddBytes, which counts the
 * bits, runs Transform on full blocks and buffers the rest. Finalize sends the padding and the
 * length down the same path, stores the state as bytes and closes the digest, after which
 * GetHexDigest can read it.
 */
#include "morvanelib/lobby/md5.h"

#include <cstring>

namespace {

constexpr unsigned int kShifts[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
    5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21,
};

// One added constant for each step, fixed by the MD5 standard; with a changed entry the digests
// would no longer match those of other implementations.
constexpr unsigned int kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

constexpr unsigned int kFilePiece = 1024;

// The count must lie between 1 and 31, since 0 would shift right by the full 32 bits, which is
// undefined. The table holds 4 to 23.
unsigned int RotateLeft(unsigned int value, unsigned int count)
{
    return (value << count) | (value >> (32 - count));
}

// The low byte goes first whatever the byte order of the machine: 0x67452301 is stored as 01 23 45
// 67.
void StoreLittleEndian(unsigned char* output, const unsigned int* words, int count)
{
    for (int index = 0; index < count; ++index)
        for (int byte = 0; byte < 4; ++byte)
            output[index * 4 + byte] = static_cast<unsigned char>(words[index] >> (8 * byte));
}

void ReportMisuse(const char* text)
{
    std::fputs(text, stderr);
    std::fputs("\n", stderr);
    std::fflush(stderr);
}

} // namespace

CMD5::CMD5() : m_state{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476}
{
}

void CMD5::Update(const unsigned char* bytes, unsigned int count)
{
    if (m_finalized) {
        ReportMisuse("MD5::update:  Can't update a finalized digest!");
        return;
    }
    AddBytes(bytes, count);
}

void CMD5::AddBytes(const unsigned char* bytes, unsigned int count)
{
    // Bytes already waiting in m_block: after 70 bytes the count is 560 bits, and 70 & 63 gives 6.
    unsigned int used = (m_bitCount[0] >> 3) & 63;
    const unsigned int low = m_bitCount[0] + (count << 3);
    // A sum smaller than before means the low word wrapped, so one is carried.
    if (low < m_bitCount[0])
        ++m_bitCount[1];
    m_bitCount[0] = low;
    // These are the top three bits that count << 3 pushed out.
    m_bitCount[1] += count >> 29;
    unsigned int index = 0;
    // With 6 bytes waiting and 130 given, 58 complete the buffered block, the next 64 are
    // transformed in place and the last 8 are buffered.
    if (used + count >= 64) {
        index = 64 - used;
        std::memcpy(m_block + used, bytes, index);
        Transform(m_block);
        for (; index + 63 < count; index += 64)
            Transform(bytes + index);
        used = 0;
    }
    // An empty input gets no further than this test, so its pointer is never used.
    if (count > index)
        std::memcpy(m_block + used, bytes + index, count - index);
}

void CMD5::UpdateFromFile(std::FILE* file)
{
    unsigned char piece[kFilePiece];
    std::size_t read = 0;
    // Each piece goes through the virtual Update, so an override sees file data too.
    while ((read = std::fread(piece, 1, sizeof piece, file)) > 0)
        Update(piece, static_cast<unsigned int>(read));
    std::fclose(file);
}

void CMD5::Finalize()
{
    if (m_finalized) {
        ReportMisuse("MD5::finalize:  Already finalized this digest!");
        return;
    }
    unsigned char length[8];
    // The length must be saved before the padding is added, because AddBytes counts padding as
    // well.
    StoreLittleEndian(length, m_bitCount, 2);
    const unsigned int used = (m_bitCount[0] >> 3) & 63;
    // Pads to 56 bytes modulo 64, leaving 8 for the length. At least one byte is needed for the
    // 0x80 mark: 55 used bytes take 1, while 56 take 64 and spill into another block.
    const unsigned int padding = used < 56 ? 56 - used : 120 - used;
    static const unsigned char kPadding[64] = {0x80};
    AddBytes(kPadding, padding);
    AddBytes(length, 8);
    StoreLittleEndian(m_digest, m_state, 4);
    m_finalized = true;
}

std::unique_ptr<char[]> CMD5::GetHexDigest() const
{
    if (!m_finalized) {
        ReportMisuse("MD5::hex_digest:  Can't get digest if you haven't finalized the digest!");
        auto empty = std::make_unique<char[]>(1);
        empty[0] = '\0';
        return empty;
    }
    auto text = std::make_unique<char[]>(33);
    // Each call writes two digits and a zero that the next pair overwrites; the last zero lands at
    // index 32.
    for (int index = 0; index < 16; ++index)
        std::snprintf(text.get() + index * 2, 3, "%02x", m_digest[index]);
    return text;
}

void CMD5::Transform(const unsigned char* block)
{
    unsigned int words[16];
    // Words are put together byte by byte, so a block may start at any address in the caller's
    // data.
    for (int index = 0; index < 16; ++index)
        words[index] = static_cast<unsigned int>(block[index * 4]) |
                       static_cast<unsigned int>(block[index * 4 + 1]) << 8 |
                       static_cast<unsigned int>(block[index * 4 + 2]) << 16 |
                       static_cast<unsigned int>(block[index * 4 + 3]) << 24;
    unsigned int a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    for (unsigned int step = 0; step < 64; ++step) {
        unsigned int mix = 0;
        unsigned int word = 0;
        if (step < 16) {
            mix = (b & c) | (~b & d);
            word = step;
        } else if (step < 32) {
            mix = (d & b) | (~d & c);
            // Each round takes the 16 words in another order: this one starts with 1, 6, 11, the
            // next with 5, 8, 11 and the last with 0, 7, 14.
            word = (5 * step + 1) % 16;
        } else if (step < 48) {
            mix = b ^ c ^ d;
            word = (3 * step + 5) % 16;
        } else {
            mix = c ^ (b | ~d);
            word = (7 * step) % 16;
        }
        // The old d is kept because it becomes a only after b has been computed from the old a.
        const unsigned int next = d;
        d = c;
        c = b;
        b = b + RotateLeft(a + mix + kSines[step] + words[word], kShifts[step]);
        a = next;
    }
    // Adding to the state, not replacing it, makes each block's result depend on the blocks before
    // it.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

CString GetMD5HexDigest(const CString& text)
{
    CMD5 digest;
    digest.Update(reinterpret_cast<const unsigned char*>(text.GetCharPtr()),
                  static_cast<unsigned int>(text.GetLength()));
    digest.Finalize();
    return CString(digest.GetHexDigest().get());
}
