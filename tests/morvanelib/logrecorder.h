#pragma once

#include <string>
#include <vector>

#include "morvanelib/logmanager.h"

// Installs itself as the log manager for the life of the object and keeps
// the text of every line of one channel.
class CLogRecorder
{
public:
    explicit CLogRecorder(unsigned int channel) { SetLogManager(new CManager(channel, m_lines)); }
    CLogRecorder(const CLogRecorder&) = delete;
    CLogRecorder& operator=(const CLogRecorder&) = delete;
    ~CLogRecorder() { SetLogManager(nullptr); }

    const std::vector<std::string>& GetLines() const { return m_lines; }
    void Clear() { m_lines.clear(); }

private:
    class CManager : public CLogManager
    {
    public:
        CManager(unsigned int channel, std::vector<std::string>& lines) : m_channel(channel), m_lines(lines) {}
        void Write(unsigned int channel, const CString&, int, const CString& text) override
        {
            if (channel == m_channel)
                m_lines.push_back(text.GetString());
        }

    private:
        unsigned int m_channel;
        std::vector<std::string>& m_lines;
    };

    std::vector<std::string> m_lines;
};
