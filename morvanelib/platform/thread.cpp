/*
 * Wraps one pthread around a job. Start creates the thread, which records its id, applies the
 * priority, runs the job through Run and then clears the running flag. The base nice value and the
 * level are kept in the object, so the priority can be set before or after the start.
 */
#include "morvanelib/platform/thread.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include "morvanelib/core/exception.h"
#include "morvanelib/platform/runnable.h"

namespace {

// Nice offsets, from the creator's nice value, standing for the normal,
// above-normal and below-normal priorities. Raising a priority needs
// privileges; without them the thread keeps the normal one.
int NiceOffset(int level)
{
    switch (level) {
    case CThread::PRIORITY_NORMAL:
        return 0;
    case CThread::PRIORITY_ABOVE_NORMAL:
        return -1;
    default:
        return 1;
    }
}

// On the monotonic clock, so that a change of the wall clock neither
// shortens nor stretches the wait.
timespec Deadline(int milliseconds)
{
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += milliseconds / 1000;
    deadline.tv_nsec += (milliseconds % 1000) * 1000000L;
    // tv_nsec has to stay below one second: 1500 ms added to a reading of 10.7 s gives 11 s and
    // 1200000000 ns, which is carried to 12 s and 200000000 ns.
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    return deadline;
}

} // namespace

CThread::CThread() : m_creator(pthread_self())
{
}

CThread::~CThread()
{
    if (!m_started || m_joined)
        return;
    const timespec deadline = Deadline(STOP_TIMEOUT_MILLISECONDS);
    if (pthread_clockjoin_np(m_thread, nullptr, CLOCK_MONOTONIC, &deadline) != 0) {
        pthread_cancel(m_thread);
        // Cancelling is only a request, so the thread still has to be joined before the object
        // goes.
        pthread_join(m_thread, nullptr);
    }
}

void CThread::Start()
{
    if (m_started)
        return;
    m_baseNice = getpriority(PRIO_PROCESS, 0);
    // Set before the thread exists, since a short job may already have cleared it by the time
    // pthread_create returns.
    m_running = true;
    if (pthread_create(&m_thread, nullptr, &CThread::Entry, this) != 0) {
        m_running = false;
        throw CThreadException(__LINE__, __FILE__, "Thread Creation failed!");
    }
    m_started = true;
}

void CThread::SetRunnable(TRunnable* runnable)
{
    m_runnable = runnable;
}

void CThread::Wait()
{
    if (!m_started || m_joined)
        return;
    pthread_join(m_thread, nullptr);
    m_joined = true;
}

void CThread::SetPriority(int level)
{
    m_level = level;
    // Without a thread id the level is only stored, and Entry applies it. Entry publishes the id
    // before it reads the level, so a change made in between is not lost.
    if (m_running && m_threadId != 0)
        ApplyPriority();
}

bool CThread::IsRunning()
{
    return m_running;
}

int CThread::Run()
{
    if (pthread_equal(pthread_self(), m_creator))
        return 0;
    if (m_runnable != nullptr)
        m_runnable->Run();
    return 1;
}

void* CThread::Entry(void* object)
{
    CThread* thread = static_cast<CThread*>(object);
    thread->m_threadId = gettid();
    thread->ApplyPriority();
    thread->Run();
    thread->m_running = false;
    return nullptr;
}

void CThread::ApplyPriority()
{
    setpriority(PRIO_PROCESS, static_cast<id_t>(m_threadId.load()), m_baseNice + NiceOffset(m_level));
}
