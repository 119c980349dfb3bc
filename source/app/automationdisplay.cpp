/*
 * Draws the plans of a player's automated units on the map as province icons, text markers and
 * path arrows. Show clears the last display, sets the state of the chosen unit's map object and
 * runs ShowPlan for each automated unit of the country. The icons belong to the provinces, so only
 * province numbers are remembered for them, together with the map to look them up in; markers and
 * arrows are owned here. Clear undoes all three kinds and also runs on destruction.
 */
#include "source/app/automationdisplay.h"

#include <algorithm>

#include "morvanelib/graphics/animatedmaptextobject.h"
#include "morvanelib/graphics/arrowtype.h"
#include "source/ai/unitplan.h"
#include "source/app/kovgraphics.h"
#include "source/app/unitmapobject.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/render/graphicalmap.h"
#include "source/render/provincegraphics.h"
#include "source/units/unit.h"

namespace
{

// Arrows lie just under the province's objects; the last step runs on by
// a quarter of itself so that its head clears the province.
constexpr float kArrowHeight = -0.52f;
// Whole-number division: a last step of (0, 80) runs on by (0, 20), one shorter than four units
// along an axis by nothing.
constexpr int kBeyondDivisor = 4;

constexpr int kPlainState = 1;
constexpr int kAutomatedState = 2;
// The objective icon: objectives and the rest of the plan's provinces, of
// the unit asked about and of the others.
constexpr short kOwnObjectiveIcon = 0;
constexpr short kOtherObjectiveIcon = 1;
constexpr short kOwnAreaIcon = 2;
constexpr short kOtherAreaIcon = 3;

// The marker's text stands over its province, opaque, never rising.
constexpr float kMarkerStart = 9.0f;
constexpr float kMarkerEnd = 10.0f;
// Markers are given the address of this constant, so it has to outlive AddMarker and stands at
// file scope.
const CMapTextFollow kMarkerPlace{};
constexpr int kMarkerLayer = 17;

constexpr int kHeadquarters = 0;

const CProvinceTemplate* FindTemplate(int province)
{
    const CProvince* found = GetCurrentGameState().GetProvince(province);
    return found != nullptr ? found->GetTemplate() : nullptr;
}

} // namespace

// Positions (0,0), (100,0), (100,80) give (0,0), (0,0), (100,0), (100,80), (100,100). A single
// position gives the same point three times, as its only step has no length.
std::vector<glm::ivec2> BuildPathArrowPoints(const std::vector<glm::ivec2>& positions)
{
    std::vector<glm::ivec2> points;
    if (positions.empty())
        return points;
    glm::ivec2 from = positions.front();
    for (const glm::ivec2& to : positions) {
        points.push_back(from);
        // Compares addresses, not values, so a path that passes through its last position earlier
        // does not end there.
        if (&to == &positions.back()) {
            points.push_back(to);
            points.push_back(to + (to - from) / kBeyondDivisor);
        }
        from = to;
    }
    return points;
}

std::unique_ptr<CUnitArrow> BuildPathArrow(CGraphicalMap& map, const std::vector<int>& path, const CString& type,
                                           int layer)
{
    // The cast turns both an unknown type and an object type of another kind into null.
    auto* arrowType = dynamic_cast<CArrowType*>(map.GetGraphics().FindObjectType(type));
    if (path.empty() || arrowType == nullptr)
        return nullptr;
    std::vector<glm::ivec2> positions;
    for (const int province : path) {
        const CProvinceTemplate* shape = FindTemplate(province);
        // One province without a template drops the whole arrow rather than drawing it with a gap.
        if (shape == nullptr)
            return nullptr;
        positions.emplace_back(shape->GetCentre().x, shape->GetCentre().y);
    }
    const CArrowPiece piece{BuildPathArrowPoints(positions), path.front()};
    std::unique_ptr<CUnitArrow> arrow = CreatePieceArrow(map, *arrowType, piece, false, kArrowHeight, layer);
    if (!arrow)
        return nullptr;
    ShowFinishedArrow(*arrow);
    return arrow;
}

CAutomationDisplay::CAutomationDisplay() = default;

CAutomationDisplay::~CAutomationDisplay()
{
    Clear();
}

// Uses m_map without a test: a province enters the list only through ShowIcon, which Show reaches
// after setting m_map, and Clear resets the two together.
std::vector<C3dObject*> CAutomationDisplay::GetIcons() const
{
    std::vector<C3dObject*> icons;
    for (const int province : m_iconProvinces) {
        const CProvinceGraphics* record = m_map->GetProvinceObject(province);
        if (C3dObject* icon = record != nullptr ? record->FindObjectiveIcon() : nullptr)
            icons.push_back(icon);
    }
    return icons;
}

