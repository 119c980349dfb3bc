/*
 * Answers where a country stands on the map: its acting capital, whose land it may enter, which
 * areas and provinces it is listed with, and how far its ports are blockaded. Much of it hangs on
 * the acting capital, which decides the goods pool in use and which ports count.
 */
#include "source/country/country.h"

#include "source/country/countrydatabase.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/province.h"

CProvince* CCountry::GetActingCapitalLocation() const
{
    // Id 0 means no capital, so callers must be ready for null.
    return m_actingCapital != 0 ? GetCurrentGameState().GetProvince(m_actingCapital) : nullptr;
}

bool CCountry::IsMasterOrSubject(const CCountryTag& tag) const
{
    if (tag == m_tag || (m_isSubject && tag == m_overlord))
        return true;
    const CCountry* other = tag.GetCountry();
    if (!other || !other->m_isSubject)
        return false;
    // Covers the country's own subject and a fellow subject under the same overlord.
    return other->m_overlord == m_tag || (m_isSubject && other->m_overlord == m_overlord);
}

bool CCountry::HasAccessToProvince(const CProvince& province) const
{
    // Comes first because a blocked passage overrides everything below, war included.
    if (province.IsPassageBlockedFor(m_tag))
        return false;
    // War with either the owner or the controller opens the province, so occupied land can be
    // entered to fight the occupier as well.
    for (const CCountryTag* holder : {&province.GetOwner(), &province.GetController()}) {
        const CDiplomacyStatus* relation = GetRelation(*holder);
        if (relation && relation->GetWar())
            return true;
    }
    // Sea needs no permission, but it is tested after the block above.
    if (!province.IsLand())
        return true;
    if (IsFriend(province.GetController(), true) || IsFriend(province.GetOwner(), true))
        return true;
    return province.GetOwner().IsNull() || m_tag.IsRebelTag();
}

// Without an acting capital the country keeps its goods itself, rather than
// share one province's pool with every other such country.
CGoodsPool* CCountry::GetPool()
{
    // A government in exile uses its own ledger too, even if it has an acting capital.
    CProvince* capital = m_governmentInExile ? nullptr : GetActingCapitalLocation();
    return capital ? &capital->GetPool() : &m_ledgers[kLedgerPool];
}

void CCountry::CheckActingCapital()
{
    // Acts only when the acting capital has been lost to another controller. It then returns to
    // the real capital if the country controls that one; otherwise the acting capital stays where
    // it is.
    const CProvince* acting = GetActingCapitalLocation();
    if (!acting || acting->GetController() == m_tag)
        return;
    const CProvince* capital = GetCurrentGameState().GetProvince(m_capital);
    if (capital && capital->GetController() == m_tag)
        SetActingCapitalId(m_capital);
}

void CCountry::AddInIdOrder(CList<int>& list, int province)
{
    // The sorted order must hold for lists that others walk in id order, as GetPeaceTransfers does
    // with the owned provinces.
    InsertInKeyOrder(list, province, [](int id) { return id; });
}

void CCountry::AddOwnerArea(COwnerArea* area)
{
    if (!m_ownerAreas.Contains(area))
        m_ownerAreas.AddTail(area);
}

// Areas in the order of their first province, which a rebuilt world repeats.
void CCountry::SortOwnerAreas()
{
    // Builds a second list and then replaces the first, so the walk is not disturbed by the
    // insertions.
    CList<COwnerArea*> sorted;
    for (const auto* node = m_ownerAreas.GetHead(); node; node = node->next)
        InsertInKeyOrder(sorted, node->value, [](const COwnerArea* area) { return area->GetFirstProvinceId(); });
    m_ownerAreas = sorted;
}

void CCountry::AddAreaGroup(CList<COwnerArea*>* group)
{
    if (!m_areaGroups.Contains(group))
        m_areaGroups.AddTail(group);
}

void CCountry::AddRadarProvince(int province)
{
    if (!m_radarProvinces.Contains(province))
        m_radarProvinces.AddTail(province);
}

void CCountry::UpdateBlockadeRatio()
{
    const CProvince* capital = GetActingCapitalLocation();
    int ports = 0;
    int blockaded = 0;
    // Without an acting capital the loop does not run and the ratio becomes 0.
    for (const auto* node = m_ownedProvinces.GetHead(); node && capital; node = node->next) {
        const CProvince* province = GetCurrentGameState().GetProvince(node->value);
        if (!province || !province->IsNavalBase())
            continue;
        // A port counts if it shares the capital's area or its continent; ports overseas are left
        // out. The null tests keep two provinces that both lack an area from matching.
        const bool inArea = province->GetOwnerArea() && province->GetOwnerArea() == capital->GetOwnerArea();
        const bool onContinent = province->GetContinent() && province->GetContinent() == capital->GetContinent();
        if (!inArea && !onContinent)
            continue;
        ++ports;
        // A port held by someone other than its owner is as good as blockaded.
        if (province->IsBlockaded() || !(province->GetController() == province->GetOwner()))
            ++blockaded;
    }
    // One blockaded port out of four gives 0.25; no ports give 0 instead of a division by zero.
    m_blockadeRatio = ports > 0 ? CFixedPoint(blockaded) / CFixedPoint(ports) : CFixedPoint();
}
