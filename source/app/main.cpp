#include <exception>
#include <iostream>

#include "morvanelib/core/exception.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/tokens/id.h"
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

int Run(int argc, char** argv)
{
    GetSettings()->Load();
    CreateDirectorySettings();
    const CString modName = GetModName(argc, argv);
    if (!modName.IsEmpty())
        LoadMod(modName);
    CDefinesReloader definesReloader;
    LoadWorld(GetSettings()->GetGuiBlock().m_language);
    std::cout << "morvane: the game data is loaded; the program does not yet open a window.\n";
    GetSettings()->Save();
    ReleaseWorld();
    DestroyDirectorySettings();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const CProgramObjects programObjects;
    SetSystemInterface(new CSystem());
    InitIDSystem(0, 1);
    RegisterAllCommands();
    int result = 1;
    try {
        result = Run(argc, argv);
    } catch (const CException& failure) {
        std::cerr << "morvane: " << failure.GetText() << "\n";
    } catch (const std::exception& failure) {
        std::cerr << "morvane: " << failure.what() << "\n";
    }
    ShutdownIDSystem();
    ReleaseSystemInterface();
    return result;
}
