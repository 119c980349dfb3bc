/*
 * Shows a unit as selected on the map and turns a province chosen for it into an order. Selecting
 * builds two sets of arrows along the path and changes the frames of the unit's counter and of
 * those below it; deselecting undoes this and remembers the arrow frame. ShowOrders picks a
 * handler by the unit's kind and by whether the player owns it. The handlers show a projection,
 * play a sound, open the orders view or make a command, and those commands go out through
 * PostOrder.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "morvanelib/gui/gui.h"
#include "morvanelib/net/command.h"
#include "morvanelib/net/session.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/app/kovidler.h"
#include "source/app/unitmapobject.h"
#include "source/country/countrytag.h"
#include "source/game/commandauthority.h"
#include "source/game/gamestate.h"
#include "source/map/map.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/map/provincetemplate.h"
#include "source/render/counterobject.h"
#include "source/render/unitarrow.h"
#include "source/units/plancommands.h"
#include "source/units/unit.h"
#include "source/units/unitcommands.h"
#include "source/views/ordersview.h"

namespace {

constexpr const char* kLegalProjection = "legal_selection_projection";
constexpr const char* kIllegalProjection = "illegal_selection_projection";

// The graphics states of a counter: plain, selected, under the selected unit.
constexpr short kPlainState = 0;
constexpr short kSelectedState = 1;
constexpr short kDescendantState = 3;

const char* GetSelectedSound(const CUnit& unit)
{
    if (unit.IsNavy())
        return "navy_selected";
    return unit.IsAir() ? "air_selected" : "army_selected";
}

// The stored model positions a unit's arrow starts from: moving, attacking
// and defending.
constexpr int kMovingPosition = 1;
constexpr int kAttackingPosition = 2;
constexpr int kDefendingPosition = 3;

glm::ivec2 ToArrowPoint(const CPoint<int>& point)
{
    return {point.x, point.y};
}

// A fleet's step between land and sea ends at the land's port; an air
// group's at the air base of a province that has one.
const CMapPoint* GetBasePoint(const CUnit& unit, const CProvince& province, const CProvince& other,
                              CMapPoint& storage)
{
    // The pointer returned leads into storage, so the caller must keep that alive while using it.
    // Null means that the province's ordinary unit position applies.
    const CProvinceTemplate& place = *province.GetTemplate();
    const CProvinceBuilding* airBase = province.GetAirBaseBuilding();
    // The port is used only for a step between land and sea, which is why the other end of the
    // step is needed. An air base below level 1 is passed over.
    if (unit.IsNavy() && province.IsLand() && !other.IsLand())
        storage = place.GetNavalBasePosition();
    else if (unit.IsAir() && airBase && airBase->GetLevel() >= CFixedPoint(1))
        storage = place.GetAirBasePosition();
    else
        return nullptr;
    return &storage;
}

glm::ivec2 GetArrowPoint(const CUnit& unit, const CProvince& province, const CProvince& other)
{
    CMapPoint storage;
    const CMapPoint* base = GetBasePoint(unit, province, other, storage);
    return ToArrowPoint(base ? base->ToIntPoint() : province.GetTemplate()->GetUnitPosition());
}

// The first match wins: a unit retreating into a hostile province gets the retreat arrow and not
// the attack arrow.
const char* GetArrowTypeName(const CUnit& unit)
{
    if (unit.IsRetreating())
        return "retreatArrow";
    if (unit.IsDestinationHostile())
        return "attackArrow";
    return unit.GetOrderType() == kKeywordStrategicRedeployment ? "stratArrow" : "moveArrow";
}

} // namespace

// Without an idler there is no player country, and no unit can be selected.
bool CUnit::CanBeSelected() const
{
    const CCountryTag* player = m_idler ? m_idler->GetPlayerCountry() : nullptr;
    return player && player->GetIndex() == m_owner.GetIndex();
}

// The counter stands for the avatar until unit models come.
void CUnit::OnSelect(CSelection&)
{
    if (m_location)
        m_location->MoveUnitToFront(this);
    // Both sets are built before m_arrowState is cleared, because SetArrows is given that frame. A
    // state kept by OnDeselect or read from a save is thus used once.
    BuildArrows(false);
    BuildArrows(true);
    m_arrowState = 0;
    if (CUnitMapObject* object = m_idler ? GetUnitMapObject(*this) : nullptr)
        object->ShowSelectionMark();
    SetCounterState(kSelectedState);
    SetDescendantHighlight(kDescendantState);
    if (m_idler)
        m_idler->PlaySound(GetSelectedSound(*this));
}

void CUnit::OnDeselect()
{
    if (CUnitMapObject* object = GetUnitMapObject(*this)) {
        // The frame has to be read before the arrows are deleted. With no arrows the earlier state
        // is kept.
        const auto& arrows = object->GetArrows(0);
        m_arrowState = arrows.empty() ? m_arrowState : arrows.front()->GetFrame();
        object->DeleteArrows(0);
        object->DeleteArrows(1);
        object->RemoveSelectionMark();
    }
    SetCounterState(kPlainState);
    SetDescendantHighlight(kPlainState);
}

// A unit without a location, province template or counter is passed over, so callers need no test
// of their own.
void CUnit::SetCounterState(short state) const
{
    const CProvinceTemplate* place = m_location ? m_location->GetTemplate() : nullptr;
    if (CCounterObject* counter = place ? place->GetUnitCounter(*this) : nullptr)
        counter->SetFrame(state);
}

// Knows only the selected and plain frames; the one for units under a selected unit is set by
// SetDescendantHighlight.
void CUnit::RefreshCounterState() const
{
    SetCounterState(IsSelected() ? kSelectedState : kPlainState);
}

void CUnit::SetDescendantHighlight(short state) const
{
    // A selected child keeps its own frame, but the walk still goes on to the units below it.
    for (const auto* node = m_children.GetHead(); node; node = node->next) {
        if (!node->value->IsSelected())
            node->value->SetCounterState(state);
        node->value->SetDescendantHighlight(state);
    }
}

// The start stands for the location: its stored position of the unit's
// kind, from the centre.
void CUnit::BuildArrows(bool second)
{
    CUnitMapObject* object = m_idler ? GetUnitMapObject(*this) : nullptr;
    const CMap* map = GetMap();
    if (!object)
        return;
    std::vector<CArrowStop> path;
    const CProvince* previous = m_location;
    // Each step needs the province before it, so that GetArrowPoint can tell a step between land
    // and sea. The walk ends at the first province that is missing or has no template, which
    // leaves a shorter arrow.
    for (const auto* node = m_path.GetHead(); node && previous; node = node->next) {
        const CProvince* next = GetCurrentGameState().GetProvince(node->value);
        if (!next || !next->GetTemplate())
            break;
        path.push_back({next->GetId(), GetArrowPoint(*this, *next, *previous)});
        previous = next;
    }
    const CProvinceTemplate* here = m_location ? m_location->GetTemplate() : nullptr;
    std::vector<CArrowPiece> pieces;
    if (here && map && !path.empty()) {
        const int kind = !IsInCombat() ? kMovingPosition : IsAttackerInCombat() ? kAttackingPosition
                                                                                : kDefendingPosition;
        const glm::vec3 position = here->GetUnitPosition(kind);
        const glm::ivec2 centre = ToArrowPoint(here->GetCentre());
        // The stored position is an offset whose x and z lie along the map's x and y. A centre of
        // (500, 300) with an offset of (4, 0, -6) starts the arrow at (504, 294).
        CArrowStop start{m_location->GetId(), centre + glm::ivec2(position.x, position.z)};
        CMapPoint storage;
        // The loop above already found this province, so the result is used without a test.
        const CProvince& first = *GetCurrentGameState().GetProvince(path.front().province);
        // A port or air base replaces the start point completely; it is not added to the centre.
        if (const CMapPoint* base = GetBasePoint(*this, *m_location, first, storage))
            start.point = ToArrowPoint(base->ToIntPoint());
        pieces = SplitArrowPath(start, path, map->GetMapWidth());
    }
    // A next step that costs nothing gives a fraction of -1, which is raised to 0 here so the
    // arrow shows as empty.
    const float fill = std::max(0.0f, GetMovementProgressFraction().Get());
    // This runs even when there are no pieces, as for a unit without a path.
    object->SetArrows(second ? 1 : 0, pieces, GetArrowTypeName(*this), m_location && m_location->IsLand(),
                      m_arrowState, fill);
}

// The decal ends itself once its time is over.
void CUnit::ShowProjectionAt(const CProvince& province, const CString& type) const
{
    if (IsSelected())
        CreateProvinceProjection(province.GetId(), type, GetUnitPointOffset(province.GetId()));
}

// Commands go out only for a country this machine leads: any other would be
// refused by every machine.
void CUnit::PostOrder(std::unique_ptr<CCommand> command) const
{
    CSession* session = m_idler ? m_idler->GetSession() : nullptr;
    const CCommandSender self{session ? session->GetMachineId() : 0, session && session->IsHost()};
    // The session takes over the released command. Without a session, or for a country not led
    // here, nothing is sent and the unique_ptr destroys the command.
    if (session && ControlsCountry(self, m_owner))
        session->PostCommand(command.release());
}

void CUnit::ShowOrders(CProvince* province, int modifier)
{
    // No orders are taken by a unit without sub-units, a retreating one, or one whose parent is
    // under an AI unit.
    if (!m_idler || !province || m_subUnits.IsEmpty() || m_retreating ||
        (m_parent && m_parent->GetControllingAIUnit()))
        return;
    // In combat the modifier is ignored, so a move command from any handler gets true for
    // !modifier, and a fleet or air group gets no orders view.
    if (IsInCombat())
        modifier = 0;
    const bool local = CanBeSelected();
    // An army with an AI unit goes this way only while selected; otherwise it falls through to
    // OrderUnit, as do units the player does not own.
    if (local && IsArmy() && m_aiUnit && IsSelected())
        OrderThroughAgent(*province, modifier);
    else if (local && IsNavy())
        OrderFleet(*province, modifier);
    else if (local && IsAir())
        OrderAirGroup(*province, modifier);
    else
        OrderUnit(*province, modifier, local);
}

void CUnit::OrderThroughAgent(CProvince& province, int modifier)
{
    // Plans can be given only to a headquarters; any other unit shows the illegal projection and
    // goes no further.
    if (!IsHeadquarters()) {
        ShowProjectionAt(province, kIllegalProjection);
        m_idler->PlaySound("error");
        return;
    }
    if (modifier) {
        // If PlanAxis returns false, the order ends here without sound or projection.
        if (!PlanAxis(province, false))
            return;
    } else {
        PostOrder(std::make_unique<CTogglePlanObjectiveCommand>(*this, province.GetId()));
    }
    m_idler->PlaySound("army_move");
    ShowProjectionAt(province, kLegalProjection);
}

void CUnit::OrderFleet(CProvince& province, int modifier)
{
    if (!CanMoveTo(province)) {
        ShowProjectionAt(province, kIllegalProjection);
        m_idler->PlaySound("error");
        return;
    }
    // Sending a moving fleet to the province it is in cancels the movement. This must be tested
    // before the orders view is opened.
    if (IsMoving() && &province == m_location) {
        PostOrder(std::make_unique<CCancelMovementCommand>(*this));
        return;
    }
    // The view opens only for a selected fleet outside combat and without a modifier; with a
    // modifier the move is posted directly.
    if (!modifier && !IsInCombat() && IsSelected()) {
        OpenOrdersView(*this, province);
        return;
    }
    ShowProjectionAt(province, kLegalProjection);
    m_idler->PlaySound("navy_move");
    PostOrder(std::make_unique<CMoveCommand>(*this, province.GetId(), !modifier, false, false));
}

void CUnit::OrderAirGroup(CProvince& province, int modifier)
{
    // The modifier does not bypass the view as it does for a fleet: a selected group outside
    // combat gets the view either way.
    if (IsSelected() && !IsInCombat()) {
        OpenOrdersView(*this, province);
    } else {
        ShowProjectionAt(province, kLegalProjection);
        PostOrder(std::make_unique<CMoveCommand>(*this, province.GetId(), !modifier, false, false));
    }
    m_idler->PlaySound("air_move");
}

// Units the player does not own come here too. They make no sound and get no orders view, and
// PostOrder decides whether their command is sent.
void CUnit::OrderUnit(CProvince& province, int modifier, bool local)
{
    const CGui* gui = GetGui();
    if (local && IsArmy() && gui != nullptr && gui->IsOrderMode()) {
        OpenOrdersView(*this, province);
        return;
    }
    // Choosing the unit's own province cancels its movement, unless it is moving and a modifier is
    // set; then it is handled like any other destination.
    if (&province == m_location && (!modifier || !IsMoving())) {
        PostOrder(std::make_unique<CCancelMovementCommand>(*this));
        return;
    }
    if (!CanMoveTo(province)) {
        ShowProjectionAt(province, kIllegalProjection);
        if (local)
            m_idler->PlaySound("error");
        return;
    }
    ShowProjectionAt(province, kLegalProjection);
    PostOrder(std::make_unique<CMoveCommand>(*this, province.GetId(), !modifier, false, false));
    if (local)
        m_idler->PlaySound(IsArmy() ? "army_move" : "navy_move");
}
