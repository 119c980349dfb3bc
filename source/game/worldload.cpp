#include "source/game/worldload.h"

#include <memory>

#include "morvanelib/core/exception.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/lua/luainterface.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/ai/luaai.h"
#include "source/ai/luaapi.h"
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

void LogLoaded(const char* what)
{
    CLogStream(__FILE__, __LINE__, LOG_SETUP) << what << " Initialized\n";
}

// The databases that exist so far, in the order of the start-up's load.
void LoadDatabases()
{
    ReadGraphicalCultureTypes(OpenCommonFile("graphicalculturetype.txt"));
    RegisterModifierTypes();
    RegisterRules();
    // First of the databases: the countries' party tables take its size, and
    // its factions add modifier types that later modifiers must hold.
    LoadIdeologies(OpenCommonFile("ideologies.txt"));
    LogLoaded("Ideologies");
    LoadStaticModifiers(GetStaticModifierDataBase(), OpenCommonFile("static_modifiers.txt"));
    LoadStaticModifiers(GetStaticModifierDataBase(), OpenCommonFile("event_modifiers.txt"));
    LogLoaded("Static Modifiers");
    GetBuildingDataBase().Load(OpenCommonFile("buildings.txt"));
    LogLoaded("BuildingDatabase");
    ReadTechnologyTopObjects(OpenCommonFile("technology.txt"));
    GetBuildingDataBase().ResolveCompletionCategories();
    LogLoaded("Technology categories");
    // The minister types take a decay per category; the governments name
    // the positions.
    LoadMinisterTypes(OpenCommonFile("minister_types.txt"));
    LoadGovernmentPositions(OpenCommonFile("government_positions.txt"));
    LoadGovernments(OpenCommonFile("governments.txt"));
    LogLoaded("Politics");
    CreateMap(nullptr);
    LogLoaded("Map");
    // After the map, whose terrain types the sub-unit types adjust to.
    LoadSubUnitDatabase();
    LogLoaded("SubUnitDatabase");
    LoadCombatEvents(OpenCommonFile("combat_events.txt"));
    LogLoaded("CombatEvents Modifiers");
    // Before the history, whose leaders name their traits.
    LoadTraits(*OpenCommonFile("traits.txt"));
    LogLoaded("Traits Modifiers");
    LoadTechnologyDatabase();
    LogLoaded("TechnologyDataBase");
    // Before the countries, which hold a law per group.
    LoadLaws(OpenCommonFile("laws.txt"));
    LogLoaded("Laws");
    GetCountryDataBase().Load(OpenCommonFile("countries.txt"));
    GetCountryDataBase().ReadColors(OpenCommonFile("country_colors.txt"));
    LogLoaded("CountryDatabase");
    GetRebelTypeDataBase().Load(OpenCommonFile("rebel_types.txt"));
    LogLoaded("Rebel Types");
    // After the countries, which hold the model lists.
    LoadUnitModels();
    LogLoaded("UnitModels");
    LoadTriggeredModifiers(GetTriggeredModifierDataBase(), OpenCommonFile("triggered_modifiers.txt"));
    LogLoaded("Triggered Modifiers");
    LoadOccupationPolicies(OpenCommonFile("occupation_policies.txt"));
    LogLoaded("Occupation Policies");
    GetDecisionDataBase().Load();
    LogLoaded("Decisions");
    GetMissionDataBase().Load();
    LogLoaded("Missions");
    // After the map and the countries, whose provinces and tags it holds.
    GetHistoryDataBase().LoadHistory();
    LogLoaded("HistoryDataBase");
    LoadEvents();
    LogLoaded("Events");
    // Hooks are optional: a game without them runs none.
    const CString onActions = GetDirectorySettings()->GetFilePath(kFolderCommon, "on_actions.txt");
    if (GetSystemInterface()->FileExists(onActions))
        LoadOnActions(*OpenDataFile(onActions));
    // From the program folder: a mod brings no music.
    GetMusicManager().LoadMusicFolder("music");
}

} // namespace

void LoadTexts(int language)
{
    const CByteBuffer bytes = ReadLocalisationFiles(ListLocalisationFiles());
    if (bytes.GetSize() == 0)
        throw CFileException(__LINE__, __FILE__, "The working directory doesn't seem to be correct.");
    CreateTextDatabase(bytes, language);
}

void LoadDefines()
{
    for (int index = 0; index < GetLuaStateCount(); ++index) {
        RegisterLuaAPI(index);
        PrepareAILuaState(GetLuaState(index)->m_state);
        GetLuaState(index)->RunFile("script/autoexec.lua", CString());
    }
    CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "Initialise Defines\n";
    GetDefines()->LoadFromLua();
}

void LoadWorldData()
{
    LoadDefines();
    LoadDatabases();
}

void LoadWorld(int language)
{
    LoadTexts(language);
    LoadWorldData();
}

void ReleaseWorldData()
{
    DestroyOnActions();
    DestroyEventRegistry();
    GetHistoryDataBase().Reset();
    DestroyDecisionDataBase();
    DestroyMissionDataBase();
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
    DestroyModifierTypes();
    DestroyDefines();
    GetGraphicalCultureTypes().RemoveAll();
}

void ReleaseWorld()
{
    ReleaseWorldData();
    SetTextDatabase(nullptr);
}
