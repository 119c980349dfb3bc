/*
 * Turns a click on a province's base into the selection of one stationed unit, and finds a carrier
 * base's province through its ship's unit. The order of the unit list held by CUnitBase decides
 * which unit gives the tooltip and which is selected.
 */
#include "source/units/unitbase.h"

#include "source/common/nameorempty.h"
#include "source/config/selection.h"
#include "source/game/gamestate.h"
#include "source/game/player.h"
#include "source/map/province.h"
#include "source/units/localunitsfirst.h"
#include "source/units/subunit.h"
#include "source/units/unit.h"

CUnitBaseCarrier::~CUnitBaseCarrier()
{
    // SetBase(nullptr) has to take the unit out of this list, or the loop would not end.
    while (!GetUnits().IsEmpty())
        GetUnits().GetHeadData()->SetBase(nullptr);
}

CProvince* CUnitBaseCarrier::GetProvince() const
{
    const CUnit* unit = m_ship->GetUnit();
    return unit ? GetCurrentGameState().GetProvince(unit->GetLocation()) : nullptr;
}

CString CUnitBaseProvince::GetTooltip() const
{
    return GetUnits().IsEmpty() ? CString() : GetUnits().GetHeadData()->GetTooltip();
}

void CUnitBaseProvince::OnSelect(CSelection& selection)
{
    selection.Remove(this);
    CList<CUnit*>& units = GetUnits();
    if (units.IsEmpty())
        return;
    const CCountryTag local = GetCurrentGameState().GetLocalPlayer().tag;
    if (units.GetSize() > 1 || !(units.GetHeadData()->GetOwner() == local)) {
        TurnLocalUnitsFirst(units, local);
        // The turn puts local units ahead, so a foreign head means that none is stationed here.
        if (!(units.GetHeadData()->GetOwner() == local))
            return;
    }
    CUnit* first = units.GetHeadData();
    if (selection.CanAdd(first))
        selection.Add(first);
}

CString CUnitBaseProvince::GetName() const
{
    return NameOrEmpty(m_province);
}
