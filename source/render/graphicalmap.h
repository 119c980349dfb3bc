#pragma once

#include <array>
#include <deque>
#include <functional>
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
class CSelection;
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
    // The unit or building of the province under the point; null for none.
    // With one unit selected whose model is under the point, the next unit
    // of its stack, so that clicks cycle through the stack.
    CSelectable* PickUnitInProvince(const CProvinceGraphics& record, glm::vec2 screenPoint,
                                    const CSelection* selection) const;
    // Every province's resource models anew, from the game's provinces.
    void UpdateAllResourceModels();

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

    // The map modes: each sets the depot and weather switches, shows or
    // hides the depot models and fills the records' colours.
    void ShowMapMode0() { ShowMapMode(0); }
    void ShowMapMode1() { ShowMapMode(1); }
    void ShowMapMode2() { ShowMapMode(2); }
    void ShowMapMode3() { ShowMapMode(3); }
    void ShowMapMode4() { ShowMapMode(4); }
    void ShowMapMode5() { ShowMapMode(5); }
    void ShowMapMode6() { ShowMapMode(6); }
    void ShowMapMode7() { ShowMapMode(7); }
    void ShowMapMode8() { ShowMapMode(8); }
    void ShowMapMode9() { ShowMapMode(9); }
    void ShowMapMode10() { ShowMapMode(10); }
    void ShowMapMode11() { ShowMapMode(11); }
    void ShowMapMode12() { ShowMapMode(12); }
    void ShowMapMode13() { ShowMapMode(13); }
    // Mode 0 to 13; another number changes nothing.
    void ShowMapMode(int mode);
    // The plain political colours, undimmed, with depots and weather off.
    void SetPoliticalColors();
    // Hands the records' colours to the map-mode textures.
    void ApplyMapModeColors();

    // The province's labels take its name and its template's text place.
    void RefreshProvinceText(int provinceId);
    // Combat's texts: the attacker's queued, the defender's at once.
    void ShowFloatingText(int provinceId, const CString& text, bool queued);

    CMapLayer& GetLayer(int number) { return m_layers[number]; }
    CProvinceManager& GetProvinceManager() { return *m_provinceManager; }
    // The seconds the water, beach and weather move by; the map's own timer when empty.
    void SetAnimationClock(std::function<double()> clock);
    CKovGraphics& GetGraphics() { return m_graphics; }
    CCameraView* GetActiveView() const { return m_activeView; }
    bool IsVisibilityUpdateForced() const { return m_forceVisibilityUpdate; }
    bool GetShowSupplyDepots() const { return m_showSupplyDepots; }
    bool GetShowWeather() const { return m_showWeather; }
    // The layers the last Render drew, in order, for the frame statistics.
    const std::vector<int>& GetFrameLayers() const { return m_frameLayers; }
    // The province Render lights over the ground; 0 for none.
    void SetMarkedProvince(int provinceId) { m_markedProvince = provinceId; }
    int GetMarkedProvince() const { return m_markedProvince; }

private:
    void DrawLayer(int number, CCameraView& view);
    void DrawNearLayers(int activeLayers, bool alwaysCounters, CCameraView& view);
    void DrawMarkedProvince(CCameraView& view);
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
    int m_markedProvince = 0;
};

// The graphical map alive now, or null.
CGraphicalMap* GetCurrentGraphicalMap();
