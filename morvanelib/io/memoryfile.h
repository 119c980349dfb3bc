#pragma once

#include "morvanelib/io/abstractstream.h"

// A stream over a CByteBuffer that the caller owns and keeps alive: the sink
// of binary token writers and the source of binary lexers for commands and
// game state. Writing always appends at the end of the buffer.
class CMemoryFile : public CAbstractStream
{
public:
    // Mode 0 binary, 1 text, 2 16-bit text: a writer starts the buffer with
    // the mark FE FF, a reader skips a mark in either byte order. Throws
    // CFileException without a buffer.
    CMemoryFile(CByteBuffer* buffer, bool writing, int mode);

    // Past the end it answers -1 (the byte 255).
    char ReadChar() override;
    // Replaces the buffer's bytes with the whole content and clears its name.
    bool ReadIntoBuffer(CByteBuffer& buffer) override;
    // False, copying nothing, when fewer than count bytes remain.
    bool Read(void* destination, int count) override;
    bool ReadWideLines(CByteBuffer& buffer) override;
    void WriteString(const CString& text) override;
    void WriteLong(int value) override;
    void WriteByte(char value) override;
    void Write(const void* source, int count) override;
    bool IsGood() const override;
    bool Rewind() override;
    // False, the position unchanged, for a position outside the buffer.
    bool Seek(int position) override;
    int GetSize() override;
    // The rest of the buffer in one block, which a reader leaves unchanged.
    int ReadBlock(const char*& data) override;
    bool KeepsLentBlocks() const override { return true; }

    int GetPosition() const { return m_position; }

private:
    void Advance(long long count);

    CByteBuffer* m_buffer;
    int m_position = 0;
};
