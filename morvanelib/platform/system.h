/*
 * Declares the Linux implementation of the platform factory. Objects made through the Create
 * methods belong to the caller, while the system information and the per-thread values stay inside
 * and last as long as the platform does. Calls that touch those two take the platform's own lock,
 * so different threads may make them at once.
 */
#pragma once

#include <map>
#include <thread>

#include "morvanelib/platform/nullsystem.h"

// The Linux platform: monotonic clock, named locks, worker threads,
// processes, the file system, the window's keyboard, system information,
// the window's mouse, and sound and music through OpenAL.
class CSystem : public CNullSystem
{
public:
    CSystem();
    ~CSystem() override;
    CSystem(const CSystem&) = delete;
    CSystem& operator=(const CSystem&) = delete;

    std::unique_ptr<TTimer> CreateTimer() override;
    std::unique_ptr<CKeyboardDevice> CreateKeyboard() override;
    std::unique_ptr<CCursorDevice> CreateCursorDevice(void* window, int fullScreen) override;
    std::unique_ptr<CSound> CreateSound() override;
    std::unique_ptr<CMusic> CreateMusic() override;
    std::unique_ptr<TProcess> StartProcess(CString commandLine) override;
    // Made on first request.
    TSystemInformation* GetSystemInformation() override;

    bool DeleteFile(const CString& path) override;
    bool FileExists(const CString& path) override;
    void MakeFileWritable(const CString& path) override;
    void CreateDirectories(const CString& path) override;

    std::unique_ptr<CThread> CreateThread() override;
    std::unique_ptr<TCriticalSection> CreateLock(CString name) override;

    CList<CString> ListDirectories(const CString& path) override;
    CList<CString> ListFiles(const CString& path, CString extension, bool byTime) override;
    CList<CString> ListFilesExcept(const CString& path, const CList<CString>& except,
                                   CString extension) override;

    const CString& GetThreadValue(const CString& key) override;
    void SetThreadValue(const CString& key, const CString& value) override;

private:
    // Guards the two members below; the destructor releases it before the lock registry goes.
    std::unique_ptr<TCriticalSection> m_systemLock;
    // Null until GetSystemInformation is first called, which hands out a plain pointer and keeps
    // ownership.
    std::unique_ptr<TSystemInformation> m_systemInformation;
    // Keyed by thread first, so two threads can hold different values under the same key.
    std::map<std::thread::id, std::map<CString, CString>> m_threadValues;
};
