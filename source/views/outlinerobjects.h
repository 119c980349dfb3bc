#pragma once

#include <array>
#include <vector>

class CCombat;
class CCountry;
class CProvince;
class CUnit;

// A listed fleet or air base and the player's units it lists: none while
// the base is collapsed.
struct COutlinerBase
{
    CProvince* province = nullptr;
    std::vector<CUnit*> units;

    bool operator==(const COutlinerBase&) const = default;
};

// What the outliner lists of a country, in list order.
struct COutlinerObjects
{
    static constexpr int kBattleLists = 5;

    // Land, naval and air battles, our raids and raids on us; each battle
    // once per list, in the order of the units and their battle lists.
    std::array<std::vector<CCombat*>, kBattleLists> battles;
    // The top armies in unit-list order, each followed depth first by the
    // descendants of expanded units.
    std::vector<CUnit*> armies;
    // In ascending province id.
    std::vector<COutlinerBase> navalBases;
    std::vector<COutlinerBase> airBases;
};

COutlinerObjects GatherOutlinerObjects(const CCountry& country);
// The battles of one kind (1 land, 2 naval, 3 air) that the country's units
// fight.
std::vector<CCombat*> CollectBattlesOfKind(const CCountry& country, int kind);
