#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class C3dObject;
class CGraphicalMap;
class CGraphics;
class CProvince;
class CProvinceCollisionObject;
class CProvinceTemplate;
class CSelectable;
class CMapLayer;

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
    // The unit or building under the screen point; null for none.
    CSelectable* PickUnit(float x, float y) const;

    CProvinceTemplate* GetTemplate() const { return m_provinceTemplate; }
    CProvince* GetProvince() const { return m_province; }
    CProvinceCollisionObject* GetMeshObject() const { return m_meshObject.get(); }
    int GetFramePhase() const { return m_framePhase; }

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
    std::deque<C3dObject*> m_activeTexts;
    std::deque<C3dObject*> m_queuedTexts;
    C3dObject* m_capitalModel = nullptr;
    std::vector<C3dObject*> m_buildingModels;
    std::vector<C3dObject*> m_resourceModels;
    C3dObject* m_weatherModel = nullptr;
    bool m_weatherSimple;
    C3dObject* m_objectiveIcon = nullptr;
    C3dObject* m_supplyDepotModel = nullptr;
    int m_framePhase;
};
