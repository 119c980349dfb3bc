/*
 * Ties a unit to what the map draws for it: a model that takes hits and carries the avatar, a
 * selection mark, and two lists of path arrows. Refresh drives it each frame, first updating the
 * unit, then hanging the avatar, and for a selected unit moving the mark and rebuilding arrows
 * whose path or start has changed. A registry from unit to map object answers GetUnitMapObject;
 * the constructor enters the object and the destructor takes it out. The free functions at the end
 * place arrows and projections in a province, with positions counted from its mesh's anchor.
 */
#include "source/app/unitmapobject.h"

#include <unordered_map>

#include "morvanelib/graphics/spherehit.h"
#include "morvanelib/graphics/arrowtype.h"
#include "source/app/brelavatar.h"
#include "source/app/kovgraphics.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/render/graphicalmap.h"
#include "source/render/projectionobject.h"
#include "source/render/provincegraphics.h"
#include "source/render/provinceobjects.h"
#include "source/units/unit.h"

namespace
{

constexpr float kUnitRadius = 1.0f;
// Actors stand in the map's object layer, drawn near the ground.
constexpr int kActorLayer = 0;
// Arrows lie just under the province's objects.
constexpr float kArrowHeight = -0.52f;
constexpr int kStateWrap = 100;
// The last step before the wrap at 100.
constexpr int kFinishedAdvance = 99;
constexpr float kFullProgress = 1.0f;
const CString kSelectionMark = "selection_projection";

// Looked up for every unit in view every frame, never walked.
std::unordered_map<const CUnit*, CUnitMapObject*>& GetRegistry()
{
    static std::unordered_map<const CUnit*, CUnitMapObject*> registry;
    return registry;
}

} // namespace

float CUnitModel::GetHitDistance(const glm::mat4& view, const glm::vec3& ray, bool) const
{
    // The unnamed orthographic flag plays no part: the sphere test is the same for both
    // projections.
    return GetSphereHitDistance(view, GetWorldMatrix(), ray, kUnitRadius);
}

void CUnitModel::Show()
{
    C3dObject::Show();
    // The model's own visibility is not enough, as the children are shown and hidden one by one.
    // The calls are virtual, so a child's own Show or Hide runs.
    VisitChildren(&C3dObject::Show);
}

void CUnitModel::Hide()
{
    C3dObject::Hide();
    VisitChildren(&C3dObject::Hide);
}

void CUnitModel::VisitChildren(void (C3dObject::*visit)())
{
    for (C3dObject* child = GetFirstChild(); child; child = child->GetNextSibling())
        (child->*visit)();
}

CUnitMapObject::CUnitMapObject(CUnit& unit) : m_unit(unit)
{
    // A second map object for the same unit takes over the entry, and the first can no longer be
    // found.
    GetRegistry()[&unit] = this;
}

CUnitMapObject::~CUnitMapObject()
{
    // The avatar must leave before the model member is destroyed, since it is not the model's to
    // delete.
    UnhangAvatar();
    RemoveSelectionMark();
    DeleteArrows(0);
    DeleteArrows(1);
    auto found = GetRegistry().find(&m_unit);
    // When a newer map object has taken over the unit, the entry is that one's and must stay.
    if (found != GetRegistry().end() && found->second == this)
        GetRegistry().erase(found);
}

void CUnitMapObject::Refresh(float elapsed, bool far, int index)
{
    // The unit's own update runs first, so the intel level, location and path read below are this
    // frame's.
    m_unit.UpdateMapObjects(elapsed, far, index);
    if (CProvince* location = m_unit.GetLocationProvince(); location != nullptr && location->GetTemplate() != nullptr)
        location->GetTemplate()->RaiseDisplayLevel(m_unit.GetIntelLevel());
    HangAvatar();
    if (!m_unit.IsSelected())
        return;
    FollowWithSelectionMark();
    std::vector<int> current;
    for (const auto* node = m_unit.GetPath().GetHead(); node; node = node->next)
        current.push_back(node->value);
    // The path and location are those SetArrows recorded last; while both still match, the arrows
    // are kept instead of being rebuilt each frame.
    if (current == m_drawnPath && m_unit.GetLocation() == m_drawnLocation)
        return;
    m_unit.BuildArrows(false);
    m_unit.BuildArrows(true);
}

void CUnitMapObject::SetGraphicsState(int state)
{
    m_graphicsState = state;
    if (CBrelAvatar* avatar = m_unit.GetMapObject())
        avatar->SetSelectionState(state);
}

