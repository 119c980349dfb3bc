/*
 * Reads from and appends to a CByteBuffer while keeping one position. Reads take bytes at
 * m_position, writes add at the end of the buffer, and both move the position forward. A position
 * one past the size records that a read went beyond the end, which is what IsGood tests.
 */
#include "morvanelib/io/memoryfile.h"

#include <algorithm>
#include <cstring>

#include "morvanelib/core/exception.h"
#include "morvanelib/io/bytebuffer.h"

CMemoryFile::CMemoryFile(CByteBuffer* buffer, bool writing, int mode)
    : CAbstractStream(CString(), mode), m_buffer(buffer)
{
    if (!m_buffer)
        throw CFileException(__LINE__, __FILE__, "Could not open file Memfile");
    m_binary = mode == 0;
    if (mode != 2)
        return;
    if (writing) {
        m_buffer->AppendByte(0xFE);
        m_buffer->AppendByte(0xFF);
        m_position = 2;
        return;
    }
    if (m_buffer->GetSize() >= 2) {
        const unsigned char* data = m_buffer->GetData();
        // The mark is put together low byte first: FE FF gives 0xFFFE and FF FE gives 0xFEFF, so
        // both byte orders are recognised.
        const unsigned int mark = data[0] | (data[1] << 8);
        if (mark == 0xFFFE || mark == 0xFEFF)
            m_position = 2;
    }
}

char CMemoryFile::ReadChar()
{
    if (RepeatPushedBack())
        return m_currentChar;
    const int byte = m_position < GetSize() ? m_buffer->GetData()[m_position] : -1;
    // Advances even when nothing was left. With 3 bytes, position 3 is still good; the next read
    // delivers -1 and moves to 4, where IsGood turns false.
    Advance(1);
    return Deliver(byte);
}

bool CMemoryFile::ReadIntoBuffer(CByteBuffer& buffer)
{
    buffer = *m_buffer;
    buffer.SetName(CString());
    Advance(buffer.GetSize());
    return true;
}

bool CMemoryFile::Read(void* destination, int count)
{
    // The sum is formed in long long, so a huge count cannot overflow. A count of 0 succeeds at
    // the end but fails one past it.
    if (count < 0 || static_cast<long long>(m_position) + count > GetSize())
        return false;
    if (count > 0)
        std::memcpy(destination, m_buffer->GetData() + m_position, count);
    m_position += count;
    return true;
}

int CMemoryFile::ReadBlock(const char*& data)
{
    // One past the end the difference is -1; raising it to 0 keeps the position from moving back.
    const int count = std::max(GetSize() - m_position, 0);
    data = count > 0 ? reinterpret_cast<const char*>(m_buffer->GetData()) + m_position : nullptr;
    m_position += count;
    return count;
}

bool CMemoryFile::ReadWideLines(CByteBuffer&)
{
    return true;
}

void CMemoryFile::WriteString(const CString& text)
{
    Write(text.GetCharPtr(), text.GetLength());
}

void CMemoryFile::WriteLong(int value)
{
    m_buffer->AppendInt32(value);
    Advance(4);
}

void CMemoryFile::WriteByte(char value)
{
    m_buffer->AppendByte(static_cast<unsigned char>(value));
    Advance(1);
}

void CMemoryFile::Write(const void* source, int count)
{
    // WriteString passes an empty text on with a count of 0, which appends nothing.
    if (count <= 0)
        return;
    m_buffer->Append(source, count);
    Advance(count);
}

bool CMemoryFile::IsGood() const
{
    return m_position <= m_buffer->GetSize();
}

bool CMemoryFile::Rewind()
{
    m_position = 0;
    return true;
}

bool CMemoryFile::Seek(int position)
{
    if (position < 0 || position > GetSize())
        return false;
    m_position = position;
    return true;
}

int CMemoryFile::GetSize()
{
    return m_buffer->GetSize();
}

// Reading goes at most one byte past the end, so the position never wraps
// however often a reader asks for more.
void CMemoryFile::Advance(long long count)
{
    m_position = static_cast<int>(std::min(m_position + count, GetSize() + 1LL));
}
