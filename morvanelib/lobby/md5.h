#pragma once

#include <cstdio>
#include <memory>

#include "morvanelib/core/string.h"

// The MD5 message digest of RFC 1321 over bytes given in pieces or over an
// open file. Used once: create, update, finalize, read. Misuse changes
// nothing and writes one line to stderr.
class CMD5
{
public:
    CMD5();
    virtual ~CMD5() = default;

    virtual void Update(const unsigned char* bytes, unsigned int count);
    // From the file's current position, in pieces of up to 1024 bytes, to
    // the end; closes the file.
    void UpdateFromFile(std::FILE* file);
    void Finalize();
    // The 16 bytes as 32 lower-case hexadecimal digits and a terminating
    // zero; an empty text before Finalize.
    std::unique_ptr<char[]> GetHexDigest() const;

private:
    void AddBytes(const unsigned char* bytes, unsigned int count);
    void Transform(const unsigned char* block);

    unsigned int m_state[4];
    unsigned int m_bitCount[2] = {0, 0};
    unsigned char m_block[64] = {};
    unsigned char m_digest[16] = {};
    bool m_finalized = false;
};

// The hex digest of a text's characters, without the terminating zero.
CString GetMD5HexDigest(const CString& text);
