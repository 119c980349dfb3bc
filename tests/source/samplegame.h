#pragma once

#include "morvanelib/commandregistry.h"
#include "morvanelib/id.h"
#include "morvanelib/keywordregistry.h"
#include "source/commandtable.h"
#include "source/directorysettings.h"
#include "source/worldload.h"
#include "tests/source/gamefolder.h"
#include "tests/source/samplegamecopy.h"

// A copy of the sample game folder of the repository as the working
// directory, without what the program writes there, with the world loaded
// as the program loads it.
class CSampleGameTest : public CGameFolderTest
{
protected:
    void SetUp() override
    {
        CGameFolderTest::SetUp();
        CopySampleGame(".");
        InitKeywordTree();
        InitIDSystem(0, 1);
        RegisterAllCommands();
        CreateDirectorySettings();
        LoadWorld(1);
    }

    void TearDown() override
    {
        ReleaseWorld();
        DestroyDirectorySettings();
        DestroyCommandRegistry();
        ShutdownIDSystem();
        CGameFolderTest::TearDown();
    }
};
