/*
 * Builds the game world from the data files and tears it down again. LoadWorld goes from texts and
 * Lua states to defines, databases, events and the scenario start, because later steps use what
 * earlier ones filled: the defines come from a Lua table that a script builds, and the history
 * runs up to a date taken from the defines. ResetGameToScenario starts the scenario again on
 * databases that stay loaded. ReleaseWorldData destroys the game state ahead of the databases
 * under it. The loaded data sits behind global functions, so the order of calls is what ties the
 * steps together.
 */
#include "source/game/worldload.h"

#include <memory>

#include "morvanelib/core/exception.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/lua/luainterface.h"
#include "morvanelib/platform/memoryusage.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/platform/timer.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/ai/luaai.h"
#include "source/ai/luaapi.h"
#include "source/app/bookmarklist.h"
#include "source/app/messagehandler.h"
#include "source/common/datafile.h"
#include "source/combat/combatevent.h"
#include "source/config/defines.h"
#include "source/config/directorysettings.h"
#include "source/config/musicmanager.h"
#include "source/config/rule.h"
#include "source/country/countrydatabase.h"
#include "source/country/graphicalculturetype.h"
#include "source/economy/government.h"
#include "source/economy/governmentposition.h"
#include "source/economy/ideology.h"
#include "source/economy/law.h"
#include "source/economy/minister.h"
#include "source/economy/ministertype.h"
#include "source/economy/occupation.h"
#include "source/economy/technology.h"
#include "source/events/decisiondatabase.h"
#include "source/events/missiondatabase.h"
#include "source/events/eventregistry.h"
#include "source/events/onactions.h"
#include "source/game/gamestate.h"
#include "source/game/idcounters.h"
#include "source/game/localisationfiles.h"
#include "source/history/historydatabase.h"
#include "source/map/building.h"
#include "source/map/area.h"
#include "source/map/map.h"
#include "source/map/rebeltype.h"
#include "source/modifiers/modifierdatabase.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/subunitdatabase.h"
#include "source/units/trait.h"
#include "source/units/unitmodelfiles.h"

namespace
{

// A file of the common folder, the mod's copy when the mod has one.
std::unique_ptr<CTokenReader> OpenCommonFile(const char* name)
{
    return OpenDataFile(GetDirectorySettings()->GetFilePath(kFolderCommon, name));
}

// The file and line passed on are those of this helper, not of the caller, so only the text tells
// one load step from another in the log.
void LogLoaded(const char* what)
{
    CLogStream(__FILE__, __LINE__, LOG_SETUP) << what << "\n";
}

void LoadPoliticsDatabases()
{
    // Modifier types come before the files below, whose modifiers refer to them.
    RegisterModifierTypes();
    RegisterRules();
    // The countries' party tables take its size, and its factions add
    // modifier types that later modifiers must hold.
    LoadIdeologies(OpenCommonFile("ideologies.txt"));
    LogLoaded("IdeologyDataBase Initialized");
    // Only the first of two phases: LoadMapAndUnits runs the second through
    // LoadTechnologyDatabase, once the map and the sub-units exist.
    ReadTechnologyTopObjects(OpenCommonFile("technology.txt"));
    LogLoaded("TechnologyDatabase Phase #1 Initialized");
    LoadStaticModifiers(GetStaticModifierDataBase(), OpenCommonFile("static_modifiers.txt"));
    // Event modifiers go into the same database as the static ones, and the one log line after
    // them covers both files.
    LoadStaticModifiers(GetStaticModifierDataBase(), OpenCommonFile("event_modifiers.txt"));
    LogLoaded("Static Modifiers Initialized");
    LoadMinisterTypes(OpenCommonFile("minister_types.txt"));
    LogLoaded("MinisterTypeDataBase Initialized");
    LoadGovernmentPositions(OpenCommonFile("government_positions.txt"));
    LogLoaded("GovernmentPositionDataBase Initialized");
    GetBuildingDataBase().Load(OpenCommonFile("buildings.txt"));
    LogLoaded("BuildingDatabase Initialized");
    LoadGovernments(OpenCommonFile("governments.txt"));
    LogLoaded("GovernmentDatabase Initialized");
    CMessageHandler::GetInstance().ReadStartupMessageTypes();
}

// The map's terrain adjusts the sub-unit types; the technologies' second
// phase names both.
void LoadMapAndUnits(CLoadSteps& steps, CKovGraphics* graphics)
{
    steps.ShowLoadingScreen("INIT_MAP_LOGIC", false);
    CreateMap(graphics);
    LogLoaded("Map Initialized");
    // Restarts the measure so that the timing line at the end leaves the map out: with 12 seconds
    // for the map and 3 for the rest, it shows 3 and not 15.
    steps.TakeTimingPoint();
    steps.ShowLoadingScreen("LOADING_DATABASES2", false);
    LoadSubUnitDatabase();
    LogLoaded("CSubUnitDataBase  Initialized");
    LoadCombatEvents(OpenCommonFile("combat_events.txt"));
    LogLoaded("CombatEvents Modifiers Initialized");
    LoadTechnologyDatabase();
    LogLoaded("TechnologyDatabase Phase #2 Initialized");
    steps.LogTiming("units&techh database <");
}

// The countries hold a law per group and the model lists.
void LoadCountryDatabases(CLoadSteps& steps)
{
    LoadLaws(OpenCommonFile("laws.txt"));
    LogLoaded("LawDataBase Initialized");
    GetCountryDataBase().Load(OpenCommonFile("countries.txt"));
    GetCountryDataBase().ReadColors(OpenCommonFile("country_colors.txt"));
    LogLoaded("CountryDatabase Initialized");
    // Measured from the timing line that ended LoadMapAndUnits, so it covers the laws, countries
    // and colours. The loads below it count towards the next timing line, at the end of
    // LoadScriptDatabases.
    steps.LogTiming("country database <");
    LoadUnitModels();
    LogLoaded("Historical Models Initialized");
    // The reader is a temporary that is destroyed when this statement ends, so nothing may keep a
    // reference to it after the call.
    LoadTraits(*OpenCommonFile("traits.txt"));
    LogLoaded("Traits Modifiers Initialized");
    LoadOccupationPolicies(OpenCommonFile("occupation_policies.txt"));
    LogLoaded("OccupationPolicyDataBase Initialized");
    LoadTriggeredModifiers(GetTriggeredModifierDataBase(), OpenCommonFile("triggered_modifiers.txt"));
    LogLoaded("Triggered Modifiers Initialized");
}

void LoadScriptDatabases(CLoadSteps& steps)
{
    LoadOnActions(*OpenCommonFile("on_actions.txt"));
    LogLoaded("On Actions Initialized");
    // From the program folder: a mod brings no music.
    GetMusicManager().LoadMusicFolder("music");
    GetMissionDataBase().Load();
    GetDecisionDataBase().Load();
    GetRebelTypeDataBase().Load(OpenCommonFile("rebel_types.txt"));
    LogLoaded("Rebel Types Initialized");
    steps.LogTiming("final pass of databases <");
}

} // namespace

