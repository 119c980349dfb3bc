/*
 * Finds what a point on the screen hits in one province: a unit, a building or nothing. The point
 * becomes a view-space ray, which is tested against the children of the province's mesh object,
 * matched by address with the unit and building models. When the ray hits the one selected unit,
 * the pick turns into cycling and gives the next unit of its stack, so repeated picks walk through
 * the stack.
 */
#include <algorithm>
#include <vector>

#include "morvanelib/graphics/cameraview.h"
#include "source/app/unitmapobject.h"
#include "source/config/selection.h"
#include "source/game/gamestate.h"
#include "source/map/building.h"
#include "source/map/province.h"
#include "source/render/buildingselectable.h"
#include "source/render/graphicalmap.h"
#include "source/render/provincegraphics.h"
#include "source/render/provinceobjects.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"

namespace
{

// Least intel level on a province at which its units can be picked.
constexpr int kUnitsIntel = 2;

// The view-space ray through a point of the view.
glm::vec3 GetPickRay(const CCameraView& view, glm::vec2 point)
{
    const glm::mat4& projection = *view.camera.GetProjectionMatrix();
    // The point is scaled to -1..1 and divided by the projection's scale, which undoes it at depth
    // 1: in a view 800 wide, x = 600 gives 0.5, or 0.25 when projection[0][0] is 2.
    const float dx = (2.0f * point.x / static_cast<float>(view.viewport.width) - 1.0f) / projection[0][0];
    // Screen y grows downwards and view y upwards, hence the minus.
    const float dy = -(2.0f * point.y / static_cast<float>(view.viewport.height) - 1.0f) / projection[1][1];
    return {dx, dy, 1.0f};
}

// The map object of the one unit selected, when the ray hits its model: the
// stack to cycle.
CUnitMapObject* GetCycledUnit(const CSelection* selection, const glm::mat4& viewMatrix, const glm::vec3& ray,
                              bool orthographic)
{
    if (!selection || selection->GetCount() != 1)
        return nullptr;
    const auto* unit = dynamic_cast<const CUnit*>(selection->GetFirst());
    CUnitMapObject* object = unit ? GetUnitMapObject(*unit) : nullptr;
    // A distance of 0 or less counts as a miss.
    if (!object || object->GetModel().GetHitDistance(viewMatrix, ray, orthographic) <= 0.0f)
        return nullptr;
    return object;
}

// The building whose model the child is, as the province's selectable.
CSelectable* GetBuildingModelSelectable(const CProvinceGraphics& record, const C3dObject& child)
{
    const std::vector<C3dObject*>& models = record.GetBuildingModels();
    const auto found = std::find(models.begin(), models.end(), &child);
    if (found == models.end())
        return nullptr;
    // The model's place in the list is used as the building's index in the database, so both must
    // keep the same order.
    return GetBuildingSelectable(*record.GetProvince(),
                                 GetBuildingDataBase().GetBuilding(static_cast<int>(found - models.begin())));
}

} // namespace

// A farther hit than the best so far wins, as the models stand above the
// ground they cover.
CSelectable* CGraphicalMap::PickUnitInProvince(const CProvinceGraphics& record, glm::vec2 screenPoint,
                                               const CSelection* selection) const
{
    const CProvince* province = record.GetProvince();
    if (!m_activeView || !province || !record.GetMeshObject())
        return nullptr;
    const CCameraView& view = *m_activeView;
    const glm::mat4& viewMatrix = *view.camera.GetViewMatrix();
    const glm::vec3 ray = GetPickRay(view, screenPoint);
    CUnitMapObject* current = GetCycledUnit(selection, viewMatrix, ray, view.orthographic);
    const bool unitsKnown = province->GetIntelLevel(GetCurrentGameState().GetPlayerCountry()) >= kUnitsIntel;
    CSelectable* result = nullptr;
    std::vector<CUnitMapObject*> stack;
    float best = 0.0f;
    for (const C3dObject* child = record.GetMeshObject()->GetFirstChild(); child; child = child->GetNextSibling())
    {
        const float distance = child->GetHitDistance(viewMatrix, ray, view.orthographic);
        // best starts at 0, so misses drop out here too, and of two equal hits the first stays.
        if (distance <= best)
            continue;
        for (const auto* node = unitsKnown ? province->GetUnits().GetHead() : nullptr; node; node = node->next)
        {
            CUnitMapObject* object = GetUnitMapObject(*node->value);
            if (!object)
                continue;
            if (current)
            {
                const CUnit& unit = *node->value;
                // Cycling gathers the owner's units that are away from base, whichever model was
                // hit. The result set here serves when the selected unit turns out not to be in
                // the stack.
                if (unit.GetOwner() == current->GetUnit().GetOwner() && !unit.IsAtBase())
                {
                    stack.push_back(object);
                    if (child->IsShown())
                        result = &object->GetUnit();
                }
            }
            else if (&object->GetModel() == child && child->IsShown())
            {
                result = &object->GetUnit();
                best = distance;
            }
        }
        // The first child hit has already gathered the whole stack; another would add the same
        // units twice.
        if (current)
            break;
        if (child->IsShown() && !province->IsHiddenByFogOfWar())
        {
            if (CSelectable* building = GetBuildingModelSelectable(record, *child))
            {
                result = building;
                best = distance;
            }
        }
    }
    if (!current)
        return result;
    const auto found = std::find(stack.begin(), stack.end(), current);
    if (found == stack.end())
        return result;
    // The unit after the selected one, wrapping at the end: in a stack of A, B, C, B gives C and C
    // gives A. A unit alone gives itself.
    return &(std::next(found) == stack.end() ? stack.front() : *std::next(found))->GetUnit();
}