// A unit placed before it had a screen gets its avatar, and one whose parts
// went with an earlier map a new one.
void CUnitMapObject::HangAvatar()
{
    CGraphicalMap* map = GetCurrentGraphicalMap();
    // A released avatar is replaced like a missing one. The pointer is fetched again afterwards,
    // because the rebuild may have changed it or still left none.
    if (!m_unit.GetMapObject() || m_unit.GetMapObject()->IsReleased())
        m_unit.RebuildMapObjects();
    CBrelAvatar* avatar = m_unit.GetMapObject();
    // An avatar already under the model needs nothing, which is the usual case in a frame. Without
    // a map it waits for a later frame.
    if (!avatar || !map || avatar->FindParent() == &m_model)
        return;
    avatar->DetachFromParent();
    avatar->AttachToParent(&m_model);
    // The model passes Show and Hide only to the children it has at that moment, so a newly hung
    // avatar must be brought in line here.
    m_model.IsShown() ? avatar->Show() : avatar->Hide();
    avatar->LinkToLayer(map->GetLayer(kActorLayer));
}

// The avatar may outlive the model, and the map too.
void CUnitMapObject::UnhangAvatar()
{
    // Detaching takes the child out of the list, so the loop asks for the first child anew each
    // time instead of following siblings.
    for (C3dObject* child = m_model.GetFirstChild(); child; child = m_model.GetFirstChild())
    {
        if (auto* avatar = dynamic_cast<CBrelAvatar*>(child))
            avatar->UnlinkFromLayer();
        child->DetachFromParent();
    }
}

// Ships in port and planes at their base show no model, so no mark either.
bool CUnitMapObject::ShowsModel() const
{
    const CProvince* location = m_unit.GetLocationProvince();
    return location && !(m_unit.IsNavy() && location->IsLand()) && !(m_unit.IsAir() && m_unit.IsAtBase());
}

// The model stands where its markers placed it; one never placed stands
// at the province's unit point.
glm::vec3 CUnitMapObject::GetMarkOffset() const
{
    if (m_model.FindParent())
        return glm::vec3(m_model.GetLocalMatrix()[3]);
    return GetUnitPointOffset(m_unit.GetLocation());
}

void CUnitMapObject::ShowSelectionMark()
{
    // The removal clears the fields set below, so it has to come first.
    RemoveSelectionMark();
    // Set even if no mark can be created, so that FollowWithSelectionMark doesn't try again every
    // frame.
    m_markMade = true;
    m_markLocation = m_unit.GetLocation();
    m_selectionMark = CreateProvinceProjection(m_markLocation, kSelectionMark, GetMarkOffset());
    if (m_selectionMark && !ShowsModel())
        m_selectionMark->Hide();
}

void CUnitMapObject::RemoveSelectionMark()
{
    CGraphicalMap* map = GetCurrentGraphicalMap();
    // The layer owns the mark, so it is deleted through the map; without a map only the pointer is
    // dropped.
    if (m_selectionMark && map)
        map->GetGraphics().DeleteObject(m_selectionMark, &map->GetLayer(kProjectionLayer));
    m_selectionMark = nullptr;
    m_markLocation = 0;
    m_markMade = false;
}

// A unit placed anew gets a new map object: while selected, it is marked
// again at its first frame.
void CUnitMapObject::FollowWithSelectionMark()
{
    if (!m_markMade)
    {
        ShowSelectionMark();
        return;
    }
    // The mark was asked for but could not be made. It is not tried again, even in a new province,
    // until it is shown or removed explicitly.
    if (!m_selectionMark)
        return;
    // The projection was made on the mesh of one province, so a move to another needs a new one,
    // not just a new position.
    if (m_unit.GetLocation() != m_markLocation)
    {
        ShowSelectionMark();
        return;
    }
    m_selectionMark->SetPosition3d(GetMarkOffset());
    ShowsModel() ? m_selectionMark->Show() : m_selectionMark->Hide();
}

void CUnitMapObject::SetArrows(int list, const std::vector<CArrowPiece>& pieces, const CString& type, bool raised,
                               int state, float fill)
{
    DeleteArrows(list);
    // The path and location are recorded before the type is looked up. With a missing type they
    // still count as drawn, and Refresh does not ask again until one of them changes.
    m_drawnPath.clear();
    for (const auto* node = m_unit.GetPath().GetHead(); node; node = node->next)
        m_drawnPath.push_back(node->value);
    m_drawnLocation = m_unit.GetLocation();
    CGraphicalMap* map = GetCurrentGraphicalMap();
    auto* arrowType = map ? dynamic_cast<CArrowType*>(map->GetGraphics().FindObjectType(type)) : nullptr;
    if (!arrowType)
        return;
    for (const CArrowPiece& piece : pieces)
    {
        std::unique_ptr<CUnitArrow> arrow = CreatePieceArrow(*map, *arrowType, piece, raised, kArrowHeight, kArrowLayers[list]);
        if (!arrow)
            continue;
        // This is the first arrow actually made: if the first piece's province has no map object,
        // the second piece's arrow takes the state and the fill. A state of 250 advances it by 50.
        if (m_arrows[list].empty())
        {
            arrow->Advance(state % kStateWrap);
            arrow->SetProgress(fill);
        }
        arrow->Show();
        m_arrows[list].push_back(std::move(arrow));
    }
}