void CAutomationDisplay::Clear()
{
    // Icons must be hidden before the list and m_map are reset, as GetIcons needs both to find
    // them.
    for (C3dObject* icon : GetIcons())
        icon->Hide();
    m_iconProvinces.clear();
    m_map = nullptr;
    // Markers and arrows leave their map layers while they still exist; clearing the vectors then
    // destroys them.
    for (const std::unique_ptr<CAnimatedMapTextObject>& marker : m_markers)
        RemoveFromMapLayer(*marker);
    m_markers.clear();
    for (const std::unique_ptr<CUnitArrow>& arrow : m_arrows)
        RemoveFromMapLayer(*arrow);
    m_arrows.clear();
}

void CAutomationDisplay::Show(CGraphicalMap* map, const CCountryTag& player, const CUnit* unit)
{
    Clear();
    if (map == nullptr || unit == nullptr || !(unit->GetOwner() == player))
        return;
    m_map = map;
    CUnitMapObject* shown = GetUnitMapObject(*unit);
    // For a unit that is not automated the display ends here, so the plans of the other automated
    // units are not drawn either.
    if (!unit->IsAIControlled()) {
        if (shown != nullptr)
            shown->SetGraphicsState(kPlainState);
        return;
    }
    if (shown != nullptr)
        shown->SetGraphicsState(kAutomatedState);
    const CCountry* country = player.GetCountry();
    if (country == nullptr)
        return;
    for (const auto* node = country->GetUnits().GetHead(); node != nullptr; node = node->next) {
        // Identity of the unit object decides which plan is drawn as the chosen one.
        if (!node->deleted && node->value->IsAIControlled())
            ShowPlan(*map, *node->value, node->value == unit);
    }
}

void CAutomationDisplay::ShowPlan(CGraphicalMap& map, const CUnit& unit, bool own)
{
    const CUnitPlan& plan = unit.GetPlan();
    // Area icons go first because a province has one objective icon and the last frame set wins:
    // an objective that also lies in the area ends up with the objective frame.
    for (const auto* node = plan.GetOperationsArea().GetHead(); node != nullptr; node = node->next) {
        if (!node->deleted && node->value != nullptr)
            ShowIcon(map, node->value->GetId(), own ? kOwnAreaIcon : kOtherAreaIcon);
    }
    // Walked from tail to head, so the first objective's marker is added last.
    for (const auto* node = plan.GetObjectives().GetTail(); node != nullptr; node = node->prev) {
        if (node->deleted)
            continue;
        ShowIcon(map, node->value.GetProvince(), own ? kOwnObjectiveIcon : kOtherObjectiveIcon);
        AddMarker(map, node->value.GetProvince(), own);
    }
    const auto* army = dynamic_cast<const CArmy*>(&unit);
    // Arrows are drawn only for an army whose composition type is headquarters and whose plan has
    // a path; icons and markers above are shown for other units too.
    if (army == nullptr || army->GetCompositionType() != kHeadquarters || plan.GetPath().IsEmpty())
        return;
    std::vector<int> path;
    for (const auto* node = plan.GetPath().GetHead(); node != nullptr; node = node->next)
        path.push_back(node->value);
    const CString type(own ? "AutomationArrow" : "OtherAutomationArrow");
    // The same path gets one arrow for each layer, and a layer whose arrow could not be built is
    // skipped.
    for (const int layer : kArrowLayers) {
        if (std::unique_ptr<CUnitArrow> arrow = BuildPathArrow(map, path, type, layer))
            m_arrows.push_back(std::move(arrow));
    }
}

void CAutomationDisplay::ShowIcon(CGraphicalMap& map, int province, short state)
{
    CProvinceGraphics* record = map.GetProvinceObject(province);
    C3dObject* icon = record != nullptr ? record->GetObjectiveIcon(map) : nullptr;
    if (icon == nullptr)
        return;
    icon->SetFrame(state);
    icon->Show();
    // A province can be shown several times, by its area, its objective or another unit's plan,
    // but is listed once, so GetIcons returns its icon once.
    if (std::find(m_iconProvinces.begin(), m_iconProvinces.end(), province) == m_iconProvinces.end())
        m_iconProvinces.push_back(province);
}

void CAutomationDisplay::AddMarker(CGraphicalMap& map, int province, bool own)
{
    CProvinceGraphics* record = map.GetProvinceObject(province);
    const CProvince* target = GetCurrentGameState().GetProvince(province);
    // The marker needs a province mesh to be placed on and a province to take its name from;
    // without either the objective keeps only its icon.
    if (record == nullptr || record->GetMeshObject() == nullptr || target == nullptr)
        return;
    auto marker = std::make_unique<CAnimatedMapTextObject>(target->GetName(), kMarkerStart, kMarkerEnd);
    marker->SetFollow(&kMarkerPlace);
    marker->SetCameraView(map.GetActiveView());
    marker->SetFontName(CString(own ? "MapObjective" : "MapObjectiveOther"));
    marker->SetGroup(&map.GetLayer(kMarkerLayer));
    map.PlaceObjectInProvince(*record, *marker, true);
    marker->Show();
    // Moving the pointer leaves the marker at the same address, so its place in the map layer is
    // not disturbed.
    m_markers.push_back(std::move(marker));
}
