#include "source/app/unitmapobject.h"

#include <map>

#include "morvanelib/graphics/spherehit.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/graphics/arrowtype.h"
#include "source/app/kovgraphics.h"
#include "source/map/province.h"
#include "source/render/graphicalmap.h"
#include "source/render/provincegraphics.h"
#include "source/render/provinceobjects.h"
#include "source/units/unit.h"

namespace
{

constexpr float kUnitRadius = 1.0f;
// Arrows lie just under the province's objects, in the counters' layer.
constexpr float kArrowHeight = -0.52f;
constexpr int kArrowLayer = 3;
constexpr int kStateWrap = 100;
constexpr int kFinishedAdvance = 99;
constexpr float kFullProgress = 1.0f;

std::map<const CUnit*, CUnitMapObject*>& GetRegistry()
{
    static std::map<const CUnit*, CUnitMapObject*> registry;
    return registry;
}

} // namespace

float CUnitModel::GetHitDistance(const glm::mat4& view, const glm::vec3& ray, bool) const
{
    return GetSphereHitDistance(view, GetWorldMatrix(), ray, kUnitRadius);
}

CUnitMapObject::CUnitMapObject(CUnit& unit) : m_unit(unit)
{
    GetRegistry()[&unit] = this;
}

CUnitMapObject::~CUnitMapObject()
{
    DeleteArrows(0);
    DeleteArrows(1);
    auto found = GetRegistry().find(&m_unit);
    if (found != GetRegistry().end() && found->second == this)
        GetRegistry().erase(found);
}

void CUnitMapObject::Refresh(float, bool, int)
{
    if (!m_unit.IsSelected())
        return;
    std::vector<int> current;
    for (const auto* node = m_unit.GetPath().GetHead(); node; node = node->next)
        current.push_back(node->value);
    if (current == m_drawnPath && m_unit.GetLocation() == m_drawnLocation)
        return;
    m_unit.BuildArrows(false);
    m_unit.BuildArrows(true);
}

void CUnitMapObject::SetArrows(int list, const std::vector<CArrowPiece>& pieces, const CString& type, bool raised,
                               int state, float fill)
{
    DeleteArrows(list);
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
        std::unique_ptr<CUnitArrow> arrow = CreatePieceArrow(*map, *arrowType, piece, raised, kArrowHeight);
        if (!arrow)
            continue;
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
    for (const std::unique_ptr<CUnitArrow>& arrow : m_arrows[list])
        RemoveFromMapLayer(*arrow);
    m_arrows[list].clear();
}

std::unique_ptr<CUnitArrow> CreatePieceArrow(CGraphicalMap& map, CArrowType& type, const CArrowPiece& piece,
                                             bool raised, float height)
{
    const CProvinceGraphics* record = map.GetProvinceObject(piece.province);
    if (!record || !record->GetMeshObject())
        return nullptr;
    std::vector<CArrowPathNode> nodes(piece.points.size());
    for (std::size_t index = 0; index < nodes.size(); ++index)
    {
        nodes[index].position = glm::vec3(piece.points[index].x, 0.0f, piece.points[index].y);
        nodes[index].previous = index > 0 ? &nodes[index - 1] : nullptr;
        nodes[index].next = index + 1 < nodes.size() ? &nodes[index + 1] : nullptr;
    }
    auto arrow = std::make_unique<CUnitArrow>(type, map.GetGraphics(), 0, 0, nodes.data(), raised);
    const CPoint<int>& anchor = record->GetMeshObject()->GetAnchor();
    arrow->SetPosition3d(glm::vec3(-anchor.x, height, -anchor.y));
    arrow->SetGroup(&map.GetLayer(kArrowLayer));
    map.AttachObjectToProvince(piece.province, *arrow, false);
    return arrow;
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
    if (C3dObjectGroup* group = object.GetGroup())
        group->RemoveObject(&object);
    object.SetGroup(nullptr);
}

CUnitMapObject* GetUnitMapObject(const CUnit& unit)
{
    auto found = GetRegistry().find(&unit);
    return found == GetRegistry().end() ? nullptr : found->second;
}

void ShowProjectionObject(const CProvince& province, const CString& type)
{
    CLogStream(__FILE__, __LINE__, LOG_GAME) << "Projection " << type << " in " << province.GetId() << "\n";
}
