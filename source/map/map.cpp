/*
 * Builds the static world from "default.map" and hands out its provinces, terrain and trees.
 * Reading the file stores settings and file names through ReadField; Load then runs the build
 * steps in a fixed order, each using what earlier ones left in the members. One staleness flag,
 * set at the start of Load, decides whether pixel lists are collected and adjacencies computed
 * anew or read from their cache. Reload goes through the same reading but stops before the build.
 * CreateMap, GetMap and DestroyMap manage the single process-wide instance.
 */
#include "source/map/map.h"
#include "source/map/straits.h"

#include "morvanelib/core/exception.h"
#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/io/bitmap.h"
#include "morvanelib/io/discfile.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/platform/timer.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/app/kovgraphics.h"
#include "source/common/datafile.h"
#include "source/common/localisedtext.h"
#include "source/common/pairreader.h"
#include "source/config/directorysettings.h"
#include "source/map/continent.h"
#include "source/map/navaldistances.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/map/terrain.h"
#include "source/map/tree.h"

namespace {

CMap* g_map = nullptr;

// Ids are 16 bits wide in the province-id map.
const int kMostProvinces = 65536;
const int kCacheTimeMark = 17;

}  // namespace

CMap::CMap()
    : CReloadableInterface("default.map"),
      m_defaultMapPath(GetMapFilePath("default.map")),
      m_cacheTimePath(GetMapCachePath("cache/time")),
      m_climateCachePath(GetMapCachePath("cache/climate.bin")),
      m_provinceCachePath(GetMapCachePath("cache/provincecache.bin")),
      m_adjacencyCachePath(GetMapCachePath("cache/adjacencies.bin"))
{
    // Only saves reallocations; a larger map still works, and since the vector holds owning
    // pointers, growth does not move the provinces themselves.
    m_provinces.reserve(12000);
}

CMap::~CMap()
{
    // Runs before the members are destroyed, so GetMap already returns null while they go.
    if (g_map == this)
        g_map = nullptr;
}

CString CMap::GetMapFilePath(const CString& name) const
{
    return GetDirectorySettings()->GetFilePath(kFolderMap, name);
}

CString CMap::GetMapCachePath(const CString& name) const
{
    const CDirectorySettings& settings = *GetDirectorySettings();
    // Every mode but the base one writes to the mod's folder, whether the mod replaces the map or
    // extends it.
    if (settings.GetModMode(kFolderMap) == kModeBase)
        return settings.GetGamePath(kFolderMap) + "/" + name;
    return settings.GetModPath(kFolderMap) + "/" + name;
}

void CMap::ReadFileName(CTokenReader& reader, CString& path)
{
    CString name;
    reader.ReadString(name);
    const CString resolved = GetMapFilePath(name);
    // A name that resolves to nothing leaves the earlier path in place, which matters on a reload.
    if (!resolved.IsEmpty())
        path = resolved;
}

void CMap::ReadLowPressureZones(CTokenReader& reader)
{
    CPairReader zones([this](CTokenReader& pairs) {
        int seasons = 0;
        pairs.ReadInt(seasons);
        // An entry "12 = 3" is stored as the pair (12, 3). Repeated keys are all kept, in file
        // order.
        m_lowPressureZones.emplace_back(pairs.GetKey().GetInt(), seasons);
    });
    reader.ReadObject(&zones);
}

