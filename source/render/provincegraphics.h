#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "morvanelib/core/string.h"

class C3dObject;
class CAnimatedMapTextObject;
class CCountryTag;
class CGraphicalMap;
class CGraphics;
class CProvince;
class CProvinceCollisionObject;
class CProvinceTemplate;
class CSelectable;
class CMapLayer;
class CMapPoint;
class CUnit;

// The map's record of one province: its map-mode colours, its scene object
// and the models the map shows in it besides units.
class CProvinceGraphics
{
public:
    static constexpr int kResourceSlots = 7;
    static constexpr int kFramePhases = 15;

    // Owns the scene object from now on.
    CProvinceGraphics(CProvinceTemplate* provinceTemplate, CProvince* province,
                      std::unique_ptr<CProvinceCollisionObject> meshObject);
    ~CProvinceGraphics();
    CProvinceGraphics(const CProvinceGraphics&) = delete;
    CProvinceGraphics& operator=(const CProvinceGraphics&) = delete;

    // The per-frame refresh of the province's texts, units and icons; far
    // from a camera height of 100 up.
    void Update(CGraphics& graphics, CMapLayer& layer0, CGraphicalMap& map, bool far);
    void UpdateCapitalAndBuildings(const CProvince& province, CGraphicalMap& map, const CCountryTag& playerTag);
    void UpdateSupplyDepot(const CProvince& province, CGraphicalMap& map, const CCountryTag& playerTag);
    void UpdateNavalBaseModel(const CProvince& province, CGraphicalMap& map);
    void UpdateAirBaseModel(const CProvince& province, CGraphicalMap& map);
    void UpdateWeatherModel(const CProvince& province, CGraphicalMap& map);
    void UpdateResourceModels(const CProvince& province, CGraphicalMap& map);
    // The building models go; the next icon refresh makes those still
    // built again, at their positions then.
    void DropBuildingModels(CGraphicalMap& map);
    // Made hidden on first use; the in-game screen shows and hides it.
    C3dObject* GetObjectiveIcon(CGraphicalMap& map);
    // Null until made and again once an update deletes it.
    C3dObject* FindObjectiveIcon() const { return m_objectiveIcon; }
    // A text of the type rising over the province, now or after the texts
    // queued before it.
    void ShowFloatingText(const CString& textType, CGraphicalMap& map, bool queued, const CString& text);

    CProvinceTemplate* GetTemplate() const { return m_provinceTemplate; }
    CProvince* GetProvince() const { return m_province; }
    CProvinceCollisionObject* GetMeshObject() const { return m_meshObject.get(); }
    int GetFramePhase() const { return m_framePhase; }
    C3dObject* GetSupplyDepotModel() const { return m_supplyDepotModel; }
    C3dObject* GetCapitalModel() const { return m_capitalModel; }
    C3dObject* GetWeatherModel() const { return m_weatherModel; }
    const std::vector<C3dObject*>& GetBuildingModels() const { return m_buildingModels; }
    const std::vector<C3dObject*>& GetResourceModels() const { return m_resourceModels; }
    const std::deque<CAnimatedMapTextObject*>& GetActiveTexts() const { return m_activeTexts; }
    const std::deque<CAnimatedMapTextObject*>& GetQueuedTexts() const { return m_queuedTexts; }

    std::uint32_t m_primaryColor = 0;
    std::uint32_t m_secondaryColor = 0;
    // The renderer's own mark of a province hidden by the player's fog of
    // war; the game never reads it.
    bool m_fogged = false;

    static int GetLiveCount();

private:
    CProvinceTemplate* m_provinceTemplate;
    CProvince* m_province;
    std::unique_ptr<CProvinceCollisionObject> m_meshObject;
    void UpdateTexts(CGraphicalMap& map, int steps);
    void UpdateUnits(const CProvince& province, bool far);
    void RemoveIcons(CGraphicalMap& map);
    // A model of the type in the layer at the map point, placed in the
    // province; null for a type no ".gfx" file defines.
    C3dObject* CreateModelAt(CGraphicalMap& map, const CString& typeName, int layer, const CMapPoint& point);
    C3dObject* CreateModel(CGraphicalMap& map, const CString& typeName, int layer);
    // Hidden, deleted from its layer, its slot cleared.
    static void DeleteModel(CGraphicalMap& map, C3dObject*& model, int layer);
    glm::vec3 GetOffsetOf(const CMapPoint& point) const;

    std::deque<CAnimatedMapTextObject*> m_activeTexts;
    std::deque<CAnimatedMapTextObject*> m_queuedTexts;
    C3dObject* m_capitalModel = nullptr;
    std::vector<C3dObject*> m_buildingModels;
    std::vector<C3dObject*> m_resourceModels;
    C3dObject* m_weatherModel = nullptr;
    bool m_weatherSimple;
    C3dObject* m_objectiveIcon = nullptr;
    C3dObject* m_supplyDepotModel = nullptr;
    int m_framePhase;
    // What the renderer last saw of the province, never read by the game:
    // its holders (a change rebuilds the icons) and the weather shown.
    int m_seenOwner = -1;
    int m_seenController = -1;
    CString m_weatherShown;
};
