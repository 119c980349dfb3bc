#pragma once

#include <memory>
#include <string>

#include "morvanelib/tokens/tokenreader.h"
#include "source/combat/combatmanager.h"
#include "source/common/datafile.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/units/subunit.h"
#include "tests/morvanelib/io/tempdirectory.h"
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

    // As a reset does: the battles go, and the provinces forget them.
    void ForgetBattles()
    {
        Manager().Clear();
        for (int id = 1; id < kProvinceCount; ++id) {
            Province(id).ClearMainCombat();
            while (!Province(id).GetCombats().IsEmpty())
                Province(id).RemoveCombat(Province(id).GetCombats().GetHeadData());
        }
    }

    // Reads the text into the manager; false when the reader found it bad.
    static bool ReadManager(const std::string& text)
    {
        CTempDirectory directory;
        WriteFileBytes(directory / "save.txt", text);
        const std::unique_ptr<CTokenReader> reader = OpenDataFile((directory / "save.txt").c_str());
        GetCurrentGameState().GetCombatManager().Read(*reader);
        return reader->IsOk();
    }
};
