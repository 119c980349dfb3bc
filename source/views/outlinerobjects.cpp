/*
 * Collects what the outliner lists for a country: battles, raids, armies, and naval and air bases.
 * One pass over the country's units sorts their battles, follows the army trees and notes the
 * provinces where fleets and air units are based; the bases are then listed from those provinces.
 * The expanded flags of units and bases, which the rows' expand buttons toggle, decide how deep
 * the result goes. CollectBattlesOfKind makes a similar pass for one kind of battle.
 */
#include "source/views/outlinerobjects.h"

#include <algorithm>
#include <map>

#include "source/combat/combat.h"
#include "source/country/country.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"

namespace
{

// Indices into the battle lists, following the land, naval and air lists at 0 to 2; they must stay
// below kBattleLists.
constexpr int kOurRaids = 3;
constexpr int kRaidsOnUs = 4;

void AddOnce(std::vector<CCombat*>& list, CCombat* battle)
{
    // Several units can share a battle. The search keeps the order in which battles were first
    // met.
    if (std::find(list.begin(), list.end(), battle) == list.end())
        list.push_back(battle);
}

// Raids go to ours when an air unit of the player's flies them.
void PlaceBattle(COutlinerObjects& objects, const CUnit& unit, CCombat* battle)
{
    // Kinds start at 1 and lists at 0, so a naval battle, kind 2, goes to list 1.
    const int kind = battle->GetKind();
    if (kind >= kCombatLand && kind <= kCombatAir)
        AddOnce(objects.battles[kind - 1], battle);
    else
        AddOnce(objects.battles[unit.IsAir() ? kOurRaids : kRaidsOnUs], battle);
}

void AddArmyTree(std::vector<CUnit*>& armies, CUnit* unit)
{
    // The unit is added before its children, and a collapsed one is still listed itself; only its
    // descendants are left out.
    armies.push_back(unit);
    if (!unit->IsOutlinerExpanded())
        return;
    for (const auto* node = unit->GetChildren().GetHead(); node; node = node->next)
        AddArmyTree(armies, node->value);
}

bool HasBaseLevel(const CProvinceBuilding* building)
{
    return building != nullptr && building->GetLevel() > CFixedPoint();
}

// Bases with a level and a stationed unit; an expanded one lists the
// player's units there.
std::vector<COutlinerBase> ListBases(const std::map<int, CProvince*>& provinces, const CCountry& country, bool air)
{
    std::vector<COutlinerBase> bases;
    for (const auto& [id, province] : provinces) {
        const CUnitBaseProvince* base = air ? province->GetAirBase() : province->GetNavalBase();
        const CProvinceBuilding* building = air ? province->GetAirBaseBuilding() : province->GetNavalBaseBuilding();
        if (base == nullptr || !HasBaseLevel(building) || base->GetUnits().IsEmpty())
            continue;
        // Added before the expanded check, so a collapsed base is listed with no units. The
        // reference holds until the next emplace_back, by which time the entry is filled.
        COutlinerBase& listed = bases.emplace_back();
        listed.province = province;
        if (!base->IsOutlinerExpanded())
            continue;
        for (const auto* node = base->GetUnits().GetHead(); node; node = node->next) {
            // A base can hold units of other countries, so owners are compared by tag index.
            if (node->value->GetOwner().GetIndex() == country.GetCountryTag().GetIndex())
                listed.units.push_back(node->value);
        }
    }
    return bases;
}

} // namespace

COutlinerObjects GatherOutlinerObjects(const CCountry& country)
{
    COutlinerObjects objects;
    // Keyed by province id, so many units at one base give a single entry, and ListBases walks
    // them in ascending id.
    std::map<int, CProvince*> navalProvinces;
    std::map<int, CProvince*> airProvinces;
    for (const auto* node = country.GetUnits().GetHead(); node; node = node->next) {
        CUnit* unit = node->value;
        // Entries marked as deleted are skipped before their unit is used.
        if (node->deleted)
            continue;
        for (const auto* battle = unit->GetCombats().GetHead(); battle; battle = battle->next)
            PlaceBattle(objects, *unit, battle->value);
        if (CCombat* raid = unit->GetBombingRaid())
            PlaceBattle(objects, *unit, raid);
        // Only top armies start a tree; lower ones arrive through their parents and would
        // otherwise be listed twice.
        if (unit->IsTopLevel() && unit->IsArmy())
            AddArmyTree(objects.armies, unit);
        CProvince* baseProvince = unit->GetBase() ? unit->GetBase()->GetProvince() : nullptr;
        if (baseProvince != nullptr && unit->IsAir())
            airProvinces.emplace(baseProvince->GetId(), baseProvince);
        else if (baseProvince != nullptr && unit->IsNavy())
            navalProvinces.emplace(baseProvince->GetId(), baseProvince);
    }
    objects.navalBases = ListBases(navalProvinces, country, false);
    objects.airBases = ListBases(airProvinces, country, true);
    return objects;
}

std::vector<CCombat*> CollectBattlesOfKind(const CCountry& country, int kind)
{
    std::vector<CCombat*> battles;
    for (const auto* node = country.GetUnits().GetHead(); node; node = node->next) {
        if (node->deleted)
            continue;
        // Only the combat lists are searched, so a raid held just in GetBombingRaid isn't found
        // here.
        for (const auto* battle = node->value->GetCombats().GetHead(); battle; battle = battle->next) {
            if (battle->value->GetKind() == kind)
                AddOnce(battles, battle->value);
        }
    }
    return battles;
}
