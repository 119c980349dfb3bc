/*
 * Measures the processor speed on a worker thread while other code goes on logging. Start puts the
 * report in front of the former log manager; Write then holds back lines of the report's channel
 * and passes the others on. When the measure ends, Run writes the speed line and then the held
 * lines in their order, after which Write passes everything straight through.
 */
#include "morvanelib/settings/cpuspeedreport.h"

#include "morvanelib/core/exception.h"
#include "morvanelib/log/categorylogoutput.h"
#include "morvanelib/platform/criticalsection.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/platform/thread.h"

namespace
{
// A line that cannot be written is told as a lost log line is, and the
// lines after it are still written.
void WriteLine(CLogManager& manager, unsigned int channel, const CString& file, int line, const CString& text)
{
    try
    {
        manager.Write(channel, file, line, text);
    }
    catch (const CException& exception)
    {
        WriteDebugString(exception.GetText() + "\n");
    }
}
} // namespace

bool CCpuSpeedReport::Start(int (*measure)(), unsigned int channel, const CString& file, int line)
{
    std::unique_ptr<TCriticalSection> lock = GetSystemInterface()->CreateLock("CPU_SPEED_REPORT");
    std::unique_ptr<CThread> thread = GetSystemInterface()->CreateThread();
    if (!lock || !thread)
        return false;
    auto* report = new CCpuSpeedReport(measure, channel, file, line, std::move(lock));
    report->m_thread = std::move(thread);
    report->m_thread->SetRunnable(report);
    report->m_thread->SetPriority(CThread::PRIORITY_NORMAL);
    // The former manager has to be in m_inner before the thread starts, because Run writes to it.
    report->m_inner = ExchangeLogManager(report);
    try
    {
        report->m_thread->Start();
    }
    catch (const CThreadException&)
    {
        SetLogManager(report->m_inner.release());
        return false;
    }
    return true;
}

CCpuSpeedReport::CCpuSpeedReport(int (*measure)(), unsigned int channel, const CString& file, int line,
                                 std::unique_ptr<TCriticalSection> lock)
    : m_measure(measure), m_channel(channel), m_file(file), m_line(line), m_lock(std::move(lock))
{
}

CCpuSpeedReport::~CCpuSpeedReport()
{
    // The worker uses the members, so it has to end before they are destroyed.
    Wait();
}

void CCpuSpeedReport::Write(unsigned int channel, const CString& file, int line, const CString& text)
{
    if (!m_holding)
        return m_inner->Write(channel, file, line, text);
    const CCriticalSectionGuard guard(*m_lock);
    // Checked again under the lock, because Run may have finished while this call waited for it.
    if (m_holding && channel == m_channel)
        m_held.push_back({channel, file, line, text});
    else
        m_inner->Write(channel, file, line, text);
}

void CCpuSpeedReport::Wait()
{
    m_thread->Wait();
}

void CCpuSpeedReport::Run()
{
    // Measured outside the lock, so that other threads can go on logging meanwhile.
    const int megahertz = m_measure();
    const CCriticalSectionGuard guard(*m_lock);
    WriteLine(*m_inner, m_channel, m_file, m_line, GetCpuSpeedLine(megahertz));
    for (const CHeldLine& held : m_held)
        WriteLine(*m_inner, held.channel, held.file, held.line, held.text);
    m_held.clear();
    // Cleared last and still under the lock, so a waiting line of the channel comes after the held
    // ones.
    m_holding = false;
}

CString GetCpuSpeedLine(int megahertz)
{
    return "CPU speed:       " + CString::FromInt(megahertz) + "MHz\n";
}

void WaitForCpuSpeedReport()
{
    // Finds the report only while it is itself the installed manager; otherwise there is no wait.
    if (auto* report = dynamic_cast<CCpuSpeedReport*>(GetLogManager()))
        report->Wait();
}
