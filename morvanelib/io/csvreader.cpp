/*
 * Splits a character stream into fields one character at a time, so each call continues where the
 * last one stopped. ReadInt goes through ReadString, which notes in m_endedLine whether a line
 * feed closed the field.
 */
#include "morvanelib/io/csvreader.h"

#include <utility>

#include "morvanelib/io/abstractstream.h"

namespace {

// The cast keeps the comparison within char: where char is signed, the int 0xFF would never equal
// a character read.
const char kEndOfInput = static_cast<char>(0xFF);

}  // namespace

CCsvReader::CCsvReader(std::unique_ptr<CAbstractStream> stream) : m_stream(std::move(stream)) {}

CCsvReader::~CCsvReader() = default;

bool CCsvReader::SkipLines(int count)
{
    for (int line = 0; line < count; ++line) {
        for (char c = m_stream->ReadChar(); c != '\n'; c = m_stream->ReadChar()) {
            if (c == kEndOfInput)
                return false;
        }
    }
    m_endedLine = true;
    return true;
}

bool CCsvReader::ReadField(CString& field)
{
    ReadString(field);
    return true;
}

bool CCsvReader::ReadString(CString& field)
{
    std::string text;
    char c = m_stream->ReadChar();
    for (; c != ';' && c != '\n' && c != kEndOfInput; c = m_stream->ReadChar())
        text += c;
    field = CString(text.c_str(), static_cast<int>(text.size()));
    m_endedLine = c == '\n';
    return c != kEndOfInput;
}

bool CCsvReader::ReadInt(int& value)
{
    CString field;
    if (!ReadString(field))
        return false;
    value = field.ToInt();
    return true;
}
