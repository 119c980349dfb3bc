// Reads the layout files of a game folder, the base game's and then a mod's,
// of which a file replaces the base file of its name, and prints the files
// read and, with --types, the type table; with --window, the widget tree of
// the object the GUI manager builds from that type.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "morvanelib/core/exception.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guitypedescription.h"
#include "morvanelib/gui/textboxtype.h"
#include "morvanelib/gui/windowtype.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "source/app/kovdialoggui.h"
#include "source/app/kovdialogguitype.h"
#include "source/app/kovgui.h"
#include "source/app/programobjects.h"
#include "source/config/directorysettings.h"

namespace {

// ParseOptions fills a COptions, Run makes the game folder the current directory and loads the
// layouts, and DumpWindow builds and prints a single object. Run lists the files before it loads
// them, and loads them before it prints the type table or looks up a type. Failures come back as
// exit codes: 2 for a bad command line, 1 for anything that fails later, 0 otherwise.
const char kUsage[] = "usage: guidump [--types] [--window NAME] [--mod NAME] GAMEFOLDER\n";

struct COptions {
    bool types = false;
    std::string window;
    std::string mod;
    std::string folder;
};

// A --mod or --window with no word after it matches neither of its branches, and the folder branch
// refuses words that begin with --, so the parse fails. A second folder name fails in the same
// way.
bool ParseOptions(int argc, char** argv, COptions& options)
{
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument == "--types")
            options.types = true;
        else if (argument == "--mod" && index + 1 < argc)
            options.mod = argv[++index];
        else if (argument == "--window" && index + 1 < argc)
            options.window = argv[++index];
        else if (options.folder.empty() && argument.rfind("--", 0) != 0)
            options.folder = argument;
        else
            return false;
    }
    return !options.folder.empty();
}

// Only the kinds of object the manager builds so far.
int DumpWindow(CKovGui& gui, const CString& name)
{
    const CGuiType* type = gui.FindType(name);
    // Stays null for a text box, which makes the print below fall back to DumpObjects.
    const CFixedWindow* window = nullptr;
    if (dynamic_cast<const CKovDialogGuiType*>(type))
        window = gui.CreateDialogWindow(name);
    else if (dynamic_cast<const CWindowType*>(type))
        window = gui.CreateWindow(name);
    else if (dynamic_cast<const CTextBoxType*>(type))
        gui.CreateTextBox(name);
    else {
        std::cerr << "guidump: no object is built from the type " << name.GetCharPtr() << "\n";
        return 1;
    }
    std::cout << (window ? gui.DumpWindow(*window) : gui.DumpObjects()).GetCharPtr();
    return 0;
}

int Run(const COptions& options)
{
    // From here on relative paths start at the game folder. A folder that cannot be entered throws
    // a filesystem error, which main prints.
    std::filesystem::current_path(options.folder);
    SetSystemInterface(new CSystem());
    CDirectorySettings folders;
    if (!options.mod.empty() && !folders.LoadMod(CString(options.mod.c_str()))) {
        std::cerr << "guidump: cannot load the mod " << options.mod << "\n";
        return 1;
    }
    CKovGui gui(nullptr);
    const CList<CString> files = folders.ListFilesBaseFirst(kFolderInterface, CString(), CString(".gui"));
    for (auto* node = files.GetHead(); node; node = node->next)
        std::cout << "read " << node->value.GetCharPtr() << "\n";
    gui.LoadLayouts(files);
    if (options.types)
        std::cout << DescribeTypes(gui.GetTypes()).GetCharPtr();
    if (!options.window.empty())
        return DumpWindow(gui, CString(options.window.c_str()));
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
    // Made after the options are accepted and destroyed when main returns, so it outlives the
    // CKovGui that Run holds.
    const CProgramObjects programObjects;
    try {
        return Run(options);
    } catch (const CException& failure) {
        // Both handlers fall through to the return of 1 at the end. This one is separate because
        // the message comes from GetText and not from what().
        std::cerr << "guidump: " << failure.GetText().GetCharPtr() << "\n";
    } catch (const std::exception& failure) {
        std::cerr << "guidump: " << failure.what() << "\n";
    }
    return 1;
}
