#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "morvanelib/core/point.h"
#include "morvanelib/core/random.h"
#include "morvanelib/core/string.h"
#include "morvanelib/core/array.h"
#include "morvanelib/graphics/lostdeviceinterface.h"
#include "source/map/provincetemplate.h"
#include "source/render/provincemesh.h"
#include "source/render/shoremesh.h"
#include "source/render/terraincache.h"
#include "source/render/terrainquad.h"

class C3dObject;
class CAirOrder;
class CCamera;
class CBeachManager;
class CBitmapFont;
class CBorderManager;
class CCameraView;
class CGraphicalMap;
class CKovGraphics;
class CKovMapCache;
class CLight;
class CMap;
class CMapLayer;
class CMapPoint;
class CObjectType;
class CProvinceCollisionObject;
class CProvinceGraphics;
class CRiverManager;
class CShaderEffect;
class CTexture;
class CSettings;
class CViewsTextureManager;
class CUnit;
class TTimer;
struct CMapCamera;

// The steps of the map's frame, in the order Draw runs them.
enum class EMapPass
{
    kLandTerrain,
    kTerrainBeaches,
    kPti,
    kRivers,
    kTerrainBorders,
    kWater,
    kLayer5,
    kLayer4,
    kLabels,
    kLayer14,
    kLayer16,
    kShore,
    kWaterBorders,
    kMapObjects,
    kLayer15,
};

// The handles world creation takes of an effect's techniques and
// parameters: a name the effect knows, empty for one it lacks.
struct CEffectHandles
{
    std::vector<CString> techniques;
    std::vector<CString> parameters;
};

// One buffer of the tree pool: the quad it holds (-1 free) and where each
// tree type's vertices lie in it.
struct TreePoolEntry
{
    int quad = -1;
    std::vector<int> firstVertex;
    std::vector<int> vertexCount;
};

// The renderer of the 3D world map: the grid of terrain quads, the
// per-province records and their objects, and the frame's passes, each
// switched by a bit of the map rendering options and by the camera height.
class CProvinceManager : public CLostDeviceInterface
{
public:
    static constexpr float kNearHeight = 100.0f;
    static constexpr float kMiddleHeight = 500.0f;
    static constexpr int kLabelSlots = 300;
    // Bits of the active layers.
    static constexpr int kBitMapObjects = 0x1;
    static constexpr int kBitTerrainBorders = 0x2;
    static constexpr int kBitLabels = 0x8;
    static constexpr int kBitLayers4And5 = 0x10;
    static constexpr int kBitUnits = 0x20;
    static constexpr int kBitRivers = 0x80;
    static constexpr int kBitWater = 0x100;
    static constexpr int kBitWaterBorders = 0x200;
    // What RefreshChangedProvinces refreshes.
    static constexpr int kChangedBorders = 0x1;
    static constexpr int kChangedTrees = 0x2;
    static constexpr int kChangedFog = 0x4;
    // The layers the manager culls and draws, in the order it takes them.
    static constexpr std::array<int, 14> kManagedLayers = {0, 11, 10, 4, 5, 6, 7, 19, 14, 15, 17, 16, 8, 9};

    // The layers in the order of kManagedLayers.
    CProvinceManager(CKovGraphics& graphics, CMap& map, const std::array<CMapLayer*, 14>& layers);
    ~CProvinceManager() override;
    CProvinceManager(const CProvinceManager&) = delete;
    CProvinceManager& operator=(const CProvinceManager&) = delete;

    void SetGraphicalMap(CGraphicalMap* map) { m_graphicalMap = map; }
    // Builds the map's world once, under the loading screen: map cache,
    // effects, textures, beach manager, province objects, borders, quads,
    // texts, trees and rivers, then marks the caches current.
    void CreateWorld();
    // Deletes every record and keeps the single null entry.
    void ClearProvinceGraphics();

    // One frame of the map, with the visible quads of the last update.
    void Draw(const CMapCamera& camera, CCameraView& scene);
    void UpdateVisibleQuads(const CMapCamera& camera, CCameraView& scene, bool force);
    void RefreshChangedProvinces(int changed, const std::deque<int>& provinceIds);
    // The camera picking goes through until the next frame hands one over;
    // null picks nothing.
    void SetCamera(const CMapCamera* camera) { m_camera = camera; }

