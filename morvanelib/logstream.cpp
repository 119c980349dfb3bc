/*
 * Gathers the streamed text in the object and passes it to the log manager in a single Write when
 * the object is destroyed.
 */
#include "morvanelib/logstream.h"

#include "morvanelib/categorylogoutput.h"
#include "morvanelib/exception.h"
#include "morvanelib/logmanager.h"

CLogStream::CLogStream(const CString& file, int line, unsigned int channel)
    : m_manager(GetLogManager()), m_file(file), m_line(line), m_channel(channel)
{
}

CLogStream::~CLogStream()
{
    // Destructors are noexcept by default: a CException that left this one would end the process.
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
