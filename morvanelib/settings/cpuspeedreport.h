#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "morvanelib/core/string.h"
#include "morvanelib/log/logmanager.h"
#include "morvanelib/platform/runnable.h"

class CThread;
class TCriticalSection;

// The machine report's processor line, whose measure busy-waits a second:
// it is measured on a worker thread while the start-up goes on. Installed
// as the log manager over the one in place, which it owns from then on, it
// keeps the lines of the report's channel back until the measure has
// written its line, so that the log reads as if the start-up had waited.
// Deleting it waits for the measure.
class CCpuSpeedReport final : public CLogManager, private TRunnable
{
public:
    // Starts the measure and installs the report; false, with nothing
    // installed, when the platform gives no thread or lock. The line is
    // logged on the channel with the caller's source place.
    static bool Start(int (*measure)(), unsigned int channel, const CString& file, int line);
    ~CCpuSpeedReport() override;
    CCpuSpeedReport(const CCpuSpeedReport&) = delete;
    CCpuSpeedReport& operator=(const CCpuSpeedReport&) = delete;

    void Write(unsigned int channel, const CString& file, int line, const CString& text) override;
    // Returns once the processor line and the lines kept back are written.
    void Wait();

private:
    struct CHeldLine
    {
        unsigned int channel;
        CString file;
        int line;
        CString text;
    };

    CCpuSpeedReport(int (*measure)(), unsigned int channel, const CString& file, int line,
                    std::unique_ptr<TCriticalSection> lock);
    void Run() override;

    int (*m_measure)();
    unsigned int m_channel;
    CString m_file;
    int m_line;
    std::unique_ptr<TCriticalSection> m_lock;
    std::unique_ptr<CThread> m_thread;
    std::unique_ptr<CLogManager> m_inner;
    std::vector<CHeldLine> m_held;
    std::atomic<bool> m_holding{true};
};

// The report's line of a measured clock in MHz.
CString GetCpuSpeedLine(int megahertz);

// Waits for the report the installed log manager is still writing, if any.
void WaitForCpuSpeedReport();
