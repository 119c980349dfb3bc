#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "morvanelib/core/array.h"
#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/hashtable.h"
#include "morvanelib/core/list.h"
#include "morvanelib/core/point.h"
#include "morvanelib/core/string.h"
#include "morvanelib/lua/reloadableinterface.h"
#include "morvanelib/tokens/color.h"
#include "morvanelib/tokens/persistent.h"
#include "source/country/countrytag.h"
#include "source/map/region.h"

#include <glm/fwd.hpp>

class CBitmap;
class CCsvReader;
class CContinent;
class CFileException;
class CKovGraphics;
class CKovIdler;
class CMapPoint;
class CNavalDistances;
struct CMapCamera;
class CProvince;
class CProvinceTemplate;
class CTerrain;
class CTerrainGraphical;
class CTokenReader;
class CTree;

// The static world: the province templates and provinces, terrain,
// continents, regions and trees, the map bitmaps and the adjacency and
// naval-distance tables, built from "default.map" and the files it names.
// Map coordinates have y grow northward: y = 0 is the bottom row of every
// map bitmap, the row its file stores first.
class CMap : public CPersistent, public CReloadableInterface
{
public:
    CMap();
    ~CMap() override;

    // The keys of "default.map".
    void ReadField(CTokenReader& reader, int key) override;
    // Builds the world once the file has been read without error.
    void AfterRead() override { Load(); }
    // Reads "default.map" again for its settings and file names only.
    bool Reload() override;
    virtual int GetNumProvinces() const { return m_maxProvinces; }

    // Reads "default.map"; the world is built at its end unless reloading.
    // True when the reader recorded no error.
    bool ReadDefaultMap();
    void Load();
    void SetGraphics(CKovGraphics* graphics) { m_graphics = graphics; }

    // A file of the map folder, from a mod's copy or the base folder.
    CString GetMapFilePath(const CString& name) const;
    // A cache file: in the map folder of the mod whenever a mod replaces or
    // extends the map, so that the base game's caches stay untouched.
    CString GetMapCachePath(const CString& name) const;
    std::vector<CString> GetCacheCheckFiles() const;
    std::vector<CString> GetMapCacheFiles() const;
    bool AreCachesStale() const { return m_cacheStale; }
    // Marks the map caches as built now.
    void WriteCacheTimeFile() const;
    // Empties the pixel lists and frees the river, climate and terrain maps.
    void ReleaseMapBitmaps();
    // Replaces the positions file by the templates' records.
    void WritePositionsFile() const;

    int GetMapWidth() const { return m_mapWidth; }
    int GetMapHeight() const { return m_mapHeight; }
    // 0 outside the map.
    int GetProvinceIdAt(int x, int y) const;
    // The province id of each pixel in its first two bytes, low byte first;
    // null before the map is loaded.
    const CBitmap* GetProvinceIdImage() const { return m_provinceIdMap.get(); }
    bool IsSeaProvinceId(int id) const;
    // 255, no river, outside the map or without a river map.
    int GetRiverValueAt(int x, int y) const;
    // The terrain colour index, -1 outside the map or without a terrain map.
    int GetTerrainIndexAt(int x, int y) const;
    // Raw thousandths; 0 where no terrain type is assigned.
    int GetMovementCostAt(int x, int y) const;
    // The (x, y) of the pixels of value 255 in the terrain map inside the
    // rectangle, row by row; the list is reused by the next call.
    const std::vector<CPoint<int>>& CollectTerrainIndex255Pixels(int x, int y, int width, int height);

    CProvinceTemplate* GetProvinceTemplate(int id) const;
    CProvince* GetProvince(int id) const;
    int GetProvinceTemplateCount() const { return static_cast<int>(m_provinceTemplates.size()); }

    // Four times the pixel distance between the centres, wrapping east-west.
    CFixedPoint GetDistance(int a, int b) const;
    // The distance by sea between the naval nodes of the two provinces, or
    // of their naval bases' sea zones; 0 when either has none. The first
    // call about a node searches from it: one thread asks at a time.
    CFixedPoint GetNavalDistance(int a, int b) const;
    int GetNavalNodeCount() const { return m_navalNodeCount; }

    // Drawing height of units and markers: 0.02 over land, 0 over sea. The
    // point must lie inside the map; the float form cuts it toward zero.
    float GetHeightAt(int x, int y) const;
    float GetHeightAtPoint(float x, float y) const;
    // 0 where the terrain colour has no entry.
    int GetTreeDensityAt(int x, int y) const;
    // The map pixel under a point of the screen (y growing downwards),
    // through the camera of the idler; (0, 0) without a camera, and for a
    // ray that misses the map plane or falls outside the map once wrapped.
    CPoint<int> PickMapPosition(const CPoint<int>& screen) const;
    // The same point unrounded, as (x, 0, y); the zero vector in those cases.
    glm::vec3 GetMouseMapPosition(const CPoint<int>& screen) const;

