// The ledger's force pages: the sub-units of each buildable type of a branch
// that the player, its faction and its allies hold, a row per country
// (pages 2 to 4).
#include <vector>

#include "morvanelib/gui/ledgertable.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/faction.h"
#include "source/game/gamestate.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/views/ledger/statisticsledger.h"

namespace
{

const CString kOverviewTitle("Overview_Statistics");
constexpr int kCountryColumnRight = 128;

// Each branch pairs a test for units with a test for sub-unit types, both called through member
// pointers, and ends with the step and width of its columns.
const CForceBranch kArmies{&CUnit::IsArmy, &CSubUnitDefinition::IsRegiment, 30, 30};
const CForceBranch kNavies{&CUnit::IsNavy, &CSubUnitDefinition::IsShip, 60, 65};
const CForceBranch kAirForces{&CUnit::IsAir, &CSubUnitDefinition::IsAir, 60, 65};

// Chooses both the columns and the sub-units that are counted, so the two cannot disagree on what
// belongs to a branch.
bool TakesType(const CForceBranch& branch, const CSubUnitDefinition& type)
{
    return (type.*branch.takesType)() && type.IsBuildable();
}

// The database's types of the branch, in index order.
std::vector<const CSubUnitDefinition*> BranchTypes(const CForceBranch& branch)
{
    std::vector<const CSubUnitDefinition*> types;
    const CArray<CSubUnitDefinition*>& all = GetSubUnitDataBase().GetSubUnitList();
    for (int index = 0; index < all.GetSize(); ++index) {
        if (TakesType(branch, *all.GetAt(index)))
            types.push_back(all.GetAt(index));
    }
    return types;
}

// The player itself, a member of its real faction, or an ally; only with
// land.
bool IsFriendOf(const CCountry& country, const CCountry& player)
{
    // Tested before everything else, so even the player has no row without owned provinces.
    if (country.GetNumberOfOwnedProvinces() <= 0)
        return false;
    if (&country == &player)
        return true;
    // Two countries outside any faction may share the same null or invalid one; without the first
    // two checks they would pass as fellow members.
    if (player.GetFaction() != nullptr && player.GetFaction()->IsValid() && country.GetFaction() == player.GetFaction())
        return true;
    const CDiplomacyStatus* relation = country.GetRelation(player.GetCountryTag());
    return relation != nullptr && relation->HasAlliance();
}

// The country's sub-units of the branch, by type index.
std::vector<int> CountSubUnits(const CCountry& country, const CForceBranch& branch, int typeCount)
{
    // One slot for each type in the database, not just for those of the branch, so that a type's
    // own index can address it. A type with index 7 is counted in slot 7 whichever column shows
    // it.
    std::vector<int> counts(static_cast<std::size_t>(typeCount), 0);
    for (const auto* unit = country.GetUnits().GetHead(); unit; unit = unit->next) {
        // The unit is tested as well as the sub-unit: a regiment in a unit that is not an army is
        // left out of the army page.
        if (!(unit->value->*branch.takesUnit)())
            continue;
        for (const auto* node = unit->value->GetSubUnitList().GetHead(); node; node = node->next) {
            const CSubUnitDefinition& type = node->value->GetDefinition();
            const int index = type.GetIndex();
            // The range check guards the write below against a definition whose index lies outside
            // the list.
            if (TakesType(branch, type) && index >= 0 && index < typeCount)
                ++counts[static_cast<std::size_t>(index)];
        }
    }
    return counts;
}

} // namespace

void CStatisticsLedger::BuildAllArmiesPage()
{
    BuildForceTotalPage("LEDGER_ALLARMIES_TITLE", kArmies);
}

void CStatisticsLedger::BuildAllNaviesPage()
{
    BuildForceTotalPage("LEDGER_ALLNAVIES_TITLE", kNavies);
}

void CStatisticsLedger::BuildAllAirPage()
{
    BuildForceTotalPage("LEDGER_ALLAIR_TITLE", kAirForces);
}

// The cells are laid out as country, one per type, total: three types make five cells. They serve
// first as headings and then, overwritten, as the row of each country.
void CStatisticsLedger::BuildForceTotalPage(const char* titleKey, const CForceBranch& branch)
{
    std::vector<CLedgerCell> cells = MakeLedgerHeaders({"LEDGER_COUNTRY"});
    const std::vector<const CSubUnitDefinition*> types = BranchTypes(branch);
    for (const CSubUnitDefinition* type : types)
        cells.emplace_back(type->GetShortName());
    cells.emplace_back(GetLedgerText("LEDGER_TOTAL"));
    OpenPage(titleKey, kOverviewTitle, cells);
    const CCountry* player = GetCurrentGameState().GetPlayerCountry().GetCountry();
    const CCountryDataBase& countries = GetCountryDataBase();
    const int typeCount = GetSubUnitDataBase().GetSubUnitList().GetSize();
    // With no player country the loop ends at once and the page has headings only.
    for (int index = 0; index < countries.GetCount() && player != nullptr; ++index) {
        const CCountry& country = *countries.GetCountry(index);
        if (!IsFriendOf(country, *player))
            continue;
        cells.front().SetTextAndValue(country.GetLocalisedName(), country.GetCountryTag().GetIndex());
        const std::vector<int> counts = CountSubUnits(country, branch, typeCount);
        int total = 0;
        for (std::size_t column = 0; column < types.size(); ++column) {
            // The column's position and the type's index are different numbers: the first picks
            // the cell, shifted by one for the country's name, the second picks the count.
            const int count = counts.at(static_cast<std::size_t>(types[column]->GetIndex()));
            cells[column + 1].SetNumber(count);
            // Sums just the counts shown, so the total always equals the row's columns.
            total += count;
        }
        cells.back().SetNumber(total);
        AddLedgerRow(*m_table, country.GetCountryTag().GetLetters(), cells);
    }
    // The number of types decides the number of columns, so their rectangles are computed and not
    // listed as on a fixed page. For armies, with a step of 30, the second argument is 128 + 30 =
    // 158.
    const int columns = static_cast<int>(cells.size());
    CloseFrame(m_table->GetColumnKey(0), MakeSteppedLedgerColumns(kCountryColumnRight, kCountryColumnRight + branch.step,
                                                                  branch.step, branch.width, columns));
}
