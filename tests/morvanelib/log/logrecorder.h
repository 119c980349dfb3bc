#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "morvanelib/log/logmanager.h"

// Installs itself as the log manager for the life of the object and keeps
// every line it receives, from any thread.
class CLogRecorder
{
public:
    CLogRecorder() { SetLogManager(new CManager(m_lines, m_mutex)); }
    CLogRecorder(const CLogRecorder&) = delete;
    CLogRecorder& operator=(const CLogRecorder&) = delete;
    ~CLogRecorder() { SetLogManager(nullptr); }

    // The texts of the lines of one channel, oldest first.
    std::vector<std::string> GetLines(unsigned int channel) const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> texts;
        for (const auto& [lineChannel, text] : m_lines)
        {
            if (lineChannel == channel)
                texts.push_back(text);
        }
        return texts;
    }

private:
    using CLines = std::vector<std::pair<unsigned int, std::string>>;

    class CManager : public CLogManager
    {
    public:
        CManager(CLines& lines, std::mutex& mutex) : m_lines(lines), m_mutex(mutex) {}
        void Write(unsigned int channel, const CString&, int, const CString& text) override
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_lines.emplace_back(channel, text.GetString());
        }

    private:
        CLines& m_lines;
        std::mutex& m_mutex;
    };

    mutable std::mutex m_mutex;
    CLines m_lines;
};
