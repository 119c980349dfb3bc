#pragma once

#include <array>

#include "morvanelib/io/abstractstream.h"

// A read-only character source over a file, read in chunks so that the lexer
// costs one C runtime call per chunk rather than per character. It always
// opens for reading; every operation but ReadChar and IsGood does nothing.
class CBufferedFile : public CAbstractStream
{
public:
    static const int CHUNK_SIZE = 65536;

    // The mode only sets the stream's mode field; write is not used.
    CBufferedFile(const CString& name, int mode, bool write, CString modeSuffix = CString());
    // A text file.
    CBufferedFile(const CString& name, bool write);
    ~CBufferedFile() override;

    // -1 at the end, and for the byte 0xFF: IsGood tells them apart.
    char ReadChar() override;
    bool ReadIntoBuffer(CByteBuffer& buffer) override;
    bool Read(void* destination, int count) override;
    bool ReadWideLines(CByteBuffer& buffer) override;
    void WriteString(const CString& text) override;
    void WriteLong(int value) override;
    void WriteByte(char value) override;
    void Write(const void* source, int count) override;
    // False from the first ReadChar that found no byte left, or a read error.
    bool IsGood() const override;
    bool Seek(int position) override;
    bool Rewind() override;
    bool Flush() override;
    int GetSize() override;
    // The rest of the current chunk, or the next chunk.
    int ReadBlock(const char*& data) override;

private:
    std::FILE* m_file = nullptr;
    std::array<char, CHUNK_SIZE> m_chunk;
    int m_count = 0;
    int m_position = CHUNK_SIZE;
    bool m_endReached = false;
};