    // World creation.
    void CreateCollisionData();
    void CreateMesh();
    // The quad's province, border and shore meshes with their index lists,
    // its corners and its waves, built anew from the province bitmap.
    void BuildQuadMeshes(int quadIndex);
    // The quad's water border mesh from the border cells.
    void BuildQuadBorders(int quadIndex);
    void CreateBorderManager();
    // The wave pixels of the land pixel go to the beach manager, its coastal
    // pixel records to the list; colourOffset leads to the pixel whose id
    // colours its shore.
    void AddCoastalPixels(CoastalPixelList& list, CPoint<int> pixel, int quadIndex, CPoint<int> colourOffset);
    void AddWavePixels(CPoint<int> pixel, int quadIndex);
    // Records past what 16-bit indices reach are dropped, logged once.
    void BuildShoreMesh(int quadIndex, CoastalPixelList& list, CNoiseExponentCache& cache);
    // Ends the program when the device refuses one.
    void CreateVertexDeclarations();
    // What makes each declaration, for tests; the device's own check unless
    // set.
    void SetDeclarationMaker(std::function<bool(const CMapVertexDeclaration&)> maker)
    {
        m_declarationMaker = std::move(maker);
    }
    void CreateProvinceObjects();
    void AssignProvincesToQuads();
    // Files the record under the quad of its anchor and links that quad into
    // the quads a land province's box reaches.
    void AssignProvinceToQuad(CProvinceGraphics& record);
    // Appends a record made elsewhere under the next id.
    void AddProvinceGraphics(CProvinceGraphics* record) { m_provinceGraphics.push_back(record); }
    // The ground drawn again into the graphics object's shadow pass, so that
    // the shadow map darkens it; stores the camera and scene as Draw does.
    void DrawShadowReceivers(const CMapCamera& camera, CCameraView& scene);
    // The first visible quad holding the province; null when none does.
    const CTerrainQuad* FindQuadOfProvince(int provinceId) const;
    // The province's ground in the first visible quad holding it, lifted a
    // little; with setStates as an additive highlight of +24 a channel.
    void DrawProvinceMesh(int provinceId, bool setStates);
    // The grid, with every quad's matrix at its centre.
    void CreateQuadGrid(int quadWidth, int quadHeight);
    // One quad more than fit whole, even when the map size is a multiple:
    // the last may lie wholly outside the map.
    static int CountQuads(int mapPixels, int quadPixels);
    static CPoint<int> GetQuadCentre(int quadIndex, int quadsAcross, int quadWidth, int quadHeight);
    // The anchor of a province's mesh data (its first two ints), by id;
    // none for a province without mesh data.
    void SetMeshAnchor(int provinceId, std::optional<CPoint<int>> anchor);

    // Places the object around the camera, wrapped into the window around
    // it, and its subtree under it, filling the draw lists of what shows.
    void UpdateObjectTransforms(const glm::vec3& cameraPosition, C3dObject& object, int mapWidth, int window,
                                std::uint32_t kindFilter);
    void UpdateChildTransforms(C3dObject& object, const glm::mat4& parentWorld, bool parentVisible,
                               std::uint32_t kindFilter);

    // The map modes' colour tables: both colours of every province record.
    void FillMapModeColors0() { FillMapModeColors(0); }
    void FillMapModeColors1() { FillMapModeColors(1); }
    void FillMapModeColors2() { FillMapModeColors(2); }
    void FillMapModeColors3() { FillMapModeColors(3); }
    void FillMapModeColors4() { FillMapModeColors(4); }
    void FillMapModeColors5() { FillMapModeColors(5); }
    void FillMapModeColors6() { FillMapModeColors(6); }
    void FillMapModeColors7() { FillMapModeColors(7); }
    void FillMapModeColors8() { FillMapModeColors(8); }
    void FillMapModeColors9() { FillMapModeColors(9); }
    void FillMapModeColors10() { FillMapModeColors(10); }
    void FillMapModeColors11() { FillMapModeColors(11); }
    void FillMapModeColors12() { FillMapModeColors(12); }
    void FillMapModeColors13() { FillMapModeColors(13); }
    // Mode 0 to 13; another number changes nothing.
    void FillMapModeColors(int mode);
    void FillPoliticalColors();
    void FillAirOrderRangeColors(const CUnit& unit, const CAirOrder& order);
    // The supply depot models of every record, shown or hidden with the
    // map mode.
    void ShowSupplyDepots();
    void HideSupplyDepots();

