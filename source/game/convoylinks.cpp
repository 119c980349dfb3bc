/*
 * Makes the convoy links held by provinces and owner areas anew from the countries' own convoy
 * lists. Old links are cleared first, in the provinces and then in the owner areas; only then is
 * each existing country's convoy linked again, so that no link is left over or doubled.
 */
#include <vector>

#include "source/country/country.h"
#include "source/economy/convoy.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/province.h"

namespace
{

void ClearAreaConvoys(const CCurrentGameState& state)
{
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        const CCountry* country = state.GetCountryByIndex(index);
        for (const auto* node = country ? country->GetOwnerAreas().GetHead() : nullptr; node; node = node->next) {
            node->value->ClearOutgoingConvoys();
            node->value->ClearIncomingConvoys();
        }
    }
}

// Along its route and at both ends, as a new convoy is listed, so that a
// convoy without a route still holds its ports.
void LinkConvoy(CConvoy& convoy)
{
    // Either end may lack a province or an owner area; that side is skipped and the other still
    // linked.
    CProvince* start = convoy.GetStartProvince();
    CProvince* end = convoy.GetEndProvince();
    if (COwnerArea* area = start ? start->GetOwnerArea() : nullptr)
        area->AddOutgoingConvoy(&convoy);
    if (COwnerArea* area = end ? end->GetOwnerArea() : nullptr)
        area->AddIncomingConvoy(&convoy);
    for (const auto* node = convoy.GetPath().GetHead(); node; node = node->next) {
        if (CProvince* province = GetCurrentGameState().GetProvince(node->value))
            province->AddConvoy(&convoy);
    }
    convoy.ListAtEnds();
}

} // namespace

void CCurrentGameState::RebuildConvoyLinks()
{
    std::vector<int> linked;
    // The swap leaves the member empty and the clearing loop on a local list, which no call on a
    // province can change.
    linked.swap(m_convoyProvinces);
    // Without a known list any province may hold links, so every id is cleared.
    if (!m_convoyProvincesKnown) {
        linked.clear();
        for (int id = 0; id < GetNumProvinces(); ++id)
            linked.push_back(id);
        m_convoyProvincesKnown = true;
    }
    for (const int id : linked) {
        if (CProvince* province = GetProvince(id))
            province->ClearConvoys();
    }
    // The list keeps its room for the links made again.
    linked.clear();
    m_convoyProvinces.swap(linked);
    ClearAreaConvoys(*this);
    for (int index = 0; index < GetNumCountries(); ++index) {
        const CCountry* country = GetCountryByIndex(index);
        if (!country || !country->Exists())
            continue;
        for (const auto* node = country->GetConvoys().GetHead(); node; node = node->next) {
            // Deleted nodes can still be met here; their convoys get no links.
            if (!node->deleted)
                LinkConvoy(*node->value);
        }
    }
}