    CTerrain* FindTerrain(const CString& name) const;
    CTree* FindTree(const CString& name) const;
    CContinent* FindContinent(const CString& name) const;
    // Each terrain colour entry in use once, by colour index.
    std::vector<CTerrainGraphical*> GetDistinctTerrainGraphicals() const;
    int GetTerrainCount() const { return static_cast<int>(m_terrains.size()); }
    int GetTerrainGraphicalCount() const { return static_cast<int>(m_terrainGraphicals.size()); }
    CRegion* GetRegionByName(const CString& name) const { return m_regionsByName.Find(name); }
    const std::vector<std::unique_ptr<CTerrain>>& GetTerrains() const { return m_terrains; }
    const std::vector<std::unique_ptr<CTerrainGraphical>>& GetTerrainGraphicals() const
    {
        return m_terrainGraphicals;
    }
    CTerrainGraphical* GetTerrainByColourIndex(int index) const;
    std::vector<CTree*> GetTrees() const;
    const std::vector<std::unique_ptr<CContinent>>& GetContinents() const { return m_continents; }
    const std::vector<std::unique_ptr<CRegion>>& GetRegions() const { return m_regions; }

    const CArray<int>& GetBorderHeights() const { return m_borderHeights; }
    const CArray<int>& GetTerrainSheetHeights() const { return m_terrainSheetHeights; }
    float GetBorderCutoff() const { return m_borderCutoff; }
    int GetTreeHeight() const { return m_treeHeight; }
    int GetTerrainTextureCount() const { return m_terrainTextureCount; }
    const CList<int>& GetHighPressureZones() const { return m_highPressureZones; }
    const std::vector<std::pair<int, int>>& GetLowPressureZones() const { return m_lowPressureZones; }
    const CList<int>& GetSeaStarts() const { return m_seaStarts; }

    // The country whose point of view the map modes colour.
    const CCountryTag& GetViewTag() const { return m_viewTag; }
    void SetViewTag(const CCountryTag& tag) { m_viewTag = tag; }
    int GetMapMode() const { return m_mapMode; }
    void SetMapMode(int mode) { m_mapMode = mode; }
    // The colours of the owner-area map mode, one per area number.
    const std::vector<CColor>& GetAreaColors() const { return m_areaColors; }
    void SetAreaColors(std::vector<CColor> colors) { m_areaColors = std::move(colors); }
    // The running game's screen, which picking asks for its camera and every
    // province sends its refresh requests to.
    void SetIdler(CKovIdler* idler);

private:
    // The camera of the idler; null without either.
    const CMapCamera* GetCamera() const;
    void ReadFileName(CTokenReader& reader, CString& path);
    void ReadLowPressureZones(CTokenReader& reader);
    // Hands every top-level entry "key = { ... }" of the file to handle.
    static void ReadBlockEntries(const CString& path, const std::function<void(CTokenReader&)>& handle);
    // Reads the current value into the object when it is a block; logs it
    // with the file and line and reads nothing when it is not.
    static bool ReadBlock(CTokenReader& reader, CPersistent& object);
    static CPoint<int> ReadIntPoint(CTokenReader& reader);
    static std::unique_ptr<CCsvReader> OpenTable(const CString& path);
    static void SkipRestOfLine(CCsvReader& table);
    // A cache file's bytes; false, with the file exception logged, when it
    // cannot be read.
    bool ReadCacheBytes(const CString& path, std::string& bytes) const;
    static void LogFileException(const CFileException& exception);
    // Logs the file exception of a failed write.
    void WriteCacheBytes(const CString& path, const std::string& bytes) const;

