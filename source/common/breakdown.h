#pragma once

#include "morvanelib/core/string.h"

// Builds the text of a value source by source: each source's part, trimmed,
// goes on a new line when text was added since the previous part began, so
// sources without a text leave no empty line.
class CBreakdownText
{
public:
    explicit CBreakdownText(const CString& text = CString()) : m_text(text) {}

    void Append(const CString& part)
    {
        if (m_text.GetLength() > m_partStart)
            m_text += "\n";
        m_partStart = m_text.GetLength();
        m_text += part.Trim();
    }

    const CString& GetText() const { return m_text; }

private:
    CString m_text;
    int m_partStart = 0;
};
