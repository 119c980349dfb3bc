#pragma once

#include <cstdio>
#include <vector>

#include "morvanelib/core/string.h"

class CByteBuffer;

// Base of every byte stream: the disc files and the memory file. Mode 0 is
// binary, 1 text, 2 UTF-16 text. Reads report the end of the data through
// their results; writes throw CFileException when they fail.
class CAbstractStream
{
public:
    CAbstractStream(const CString& name, int mode);
    CAbstractStream(const CAbstractStream&) = delete;
    CAbstractStream& operator=(const CAbstractStream&) = delete;
    virtual ~CAbstractStream() = default;

    virtual char ReadChar() = 0;
    virtual bool ReadIntoBuffer(CByteBuffer& buffer) = 0;
    virtual bool Read(void* destination, int count) = 0;
    virtual bool ReadWideLines(CByteBuffer& buffer) = 0;
    virtual void WriteString(const CString& text) = 0;
    virtual void WriteLong(int value) = 0;
    virtual void WriteByte(char value) = 0;
    virtual void Write(const void* source, int count) = 0;
    virtual bool IsGood() const = 0;
    virtual bool Seek(int position);
    virtual bool Rewind();
    virtual bool Flush();
    virtual int GetSize() = 0;
    virtual std::FILE* GetHandle();
    // Lends the next stretch of the bytes left to read, which stays valid up
    // to the next read that yields bytes, and answers its length: 0 at the
    // end of the data. Lexers read whole blocks through it rather than a virtual
    // call per character. This default collects the bytes through ReadChar.
    virtual int ReadBlock(const char*& data);
    // True when every block lent stays valid as long as the stream, as those
    // of a memory file do: a lexer then need not count a block's line feeds
    // before the next read, and the last block's only when its line is asked.
    virtual bool KeepsLentBlocks() const;

    const CString& GetName() const { return m_name; }
    int GetLine() const { return m_line; }
    bool IsBinary() const { return m_binary; }
    // Text written as 16-bit characters (mode 2).
    bool IsWide() const { return m_wideCharacters; }

    // Only the character read last can be pushed back, once; the argument is
    // not used.
    void PutBack(char character);

protected:
    // The common start of every ReadChar: counts the line that the previous
    // character ended, and answers true when that character is to be
    // delivered again.
    bool RepeatPushedBack();
    // Makes a byte (0 to 255), or -1 for no byte, the current character.
    char Deliver(int byte);

    int m_mode;
    int m_line = 1;
    bool m_wideCharacters;
    char m_currentChar = 0;
    bool m_pushedBack = false;
    bool m_binary = false;
    CString m_name;

private:
    std::vector<char> m_block;
};
