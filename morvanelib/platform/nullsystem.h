/*
 * Declares a platform whose overrides have no effect, for callers that work through
 * CSystemInterface. The class adds no fields, so a call leaves nothing behind in the object for a
 * later one to see.
 */
#pragma once

#include "morvanelib/platform/systeminterface.h"

// The platform of a run without one: its products are null objects that
// accept every call, change nothing and answer false, zero or empty.
class CNullSystem : public CSystemInterface
{
public:
    // The products of the Create methods and StartProcess belong to the caller.
    std::unique_ptr<TTimer> CreateTimer() override;
    std::unique_ptr<CKeyboardDevice> CreateKeyboard() override;
    std::unique_ptr<CCursorDevice> CreateCursorDevice(void* window, int option) override;
    std::unique_ptr<CSound> CreateSound() override;
    std::unique_ptr<CMusic> CreateMusic() override;
    std::unique_ptr<TProcess> StartProcess(CString commandLine) override;
    // A raw pointer, unlike the owning pointers above.
    TSystemInformation* GetSystemInformation() override;

    bool DeleteFile(const CString& path) override;
    bool FileExists(const CString& path) override;
    void MakeFileWritable(const CString& path) override;
    void CreateDirectories(const CString& path) override;

    // This and CreateLock return a null pointer instead of a null object, so test the result
    // before use.
    std::unique_ptr<CThread> CreateThread() override;
    std::unique_ptr<TCriticalSection> CreateLock(CString name) override;

    CList<CString> ListDirectories(const CString& path) override;
    CList<CString> ListFiles(const CString& path, CString extension, bool byTime) override;
    CList<CString> ListFilesExcept(const CString& path, const CList<CString>& except,
                                   CString extension) override;

    const CString& GetThreadValue(const CString& key) override;
    // The value is dropped, and GetThreadValue answers as before.
    void SetThreadValue(const CString& key, const CString& value) override;
};
