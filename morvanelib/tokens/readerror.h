#pragma once

#include "morvanelib/core/string.h"

// One problem met while reading: "Unexpected" (a key the object does not
// handle) or "Malformed" (a value or block of the wrong form).
class CReadError
{
public:
    CReadError() = default;
    CReadError(const CString& message, int line, const CString& token)
        : m_message(message), m_line(line), m_token(token)
    {
    }

    // "<message> token: <token>, near line: <line>"
    CString ToString() const;

    const CString& GetMessage() const { return m_message; }
    int GetLine() const { return m_line; }
    const CString& GetTokenText() const { return m_token; }

private:
    CString m_message;
    int m_line = 0;
    CString m_token;
};
