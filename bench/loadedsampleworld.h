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

// The sample world loaded from a copy of the game folder, which is the
// working directory meanwhile; prepare may change the copy first. The sound
// names are read as the program reads them before any screen, so that
// widgets find their sounds as they do in the game.
class CLoadedSampleWorld
{
public:
    explicit CLoadedSampleWorld(void (*prepare)(const std::filesystem::path&) = nullptr)
        : m_previousFolder(std::filesystem::current_path())
    {
        CopySampleGame(m_folder / "game");
        if (prepare != nullptr)
            prepare(m_folder / "game");
        std::filesystem::current_path(m_folder / "game");
        SetSystemInterface(new CSystem());
        m_world.emplace();
        GetSound()->ReadSoundDefinitions(*OpenDataFile("interface/sound.sfx"));
    }
    ~CLoadedSampleWorld()
    {
        ReleaseSoundNames();
        m_world.reset();
        ReleaseSystemInterface();
        std::filesystem::current_path(m_previousFolder);
    }
    CLoadedSampleWorld(const CLoadedSampleWorld&) = delete;
    CLoadedSampleWorld& operator=(const CLoadedSampleWorld&) = delete;

private:
    CTempDirectory m_folder;
    std::filesystem::path m_previousFolder;
    std::optional<CLoadedWorld> m_world;
};
