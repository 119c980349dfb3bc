#pragma once

#include "morvanelib/core/string.h"

class CKovGraphics;
class TTimer;

// What the start-up shows and logs between its load steps: a loading
// screen (none here; the application draws one), timing lines, each the
// seconds since the previous timing point, and memory lines.
class CLoadSteps
{
public:
    explicit CLoadSteps(TTimer& timer);
    virtual ~CLoadSteps() = default;
    CLoadSteps(const CLoadSteps&) = delete;
    CLoadSteps& operator=(const CLoadSteps&) = delete;

    // One frame with the localised text of the key; the picture advances
    // with the flag.
    virtual void ShowLoadingScreen(const char*, bool) {}
    void TakeTimingPoint();
    // The label, the seconds since the timing point and ">", on the Timing
    // channel; the measure restarts.
    void LogTiming(const char* label);
    // The label, the working set in KB and " KB]", on the Memory channel.
    static void LogMemory(const char* label);

private:
    TTimer& m_timer;
    double m_point = 0.0;
};

// What a new game needs from the game folder, the working directory,
// loaded as the program loads it: the localised texts of every CSV file of
// the localisation folder, the Lua states with the game's interface, the
// defines, the graphical cultures, the databases, the events, the game
// state at the defines' start date and the bookmarks; without graphics or
// sound. The data-folder settings must exist, with the mod loaded. A file
// that cannot be read throws CFileException, and so does a localisation
// folder without texts: the game folder is then not one.
void LoadWorld(int language);

// Releases the game state built on the world, then what LoadWorld loaded,
// in the reverse order.
void ReleaseWorld();
// The same without the texts, which the program entry owns.
void ReleaseWorldData();

// The texts of every CSV file of the localisation folder, in one language:
// the base files whose names (exactly, case included) the mod does not have,
// then the mod's. Throws CFileException when there are none.
void LoadTexts(int language);

// Every Lua state gets the game's interface, then runs
// "script/autoexec.lua", which builds the table "defines".
void PrepareLuaStates();
// The defines read from the Lua table.
void LoadDefines();
// The path of a file of the common folder: the mod's when it replaces the
// folder, or extends it and has the file.
CString GetCommonFilePath(const char* name);

// Every game database of the common folder, the map, the units and
// technologies, the music list, missions, decisions, rebel types and the
// scenario history, in the start-up's order, each logged on the Setup
// channel. The map is made for the graphics, which may be null.
void LoadDatabases(CLoadSteps& steps, CKovGraphics* graphics);

// The game state of a new game on the loaded world, its game-play
// settings read, with the scenario history executed up to the defines'
// start date.
void EnterScenarioStart();
// The history executed from its undated entries up to the defines' start
// date, which becomes the game's date.
void ExecuteScenarioHistory();
// The scenario afresh between games: the game state reset, its owner areas
// and id counters with it, the history read again and executed to the
// start date. The players stay unless cleared.
void ResetGameToScenario(bool clearPlayers);