void CMap::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordProvinces:
        ReadFileName(reader, m_provincesFile);
        break;
    case kKeywordMaxProvinces:
        m_maxProvinces = reader.GetValue().GetInt();
        // The limit itself is allowed, since ids run from 0 to one below the count: 65536
        // provinces end at id 65535. A count out of range becomes 0, which leaves Load with no
        // provinces to create.
        if (m_maxProvinces < 0 || m_maxProvinces > kMostProvinces) {
            LogDataError(reader, "max_provinces " + CString::FromInt(m_maxProvinces) + " out of range");
            m_maxProvinces = 0;
        }
        break;
    case kKeywordDefinitions:
        ReadFileName(reader, m_definitionsFile);
        break;
    case kKeywordTerrain:
        ReadFileName(reader, m_terrainFile);
        break;
    case kKeywordTerrainDefinition:
        ReadFileName(reader, m_terrainDefinitionFile);
        break;
    case kKeywordSeaStarts:
        reader.ReadIntList(m_seaStarts);
        break;
    case kKeywordTree:
        reader.ReadInt(m_treeHeight);
        break;
    case kKeywordTreeDefinition:
        ReadFileName(reader, m_treeDefinitionFile);
        break;
    case kKeywordPositions:
        ReadFileName(reader, m_positionsFile);
        break;
    case kKeywordRivers:
        ReadFileName(reader, m_riversFile);
        break;
    case kKeywordContinent:
        ReadFileName(reader, m_continentFile);
        break;
    case kKeywordAdjacencies:
        ReadFileName(reader, m_adjacenciesFile);
        break;
    case kKeywordClimate:
        ReadFileName(reader, m_climateFile);
        break;
    case kKeywordRegion:
        ReadFileName(reader, m_regionFile);
        break;
    case kKeywordHighPressureZones:
        reader.ReadIntList(m_highPressureZones);
        break;
    case kKeywordLowPressureZones:
        ReadLowPressureZones(reader);
        break;
    case kKeywordBorderHeights:
        // Appends to what is there, so this list and the terrain sheet heights grow with every
        // read unless Reload empties them.
        reader.ReadIntVectorAppend(m_borderHeights);
        break;
    case kKeywordTerrainSheetHeights:
        reader.ReadIntVectorAppend(m_terrainSheetHeights);
        break;
    case kKeywordBorderCutoff:
        reader.ReadFloat(m_borderCutoff);
        break;
    default:
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Unknown field '" << reader.GetKey().text << "' in mapfile\n";
        // The value has to be consumed even though it is unused, or the reader would take it for
        // the next key.
        reader.SkipValue();
        break;
    }
}

// The lists are emptied first so that a reload does not repeat them.
bool CMap::Reload()
{
    m_seaStarts.RemoveAll();
    m_highPressureZones.RemoveAll();
    m_lowPressureZones.clear();
    m_borderHeights.RemoveAll();
    m_terrainSheetHeights.RemoveAll();
    // The end of reading calls Load through AfterRead; this flag makes it return at once, so the
    // built world stays as it is. It is reset on the exception path as well, since a flag left set
    // would turn every later Load into a no-op.
    m_reloading = true;
    try {
        const bool read = ReadDefaultMap();
        m_reloading = false;
        return read;
    } catch (const CFileException& exception) {
        m_reloading = false;
        LogFileException(exception);
        return false;
    }
}

bool CMap::ReadDefaultMap()
{
    const std::unique_ptr<CTokenReader> reader = OpenDataFile(m_defaultMapPath);
    Read(*reader);
    return reader->IsOk();
}

