#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>

#include "morvanelib/core/exception.h"
#include "morvanelib/graphics/displayhardwareprobe.h"
#include "morvanelib/graphics/graphicsexception.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/window/messagebox.h"
#include "source/app/kovapplication.h"
#include "source/app/programobjects.h"
#include "source/config/defines.h"
#include "source/config/directorysettings.h"
#include "source/config/settings.h"
#include "source/game/commandtable.h"
#include "source/game/worldload.h"

namespace {

// The argument after "-mod", trimmed; empty without the switch.
CString GetModName(int argc, char** argv)
{
    for (int index = 1; index + 1 < argc; ++index) {
        if (CString(argv[index]) == "-mod")
            return CString(argv[index + 1]).Trim();
    }
    return CString();
}

void LoadMod(const CString& name)
{
    if (GetDirectorySettings()->LoadMod(name)) {
        CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "\tMod: " << name << "\n";
        GetSettings()->m_modName = name;
    } else {
        CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "\tFailed to load mod: " << name << "\n";
    }
}

// Opens the window, runs the screens until the player quits and saves the
// settings; 1 when the start-up failed to read a file.
int RunApplication()
{
    CLogStream(__FILE__, __LINE__, LOG_SETUP) << "Creating application...\n";
    const auto application = std::make_unique<CKovApplication>(GetSystemInterface(), GetSettings());
    try {
        application->Init();
    } catch (const CFileException& failure) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "File exception: " << failure.GetText() << "\n";
        ShowMessageBox("Error!", failure.GetText());
        return 1;
    } catch (const CGraphicsException& failure) {
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR) << failure.GetText() << "\n";
        ShowMessageBox("Error!", failure.GetText());
        return 1;
    }
    CLogStream(__FILE__, __LINE__, LOG_SETUP) << "Run Application...\n";
    application->Run();
    GetSettings()->Save();
    return 0;
}

// Tests that start the program turn message boxes off with
// MORVANE_MESSAGE_BOXES=off, so that nothing waits for a click.
void ReadMessageBoxSwitch()
{
    const char* value = std::getenv("MORVANE_MESSAGE_BOXES");
    if (value != nullptr && CString(value) == "off")
        SetMessageBoxesShown(false);
}

int Run(int argc, char** argv)
{
    // The settings' hardware check asks the display; the headless driver and
    // the tests keep the fixed answers that need none.
    GetSettings()->m_graphics.SetHardwareProbe(std::make_shared<CDisplayHardwareProbe>());
    GetSettings()->Load();
    CreateDirectorySettings();
    const CString modName = GetModName(argc, argv);
    if (!modName.IsEmpty())
        LoadMod(modName);
    CDefinesReloader definesReloader;
    LoadWorld(GetSettings()->GetGuiBlock().m_language);
    const int result = RunApplication();
    ReleaseWorld();
    DestroyDirectorySettings();
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    const CProgramObjects programObjects;
    ReadMessageBoxSwitch();
    SetSystemInterface(new CSystem());
    InitIDSystem(0, 1);
    RegisterAllCommands();
    int result = 1;
    try {
        result = Run(argc, argv);
    } catch (const CException& failure) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << failure.GetText() << "\n";
        std::cerr << "morvane: " << failure.GetText() << "\n";
    } catch (const std::exception& failure) {
        std::cerr << "morvane: " << failure.what() << "\n";
    }
    ShutdownIDSystem();
    ReleaseSystemInterface();
    return result;
}
