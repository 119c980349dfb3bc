#include "source/units/unitbase.h"

#include "source/game/gamestate.h"
#include "source/units/subunit.h"
#include "source/units/unit.h"

CUnitBaseCarrier::~CUnitBaseCarrier()
{
    while (!GetUnits().IsEmpty())
        GetUnits().GetHeadData()->SetBase(nullptr);
}

CProvince* CUnitBaseCarrier::GetProvince() const
{
    const CUnit* unit = m_ship->GetUnit();
    return unit ? GetCurrentGameState().GetProvince(unit->GetLocation()) : nullptr;
}
