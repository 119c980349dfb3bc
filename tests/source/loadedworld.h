#pragma once

#include "morvanelib/commandregistry.h"
#include "morvanelib/id.h"
#include "morvanelib/keywordregistry.h"
#include "source/commandtable.h"
#include "source/directorysettings.h"
#include "source/worldload.h"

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
