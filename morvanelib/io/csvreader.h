#pragma once

#include <memory>

#include "morvanelib/core/string.h"

class CAbstractStream;

// Reads tables of fields that end at ';' or at a line feed. The byte 255 is
// the end of the input, also inside the data; a carriage return is an
// ordinary character of the field it ends.
class CCsvReader
{
public:
    explicit CCsvReader(std::unique_ptr<CAbstractStream> stream);
    virtual ~CCsvReader();
    CCsvReader(const CCsvReader&) = delete;
    CCsvReader& operator=(const CCsvReader&) = delete;

    // False when the input ended first.
    bool SkipLines(int count);
    // The field up to its end, without the separator; always true.
    bool ReadField(CString& field);
    // False at the end of the input; the bytes read until then stay.
    bool ReadString(CString& field);
    // Leading blanks, a sign and the digits of the field, 0 when there are
    // none; false at the end of the input, leaving value as it was.
    bool ReadInt(int& value);
    // Whether the last field read was the last of its line, so that a
    // reader skipping the rest of a line knows whether anything is left.
    bool HasEndedLine() const { return m_endedLine; }

private:
    std::unique_ptr<CAbstractStream> m_stream;
    bool m_endedLine = false;
};
