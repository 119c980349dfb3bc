#pragma once

#include "source/combat/combatmanager.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/units/subunit.h"
#include "tests/source/units/unitworld.h"

// The unit world with units owned by their countries, which delete them
// after the battles are gone; each unit holds one sub-unit of organisation
// 30, so that it is not beaten at once.
class CCombatWorldTest : public CUnitWorldTest
{
protected:
    template <typename TUnit = CArmy>
    TUnit& Deploy(int country, int province)
    {
        auto* unit = new TUnit();
        Place(*unit, country, province);
        unit->GetSubUnitList().GetHeadData()->SetOrganisation(CFixedPoint(30));
        Country(country).AddUnit(unit);
        return *unit;
    }

    static CCombatManager& Manager() { return GetCurrentGameState().GetCombatManager(); }
};
