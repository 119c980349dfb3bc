#pragma once

#include <filesystem>

#include "morvanelib/net/commandregistry.h"
#include "morvanelib/text/colorcodetable.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/config/directorysettings.h"
#include "source/game/commandtable.h"
#include "source/game/worldload.h"
#include "tests/source/game/samplegamecopy.h"

// A copy of the sample game in the working directory with the program's
// start-up objects and texts, as the application needs them; released in the
// reverse order. Objects that use them are declared after it.
class CSampleStartUp
{
public:
    CSampleStartUp()
    {
        CopySampleGame(".");
        InitKeywordTree();
        InitIDSystem(0, 1);
        RegisterAllCommands();
        CreateDirectorySettings();
        LoadTexts(1);
    }
    ~CSampleStartUp()
    {
        // The application's fonts fill it, as the program's release empties it.
        DestroyColorCodeTable();
        SetTextDatabase(nullptr);
        DestroyDirectorySettings();
        DestroyCommandRegistry();
        ShutdownIDSystem();
    }
    CSampleStartUp(const CSampleStartUp&) = delete;
    CSampleStartUp& operator=(const CSampleStartUp&) = delete;
};
