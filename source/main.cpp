/*
 * Starts the program, reads its configuration and ends. Run loads the settings first, then creates
 * the directory settings, loads a mod if one is named, and only then runs the Lua scripts that the
 * defines are read from. It saves the settings before taking the defines and directories down. An
 * exception leaves Run early, is printed by main and gives exit code 1.
 */
#include <exception>
#include <iostream>

#include "morvanelib/exception.h"
#include "morvanelib/logchanneltable.h"
#include "morvanelib/logstream.h"
#include "morvanelib/luainterface.h"
#include "morvanelib/system.h"
#include "source/defines.h"
#include "source/directorysettings.h"
#include "source/programobjects.h"
#include "source/settings.h"

namespace {

// The argument after "-mod", trimmed; empty without the switch.
CString GetModName(int argc, char** argv)
{
    // Stopping one short of the end keeps argv[index + 1] a real argument, so a "-mod" in last
    // place counts as no switch.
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
        // A mod that fails to load is only logged; the run goes on and the mod name in the
        // settings stays as it was.
        CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "\tFailed to load mod: " << name << "\n";
    }
}

// The start-up script builds the table "defines" in every Lua state.
void InitialiseDefines()
{
    // The scripts must run before LoadFromLua, which needs the table they build.
    for (int index = 0; index < GetLuaStateCount(); ++index)
        GetLuaState(index)->RunFile("script/autoexec.lua", CString());
    CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "Initialise Defines\n";
    GetDefines()->LoadFromLua();
}

int Run(int argc, char** argv)
{
    GetSettings()->Load();
    CreateDirectorySettings();
    const CString modName = GetModName(argc, argv);
    if (!modName.IsEmpty())
        LoadMod(modName);
    CDefinesReloader definesReloader;
    InitialiseDefines();
    std::cout << "morvane: the configuration is read; the program does not yet start a game.\n";
    GetSettings()->Save();
    DestroyDefines();
    DestroyDirectorySettings();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Declared first and so destroyed last, after the system interface has been released.
    const CProgramObjects programObjects;
    SetSystemInterface(new CSystem());
    // Stays 1 unless Run returns normally.
    int result = 1;
    try {
        result = Run(argc, argv);
    } catch (const CException& failure) {
        std::cerr << "morvane: " << failure.GetText() << "\n";
    } catch (const std::exception& failure) {
        std::cerr << "morvane: " << failure.what() << "\n";
    }
    ReleaseSystemInterface();
    return result;
}
