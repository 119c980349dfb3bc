/*
 * Serves characters out of a 64 KiB chunk that is refilled from the file when used up. ReadChar
 * and ReadBlock share the chunk, its count and its position. The other read, write and positioning
 * operations are stubs that touch no data, and those with a bool result report success.
 */
#include "morvanelib/io/bufferedfile.h"

#include "morvanelib/io/discfile.h"

CBufferedFile::CBufferedFile(const CString& name, int mode, bool, CString modeSuffix)
    : CAbstractStream(name, mode)
{
    SetLastOpenedFileName(name);
    m_file = OpenDiscFileHandle(name, "rb" + modeSuffix);
}

CBufferedFile::CBufferedFile(const CString& name, bool write) : CBufferedFile(name, 1, write)
{
}

CBufferedFile::~CBufferedFile()
{
    if (m_file)
        std::fclose(m_file);
}

char CBufferedFile::ReadChar()
{
    if (RepeatPushedBack())
        return m_currentChar;
    // The position starts at CHUNK_SIZE, which forces the first load. After a short chunk it stops
    // below that, so later calls report the end without reading the file again.
    if (m_position == CHUNK_SIZE) {
        m_count = static_cast<int>(std::fread(m_chunk.data(), 1, CHUNK_SIZE, m_file));
        m_position = 0;
    }
    if (m_position < m_count)
        return Deliver(static_cast<unsigned char>(m_chunk[m_position++]));
    m_endReached = true;
    return Deliver(-1);
}

int CBufferedFile::ReadBlock(const char*& data)
{
    if (m_position >= m_count) {
        m_count = static_cast<int>(std::fread(m_chunk.data(), 1, CHUNK_SIZE, m_file));
        m_position = 0;
        m_endReached = m_count == 0;
    }
    data = m_chunk.data() + m_position;
    const int count = m_count - m_position;
    // The whole rest is handed out at once, so the next call loads a new chunk over it.
    m_position = m_count;
    return count;
}

bool CBufferedFile::ReadIntoBuffer(CByteBuffer&)
{
    return true;
}

bool CBufferedFile::Read(void*, int)
{
    return true;
}

bool CBufferedFile::ReadWideLines(CByteBuffer&)
{
    return true;
}

void CBufferedFile::WriteString(const CString&)
{
}

void CBufferedFile::WriteLong(int)
{
}

void CBufferedFile::WriteByte(char)
{
}

void CBufferedFile::Write(const void*, int)
{
}

bool CBufferedFile::IsGood() const
{
    return !m_endReached && !std::ferror(m_file);
}

bool CBufferedFile::Seek(int)
{
    return true;
}

bool CBufferedFile::Rewind()
{
    return true;
}

bool CBufferedFile::Flush()
{
    return true;
}

int CBufferedFile::GetSize()
{
    return 0;
}
