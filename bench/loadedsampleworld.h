#pragma once

#include <filesystem>
#include <optional>

#include "morvanelib/platform/sound.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/source/game/loadedworld.h"
#include "tests/source/game/samplegamecopy.h"

// The world of a game folder loaded as the program loads it, the folder
// being the working directory meanwhile. The sound names are read as the
// program reads them before any screen, so that widgets find their sounds
// as they do in the game.
class CLoadedGameFolder
{
public:
    explicit CLoadedGameFolder(const std::filesystem::path& folder)
        : m_previousFolder(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
        SetSystemInterface(new CSystem());
        m_world.emplace();
        GetSound()->ReadSoundDefinitions(*OpenDataFile("interface/sound.sfx"));
    }
    ~CLoadedGameFolder()
    {
        ReleaseSoundNames();
        m_world.reset();
        ReleaseSystemInterface();
        std::filesystem::current_path(m_previousFolder);
    }
    CLoadedGameFolder(const CLoadedGameFolder&) = delete;
    CLoadedGameFolder& operator=(const CLoadedGameFolder&) = delete;

private:
    std::filesystem::path m_previousFolder;
    std::optional<CLoadedWorld> m_world;
};

// The sample world loaded from a copy of the game folder; prepare may
// change the copy first.
class CLoadedSampleWorld
{
public:
    explicit CLoadedSampleWorld(void (*prepare)(const std::filesystem::path&) = nullptr)
    {
        CopySampleGame(m_folder / "game");
        if (prepare != nullptr)
            prepare(m_folder / "game");
        m_world.emplace(m_folder / "game");
    }
    CLoadedSampleWorld(const CLoadedSampleWorld&) = delete;
    CLoadedSampleWorld& operator=(const CLoadedSampleWorld&) = delete;

private:
    CTempDirectory m_folder;
    std::optional<CLoadedGameFolder> m_world;
};
