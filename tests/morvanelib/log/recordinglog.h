#pragma once

#include <mutex>
#include <vector>

#include "morvanelib/log/logmanager.h"

// Keeps the text of every log line, for tests that check what was logged.
// Lines may come from a session's background thread as well: they are
// added under a lock.
class CRecordingLog : public CLogManager
{
public:
    explicit CRecordingLog(std::vector<CString>* lines)
        : m_lines(lines)
    {
    }

    void Write(unsigned, const CString&, int, const CString& text) override
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_lines->push_back(text);
    }

private:
    std::vector<CString>* m_lines;
    std::mutex m_mutex;
};