    void OnDeviceLost() override;
    void OnDeviceReset() override;

    // Null for an id out of range.
    CProvinceGraphics* GetProvinceGraphics(int provinceId) const;
    const std::vector<CProvinceGraphics*>& GetAllProvinceGraphics() const { return m_provinceGraphics; }
    const CMapCamera* GetCamera() const { return m_camera; }
    const std::deque<int>& GetVisibleQuads() const { return m_visibleQuads; }
    std::vector<CTerrainQuad>& GetQuads() { return m_quads; }
    int GetQuadsAcross() const { return m_quadsAcross; }
    int GetQuadsDown() const { return m_quadsDown; }
    int GetQuadWidth() const { return m_quadWidth; }
    int GetQuadHeight() const { return m_quadHeight; }
    std::vector<TreePoolEntry>& GetTreePool() { return m_treePool; }
    std::array<CLabelSlot, kLabelSlots>& GetLabelSlots() { return m_labelSlots; }
    // Province name labels: one per province per quad holding it; a label
    // borrows a slot while its quad is seen and fades in from then on. At
    // most one label is built per update.
    void CreateQuadLabels();
    void CreateLabelBuffers();
    void ReleaseLabelBuffers();
    void UpdateLabels();
    void DrawLabels(bool depthTest);
    // Renames every label of the province; the geometry follows when the
    // label is built again.
    void SetProvinceName(int provinceId, const CString& name);
    // Moves the province's slotted labels and has them built again at full
    // opacity; gives the number of quads walked.
    int MoveProvinceText(int provinceId, const CMapPoint& point, float angle, float scale);
    // The seconds the fades are measured in; the manager's timer by default.
    void SetLabelClock(std::function<double()> clock) { m_labelClock = std::move(clock); }
    void SetNameFont(CBitmapFont* font) { m_nameFont = font; }
    void SetBorderManager(std::unique_ptr<CBorderManager> manager);
    void SetRiverManager(std::unique_ptr<CRiverManager> manager);
    CRiverManager* GetRiverManager() const { return m_riverManager.get(); }
    CBorderManager* GetBorderManager() const { return m_borderManager.get(); }
    CKovMapCache* GetMapCache() const { return m_mapCache.get(); }
    CViewsTextureManager& GetViewsTextureManager() { return *m_viewsTextureManager; }
    // A province's border keys: the corners its mesh was built with; none
    // for an id the corner cache does not hold.
    const std::vector<CPoint<int>>& GetBorderKeys(int provinceId) const;

    // Trees: where they stand, per quad, tree type and province, from the
    // manager's own generator; then the draw pass's 16 slots, the shared
    // index buffer and the 100 templates.
    static constexpr int kTreeSlots = 16;
    static constexpr int kTreeTemplates = 100;
    static constexpr int kTreeTemplateVertices = 16;
    static constexpr int kTreeIndices = 24;
    void CreateProvinceTrees();
    void PlaceQuadTrees(int quadIndex);
    void CreateTreeBuffers();
    int GetLargestTreeCount() const { return m_largestTreeCount; }
    // Five floats a vertex (x, y, z, u, v), 16 vertices a template.
    const std::vector<float>& GetTreeTemplates() const { return m_treeTemplates; }
    const CVertexIndexBuffer& GetTreeIndexBuffer() const { return m_treeIndexBuffer; }
    const std::vector<CVertexIndexBuffer>& GetTreeSlotBuffers() const { return m_treeSlotBuffers; }
    // Visible quads with trees take free entries first, then those of quads
    // out of view; a quad already held is not written again.
    void RebuildTrees();
    // Frees every entry and fills them again, as after a map-mode change.
    void ResetTrees();
    // 255 up to 0.3 of the fade height, then less, 0 above it.
    static int GetTreeAlpha(float cameraHeight, int fadeHeight);
    // The passes the last Draw ran, in order, for the frame statistics.
    const std::vector<EMapPass>& GetFramePasses() const { return m_framePasses; }
    // Quads whose matrices the last recomputation of the visible quads
    // composed.
    static int GetComposedQuadCount();

    static constexpr float kWaterHeight = 0.3f;
    static constexpr int kWaterTiling = 4;
    // Quad textures are built with this folder under the map folder.
    static constexpr const char* kQuadTextureFolder = "/cache/quad_textures/";

