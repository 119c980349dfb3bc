// Reads the layout files of a game folder, the base game's and then a mod's,
// of which a file replaces the base file of its name, and prints the files
// read and, with --types, the type table.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "morvanelib/core/exception.h"
#include "morvanelib/gui/guitypedescription.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "source/app/kovgui.h"
#include "source/app/programobjects.h"
#include "source/config/directorysettings.h"

namespace {

const char kUsage[] = "usage: guidump [--types] [--mod NAME] GAMEFOLDER\n";

struct COptions {
    bool types = false;
    std::string mod;
    std::string folder;
};

bool ParseOptions(int argc, char** argv, COptions& options)
{
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument == "--types")
            options.types = true;
        else if (argument == "--mod" && index + 1 < argc)
            options.mod = argv[++index];
        else if (options.folder.empty() && argument.rfind("--", 0) != 0)
            options.folder = argument;
        else
            return false;
    }
    return !options.folder.empty();
}

int Run(const COptions& options)
{
    std::filesystem::current_path(options.folder);
    SetSystemInterface(new CSystem());
    CDirectorySettings folders;
    if (!options.mod.empty() && !folders.LoadMod(CString(options.mod.c_str()))) {
        std::cerr << "guidump: cannot load the mod " << options.mod << "\n";
        return 1;
    }
    CKovGui gui(nullptr);
    const CList<CString> files = folders.ListFilesBaseFirst(kFolderInterface, CString(), CString(".gui"));
    for (auto* node = files.GetHead(); node; node = node->next) {
        std::cout << "read " << node->value.GetCharPtr() << "\n";
        gui.ReadLayoutFile(node->value);
    }
    if (options.types)
        std::cout << DescribeTypes(gui.GetTypes()).GetCharPtr();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    COptions options;
    if (!ParseOptions(argc, argv, options)) {
        std::cerr << kUsage;
        return 2;
    }
    const CProgramObjects programObjects;
    try {
        return Run(options);
    } catch (const CException& failure) {
        std::cerr << "guidump: " << failure.GetText().GetCharPtr() << "\n";
    } catch (const std::exception& failure) {
        std::cerr << "guidump: " << failure.what() << "\n";
    }
    return 1;
}
