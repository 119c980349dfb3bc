/*
 * Answers the system interface with objects and results that do nothing, so that callers can run
 * without a real platform. Most requests for a device or process give the caller a newly made null
 * object to own, while file queries report that nothing exists.
 */
#include "morvanelib/platform/nullsystem.h"

#include "morvanelib/platform/criticalsection.h"
#include "morvanelib/platform/cursordevice.h"
#include "morvanelib/platform/keyboard.h"
#include "morvanelib/platform/music.h"
#include "morvanelib/platform/process.h"
#include "morvanelib/platform/sound.h"
#include "morvanelib/platform/systeminformation.h"
#include "morvanelib/platform/thread.h"
#include "morvanelib/platform/timer.h"

std::unique_ptr<TTimer> CNullSystem::CreateTimer()
{
    return std::make_unique<CNullTimer>();
}

std::unique_ptr<CKeyboardDevice> CNullSystem::CreateKeyboard()
{
    return std::make_unique<CNullKeyboard>();
}

std::unique_ptr<CCursorDevice> CNullSystem::CreateCursorDevice(void*, int)
{
    // The window and the option are ignored, so a null window is fine here.
    return std::make_unique<CNullInput>();
}

std::unique_ptr<CSound> CNullSystem::CreateSound()
{
    return std::make_unique<CNullSound>();
}

std::unique_ptr<CMusic> CNullSystem::CreateMusic()
{
    return std::make_unique<CNullMusic>();
}

std::unique_ptr<TProcess> CNullSystem::StartProcess(CString)
{
    // Nothing is started: the returned process reports from the outset that it is not running.
    return std::make_unique<CNullProcess>();
}

TSystemInformation* CNullSystem::GetSystemInformation()
{
    return GetNullSystemInformation();
}

bool CNullSystem::DeleteFile(const CString&)
{
    return false;
}

bool CNullSystem::FileExists(const CString&)
{
    return false;
}

void CNullSystem::MakeFileWritable(const CString&)
{
}

void CNullSystem::CreateDirectories(const CString&)
{
}

std::unique_ptr<CThread> CNullSystem::CreateThread()
{
    // No null object is made for a thread, so the caller must test the pointer before using it.
    return nullptr;
}

std::unique_ptr<TCriticalSection> CNullSystem::CreateLock(CString)
{
    // As with CreateThread, the result is a null pointer whatever the name.
    return nullptr;
}

CList<CString> CNullSystem::ListDirectories(const CString&)
{
    return CList<CString>();
}

CList<CString> CNullSystem::ListFiles(const CString&, CString, bool)
{
    return CList<CString>();
}

CList<CString> CNullSystem::ListFilesExcept(const CString&, const CList<CString>&, CString)
{
    return CList<CString>();
}

const CString& CNullSystem::GetThreadValue(const CString&)
{
    // The result is a reference, so a local empty string would not do here.
    return GetEmptyString();
}

void CNullSystem::SetThreadValue(const CString&, const CString&)
{
}
