#pragma once

#include <array>
#include <deque>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "morvanelib/core/string.h"
#include "source/render/maplayer.h"

class C3dObject;
class CCameraView;
class CKovGraphics;
class CMap;
class CObjectType;
class CProvinceGraphics;
class CProvinceManager;
class CSelectable;
struct CMapCamera;

// The one holder of the 3D world map: its twenty layers of map objects, the
// province manager that draws the map itself, and the camera and view it is
// seen through. Reached anywhere through GetCurrentGraphicalMap.
class CGraphicalMap
{
public:
    static constexpr int kLayerCount = 20;

    // With the current map, which must be loaded.
    explicit CGraphicalMap(CKovGraphics& graphics);
    CGraphicalMap(CKovGraphics& graphics, CMap& map);
    // Destroys what Destroy has not.
    ~CGraphicalMap();
    CGraphicalMap(const CGraphicalMap&) = delete;
    CGraphicalMap& operator=(const CGraphicalMap&) = delete;

    // The province manager's frame contents, the layers' members, the
    // manager, in this order.
    void Destroy();

    void SetCamera(const CMapCamera* camera);
    void SetActiveView(CCameraView* view) { m_activeView = view; }
    // Once per frame before Render.
    void UpdateVisibility(const CMapCamera& camera, CCameraView& view);
    void ClearDrawLists();
    void Render(const CMapCamera& camera, CCameraView& view);
    void RenderShadowMap(const CMapCamera& camera, CCameraView& view);

    // The province under a point of the view (pixels from its top left),
    // wrapping across the seam; null off the map or without a camera.
    CProvinceGraphics* PickProvince(glm::vec2 screenPoint, const CCameraView& view) const;
    // A unit or building under the point through the active view, else the
    // province itself; null off the map.
    CSelectable* PickUnit(glm::vec2 screenPoint) const;

    // Null for an id out of range.
    CProvinceGraphics* GetProvinceObject(int provinceId) const;
    // Hangs the object under the province's scene object, raised by 1 when
    // asked; the next visibility update sorts it in.
    void PlaceObjectInProvince(CProvinceGraphics& province, C3dObject& object, bool raise);
    void AttachObjectToProvince(int provinceId, C3dObject& object, bool raise);
    float GetHeightAt(float x, float y) const;
    float GetHeightAtTruncated(float x, float y) const;
    int GetMapWidth() const { return m_mapWidth; }
    int GetMapHeight() const { return m_mapHeight; }
    void RefreshChangedProvinces(int changed, const std::deque<int>& provinceIds);
    void RefreshProvinceIcons();

    // Map modes, labels and texts come later; these stand in for them.
    void SetPoliticalColors() {}
    void ApplyMapModeColors() {}
    void RefreshProvinceText(int) {}
    void ShowFloatingText(int, const CString&, bool) {}

    CMapLayer& GetLayer(int number) { return m_layers[number]; }
    CProvinceManager& GetProvinceManager() { return *m_provinceManager; }
    bool IsVisibilityUpdateForced() const { return m_forceVisibilityUpdate; }
    bool GetShowSupplyDepots() const { return m_showSupplyDepots; }
    bool GetShowWeather() const { return m_showWeather; }
    // The layers the last Render drew, in order, for the frame statistics.
    const std::vector<int>& GetFrameLayers() const { return m_frameLayers; }

private:
    void DrawLayer(int number, CCameraView& view);
    void DrawNearLayers(int activeLayers, bool alwaysCounters, CCameraView& view);
    bool AreShadowsOn(float height, int activeLayers) const;

    CKovGraphics& m_graphics;
    const CMapCamera* m_camera = nullptr;
    std::array<CMapLayer, kLayerCount> m_layers;
    CCameraView* m_activeView = nullptr;
    CMap& m_map;
    std::unique_ptr<CProvinceManager> m_provinceManager;
    int m_mapWidth = 0;
    int m_mapHeight = 0;
    bool m_forceVisibilityUpdate = false;
    CObjectType* m_loadingFont = nullptr;
    bool m_showSupplyDepots = true;
    bool m_showWeather = false;
    std::vector<int> m_frameLayers;
};

// The graphical map alive now, or null.
CGraphicalMap* GetCurrentGraphicalMap();
