/*
 * Gathers neighbouring areas of related countries into groups by a depth-first walk from each area
 * that has none yet. Membership is held in three places that must change together: the group's
 * list, the area's pointer to its group and the group lists of the controlling countries.
 * BuildAreaGroups skips areas that already have a group, so a full rebuild has to clear first.
 */
#include <set>

#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"

// Area groups: the touching areas of a country, its overlord and its
// subjects. Rebuilt wholesale; stale between rebuilds.

namespace
{

template <typename TVisit>
void ForEachCountry(TVisit visit)
{
    const CGameState& state = GetCurrentGameState();
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        if (CCountry* country = state.GetCountryByIndex(index))
            visit(*country);
    }
}

} // namespace

void RebuildAreaGroups()
{
    ClearAreaGroups();
    BuildAreaGroups();
}

void BuildAreaGroups()
{
    ForEachCountry([](CCountry& country) {
        for (const auto* node = country.GetOwnerAreas().GetHead(); node; node = node->next) {
            if (!node->value->GetGroup())
                AddAreaToGroup(new CAreaGroup(), node->value);
        }
    });
}

void AddAreaToGroup(CAreaGroup* group, COwnerArea* area)
{
    // Set before the walk goes on, so that neighbours leading back here do not add the area again.
    area->SetGroup(group);
    if (CCountry* country = CountryOf(area->GetController()))
        country->AddAreaGroup(group);
    group->AddTail(area);
    // Relations are tested against the controller of the group's first area, not of the area that
    // led here. The area must be in the list by now, since for a new group it is itself the head.
    const CCountryTag leader = group->GetHeadData()->GetController();
    for (const auto* node = area->GetNeighbours().GetHead(); node; node = node->next) {
        COwnerArea* neighbour = node->value.area;
        const CCountry* country = CountryOf(neighbour->GetController());
        if (!neighbour->GetGroup() && country && country->IsMasterOrSubject(leader))
            AddAreaToGroup(group, neighbour);
    }
}

void ClearAreaGroups()
{
    CList<CAreaGroup*> groups;
    // Membership only: the groups go in the order the countries list them.
    std::set<CAreaGroup*> seen;
    ForEachCountry([&](CCountry& country) {
        for (const auto* node = country.GetOwnerAreas().GetHead(); node; node = node->next)
            node->value->SetGroup(nullptr);
        for (const auto* node = country.GetAreaGroups().GetHead(); node; node = node->next) {
            // Several countries can list the same group, and it must be deleted only once.
            if (seen.insert(node->value).second)
                groups.AddTail(node->value);
        }
        // Takes the head each time, because removing entries during a walk would pull the nodes
        // away from under it.
        while (!country.GetAreaGroups().IsEmpty())
            country.RemoveAreaGroup(country.GetAreaGroups().GetHeadData());
    });
    DeleteAreaGroups(groups);
}

void DeleteAreaGroups(CList<CAreaGroup*>& groups)
{
    for (const auto* node = groups.GetHead(); node; node = node->next) {
        DissolveAreaGroup(node->value);
        delete node->value;
    }
    groups.RemoveAll();
}

// Empties the group but does not free it.
void DissolveAreaGroup(CAreaGroup* group)
{
    for (const auto* node = group->GetHead(); node; node = node->next) {
        if (CCountry* country = CountryOf(node->value->GetController()))
            country->RemoveAreaGroup(group);
        node->value->SetGroup(nullptr);
    }
    group->RemoveAll();
}

void RemoveAreaFromGroup(CAreaGroup* group, COwnerArea* area)
{
    group->Remove(area);
    area->SetGroup(nullptr);
    if (!group->IsEmpty())
        return;
    // The empty group no longer tells which countries list it, so every country is asked to drop
    // it before it is deleted. Callers must not use the group after this.
    ForEachCountry([&](CCountry& country) { country.RemoveAreaGroup(group); });
    DissolveAreaGroup(group);
    delete group;
}