void CMap::Load()
{
    // Provinces, templates and bitmaps are in use during a reload and must not be rebuilt under
    // their users.
    if (m_reloading)
        return;
    m_seaFlags.assign(m_maxProvinces, 0);
    for (const auto* node = m_seaStarts.GetHead(); node; node = node->next) {
        // Ids out of range are dropped, as they would index past the flags: with 3 provinces, sea
        // starts 2 and 7 give the flags 0, 0, 1.
        if (IsProvinceId(node->value))
            m_seaFlags[node->value] = 1;
    }
    // Settled once, before any step writes a cache, so that all steps below act on the same
    // answer.
    m_cacheStale = IsMapCacheStale();
    const std::unique_ptr<TTimer> timer = GetSystemInterface()->CreateTimer();
    timer->Start();
    const double start = timer->GetTime();
    double mark = start;
    // Logs the time since mark. With renew false mark stays put, and the time up to its next reset
    // is not reported as a step of its own.
    const auto logStep = [&](const char* closing, bool renew) {
        const double now = timer->GetTime();
        CLogStream(__FILE__, __LINE__, LOG_TIMING) << "It takes <" << now - mark << closing << "\n";
        if (renew)
            mark = now;
    };

    ReadDefinitions();
    logStep("> seconds to generate colorspace.", true);
    LoadProvinceIdMap();
    LoadRiverMap();
    ReadTreeDefinitions();
    ReadTerrainDefinitions();
    ReadContinents();
    ReadRegions();
    LoadTerrainMap();
    logStep("> seconds to load mapfiles.", true);
    // Needs the colours from ReadDefinitions and the sea flags set above; the bounding boxes,
    // adjacencies and positions below all work on the templates made here.
    CreateProvinces();
    logStep("> seconds to generate provinces.", true);
    BuildBoundingBoxes(m_cacheStale);
    logStep("> seconds to generate bounding boxes.", false);

    // A stale cache is not even opened, because the test stops at the first condition.
    const bool rebuildAdjacencies = m_cacheStale || !ReadAdjacencyCache();
    if (rebuildAdjacencies) {
        // A fresh map whose adjacency cache failed has no pixel lists yet.
        if (!m_cacheStale)
            BuildBoundingBoxes(true);
        BuildPixelAdjacencies();
        ApplyAdjacenciesFile();
    }
    AssignContinents();
    AssignRegionsToProvinces();
    for (const auto& provinceTemplate : m_provinceTemplates)
        provinceTemplate->FinishGeometry();
    ReadPositions();
    if (m_cacheStale && m_graphics)
        m_graphics->ShowLoadingScreen(
            GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "CALC_PATHS"), true, false);
    LoadClimateValues();
    AssignTerrainAndCoasts();

    // Restarts the clock, so the path time below leaves out the adjacency, position and terrain
    // steps.
    mark = timer->GetTime();
    if (rebuildAdjacencies) {
        // Id 0 is skipped here, as it is in CheckProvinces.
        for (int id = 1; id < m_maxProvinces; ++id)
            m_provinceTemplates[id]->ComputeCrossingCosts(*this);
        // Written only after the adjacencies file has been applied and the costs computed, because
        // a start that reads this cache skips both steps.
        WriteAdjacencyCache();
    }
    logStep("> seconds to calculate paths.", true);
    BuildNavalDistances();
    logStep("> seconds to fix naval distances.", true);
    CheckProvinces();
    LogUnknownPassageDefines(*this);
    CLogStream(__FILE__, __LINE__, LOG_TIMING)
        << "It takes <" << timer->GetTime() - start << "> in total to init map-logics.\n";
    // With graphics, the map renderer marks the caches once its own are built.
    if (m_cacheStale && !m_graphics)
        WriteCacheTimeFile();
}

void CMap::CreateProvinces()
{
    m_provinceTemplates.clear();
    m_provinceTemplates.reserve(m_maxProvinces);
    // A province is land unless its sea flag is set. The template does not know its province yet;
    // AssignTerrainAndCoasts joins the two.
    for (int id = 0; id < m_maxProvinces; ++id)
        m_provinceTemplates.push_back(std::make_unique<CProvinceTemplate>(id, m_provinceColours[id], !m_seaFlags[id]));
    for (int id = 0; id < m_maxProvinces; ++id)
        m_provinces.push_back(std::make_unique<CMapProvince>(id));
}

void CMap::AssignTerrainAndCoasts()
{
    for (int id = 0; id < m_maxProvinces; ++id) {
        CProvinceTemplate& provinceTemplate = *m_provinceTemplates[id];
        AssignTerrain(provinceTemplate);
        for (const CAdjacency& adjacency : provinceTemplate.GetAdjacencies()) {
            const CProvinceTemplate* other = GetProvinceTemplate(adjacency.province);
            // Only this side is marked. If land 5 lists sea 9, then 5 becomes coastal now, and 9
            // does in its own turn if its list names 5. The adjacencies must therefore be complete
            // before this runs.
            if (other && other->IsLand() != provinceTemplate.IsLand())
                provinceTemplate.MarkCoastal();
        }
        provinceTemplate.SetProvince(m_provinces[id].get());
        // The positions were read after the province was made.
        m_provinces[id]->UpdateLocalDay();
    }
}

