/*
 * Supplies what the concrete streams share: line counting, one character of pushback and a block
 * reader built on ReadChar. A line feed is counted at the start of the read after it, not when it
 * is delivered. Seek, Rewind and Flush report failure here unless overridden.
 */
#include "morvanelib/io/abstractstream.h"

CAbstractStream::CAbstractStream(const CString& name, int mode)
    : m_mode(mode), m_wideCharacters(mode == 2), m_name(name)
{
}

bool CAbstractStream::Seek(int)
{
    return false;
}

bool CAbstractStream::Rewind()
{
    return false;
}

bool CAbstractStream::Flush()
{
    return false;
}

std::FILE* CAbstractStream::GetHandle()
{
    return nullptr;
}

int CAbstractStream::ReadBlock(const char*& data)
{
    // The buffer keeps its size, so that the bytes of the last block stay
    // readable after a call that found no more.
    constexpr int kBlockSize = 4096;
    m_block.resize(kBlockSize);
    int count = 0;
    for (; count < kBlockSize; ++count)
    {
        const char character = ReadChar();
        // Where char is signed the byte 0xFF also reads as -1, so only IsGood tells it from the
        // end.
        if (character == -1 && !IsGood())
            break;
        m_block[count] = character;
    }
    data = m_block.data();
    return count;
}

bool CAbstractStream::KeepsLentBlocks() const
{
    return false;
}

void CAbstractStream::PutBack(char)
{
    m_pushedBack = true;
    if (m_currentChar == '\n')
        --m_line;
}

bool CAbstractStream::RepeatPushedBack()
{
    if (m_currentChar == '\n')
        ++m_line;
    if (!m_pushedBack)
        return false;
    m_pushedBack = false;
    return true;
}

char CAbstractStream::Deliver(int byte)
{
    m_currentChar = byte < 0 ? char(-1) : static_cast<char>(byte);
    return m_currentChar;
}
