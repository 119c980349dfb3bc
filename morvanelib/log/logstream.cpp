/*
 * Collects a line and passes it on destruction to the manager that was current at construction,
 * which must outlive the record.
 */
#include "morvanelib/log/logstream.h"

#include "morvanelib/core/exception.h"
#include "morvanelib/log/categorylogoutput.h"
#include "morvanelib/log/logmanager.h"

CLogStream::CLogStream(const CString& file, int line, unsigned int channel)
    : m_manager(GetLogManager()), m_file(file), m_line(line), m_channel(channel)
{
}

CLogStream::~CLogStream()
{
    // An exception leaving a destructor would end the program.
    try {
        Emit();
    } catch (const CException& exception) {
        WriteDebugString(exception.GetText() + "\n");
    }
}

void CLogStream::Emit()
{
    const std::string text = str();
    m_manager->Write(m_channel, m_file, m_line, CString(text.data(), static_cast<int>(text.size())));
}
