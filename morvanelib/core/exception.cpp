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
