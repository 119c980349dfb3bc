#pragma once

#include "morvanelib/log/logmanager.h"

class CDiscFile;

// Writes the lines of the channels bound to it into one open log file,
// flushing after every line.
class CLogFileOutput : public CLogManager
{
public:
    // Takes ownership of the open file.
    explicit CLogFileOutput(CDiscFile* file);
    ~CLogFileOutput() override;
    CLogFileOutput(const CLogFileOutput&) = delete;
    CLogFileOutput& operator=(const CLogFileOutput&) = delete;

    // A text of exactly "CALL_STACK" writes nothing. Write failures throw
    // the file's CFileException.
    void Write(unsigned int channel, const CString& file, int line, const CString& text) override;

private:
    CDiscFile* m_file;
};
