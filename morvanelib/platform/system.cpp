/*
 * Builds the Linux platform's objects and carries out its file operations. The factory methods
 * hand each new object to the caller, except the system information, which stays with the
 * platform. Paths go through FindPathIgnoringCase before they reach the file system, so a name
 * written in another letter case can still find its file. One named lock guards the state that
 * threads share, the system information and the per-thread values.
 */
#include "morvanelib/platform/system.h"

#include <sys/stat.h>
#include <unistd.h>

#include "morvanelib/input/windowcursordevice.h"
#include "morvanelib/input/windowkeyboard.h"
#include "morvanelib/io/directorylisting.h"
#include "morvanelib/io/discfile.h"
#include "morvanelib/io/filepath.h"
#include "morvanelib/platform/highperformanceclock.h"
#include "morvanelib/platform/linuxsysteminformation.h"
#include "morvanelib/platform/namedlock.h"
#include "morvanelib/platform/process.h"
#include "morvanelib/platform/thread.h"
#include "morvanelib/sound/devicemusic.h"
#include "morvanelib/sound/devicesound.h"

namespace {

bool EndsWith(const CString& name, const CString& extension)
{
    // A name shorter than the extension gives a negative start and fails before Mid is called. For
    // "a.txt" and ".txt" the start is 5 - 4 = 1.
    const int start = name.GetLength() - extension.GetLength();
    return start >= 0 && name.Mid(start, name.GetLength()) == extension;
}

// Keeps the order of the entries, so sorting has to happen before the call. A null except list
// leaves nothing out.
CList<CString> PlainFiles(const std::vector<CDirectoryEntry>& entries, const CString& extension,
                          const CList<CString>* except)
{
    CList<CString> names;
    for (const CDirectoryEntry& entry : entries) {
        if (!entry.directory && EndsWith(entry.name, extension) &&
            (except == nullptr || !except->Contains(entry.name)))
            names.AddTail(entry.name);
    }
    return names;
}

} // namespace

CSystem::CSystem()
{
    CreateNamedLockRegistry();
    m_systemLock = CreateLock("MORVANE_SYSTEM_MUTEX");
}

CSystem::~CSystem()
{
    // Members are destroyed only after this body, so the lock is let go by hand while its registry
    // still exists.
    m_systemLock.reset();
    DeleteNamedLockRegistry();
}

std::unique_ptr<TTimer> CSystem::CreateTimer()
{
    return std::make_unique<CHighPerformanceClock>();
}

std::unique_ptr<CKeyboardDevice> CSystem::CreateKeyboard()
{
    return std::make_unique<CWindowKeyboard>();
}

std::unique_ptr<CCursorDevice> CSystem::CreateCursorDevice(void* window, int fullScreen)
{
    return std::make_unique<CWindowCursorDevice>(static_cast<SDL_Window*>(window), fullScreen != 0, 0, 0, 0, 0);
}

TSystemInformation* CSystem::GetSystemInformation()
{
    // The lock covers both the test and the creation, so two threads asking first at the same time
    // get the same object.
    CCriticalSectionGuard guard(*m_systemLock);
    if (!m_systemInformation)
        m_systemInformation = std::make_unique<CLinuxSystemInformation>();
    return m_systemInformation.get();
}

std::unique_ptr<CSound> CSystem::CreateSound()
{
    return std::make_unique<CDeviceSound>();
}

std::unique_ptr<CMusic> CSystem::CreateMusic()
{
    return std::make_unique<CDeviceMusic>();
}

std::unique_ptr<TProcess> CSystem::StartProcess(CString commandLine)
{
    return std::make_unique<CProcess>(SplitCommandLine(commandLine));
}

bool CSystem::DeleteFile(const CString& path)
{
    return unlink(FindPathIgnoringCase(path).GetCharPtr()) == 0;
}

bool CSystem::FileExists(const CString& path)
{
    struct stat status{};
    return stat(FindPathIgnoringCase(path).GetCharPtr(), &status) == 0;
}

void CSystem::MakeFileWritable(const CString& path)
{
    const CString found = FindPathIgnoringCase(path);
    struct stat status{};
    // The mask drops the file-type bits that stat reports beside the permissions: mode 0100444
    // becomes 0444, and with the owner's write bit 0644. A path that stat cannot read is left
    // alone.
    if (stat(found.GetCharPtr(), &status) == 0)
        chmod(found.GetCharPtr(), (status.st_mode & 07777) | S_IWUSR);
}

void CSystem::CreateDirectories(const CString& path)
{
    // Directories that exist in another letter case are used as they are.
    const CString converted = ToSystemPath(path);
    // For "Data/Save/a.txt" the last slash is at 9, so "Data/Save" is looked up and passed on with
    // its slash put back. A slash at position 0 has no directory name before it, and nothing is
    // created.
    const int last = converted.ReverseFind('/', -1);
    if (last > 0)
        CDiscFile::CreateDirectories(FindPathIgnoringCase(converted.Mid(0, last)) + "/");
}

std::unique_ptr<CThread> CSystem::CreateThread()
{
    return std::make_unique<CThread>();
}

std::unique_ptr<TCriticalSection> CSystem::CreateLock(CString name)
{
    return std::make_unique<CNamedLock>(name);
}

CList<CString> CSystem::ListDirectories(const CString& path)
{
    CList<CString> names;
    for (const CDirectoryEntry& entry : ReadDirectory(FindPathIgnoringCase(path))) {
        if (entry.directory)
            names.AddTail(entry.name);
    }
    return names;
}

CList<CString> CSystem::ListFiles(const CString& path, CString extension, bool byTime)
{
    std::vector<CDirectoryEntry> entries = ReadDirectory(FindPathIgnoringCase(path));
    if (byTime)
        SortNewestFirst(entries);
    return PlainFiles(entries, extension, nullptr);
}

CList<CString> CSystem::ListFilesExcept(const CString& path, const CList<CString>& except,
                                        CString extension)
{
    return PlainFiles(ReadDirectory(FindPathIgnoringCase(path)), extension, &except);
}

const CString& CSystem::GetThreadValue(const CString& key)
{
    // Only the calling thread reaches its own values, and map entries never
    // move, so the reference stays good after the lock is left.
    CCriticalSectionGuard guard(*m_systemLock);
    // A key not set before is added with a default value, so even this read can change the maps
    // and needs the lock.
    return m_threadValues[std::this_thread::get_id()][key];
}

void CSystem::SetThreadValue(const CString& key, const CString& value)
{
    CCriticalSectionGuard guard(*m_systemLock);
    m_threadValues[std::this_thread::get_id()][key] = value;
}