void CUnitMapObject::DeleteArrows(int list)
{
    // Each arrow leaves its layer before clear() destroys it; otherwise the group would keep a
    // pointer to a deleted object.
    for (const std::unique_ptr<CUnitArrow>& arrow : m_arrows[list])
        RemoveFromMapLayer(*arrow);
    m_arrows[list].clear();
}

std::unique_ptr<CUnitArrow> CreatePieceArrow(CGraphicalMap& map, CArrowType& type, const CArrowPiece& piece,
                                             bool raised, float height, int layer)
{
    const CProvinceGraphics* record = map.GetProvinceObject(piece.province);
    if (!record || !record->GetMeshObject())
        return nullptr;
    // Sized once and never grown, because the nodes link to each other by address. Of three nodes,
    // the first has no previous, the last no next, and the middle one has both.
    std::vector<CArrowPathNode> nodes(piece.points.size());
    for (std::size_t index = 0; index < nodes.size(); ++index)
    {
        // The map's y runs along the scene's z; the scene's y is height and stays 0 here.
        nodes[index].position = glm::vec3(piece.points[index].x, 0.0f, piece.points[index].y);
        nodes[index].previous = index > 0 ? &nodes[index - 1] : nullptr;
        nodes[index].next = index + 1 < nodes.size() ? &nodes[index + 1] : nullptr;
    }
    auto arrow = std::make_unique<CUnitArrow>(type, map.GetGraphics(), 0, 0, nodes.data(), raised);
    // The result needs no check, as the same province passed the same test above.
    HangArrow(map, *arrow, piece.province, height, layer);
    return arrow;
}

bool HangArrow(CGraphicalMap& map, CUnitArrow& arrow, int province, float height, int layer)
{
    const CProvinceGraphics* record = map.GetProvinceObject(province);
    if (!record || !record->GetMeshObject())
        return false;
    const CPoint<int>& anchor = record->GetMeshObject()->GetAnchor();
    // The arrow's points are in map coordinates, so it is shifted back by the anchor. With the
    // anchor at (100, 50), a point at (130, 60) ends up at (30, 10) from the province's object.
    arrow.SetPosition3d(glm::vec3(-anchor.x, height, -anchor.y));
    arrow.SetGroup(&map.GetLayer(layer));
    map.AttachObjectToProvince(province, arrow, false);
    return true;
}

void ShowFinishedArrow(CUnitArrow& arrow)
{
    arrow.Advance(kFinishedAdvance);
    arrow.SetProgress(kFullProgress);
    arrow.Show();
}

void RemoveFromMapLayer(C3dObject& object)
{
    object.Hide();
    // An object that is in no group is only hidden.
    if (C3dObjectGroup* group = object.GetGroup())
        group->RemoveObject(&object);
    object.SetGroup(nullptr);
}

CUnitMapObject* GetUnitMapObject(const CUnit& unit)
{
    auto found = GetRegistry().find(&unit);
    return found == GetRegistry().end() ? nullptr : found->second;
}

CProjectionObject* CreateProvinceProjection(int provinceId, const CString& type, const glm::vec3& offset)
{
    CGraphicalMap* map = GetCurrentGraphicalMap();
    CProvinceGraphics* record = map ? map->GetProvinceObject(provinceId) : nullptr;
    if (!record || !record->GetMeshObject())
        return nullptr;
    CProjectionObject* projection = CreateProjectionObject(map->GetGraphics(), map->GetLayer(kProjectionLayer), type,
                                                           *record->GetMeshObject());
    if (!projection)
        return nullptr;
    projection->SetPosition3d(offset);
    map->PlaceObjectInProvince(*record, *projection, false);
    projection->Show();
    return projection;
}

glm::vec3 GetUnitPointOffset(int provinceId)
{
    CGraphicalMap* map = GetCurrentGraphicalMap();
    const CProvinceGraphics* record = map ? map->GetProvinceObject(provinceId) : nullptr;
    // A missing map, mesh or template gives the zero offset, which is the province's own anchor.
    if (!record || !record->GetMeshObject() || !record->GetTemplate())
        return glm::vec3(0.0f);
    const CPoint<int>& point = record->GetTemplate()->GetUnitPosition();
    const CPoint<int>& anchor = record->GetMeshObject()->GetAnchor();
    // A unit point of (130, 60) with the anchor at (100, 50) gives (30, 0, 10).
    return {static_cast<float>(point.x - anchor.x), 0.0f, static_cast<float>(point.y - anchor.y)};
}
