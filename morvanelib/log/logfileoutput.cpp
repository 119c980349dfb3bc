/*
 * Writes formatted log lines to a file that is deleted with the output.
 */
#include "morvanelib/log/logfileoutput.h"

#include "morvanelib/io/discfile.h"
#include "morvanelib/log/logline.h"

CLogFileOutput::CLogFileOutput(CDiscFile* file) : m_file(file)
{
}

CLogFileOutput::~CLogFileOutput()
{
    delete m_file;
}

void CLogFileOutput::Write(unsigned int channel, const CString& file, int line, const CString& text)
{
    // Only the exact text is skipped; "CALL_STACK\n" is still written.
    if (text == "CALL_STACK")
        return;
    m_file->WriteString(FormatLogLine(channel, file, line, text));
    m_file->Flush();
}
