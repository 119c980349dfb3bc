/*
 * Builds everything the map view needs, in one fixed run, and logs the time and memory of its
 * stages. CreateWorld makes the quad grid, map cache, effects, textures, beaches, collision
 * spheres and borders, then CreateMesh, then texts, trees and rivers. CreateMesh reads each quad
 * from its cache file or builds it, and keeps those files in step with the shared corner cache.
 * The pixel runs of the provinces are collected once before that loop and dropped after it. Later
 * stages use objects made by earlier ones, so the order matters.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/textureimage.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/memoryusage.h"
#include "morvanelib/platform/timer.h"
#include "morvanelib/window/messagebox.h"
#include "source/app/kovgraphics.h"
#include "source/common/localisedtext.h"
#include "source/game/gamestate.h"
#include "source/map/kovmapcache.h"
#include "source/map/map.h"
#include "source/map/provincetemplate.h"
#include "source/map/terrain.h"
#include "source/render/beachmanager.h"
#include "source/render/bordermanager.h"
#include "source/render/borderraster.h"
#include "source/render/provincegraphics.h"
#include "source/render/provincemanager.h"
#include "source/render/provinceobjects.h"
#include "source/render/rivermanager.h"
#include "source/render/viewstexturemanager.h"

namespace
{
constexpr int kQuadSize = 50;
} // namespace

// What one stage of world creation logs: its memory growth, its time and
// the video memory before it.
class CProvinceManager::CStageLog
{
public:
    explicit CStageLog(CProvinceManager& manager) : m_manager(manager) {}

    void Setup(const char* text) { CLogStream(__FILE__, __LINE__, LOG_SETUP) << text << "\n"; }
    // The text has to end with an opening bracket, since the closing one is added here. Timing
    // does the same with angle brackets.
    void Memory(const char* text, int kilobytes)
    {
        CLogStream(__FILE__, __LINE__, LOG_MEMORY) << text << kilobytes << " KB]\n";
    }
    void VideoMemory(const char* text)
    {
        CLogStream(__FILE__, __LINE__, LOG_MEMORY) << text << m_manager.m_graphics.LogVideoMemoryUsage() << "\n";
    }
    void Timing(const char* text, double since)
    {
        CLogStream(__FILE__, __LINE__, LOG_TIMING) << text << m_manager.ReadWorldClock() - since << ">\n";
    }
    // Sets the starting point for the next MemoryPair, so it belongs right before the work to be
    // measured.
    void Sample() { m_probe.Sample(); }
    // The "[RAM usage] " line of the growth since the sample, then the used
    // RAM.
    int MemoryPair(const char* text)
    {
        // The growth is also returned, because CreateWorld needs that of the map cache again in
        // its last lines.
        const int growth = static_cast<int>(m_probe.GetGrowthKB());
        Memory(text, growth);
        Memory("Used RAM  [", UsedRam());
        return growth;
    }
    static int UsedRam() { return static_cast<int>(GetUsedMemoryKB()); }
    void Loading(const char* key, bool advance)
    {
        m_manager.m_graphics.ShowLoadingScreen(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key), true,
                                               advance);
    }

private:
    CProvinceManager& m_manager;
    CMemoryUsage m_probe;
};

// Only differences of this clock are used. Without a timer it stays at 0, so every logged duration
// is 0 and nothing else changes.
double CProvinceManager::ReadWorldClock() const
{
    return m_timer ? m_timer->GetTime() : 0.0;
}

// The stages in their fixed order, each bracketed by its log lines. A stage
// that throws leaves those after it undone.
void CProvinceManager::CreateWorld()
{
    CStageLog log(*this);
    log.Memory("     --------------------======================------------------", CStageLog::UsedRam());
    log.Memory("Used RAM before World is created [", CStageLog::UsedRam());
    log.VideoMemory("Used video memory before World is created: ");
    // The grid comes first: the beach and border managers are given the quad sizes and counts when
    // they are made.
    CreateQuadGrid(kQuadSize, kQuadSize);

    log.Setup("CKovMapCache creation.");
    log.Sample();
    double start = ReadWorldClock();
    // Made before the borders, whose raster is handed a bare pointer to this cache.
    m_mapCache = std::make_unique<CKovMapCache>();
    log.Timing("CKovMapCache creation <", start);
    const int mapCacheGrowth = log.MemoryPair("[RAM usage] CKovMapCache. [");

    log.Sample();
    LoadMapEffects();
    log.MemoryPair("[RAM usage] loading .fx [");

    log.Sample();
    LoadMapTextures();
    log.MemoryPair("[RAM usage] terrain textures. [");

    log.Setup("Creating beach manager.");
    log.Sample();
    start = ReadWorldClock();
    // CreateMesh ends by building the waves through this manager without testing for null, so it
    // has to exist by then.
    m_beachManager = std::make_unique<CBeachManager>(m_graphics, m_quadWidth, m_quadHeight, m_quadsAcross, m_quadsDown);
    log.Timing("Finished creating beach manager <", start);
    log.MemoryPair("[RAM usage] Beach manager. [");

    log.Setup("Creating province collision data.");
    log.Sample();
    start = ReadWorldClock();
    CreateCollisionData();
    log.Setup("Finished creating province collision data.");
    log.Timing("Province collision meshes <", start);
    log.MemoryPair("[RAM usage] Province collision meshes [");

    log.Loading("CREATING_BORDERS", false);
    log.VideoMemory("Used video memory before CreateBorders(): ");
    log.Sample();
    start = ReadWorldClock();
    // CreateMesh has this manager build its dynamic cells once the quads are done; made any later,
    // it would miss that step.
    CreateBorderManager();
    log.Timing("Creating borders <", start);
    log.MemoryPair("[RAM usage] CreateBorders() [");

    log.Loading("CREATING_THE_WORLD", true);
    log.VideoMemory("Used video memory before CreateMesh(): ");
    log.Sample();
    start = ReadWorldClock();
    CreateMesh();
    log.Timing("Creating the world <", start);
    log.MemoryPair("[RAM usage] CreateMesh() [");

    log.Loading("CREATING_TEXTS", true);
    log.VideoMemory("Used video memory before CreateProvinceTexts(): ");
    log.Sample();
    start = ReadWorldClock();
    CreateQuadLabels();
    CreateLabelBuffers();
    log.Timing("Creating texts <", start);
    log.MemoryPair("[RAM usage] CreateProvinceTexts() [");

    // The clock starts before the loading screen here, so the time logged for the trees includes
    // showing it, unlike the borders, world and texts above.
    start = ReadWorldClock();
    log.Loading("CREATING_TREES", false);
    log.VideoMemory("Used video memory before CreateProvinceTrees(): ");
    log.Sample();
    CreateProvinceTrees();
    log.MemoryPair("[RAM usage] CreateProvinceTrees() [");
    log.Timing("Creating trees <", start);

    log.Loading("CREATING_RIVERS", false);
    log.VideoMemory("Used video memory before CreateRivers(): ");
    log.Sample();
    start = ReadWorldClock();
    m_riverManager = std::make_unique<CRiverManager>(*this, m_graphics);
    log.Timing("Creating rivers <", start);
    log.MemoryPair("[RAM usage] CreateRivers() [");

    start = ReadWorldClock();
    log.Loading("MAP_PROPERLY_INIT", false);
    log.VideoMemory("Used video memory after World is created: ");
    // Written only after the stages above have finished, so a run that throws in one of them does
    // not get here.
    m_map.WriteCacheTimeFile();
    log.Timing("Writing timefile for map<", start);

    start = ReadWorldClock();
    const int before = CStageLog::UsedRam();
    log.Sample();
    m_mapCache->ClearPixelList();
    // What clearing the pixel list gave back, taken from the used memory before and after. If the
    // cache grew by 9000 KB and 6000 KB were freed, the last lines report 3000 KB still held by
    // it.
    const int freed = before - CStageLog::UsedRam();
    log.Timing("Cleaning up provincemanager<", start);
    log.Memory("[RAM usage] DeleteInitData() [", freed);
    log.Memory("[RAM usage] KovMapCache memory usage after cleanup [", mapCacheGrowth - freed);
    CLogStream(__FILE__, __LINE__, LOG_MEMORY) << "Used RAM after World is created [" << CStageLog::UsedRam()
                                               << " KB]\n\n";
}

// One clickable object per land province with a box and per sea province,
// each with its anchor at its template's centre and a bounding sphere over
// its box.
void CProvinceManager::CreateCollisionData()
{
    // Province ids count from 1 here; 0 is passed over, as it is when the pixel runs are
    // collected. An id without a template gets no anchor.
    for (int id = 1; id < m_map.GetNumProvinces(); ++id)
    {
        if (const CProvinceTemplate* provinceTemplate = m_map.GetProvinceTemplate(id))
            SetMeshAnchor(id, provinceTemplate->GetCentre());
    }
    CreateProvinceObjects();
    for (CProvinceGraphics* record : m_provinceGraphics)
    {
        // A missing record, a record without a mesh object and an object of another type all end
        // up as null and are passed over.
        auto* object = record ? dynamic_cast<CProvinceObject*>(record->GetMeshObject()) : nullptr;
        if (!object)
            continue;
        const CBounds& box = record->GetTemplate()->GetBounds();
        const CPoint<int>& anchor = object->GetAnchor();
        // The sphere's centre is the middle of the box measured from the anchor, not from the
        // map's corner. A box from 100 with width 40 and an anchor at 110 gives 100 + 20 - 110 =
        // 10.
        const glm::vec3 centre(static_cast<float>(box.minX) + static_cast<float>(box.width) / 2.0f -
                                   static_cast<float>(anchor.x),
                               0.0f,
                               static_cast<float>(box.minY) + static_cast<float>(box.height) / 2.0f -
                                   static_cast<float>(anchor.y));
        // Half the box's diagonal reaches its corners, and 1 is added as a margin: a box of 30 by
        // 40 gives 50 / 2 + 1 = 26.
        const float radius = std::hypot(static_cast<float>(box.width), static_cast<float>(box.height)) / 2.0f + 1.0f;
        object->SetMesh(nullptr, centre, radius);
    }
}

// Every quad is read from its cache or built, and its texture loaded or
// drawn. Caches are trusted only together: a stale map, another format or
// a corner cache that cannot be read rebuilds every quad, so that the
// corner numbers of cached borders and of the corner cache agree.
void CProvinceManager::CreateMesh()
{
    const CString textureFolder = GetQuadTextureFolder();
    // One entry per province, emptied even if the map was loaded before. The lower bound matters
    // because a negative count would turn into a huge size.
    m_cornerCache.assign(std::max(m_map.GetNumProvinces(), 0), {});
    CreateVertexDeclarations();
    double start = ReadWorldClock();
    LoadTerrainTextures();
    CLogStream(__FILE__, __LINE__, LOG_TIMING) << "Creating terrain textures <" << ReadWorldClock() - start << ">\n";
    CollectMapObjectNames();
    // At least one index list per quad, so that index 0 exists even when the map has no terrain
    // entries.
    for (CTerrainQuad& quad : m_quads)
        quad.terrainIndexLists.resize(std::max(m_map.GetTerrainCount(), 1));
    start = ReadWorldClock();
    // Fills the province lists the loop below relies on, both to decide whether a quad's cache is
    // worth reading and to collect its pixels.
    AssignProvincesToQuads();
    m_viewsTextureManager->SetColors(m_provinceGraphics);
    // The border manager, which asks for the lookup once its countdown ends,
    // is not there yet.
    m_viewsTextureManager->RenderBorderLookup();
    CLogStream(__FILE__, __LINE__, LOG_TIMING) << "Creating vis\xED" "ble from <" << ReadWorldClock() - start << ">\n";
    if (CGraphicsDevice* device = m_graphics.GetDevice())
    {
        CTextureImage blank;
        // A single opaque white pixel. Without a device no blank texture is made, and the rest
        // goes on.
        blank.levels.push_back({1, 1, 1, {0xFF, 0xFF, 0xFF, 0xFF}});
        m_blankQuadTexture = device->CreateTexture(blank);
    }
    const bool formatValid = CheckQuadFormatFile();
    // The corner cache is read only when the format matches and the map is not stale. If any of
    // the three fails, cornersRead stays false and no quad cache is read below.
    const bool cornersRead = formatValid && !m_map.AreCachesStale() && ReadCornerCache();
    CQuadTotals totals;
    const double loopStart = ReadWorldClock();
    // Walking every pixel of the map is costly, so it is done once here and the result is shared
    // by all quads.
    m_pixelRuns = CollectPixelRuns();
    m_quadPixelLists.assign(m_quads.size(), {});
    bool written = false;
    for (int index = 0; index < static_cast<int>(m_quads.size()); ++index)
    {
        start = ReadWorldClock();
        // The borders and the pti mesh are made for every quad, cached or not; only the work after
        // them depends on the cache.
        BuildQuadBorders(index);
        totals.waterBorders += ReadWorldClock() - start;
        start = ReadWorldClock();
        BuildPtiMesh(index);
        totals.pti += ReadWorldClock() - start;
        start = ReadWorldClock();
        totals.mapObjects += ReadWorldClock() - start;
        start = ReadWorldClock();
        // The file is read last, once the cheaper tests have passed. A quad without provinces is
        // never read from a cache but goes through the builder.
        const bool cached = cornersRead && QuadCacheExists(index) && !m_quads[index].provinces.empty() &&
                            ReadQuadCache(index);
        // A read that failed adds nothing to this total; the quad is then built and counted under
        // its creation.
        totals.quadRead += cached ? ReadWorldClock() - start : 0.0;
        if (cached)
        {
            start = ReadWorldClock();
            // The pixels are passed as a function, so they are gathered only if it is called. This
            // quad was not built, so its lists come from the pixel runs; a built quad hands over
            // its entry of m_quadPixelLists instead.
            EnsureQuadTexture(index, textureFolder, [this, index] { return CollectQuadPixelLists(index); });
            totals.textureRead += ReadWorldClock() - start;
            continue;
        }
        start = ReadWorldClock();
        BuildQuadMeshes(index);
        EnsureQuadTexture(index, textureFolder, [this, index] { return m_quadPixelLists[index]; });
        // A quad without vertices gets no cache file and does not count as written, so it alone
        // does not cause the corner cache to be rewritten.
        if (m_quads[index].provinceMesh.m_vertexCount > 0)
        {
            WriteQuadCache(index);
            written = true;
        }
        totals.quadCreate += ReadWorldClock() - start;
    }
    const double loopTime = ReadWorldClock() - loopStart;
    FreeQuadCacheBuffer();
    // From here on CollectQuadPixelLists would find every id out of range and return no pixels, so
    // nothing may ask for a quad texture that way after the loop.
    m_pixelRuns.clear();
    // Written only once the loop is through. If a rebuild is broken off, the new format is not yet
    // recorded, and a half-finished set of quad files is not passed off as complete.
    if (!formatValid)
        WriteQuadFormatFile();
    LogQuadTotals(loopTime, totals);
    // One rebuilt quad is enough to write the corner cache again, so that the file agrees with the
    // corner numbers in the new quad file.
    if (m_map.AreCachesStale() || written || !cornersRead)
        WriteCornerCache();
    if (m_borderManager && m_borderManager->GetRaster())
        m_borderManager->BuildDynamicCells(CollectBorderPixelLists(*m_borderManager->GetRaster()));
    CLogStream(__FILE__, __LINE__, LOG_MEMORY) << "Used RAM (corner cache) [" << static_cast<int>(GetUsedMemoryKB())
                                               << " KB]\n";
    // Runs inside CreateMesh, so the time and memory logged for creating the world include the
    // waves.
    CreateWaves();
}

void CProvinceManager::LogQuadTotals(double loopTime, const CQuadTotals& totals) const
{
    // The first line is the whole loop and the others are parts of it. A cached quad is split
    // between QuadRead and the texture time, while a built one puts meshes, texture and cache
    // writing together under QuadCreate.
    const std::pair<const char*, double> lines[] = {{"Creating meshes from <", loopTime},
                                                    {"Waterborders <", totals.waterBorders},
                                                    {"Pti <", totals.pti},
                                                    {"MapObj <", totals.mapObjects},
                                                    {"QuadRead <", totals.quadRead},
                                                    {"vQuadTextureReadTime <", totals.textureRead},
                                                    {"QuadCreate <", totals.quadCreate}};
    for (const auto& [text, seconds] : lines)
        CLogStream(__FILE__, __LINE__, LOG_TIMING) << text << static_cast<float>(seconds) << ">\n";
}

void CProvinceManager::CreateWaves()
{
    m_graphics.ShowLoadingScreen(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "CREATE_WAVES"), true, false);
    const double start = ReadWorldClock();
    CMemoryUsage probe;
    probe.Sample();
    CLogStream(__FILE__, __LINE__, LOG_MEMORY) << "Used video memory before waves are created: "
                                               << m_graphics.LogVideoMemoryUsage() << "\n";
    m_beachManager->BuildWaveGeometry();
    CLogStream(__FILE__, __LINE__, LOG_MEMORY) << "[RAM usage] Creating waves. [" << static_cast<int>(probe.GetGrowthKB())
                                               << " KB]\n";
    CLogStream(__FILE__, __LINE__, LOG_MEMORY) << "Used RAM  [" << static_cast<int>(GetUsedMemoryKB()) << " KB]\n";
    CLogStream(__FILE__, __LINE__, LOG_TIMING) << "Creating waves <" << ReadWorldClock() - start << ">\n";
}

// Each distinct name of the terrain entries' objects, numbered in the order
// first met.
void CProvinceManager::CollectMapObjectNames()
{
    m_mapObjectNames.clear();
    m_mapObjectIndex.clear();
    for (const std::unique_ptr<CTerrainGraphical>& entry : m_map.GetTerrainGraphicals())
    {
        for (const CTerrainObject& object : entry->GetObjects())
        {
            // The number offered is the list's size before the name is added, so a name's number
            // is also its place in m_mapObjectNames. For pine, rock, pine the first two get 0 and
            // 1; the third insertion fails and adds nothing.
            if (m_mapObjectIndex.emplace(object.name, static_cast<int>(m_mapObjectNames.size())).second)
                m_mapObjectNames.push_back(object.name);
        }
    }
}


// A declaration the device refuses ends the program: nothing of the map
// could be drawn.
void CProvinceManager::CreateVertexDeclarations()
{
    for (const CMapVertexDeclaration& declaration : GetMapVertexDeclarations())
    {
        // A maker that has been set decides alone; only without one is the declaration checked by
        // IsDrawableDeclaration.
        if (m_declarationMaker ? m_declarationMaker(declaration) : IsDrawableDeclaration(declaration))
            continue;
        ShowMessageBox("ERROR", CString("CreateVertexDeclaration failed!! (") + declaration.name + ")");
        std::exit(1);
    }
}

// The pixels of the quad's land provinces, as the builder lists them, for a
// quad texture drawn without building the quad.
std::vector<std::vector<CPoint<int>>> CProvinceManager::CollectQuadPixelLists(int quadIndex) const
{
    // There is one list per land province, possibly empty, in the order of the quad's provinces.
    // Each holds the pixels of the whole province, including those outside the quad.
    std::vector<std::vector<CPoint<int>>> lists;
    for (const CProvinceGraphics* record : m_quads[quadIndex].provinces)
    {
        const int id = record->GetTemplate()->GetId();
        if (!record->GetTemplate()->IsLand() || id >= static_cast<int>(m_pixelRuns.size()))
            continue;
        std::vector<CPoint<int>>& pixels = lists.emplace_back();
        for (const CPixelRun& run : m_pixelRuns[id])
        {
            // The end of a run is not part of it: a run from 10 to 13 gives the pixels 10, 11 and
            // 12.
            for (int x = run.start; x < run.end; ++x)
                pixels.push_back({x, run.row});
        }
    }
    return lists;
}

// The cells of the map's own cache folder; the views texture takes them
// once the game's borders are known.
void CProvinceManager::CreateBorderManager()
{
    const CBorderManager::CQuadGrid grid{m_quadWidth, m_quadHeight, m_quadsAcross, m_quadsDown};
    const CBorderManager::CCacheFile cache{m_map.GetMapCachePath("cache/border_bitmap.bin"), m_map.AreCachesStale()};
    // A game counts as running once the player has a country.
    const bool gameRunning = !GetCurrentGameState().GetPlayerCountry().IsNull();
    // The border manager owns the raster, but the raster is given only a pointer to the map cache,
    // which this class owns.
    m_borderManager = std::make_unique<CBorderManager>(
        &m_graphics, std::make_unique<CMapBorderRaster>(m_map, m_mapCache.get()), grid, cache, gameRunning);
}

// Cuts each row into stretches of equal province id and files them under that id, so a province's
// runs are ordered by row and then from left to right.
std::vector<std::vector<CPixelRun>> CProvinceManager::CollectPixelRuns() const
{
    std::vector<std::vector<CPixelRun>> runs(std::max(m_map.GetNumProvinces(), 1));
    const int width = m_map.GetMapWidth();
    for (int row = 0; row < m_map.GetMapHeight(); ++row)
    {
        int start = 0;
        // x goes one past the last pixel so that the row's final run is closed too. The ids 5 5 0
        // 7 give 0 to 2 for province 5 and 3 to 4 for province 7.
        for (int x = 1; x <= width; ++x)
        {
            const int id = m_map.GetProvinceIdAt(start, row);
            // The width is tested first, so no id is asked for beyond the row's end.
            if (x < width && m_map.GetProvinceIdAt(x, row) == id)
                continue;
            // Pixels of id 0 and ids beyond the province count are left out, but their runs still
            // move the start along.
            if (id > 0 && id < static_cast<int>(runs.size()))
                runs[id].push_back({row, start, x});
            start = x;
        }
    }
    return runs;
}
