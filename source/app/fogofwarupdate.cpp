/*
 * Sight is worked out in a table of hidden flags, one per province index. The flags all start true
 * and are only ever cleared, so the order of the passes does not change the result. One pass over
 * the provinces handles ownership, control and shared sight, and a second over the countries
 * handles unit positions. ApplyFogOfWar then compares the table with each province's visible flag
 * and writes only the differences.
 */
#include "source/app/fogofwarupdate.h"

#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/units/unit.h"

namespace
{

void Reveal(std::vector<bool>& hidden, int index)
{
    if (index >= 0 && index < static_cast<int>(hidden.size()))
        hidden[index] = false;
}

// Adjacencies come from the map files: an index outside the table is
// skipped.
void RevealWithNeighbours(std::vector<bool>& hidden, const CProvince& province)
{
    Reveal(hidden, province.GetId());
    // A province without a template has no known neighbours and reveals itself alone.
    if (const CProvinceTemplate* shape = province.GetTemplate()) {
        for (const CAdjacency& adjacency : shape->GetAdjacencies())
            Reveal(hidden, adjacency.province);
    }
}

// The relation is the one the country holds towards the player, not the reverse. The result may be
// null, so callers test it before use.
const CDiplomacyStatus* RelationTowards(const CGameState& state, int countryIndex, const CCountryTag& player)
{
    const CCountry* country = state.GetCountryByIndex(countryIndex);
    return country != nullptr ? country->GetRelation(player) : nullptr;
}

// Fighting a war together counts for the owner or the controller, but alliance, vassalage and
// lifted fog are asked of the owner alone. A province owned by a stranger and occupied by a war
// partner is therefore seen, while one occupied by a mere ally is not seen through this test.
bool SharesSight(const CGameState& state, const CProvince& province, const CCountryTag& player)
{
    const int owner = province.GetOwner().GetIndex();
    const CDiplomacyStatus* ownerRelation = RelationTowards(state, owner, player);
    const CDiplomacyStatus* controllerRelation = RelationTowards(state, province.GetController().GetIndex(), player);
    if (ownerRelation != nullptr && ownerRelation->IsFightingWarTogether())
        return true;
    if (controllerRelation != nullptr && controllerRelation->IsFightingWarTogether())
        return true;
    if (ownerRelation != nullptr && (ownerRelation->HasAlliance() || ownerRelation->IsVassal()))
        return true;
    const CCountry* ownerCountry = state.GetCountryByIndex(owner);
    return ownerCountry != nullptr && ownerCountry->HasFogOfWarRemovedFor(player.GetIndex());
}

void RevealAroundUnits(const CGameState& state, const CCountryTag& player, std::vector<bool>& hidden)
{
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        const CCountry* country = state.GetCountryByIndex(index);
        if (country == nullptr)
            continue;
        const CDiplomacyStatus* relation = country->GetRelation(player);
        // The player's own country passes without a relation; any other needs an alliance.
        // Fighting the same war is not enough here.
        if (index != player.GetIndex() && (relation == nullptr || !relation->HasAlliance()))
            continue;
        for (const auto* node = country->GetUnits().GetHead(); node != nullptr; node = node->next) {
            if (const CProvince* location = node->value->GetLocationProvince())
                RevealWithNeighbours(hidden, *location);
        }
    }
}

} // namespace

std::vector<bool> ComputeHiddenProvinces(const CGameState& state, const CCountryTag& player)
{
    std::vector<bool> hidden(static_cast<std::size_t>(state.GetNumProvinces()), true);
    for (int index = 0; index < state.GetNumProvinces(); ++index) {
        const CProvince* province = state.GetProvince(index);
        if (province == nullptr)
            continue;
        // Own or controlled provinces also reveal their neighbours. Shared sight clears just the
        // one flag, so it does not reach across the sharer's border.
        if (province->GetOwner().GetIndex() == player.GetIndex() ||
            province->GetController().GetIndex() == player.GetIndex())
            RevealWithNeighbours(hidden, *province);
        else if (SharesSight(state, *province, player))
            Reveal(hidden, index);
    }
    RevealAroundUnits(state, player, hidden);
    return hidden;
}

// The flag follows the sight even where the intelligence levels agree with
// it, so that a province that falls out of sight does not stay clear.
void ApplyFogOfWar(CCurrentGameState& state, const CCountryTag& player)
{
    const std::vector<bool> hidden =
        state.IsFogOfWar() ? ComputeHiddenProvinces(state, player) : std::vector<bool>();
    for (int index = 0; index < state.GetNumProvinces(); ++index) {
        CProvince* province = state.GetProvince(index);
        // With fog off the table is empty, so index 0 already satisfies 0 >= 0 and each province
        // counts as seen.
        const bool seen = index >= static_cast<int>(hidden.size()) || !hidden[index];
        if (province != nullptr && province->IsVisible() != seen)
            province->SetVisible(seen);
    }
}