    // Load steps, in their order.
    bool IsMapCacheStale() const;
    void ReadDefinitions();
    void LoadProvinceIdMap();
    bool LoadProvinceCache();
    void BuildProvinceCache();
    void SetProvinceIdMap(std::unique_ptr<CBitmap> ids);
    void LoadRiverMap();
    void LoadTerrainMap();
    void LoadClimateMap();
    void ReadTreeDefinitions();
    void ReadTerrainDefinitions();
    void AddTerrainGraphical(CTokenReader& reader);
    void ReadContinents();
    void ReadRegions();
    void CreateProvinces();
    void BuildBoundingBoxes(bool collectPixels);
    void BuildPixelAdjacencies();
    void LogAdjacencies() const;
    bool ReadAdjacencyCache();
    void ApplyAdjacenciesFile();
    void ApplyAdjacency(int from, int to, int kind, int through);
    void WriteAdjacencyCache() const;
    void AssignContinents();
    void AssignRegionsToProvinces();
    void ReadPositions();
    void ReadPosition(CTokenReader& reader, CProvinceTemplate& provinceTemplate);
    void ReadUnitPosition(CTokenReader& reader, CProvinceTemplate& provinceTemplate);
    void ReadTextPosition(CTokenReader& reader, CProvinceTemplate& provinceTemplate);
    // Sets the unit position when it lies inside the map, logging one that
    // lies outside the province; kind names sea zones in the message.
    bool PlaceUnit(CProvinceTemplate& provinceTemplate, const CPoint<int>& position, const char* kind);
    void ReadBuildingPositions(CProvinceTemplate& provinceTemplate, CTokenReader& reader);
    void ReadBuildingNudges(CProvinceTemplate& provinceTemplate, CTokenReader& reader);
    void OpenPort(CProvinceTemplate& provinceTemplate, const CMapPoint& position);
    void NumberOpenSeas();
    void LoadClimateValues();
    bool ReadClimateCache(std::vector<int>& values) const;
    void AssignTerrainAndCoasts();
    void AssignTerrain(CProvinceTemplate& provinceTemplate) const;
    void BuildNavalDistances();
    void CheckProvinces() const;

    bool IsInsideMap(int x, int y) const { return x >= 0 && y >= 0 && x < m_mapWidth && y < m_mapHeight; }
    bool IsProvinceId(int id) const { return id >= 0 && id < m_maxProvinces; }
    // Logs a cache file that does not fit the map; it is then rebuilt.
    void LogUnfitCache(const CString& path) const;

    bool m_cacheStale = false;
    CArray<int> m_borderHeights;
    CArray<int> m_terrainSheetHeights;
    std::array<std::vector<int>, 512> m_colourBuckets;
    float m_borderCutoff = 500.0f;
    CString m_adjacenciesFile;
    CString m_positionsFile;
    CString m_provincesFile;
    CString m_terrainFile;
    CString m_riversFile;
    std::unique_ptr<CBitmap> m_provinceIdMap;
    std::unique_ptr<CBitmap> m_terrainMap;
    std::unique_ptr<CBitmap> m_riverMap;
    CString m_climateFile;
    std::unique_ptr<CBitmap> m_climateMap;
    CString m_definitionsFile;
    CString m_terrainDefinitionFile;
    CString m_continentFile;
    CString m_regionFile;
    std::vector<int> m_provinceColours;
    CString m_treeDefinitionFile;
    std::vector<std::unique_ptr<CTree>> m_trees;
    CList<int> m_highPressureZones;
    std::vector<std::pair<int, int>> m_lowPressureZones;
    CList<int> m_seaStarts;
    std::vector<std::uint8_t> m_seaFlags;
    int m_maxProvinces = 0;
    std::vector<std::unique_ptr<CProvince>> m_provinces;
    std::vector<std::unique_ptr<CTerrain>> m_terrains;
    std::array<CTerrainGraphical*, 256> m_terrainByColourIndex{};
    std::vector<std::unique_ptr<CTerrainGraphical>> m_terrainGraphicals;
    std::vector<std::unique_ptr<CContinent>> m_continents;
    std::vector<std::unique_ptr<CRegion>> m_regions;
    CHashTable<CRegion, CRegionKey> m_regionsByName{511};
    std::vector<std::unique_ptr<CProvinceTemplate>> m_provinceTemplates;
    int m_navalNodeCount = 0;
    std::unique_ptr<CNavalDistances> m_navalDistances;
    int m_mapWidth = 0;
    int m_mapHeight = 0;
    int m_terrainTextureCount = 0;
    int m_treeHeight = 400;
    bool m_reloading = false;
    CKovGraphics* m_graphics = nullptr;
    CKovIdler* m_idler = nullptr;
    CCountryTag m_viewTag;
    int m_mapMode = 0;
    std::vector<CColor> m_areaColors;
    std::vector<CPoint<int>> m_terrain255Pixels;

    const CString m_defaultMapPath;
    const CString m_cacheTimePath;
    const CString m_climateCachePath;
    const CString m_provinceCachePath;
    const CString m_adjacencyCachePath;
};

// Makes the process-wide map from "default.map", once the data folder
// settings exist; the graphics draw the loading screen while paths are
// computed and may be null.
CMap* CreateMap(CKovGraphics* graphics);
// Null before CreateMap and after DestroyMap.
CMap* GetMap();
// The drawing height at a map position of the process-wide map.
float GetMapHeightAtI(int x, int y);
float GetMapHeightAtF(float x, float y);
void DestroyMap();