    // The ground of the map: its effects and textures.
    // A file of the gfx folder, named from "/" on.
    static CString GetGfxFilePath(const CString& name);
    void LoadMapEffects();
    void ReloadEffects();
    int LoadMapTexture(const CString& firstFolder, const CString& secondFolder, const CString& name);
    // The map folder's file, from the mod's folder when the mod has it.
    int LoadMapFolderTexture(const CString& name);
    void LoadMapTextures();
    void LoadTerrainTextures();
    void LoadQuadTexture(int quadIndex);
    // Builds the quad's offset texture when its file is missing or the map's
    // caches are stale, or when the file is not of the quad's size, then
    // loads it.
    // The lists are made only when the texture is drawn.
    void EnsureQuadTexture(int quadIndex, const CString& folder,
                           const std::function<std::vector<std::vector<CPoint<int>>>()>& makeLists);
    void CreateTerrainOffsetTexture(const CString& path, int quadIndex,
                                    const std::vector<std::vector<CPoint<int>>>& lists);
    static void SpreadOffsetValue(std::uint8_t* buffer, int x, int y, int width, int height, std::uint8_t value,
                                  int channel);
    static void GrowQuadTextureRect(CTerrainQuad& quad);
    void ReleaseQuadTextures();
    // The folder of the quad texture files: the mod's map folder's own when
    // a mod has one.
    CString GetQuadTextureFolder() const;
    // The texels of a quad's offset texture, before they are saved.
    std::vector<std::uint8_t> ComputeOffsetTexels(const CTerrainQuad& quad,
                                                  const std::vector<std::vector<CPoint<int>>>& lists) const;

    // The renderer's cache files, in the map's cache folder (the mod's own
    // when a mod has a map folder).
    bool CheckQuadFormatFile() const;
    void WriteQuadFormatFile() const;
    bool QuadCacheExists(int quadIndex) const;
    // False, with the quad untouched, when the file is missing or its
    // content does not fit the quad and the map.
    bool ReadQuadCache(int quadIndex);
    void WriteQuadCache(int quadIndex) const;
    void FreeQuadCacheBuffer();
    bool ReadCornerCache();
    void WriteCornerCache() const;
    CCornerCache& GetCornerCache() { return m_cornerCache; }
    CString GetRendererCachePath(const CString& name) const;

    // The raised mesh over the quad's pixels of terrain 255.
    void BuildPtiMesh(int quadIndex);
    // A height below the water's is raised above it.
    static float RaiseShoreHeight(float height);
    float GetShoreHeight(int x, int y) const;
    // A triangle list with its coincident vertices made one.
    static void WeldVertices(const std::vector<glm::vec3>& corners, const std::vector<std::int32_t>& cornerIndices,
                             std::vector<glm::vec3>& vertices, std::vector<std::uint16_t>& indices);

    // The ground's passes, in the frame's order.
    void DrawTerrain();
    void DrawBeaches();
    void DrawPTI();
    void DrawTerrainBorders();
    void DrawWater();

    // 1 + the last index whose height is below the camera's, 0 for none.
    static int GetHeightLevel(const CArray<int>& heights, float cameraHeight);
    const CString& GetTerrainTechnique(int level) const;
    // The seconds "Time" and "vTime" are taken from; the manager's timer
    // unless set.
    void SetClock(std::function<double()> clock) { m_clock = std::move(clock); }
    double GetClockSeconds() const;
    // The water's alpha at a camera height.
    static float GetWaterAlpha(float cameraHeight);
    // The water's "Time" at a clock reading: 0 down to -100, then again.
    static float GetWaterTime(double seconds);
    static int NextPowerOfTwo(int value);
    // A tile value of the offset textures: tile index k of T tiles as
    // (256 / T) * k, with 2 for a negative k.
    static std::uint8_t GetTileValue(int tileIndex, int tileCount);
    // "/terrain/<stem>.tga" for level 0, then "<stem>" + (level + 1).
    static CString GetLevelTextureName(const char* stem, int level);