// The timer is held by reference and must outlive this object.
CLoadSteps::CLoadSteps(TTimer& timer) : m_timer(timer)
{
}

void CLoadSteps::TakeTimingPoint()
{
    m_point = m_timer.GetTime();
}

// The clock is read once and that reading becomes the next starting point, so consecutive lines
// leave no gap: from a point at 2.0, readings of 5.0 and 6.5 give 3 and 1.5. The time spent
// writing a line falls into the next one. The label has to bring the opening "<".
void CLoadSteps::LogTiming(const char* label)
{
    const double now = m_timer.GetTime();
    CLogStream(__FILE__, __LINE__, LOG_TIMING) << label << now - m_point << ">\n";
    m_point = now;
}

// The label has to end with the opening bracket that the text after the number closes.
void CLoadSteps::LogMemory(const char* label)
{
    CLogStream(__FILE__, __LINE__, LOG_MEMORY) << label << static_cast<int>(GetUsedMemoryKB()) << " KB]\n";
}

void LoadDatabases(CLoadSteps& steps, CKovGraphics* graphics)
{
    // The stored point begins at 0, so without this call the first timing line would show the
    // timer's whole reading.
    steps.TakeTimingPoint();
    steps.ShowLoadingScreen("LOADING_DATABASES", false);
    CLoadSteps::LogMemory("Used RAM before databases loaded [");
    LoadPoliticsDatabases();
    steps.LogTiming("Loading Databases <");
    CLoadSteps::LogMemory("Used RAM before Map Logics [");
    LoadMapAndUnits(steps, graphics);
    LoadCountryDatabases(steps);
    LoadScriptDatabases(steps);
    steps.TakeTimingPoint();
    steps.ShowLoadingScreen("LOADING_HISTORY", true);
    // After the map and the countries, whose provinces and tags it holds.
    GetHistoryDataBase().LoadHistory();
    LogLoaded("History Initialized");
    steps.LogTiming("Loading History Database <");
    // The buildings were read early, with the politics databases, but their completion categories
    // are resolved only here, when the technologies, countries and history are in place.
    GetBuildingDataBase().ResolveCompletionCategories();
}

void LoadTexts(int language)
{
    const CByteBuffer bytes = ReadLocalisationFiles(ListLocalisationFiles());
    // No bytes at all means that no localisation text was found, which is taken as a sign of the
    // wrong folder. The throw comes before a text database is created.
    if (bytes.GetSize() == 0)
        throw CFileException(__LINE__, __FILE__, "The working directory doesn't seem to be correct.");
    CreateTextDatabase(bytes, language);
}

