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
