#include <stdexcept>
#include <vector>

#include "morvanelib/io/safepath.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/config/settings.h"
#include "source/country/countrydatabase.h"
#include "source/game/gamestate.h"
#include "source/game/idcounters.h"
#include "source/map/map.h"
#include "source/map/regioncolors.h"

namespace
{

const char kGamePlaySettingsFile[] = "gameplaysettings.txt";

std::vector<CProvince*> ProvincesOf(const CMap& map)
{
    std::vector<CProvince*> provinces;
    for (int id = 0; id < map.GetNumProvinces(); ++id)
        provinces.push_back(map.GetProvince(id));
    return provinces;
}

std::vector<CCountry*> CountriesOf(const CCountryDataBase& database)
{
    std::vector<CCountry*> countries;
    for (int index = 0; index < database.GetCount(); ++index)
        countries.push_back(database.GetCountry(index));
    return countries;
}

// A mod's game-play settings stand in for the base ones: when the mod has
// none, none apply. Empty when the mod's name would leave the mod folder.
CString GamePlaySettingsPath()
{
    const CString& mod = GetSettings()->m_modName;
    if (mod.IsEmpty())
        return kGamePlaySettingsFile;
    if (IsPlainName(mod))
        return "mod/" + mod + "/" + kGamePlaySettingsFile;
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Mod name \"" << mod << "\" refused for its game-play settings.\n";
    return CString();
}

} // namespace

void CGameState::ReadDataFile(CTokenReader& reader)
{
    m_rejection = CString();
    Read(reader);
    if (!m_rejection.IsEmpty())
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << m_rejection << " in file " << reader.GetFileName() << "\n";
    ApplyLoadedGlobals();
}

// Factions come with the politics of the game; until then there are none to
// collect.
void CCurrentGameState::InitNewGame()
{
    CMap* map = GetMap();
    if (!map)
        throw std::logic_error("a new game needs the map loaded");
    m_hasInterface = false;
    m_inPlay = false;
    m_tutorialChapter = 0;
    Reset();
    // Else the last game's date would date what the scenario history does.
    SetDate(CKovDate());
    // The orders of battle number their units from 1 in every new game.
    ResetIdCounters();
    SetProvinces(ProvincesOf(*map));
    SetCountries(CountriesOf(GetCountryDataBase()));
    LoadRegionColors(*map);
    const CString path = GamePlaySettingsPath();
    if (path.IsEmpty() || !GetSystemInterface()->FileExists(path))
        return;
    ReadDataFile(*OpenDataFile(path));
}