void CMap::CheckProvinces() const
{
    int unnamed = 0;
    int unnamedLand = 0;
    for (int id = 1; id < m_maxProvinces; ++id) {
        const CProvinceTemplate& provinceTemplate = *m_provinceTemplates[id];
        // A name of this form counts as missing: "PROV7" for province 7, but not for province 8.
        if (provinceTemplate.GetName() == "PROV" + CString::FromInt(id)) {
            CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Province #" << id << " lacks a name.\n";
            ++unnamed;
            // Adds 1 for land and 0 for sea, so 5 unnamed provinces with 3 on land are reported as
            // 2 naval.
            unnamedLand += provinceTemplate.IsLand();
        }
        // Sea provinces may go without a continent. The check only logs and leaves the province as
        // it is.
        if (!m_provinces[id]->GetContinent() && provinceTemplate.IsLand())
            CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Continent unassigned for #" << id << "\n";
    }
    if (unnamed > 0) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR)
            << "There is a total of " << unnamed << " provinces lacking names. ( land = " << unnamedLand
            << " naval = " << unnamed - unnamedLand << " )\n";
    }
}

void CMap::WriteCacheTimeFile() const
{
    try {
        CDiscFile file(m_cacheTimePath, 0, true);
        file.WriteLong(kCacheTimeMark);
    } catch (const CFileException&) {
        // An unwritable cache folder only makes the next start rebuild.
    }
}

std::vector<CString> CMap::GetCacheCheckFiles() const
{
    return {m_defaultMapPath, m_positionsFile, m_terrainDefinitionFile, m_provincesFile,
            m_terrainFile, m_definitionsFile, m_adjacenciesFile};
}

// Differs from the list above by adding the continent and region files and leaving out
// "default.map". CKovMapCache tests the age of its own file against these.
std::vector<CString> CMap::GetMapCacheFiles() const
{
    return {m_positionsFile, m_provincesFile, m_terrainFile, m_definitionsFile,
            m_adjacenciesFile, m_terrainDefinitionFile, m_continentFile, m_regionFile};
}

CProvinceTemplate* CMap::GetProvinceTemplate(int id) const
{
    // Also covers the time before CreateProvinces, when the list is empty and every id gives null.
    if (id < 0 || id >= static_cast<int>(m_provinceTemplates.size()))
        return nullptr;
    return m_provinceTemplates[id].get();
}

CProvince* CMap::GetProvince(int id) const
{
    if (id < 0 || id >= static_cast<int>(m_provinces.size()))
        return nullptr;
    return m_provinces[id].get();
}

CTerrain* CMap::FindTerrain(const CString& name) const
{
    for (const auto& terrain : m_terrains) {
        if (terrain->GetName() == name)
            return terrain.get();
    }
    return nullptr;
}

CTerrainGraphical* CMap::GetTerrainByColourIndex(int index) const
{
    // Accepts the -1 that GetTerrainIndexAt returns outside the map, so its result can be passed
    // straight in. A colour without an entry gives null as well.
    return index >= 0 && index < 256 ? m_terrainByColourIndex[index] : nullptr;
}

std::vector<CTree*> CMap::GetTrees() const
{
    // The pointers are borrowed: the map keeps ownership, and they end with it.
    std::vector<CTree*> trees;
    for (const auto& tree : m_trees)
        trees.push_back(tree.get());
    return trees;
}

void CMap::LogUnfitCache(const CString& path) const
{
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Cache file " << path << " does not fit the map; it is rebuilt.\n";
}

CMap* CreateMap(CKovGraphics* graphics)
{
    // The old map goes first, so two never exist together; pointers taken from it are invalid from
    // here on.
    DestroyMap();
    g_map = new CMap();
    // Must come before the reading, because Load runs inside it and uses the graphics for the
    // loading screen and to decide who writes the cache time file. The map is already published by
    // then, so GetMap works during the build.
    g_map->SetGraphics(graphics);
    g_map->ReadDefaultMap();
    return g_map;
}

CMap* GetMap()
{
    return g_map;
}

void DestroyMap()
{
    // The destructor resets the pointer, so a second call deletes null and does nothing.
    delete g_map;
}
