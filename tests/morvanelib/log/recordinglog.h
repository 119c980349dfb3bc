#pragma once

#include <vector>

#include "morvanelib/log/logmanager.h"

// Keeps the text of every log line, for tests that check what was logged.
class CRecordingLog : public CLogManager
{
public:
    explicit CRecordingLog(std::vector<CString>* lines)
        : m_lines(lines)
    {
    }

    void Write(unsigned, const CString&, int, const CString& text) override
    {
        m_lines->push_back(text);
    }

private:
    std::vector<CString>* m_lines;
};
