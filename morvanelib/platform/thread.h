#pragma once

#include <pthread.h>
#include <sys/types.h>

#include <atomic>

class TRunnable;

// Runs one job on a worker thread, started once. Deleting it waits for the
// job up to the stop time-out and then cancels the thread at its next
// cancellation point (a blocking call or sleep), so that the job is never
// left running on an object that its owner is about to free.
class CThread
{
public:
    // Priority levels: 1 normal, 2 above normal, any other below normal.
    enum EPriority
    {
        PRIORITY_NORMAL = 1,
        PRIORITY_ABOVE_NORMAL = 2,
    };
    static constexpr int STOP_TIMEOUT_MILLISECONDS = 2000;

    CThread();
    virtual ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // Throws CThreadException when no thread can be made.
    virtual void Start();
    // The job is not owned.
    virtual void SetRunnable(TRunnable* runnable);
    // Waits without limit for the job to end.
    virtual void Wait();
    virtual void SetPriority(int level);
    virtual bool IsRunning();
    // Runs the job and answers 1; on the thread that made this object it
    // does nothing and answers 0.
    virtual int Run();

private:
    static void* Entry(void* thread);
    void ApplyPriority();

    pthread_t m_thread{};
    bool m_started = false;
    bool m_joined = false;
    pthread_t m_creator;
    std::atomic<pid_t> m_threadId{0};
    int m_baseNice = 0;
    std::atomic<bool> m_running{false};
    TRunnable* m_runnable = nullptr;
    std::atomic<int> m_level{0};
};
