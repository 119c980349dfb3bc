#pragma once

#include <memory>

#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"

class CCursorDevice;
class CKeyboardDevice;
class CMusic;
class CSound;
class CThread;
class TCriticalSection;
class TProcess;
class TSystemInformation;
class TTimer;

// The platform factory: makes every platform object and performs the file
// operations of the engine. One process-wide factory is installed; a null one
// serves until the program entry installs the real one.
class CSystemInterface
{
public:
    // Deletes the global clock when this is the installed factory.
    virtual ~CSystemInterface();

    virtual std::unique_ptr<TTimer> CreateTimer() = 0;
    virtual std::unique_ptr<CKeyboardDevice> CreateKeyboard() = 0;
    virtual std::unique_ptr<CCursorDevice> CreateCursorDevice(void* window, int option) = 0;
    virtual std::unique_ptr<CSound> CreateSound() = 0;
    virtual std::unique_ptr<CMusic> CreateMusic() = 0;
    virtual std::unique_ptr<TProcess> StartProcess(CString commandLine) = 0;
    // Kept by the platform; never null.
    virtual TSystemInformation* GetSystemInformation() = 0;

    // True when the file was deleted; a folder is not.
    virtual bool DeleteFile(const CString& path) = 0;
    // True for a file or a directory.
    virtual bool FileExists(const CString& path) = 0;
    // Clears read-only.
    virtual void MakeFileWritable(const CString& path) = 0;
    // Creates every directory named before a separator ("/" or "\"); the
    // part after the last separator is not created.
    virtual void CreateDirectories(const CString& path) = 0;

    // May be null: a caller without a thread or a lock goes on without.
    virtual std::unique_ptr<CThread> CreateThread() = 0;
    virtual std::unique_ptr<TCriticalSection> CreateLock(CString name);

    // Sub-directory names, without "." and "..", ordered by lower-cased name.
    virtual CList<CString> ListDirectories(const CString& path) = 0;
    // Names of plain files ending with the extension (case-sensitive; an
    // empty one takes every file), ordered by lower-cased name or, by time,
    // newest first.
    virtual CList<CString> ListFiles(const CString& path, CString extension, bool byTime) = 0;
    virtual CList<CString> ListFilesExcept(const CString& path, const CList<CString>& except,
                                           CString extension) = 0;

    // Values kept per calling thread.
    virtual const CString& GetThreadValue(const CString& key) = 0;
    virtual void SetThreadValue(const CString& key, const CString& value) = 0;
};

// The installed factory; makes a CNullSystem when none is installed.
CSystemInterface* GetSystemInterface();
// Installs the factory, deleting the one it replaces, and makes and starts
// the global clock with it.
void SetSystemInterface(CSystemInterface* system);
void ReleaseSystemInterface();

// The global clock; null until a factory is installed.
TTimer* GetTimer();
// The global clock's reading in seconds; 0 without a global clock.
double GetTimeInSeconds();