void PrepareLuaStates()
{
    // Each state is prepared on its own, as what a script defines in one is not seen in another.
    // The interface is registered before the script runs, so the script can use it from its first
    // line.
    for (int index = 0; index < GetLuaStateCount(); ++index) {
        RegisterLuaAPI(index);
        PrepareAILuaState(GetLuaState(index)->m_state);
        GetLuaState(index)->RunFile("script/autoexec.lua", CString());
    }
}

void LoadDefines()
{
    CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "Initialise Defines\n";
    GetDefines()->LoadFromLua();
}

CString GetCommonFilePath(const char* name)
{
    return GetDirectorySettings()->GetFilePath(kFolderCommon, name);
}

void ExecuteScenarioHistory()
{
    CCurrentGameState& state = GetCurrentGameState();
    state.SetDate(GetDefines()->GetStartDate());
    // The first run takes the undated entries. The second picks up at the bound where the first
    // ended and goes on to the game's date, which is why the date is set beforehand.
    GetHistoryDataBase().Execute(kHistoryFirstRunStart, kHistoryFirstRunEnd);
    GetHistoryDataBase().Execute(kHistoryFirstRunEnd, state.GetDate());
    // As after any move of the history's date: a new game's starting spies
    // count neighbours, however the game was reached.
    state.RecomputeRelationsAndIntel();
}

void EnterScenarioStart()
{
    // The state is set up first, because the history is then executed on top of it.
    GetCurrentGameState().InitNewGame();
    ExecuteScenarioHistory();
}

// The last scenario's wars leave their sides before the countries are
// reset, which clears what leaving them dated; so the history goes first.
void ResetGameToScenario(bool clearPlayers)
{
    CCurrentGameState& state = GetCurrentGameState();
    CHistoryDataBase& history = GetHistoryDataBase();
    history.Reset();
    DestroyAllOwnerAreas();
    state.InitNewGame();
    if (clearPlayers)
        state.ClearPlayers();
    // Reset before the history is executed below, so that ids drawn while it runs start afresh.
    ResetIdCounters();
    // Repeated because InitNewGame ran since the first call: owner areas made in between, if there
    // are any, must not remain when the history is executed.
    DestroyAllOwnerAreas();
    state.ClearLoadedFromSave();
    // The history was emptied at the top of this function, so it has to be read from its files
    // again before it can be executed.
    history.LoadHistory();
    ExecuteScenarioHistory();
}

void LoadWorld(int language)
{
    LoadTexts(language);
    PrepareLuaStates();
    LoadDefines();
    ReadGraphicalCultureTypes(OpenDataFile(GetCommonFilePath("graphicalculturetype.txt")));
    // Declared before the steps that refer to it, and so destroyed after them.
    const std::unique_ptr<TTimer> timer = GetSystemInterface()->CreateTimer();
    CLoadSteps steps(*timer);
    LoadDatabases(steps, nullptr);
    LoadEvents();
    EnterScenarioStart();
    CBookmarkList::GetInstance().ReadBookmarks(GetCommonFilePath("bookmarks.txt"));
}

void ReleaseWorldData()
{
    CMessageHandler::DestroyInstance();
    CBookmarkList::DestroyInstance();
    DestroyOnActions();
    DestroyEventRegistry();
    GetHistoryDataBase().Reset();
    DestroyDecisionDataBase();
    DestroyMissionDataBase();
    // Owner areas are destroyed only while a game state exists, so this must stay ahead of
    // DestroyInstance; a release without a game state skips it.
    if (CCurrentGameState::GetInstance())
        DestroyAllOwnerAreas();
    CCurrentGameState::DestroyInstance();
    DestroyTriggeredModifierDataBase();
    ShutdownCountryDataBase();
    // A world loaded next numbers its ministers afresh.
    ResetHighestMinisterId();
    DestroyMusicManager();
    DestroyRebelTypeDataBase();
    FreeTraitDataBase();
    DestroyCombatEventDataBase();
    FreeSubUnitDataBase();
    DestroyMap();
    DestroyOccupationPolicyDataBase();
    DestroyLawDataBase();
    DestroyTechnologyDataBase();
    DestroyGovernmentDataBase();
    DestroyGovernmentPositionDataBase();
    DestroyMinisterTypeDataBase();
    DestroyBuildingDataBase();
    // Named in this world's texts.
    DestroyNullBuilding();
    DestroyStaticModifierDataBase();
    DestroyIdeologyDataBase();
    DestroyRules();
    // Registered first when loading, so released after the modifier databases and the ideologies
    // that build on these types.
    DestroyModifierTypes();
    DestroyDefines();
    DestroyGraphicalCultureTypes();
}

void ReleaseWorld()
{
    ReleaseWorldData();
    // The texts were loaded before everything else and go last, since names in the world data come
    // from them.
    SetTextDatabase(nullptr);
}
