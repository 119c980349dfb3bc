#include "morvanelib/core/sourcelocation.h"
#include "source/app/messagehandler.h"
#include "source/common/localisedtext.h"
#include "source/common/nameorempty.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/units/subunit.h"
#include "source/units/unit.h"

namespace
{

// What a shattered unit keeps of each sub-unit's strength.
const CFixedPoint kShatteredStrength = CFixedPoint::FromRawSaturated(100);

} // namespace

// A shattered unit falls back to a new home at a tenth of its strength: a
// theatre to the province that supplies it, any other unit to its theatre,
// else to the acting capital. With nowhere else to go it dissolves and its
// children pass to its parent.
void CCountry::OnUnitShattered(CUnit& unit)
{
    CProvince* location = unit.GetLocationProvince();
    CProvince* home = FindShatteredUnitHome(unit, location);
    if (home == nullptr || home == location) {
        DissolveShatteredUnit(unit);
        return;
    }
    CCurrentGameState& state = GetCurrentGameState();
    if (state.GetPlayerCountry() == m_tag)
        CMessageHandler::GetInstance().ShowMessageOfType(
            "SHATTERED", m_tag, m_tag,
            {{"MESSENGER", GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "MESSAGE_HEAD_MARS")},
             {"UNIT", unit.GetName()},
             {"LOCATION", NameOrEmpty(location)},
             {"NEWHOME", home->GetName()}});
    unit.LeaveAllCombats();
    unit.PlayIdleAnimation(false);
    for (const auto* node = unit.GetSubUnitList().GetHead(); node; node = node->next)
        node->value->SetStrength(node->value->GetStrength() * kShatteredStrength);
    unit.SetLocation(home);
}

CProvince* CCountry::FindShatteredUnitHome(CUnit& unit, const CProvince* location) const
{
    CCurrentGameState& state = GetCurrentGameState();
    CProvince* home = GetActingCapitalLocation();
    if (unit.GetLevel() == 0) {
        // Id 0 is no origin, though the map holds a province of that id.
        const int origin = location ? location->GetSupplyOrigin() : 0;
        CProvince* source = origin > 0 ? state.GetProvince(origin) : nullptr;
        if (source && source != location && !IsEnemy(source->GetController()))
            home = source;
    } else if (CUnit* theatre = unit.GetTheatreUnit()) {
        if (theatre->GetLocationProvince() && theatre->GetLocationProvince() != location)
            home = theatre->GetLocationProvince();
    }
    return home;
}

void CCountry::DissolveShatteredUnit(CUnit& unit)
{
    if (CUnit* parent = unit.GetParent()) {
        unit.DetachFromParent();
        const CList<CUnit*> children = unit.GetChildren();
        for (const auto* node = children.GetHead(); node; node = node->next)
            node->value->AttachChild(*parent);
    }
    GetCurrentGameState().QueueUnitForDeletion(unit);
}
