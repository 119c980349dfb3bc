#pragma once

#include "morvanelib/core/string.h"

// Where in the program a text was asked for: a source file name and a line.
class CSourceLocation
{
public:
    CSourceLocation(const CString& file, int line) : m_file(file), m_line(line) {}

    CString m_file;
    int m_line;
};
