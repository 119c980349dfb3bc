#pragma once

#include "morvanelib/net/commandregistry.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/config/directorysettings.h"
#include "source/game/commandtable.h"
#include "source/game/worldload.h"

// The world of the game folder in the working directory, loaded as the
// program loads it, for as long as this lives; the platform is installed by
// the owner beforehand.
class CLoadedWorld
{
public:
    CLoadedWorld()
    {
        InitKeywordTree();
        InitIDSystem(0, 1);
        RegisterAllCommands();
        CreateDirectorySettings();
        LoadWorld(1);
    }
    ~CLoadedWorld()
    {
        ReleaseWorld();
        DestroyDirectorySettings();
        DestroyCommandRegistry();
        ShutdownIDSystem();
    }
    CLoadedWorld(const CLoadedWorld&) = delete;
    CLoadedWorld& operator=(const CLoadedWorld&) = delete;
};
