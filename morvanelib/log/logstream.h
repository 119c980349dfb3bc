#pragma once

#include <sstream>

#include "morvanelib/core/string.h"

class CLogManager;

// One log line: opened with the caller's __FILE__, __LINE__ and a channel of
// the log channel table, filled with <<, ended with "\n" by the caller and
// handed to the log manager when the record is destroyed:
//     CLogStream(__FILE__, __LINE__, LOG_SETUP) << "Loaded " << count << " provinces\n";
class CLogStream : public std::ostringstream
{
public:
    CLogStream(const CString& file, int line, unsigned int channel);
    CLogStream(const CLogStream&) = delete;
    CLogStream& operator=(const CLogStream&) = delete;
    // Never throws: a line that its output cannot write goes to the debug
    // output with the reason.
    ~CLogStream() override;

private:
    void Emit();

    CLogManager* m_manager;
    CString m_file;
    int m_line;
    unsigned int m_channel;
};
