#pragma once

#include <array>
#include <memory>
#include <vector>

#include "morvanelib/graphics/3dobject.h"
#include "source/render/unitarrow.h"

class CProjectionObject;
class CString;
class CUnit;

// Where a unit's map object stands in its province: hit by a ray through
// its unit sphere; the unit's avatar hangs under it and is shown and hidden
// with it.
class CUnitModel : public C3dObject
{
public:
    float GetHitDistance(const glm::mat4& view, const glm::vec3& ray, bool orthographic) const override;
    void Show() override;
    void Hide() override;

private:
    void VisitChildren(void (C3dObject::*visit)());
};

// What a unit has on the map beside its counter: the model a click on its
// stack hits and, while it is selected, the arrows along its path, in two
// lists. The unit itself is what the player selects. While it lives it is
// the unit's map object (GetUnitMapObject).
class CUnitMapObject
{
public:
    explicit CUnitMapObject(CUnit& unit);
    ~CUnitMapObject();
    CUnitMapObject(const CUnitMapObject&) = delete;
    CUnitMapObject& operator=(const CUnitMapObject&) = delete;

    CUnit& GetUnit() const { return m_unit; }
    C3dObject& GetModel() { return m_model; }
    const C3dObject& GetModel() const { return m_model; }
    // The frame's step: the unit's own map update, after which its province
    // shows its stacks at least as the player sees the unit, then a selected
    // unit's arrows follow a new path and its mark follows the unit.
    void Refresh(float elapsed, bool far, int index);

    // Replaces the list's arrows by one of the type per piece, each under
    // its piece's province in the list's arrow set; the first takes the
    // animation state and the fill, the others stay empty. Without the type
    // the list stays empty.
    void SetArrows(int list, const std::vector<CArrowPiece>& pieces, const CString& type, bool raised, int state,
                   float fill);
    void DeleteArrows(int list);
    const std::vector<std::unique_ptr<CUnitArrow>>& GetArrows(int list) const { return m_arrows[list]; }
    // The mark under the selected unit, at its model; hidden while the unit
    // shows no model (a fleet in port, an air group at its base).
    void ShowSelectionMark();
    void RemoveSelectionMark();
    CProjectionObject* GetSelectionMark() const { return m_selectionMark; }
    // How the map marks the unit: 0 untouched, 1 the player's own, 2 handed
    // to the computer; its counter and its avatar's counters show it as
    // their selection state.
    void SetGraphicsState(int state);
    int GetGraphicsState() const { return m_graphicsState; }

private:
    // The unit's avatar, new or not yet hung, goes under the model and into
    // the map's actor layer.
    void HangAvatar();
    void UnhangAvatar();
    bool ShowsModel() const;
    glm::vec3 GetMarkOffset() const;
    void FollowWithSelectionMark();

    CUnit& m_unit;
    CUnitModel m_model;
    std::array<std::vector<std::unique_ptr<CUnitArrow>>, 2> m_arrows;
    // The path and location the arrows were drawn for.
    std::vector<int> m_drawnPath;
    int m_drawnLocation = 0;
    int m_graphicsState = 0;
    // Owned by the map's layer; the province it lies in.
    CProjectionObject* m_selectionMark = nullptr;
    int m_markLocation = 0;
    // Whether the mark was asked for since the unit was last unmarked, so
    // that a missing type is looked up once.
    bool m_markMade = false;
};

// The unit's map object: the last made for it, while that lives; null
// otherwise.
CUnitMapObject* GetUnitMapObject(const CUnit& unit);

class CArrowType;
class CGraphicalMap;

// The map's two arrow sets, one for each look of the map: the layer drawn
// with counters, and the one drawn with models.
constexpr int kArrowLayers[] = {3, 1};

// An arrow of the type through the piece's points, hung under the piece's
// province in the layer at the height below its objects; null when the
// province has no map object.
std::unique_ptr<CUnitArrow> CreatePieceArrow(CGraphicalMap& map, CArrowType& type, const CArrowPiece& piece,
                                             bool raised, float height, int layer);
// Hangs the arrow as CreatePieceArrow hangs a new one: the province's last
// child, in the layer at the height; false when the province has no map
// object.
bool HangArrow(CGraphicalMap& map, CUnitArrow& arrow, int province, float height, int layer);
// Shown whole at once: a drawing of a route, not an animation that fills up.
void ShowFinishedArrow(CUnitArrow& arrow);
// Hidden and taken out of its layer.
void RemoveFromMapLayer(C3dObject& object);

// The layer of the map's projections.
constexpr int kProjectionLayer = 4;

// A decal of the projection type at the offset from the province's scene
// object, lying in the province; null without a map, a scene object for the
// province or the type.
CProjectionObject* CreateProvinceProjection(int provinceId, const CString& type, const glm::vec3& offset);
// Where the province's units stand, from its scene object.
glm::vec3 GetUnitPointOffset(int provinceId);
