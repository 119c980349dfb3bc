/*
 * Builds the texts of exceptions from where they were thrown and what failed.
 */
#include "morvanelib/core/exception.h"

#include <utility>

CException::CException(int line, const CString& file, CString description)
    : m_line(line), m_file(file), m_description(std::move(description))
{
}

CString CException::GetText() const
{
    return "Exception in: " + m_file + ", line: " + CString::FromInt(m_line) + ". Description: "
        + m_description;
}

// Nothing separates code and doing, so doing brings its own space: 111 and " connect" give "TCP
// Error: 111 connect".
CTcpException::CTcpException(int line, const CString& file, int code, const char* doing)
    : CException(line, file, "TCP Error: " + CString::FromInt(code) + doing), m_code(code)
{
}