    int GetTerrainSheetTexture(int level) const { return m_terrainSheetTextures[level]; }
    const std::vector<int>& GetTerrainSheetTextures() const { return m_terrainSheetTextures; }
    const std::vector<int>& GetTerrainColorToGraphical() const { return m_terrainColorToGraphical; }
    const std::vector<int>& GetTreeTextures() const { return m_treeTextures; }
    CShaderEffect* GetTerrainEffect() const { return m_terrainEffect; }
    CShaderEffect* GetWaterEffect() const { return m_waterEffect; }
    const CEffectHandles& GetBordersHandles() const { return m_bordersHandles; }
    const CEffectHandles& GetTerrainHandles() const { return m_terrainHandles; }
    const CEffectHandles& GetWaterHandles() const { return m_waterHandles; }
    const CMap& GetMap() const { return m_map; }
    CBeachManager* GetBeachManager() const { return m_beachManager.get(); }
    const std::vector<std::vector<CPoint<int>>>& GetQuadPixelLists(int quadIndex) const
    {
        return m_quadPixelLists[quadIndex];
    }

private:
    CMapLayer& Layer(int number) const { return *m_layers[number]; }
    void RunPass(EMapPass pass);
    void DrawLayer(int number, EMapPass pass);
    void RecomputeVisibleQuads(const CMapCamera& camera, CCameraView& scene);
    bool UpdateQuadVisibility(int index, const CMapCamera& camera, const CCamera& view, float& dx, float& dz);
    void FreeLabelSlots(CTerrainQuad& quad);
    void PlaceProvinceObjects(const CMapCamera& camera);
    std::vector<CBounds> GetChangedRectangles(const std::deque<int>& provinceIds) const;
    void FreeTreeBuffers(const CBounds& rectangle, bool wholeMap);
    void UpdateFogFlags();
    std::unique_ptr<CProvinceCollisionObject> CreateProvinceObject(int provinceId) const;
    void FillOwnerAreaColors();
    template <typename TPaint>
    void ForEachRecord(TPaint paint) const;

    double ReadLabelClock() const { return m_labelClock ? m_labelClock() : ReadWorldClock(); }
    void BuildLabel(CProvinceLabel& label, int slot);
    void CreateTreeIndexBuffer();
    void CreateTreeTemplates();
    void FillTreeSlot(int slot, int quadIndex);
    void DrawTrees();
    // The tree kind (-1 for none) and density of each terrain colour.
    struct CTreeColour
    {
        int kind = -1;
        float density = 0.0f;
    };
    using CTreeColours = std::array<CTreeColour, 256>;
    CTreeColours MakeTreeColours() const;
    void PlaceQuadTrees(int quadIndex, const CTreeColours& colours);
    // The trees found, by kind and local province, as the quad keeps them.
    void StoreQuadTrees(int quadIndex, const std::vector<std::vector<std::vector<CPoint<int>>>>& found);

    // The later passes and steps of the frame; they draw nothing yet.
    void UpdateActorKit() {}
    void DrawShore();
    void DrawWaterBorders();
    void DrawReceiverGeometry(const CCameraView& scene);

    // Made by world creation, gone first at tear-down.
    std::unique_ptr<CKovMapCache> m_mapCache;
    const CMapCamera* m_camera = nullptr;
    CCameraView* m_scene = nullptr;
    std::unique_ptr<TTimer> m_timer;
    std::vector<CProvinceGraphics*> m_provinceGraphics;
    std::vector<std::optional<CPoint<int>>> m_meshAnchors;
    CKovGraphics& m_graphics;
    CMap& m_map;
    std::array<CMapLayer*, 20> m_layers{};
    std::deque<int> m_visibleQuads;
    int m_quadsAcross = 0;
    int m_quadsDown = 0;
    int m_quadWidth = 0;
    int m_quadHeight = 0;
    std::vector<CTerrainQuad> m_quads;
    std::vector<TreePoolEntry> m_treePool;
    std::vector<CVertexIndexBuffer> m_treeSlotBuffers;
    CVertexIndexBuffer m_treeIndexBuffer;
    std::vector<float> m_treeTemplates;
    int m_largestTreeCount = 0;
    std::vector<CPoint<int>> m_noBorderKeys;
    std::array<CLabelSlot, kLabelSlots> m_labelSlots{};
    bool m_showLabelsInstantly = false;
    std::function<double()> m_labelClock;
    CBitmapFont* m_nameFont = nullptr;
    CGraphicalMap* m_graphicalMap = nullptr;
    std::unique_ptr<CBorderManager> m_borderManager;
    std::unique_ptr<CRiverManager> m_riverManager;
    std::unique_ptr<CViewsTextureManager> m_viewsTextureManager;
    CLight* m_mapLight = nullptr;
    CSimpleRandom m_random;
    float m_lastCameraHeight = 0.0f;
    glm::vec3 m_lastCameraPosition{0.0f};
    CSettings* m_settings;
    std::vector<EMapPass> m_framePasses;

