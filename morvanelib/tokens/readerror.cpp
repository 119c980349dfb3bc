/*
 * Puts a read error's message, token and line into one text.
 */
#include "morvanelib/tokens/readerror.h"

CString CReadError::ToString() const
{
    return m_message + CString(" token: ") + m_token + CString(", near line: ") +
           CString::FromInt(m_line);
}
