/*
 * Sets up a disposable game folder and the global start-up objects on construction and takes them
 * down on destruction. Because it changes the working directory and process-wide state, only one
 * instance should be alive at a time.
 */
#pragma once

#include <filesystem>
#include <memory>

#include "morvanelib/net/commandregistry.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/app/kovapplication.h"
#include "source/config/directorysettings.h"
#include "source/config/settings.h"
#include "source/game/commandtable.h"
#include "source/game/worldload.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/source/game/samplegamecopy.h"

// A copy of the sample game as the working directory with the program's
// start-up objects and texts.
class CStartUpFolder
{
public:
    CStartUpFolder() : m_previousFolder(std::filesystem::current_path())
    {
        CopySampleGame(m_folder / "game");
        std::filesystem::current_path(m_folder / "game");
        SetSystemInterface(new CSystem());
        InitKeywordTree();
        InitIDSystem(0, 1);
        RegisterAllCommands();
        CreateDirectorySettings();
        LoadTexts(1);
    }
    ~CStartUpFolder()
    {
        // What is torn down here goes in the reverse of the order in which the constructor set it
        // up.
        SetTextDatabase(nullptr);
        DestroyDirectorySettings();
        DestroyCommandRegistry();
        ShutdownIDSystem();
        ReleaseSystemInterface();
        // Leaves the copied folder before m_folder, destroyed after this body, goes away.
        std::filesystem::current_path(m_previousFolder);
    }
    CStartUpFolder(const CStartUpFolder&) = delete;
    CStartUpFolder& operator=(const CStartUpFolder&) = delete;

    std::unique_ptr<CKovApplication> MakeApplication()
    {
        // The application receives a pointer to m_settings, so it must not outlive this object.
        return std::make_unique<CKovApplication>(GetSystemInterface(), &m_settings, std::make_unique<CNullPlatform>());
    }
    CSettings& GetSettings() { return m_settings; }

private:
    CTempDirectory m_folder;
    std::filesystem::path m_previousFolder;
    CSettings m_settings;
};