    // The ground's textures, slots of the texture handler.
    struct CMapTextures
    {
        int base = -1;
        int colormap = -1;
        int colormapPolitical = -1;
        int stripes = -1;
        int colormapWater = -1;
        int terrainAlpha = -1;
        int noise2d = -1;
        int waterBlur = -1;
        int water = -1;
        int testNoise = -1;
        int noiseTest2 = -1;
        int seaNormal = -1;
        int mapOverlay = -1;
        int waterBorders = -1;
        int waterDiagBorders = -1;
    };

    CTexture* GetTexture(int slot) const;
    void FindEffects();
    void SetTerrainFrameParameters(CShaderEffect& effect, bool textureSizes);
    void SetQuadMatrices(CShaderEffect& effect, const CTerrainQuad& quad);
    void SetQuadTextureParameters(CShaderEffect& effect, const CTerrainQuad& quad);
    void SetSamplerBias(int stage, float bias);
    void DrawWaterQuad(CShaderEffect& effect, int quadIndex);
    class CStageLog;
    // Seconds of the manager's clock.
    double ReadWorldClock() const;
    void ReleaseTextureSlots(std::initializer_list<int> slots);
    CShoreMap MakeShoreMap() const;
    // The pieces of the quad's land provinces, with their pixels given to
    // the shore classification and kept for the quad texture.
    std::vector<CProvincePiece> CollectQuadPieces(int quadIndex, CoastalPixelList& coast);
    void CreateProvinceMeshBuffers(int quadIndex, const CProvinceMeshBuilder& builder);
    std::vector<std::vector<CPixelRun>> CollectPixelRuns() const;
    std::vector<std::vector<CPoint<int>>> CollectQuadPixelLists(int quadIndex) const;
    // Seconds the quad loop spent in each of its steps.
    struct CQuadTotals
    {
        double waterBorders = 0.0;
        double pti = 0.0;
        double mapObjects = 0.0;
        double quadRead = 0.0;
        double textureRead = 0.0;
        double quadCreate = 0.0;
    };
    void LogQuadTotals(double loopTime, const CQuadTotals& totals) const;
    void CreateWaves();
    void CollectMapObjectNames();

    int m_terrainEffectId = 0;
    int m_waterEffectId = 0;
    CShaderEffect* m_terrainEffect = nullptr;
    CShaderEffect* m_waterEffect = nullptr;
    CShaderEffect* m_bordersEffect = nullptr;
    CEffectHandles m_bordersHandles;
    CEffectHandles m_terrainHandles;
    CEffectHandles m_waterHandles;
    std::vector<int> m_terrainSheetTextures;
    std::vector<int> m_borderTextures;
    CMapTextures m_textures;
    int m_colormapWidth = 0;
    int m_colormapHeight = 0;
    std::vector<int> m_terrainColorToGraphical;
    std::vector<int> m_terrainGraphicalTextures;
    std::vector<int> m_treeTextures;
    std::map<CString, int> m_treeTextureIndex;
    // Bound as the quad texture before any quad's, so that a quad without
    // one samples this instead of what the last frame left.
    std::unique_ptr<CTexture> m_blankQuadTexture;
    std::vector<std::vector<std::vector<CPoint<int>>>> m_quadPixelLists;
    std::function<double()> m_clock;
    std::unique_ptr<CBeachManager> m_beachManager;
    CCornerCache m_cornerCache;
    CNoiseExponentCache m_noiseExponents;
    // Per province id, its pixels row by row, while the quads are built.
    std::vector<std::vector<CPixelRun>> m_pixelRuns;
    std::vector<CString> m_mapObjectNames;
    std::map<CString, int> m_mapObjectIndex;
    std::function<bool(const CMapVertexDeclaration&)> m_declarationMaker;
    // Quad caches are inflated into this one block.
    std::vector<std::uint8_t> m_quadCacheBuffer;

    CString GetQuadCachePath(int quadIndex, const char* suffix) const;
};
