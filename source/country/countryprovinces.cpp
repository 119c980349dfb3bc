#include "source/country/country.h"

#include "source/country/countrydatabase.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/province.h"

bool CCountry::IsFriend(const CCountryTag& tag, bool withAllies) const
{
    if (tag == m_tag || (m_isSubject && tag == m_overlord))
        return true;
    const CCountry* other = tag.GetCountry();
    if (m_isSubject && other && other->m_isSubject && other->m_overlord == m_overlord)
        return true;
    return withAllies && m_allies.Contains(tag);
}

CProvince* CCountry::GetActingCapitalLocation() const
{
    return m_actingCapital != 0 ? GetCurrentGameState().GetProvince(m_actingCapital) : nullptr;
}

void CCountry::AddCoreProvince(int province)
{
    if (!m_coreProvinces.Contains(province))
        m_coreProvinces.AddTail(province);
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
    for (const auto* node = m_ownedProvinces.GetHead(); node && capital; node = node->next) {
        const CProvince* province = GetCurrentGameState().GetProvince(node->value);
        if (!province || !province->IsNavalBase())
            continue;
        const bool inArea = province->GetOwnerArea() && province->GetOwnerArea() == capital->GetOwnerArea();
        const bool onContinent = province->GetContinent() && province->GetContinent() == capital->GetContinent();
        if (!inArea && !onContinent)
            continue;
        ++ports;
        if (province->IsBlockaded() || !(province->GetController() == province->GetOwner()))
            ++blockaded;
    }
    m_blockadeRatio = ports > 0 ? CFixedPoint(blockaded) / CFixedPoint(ports) : CFixedPoint();
}

int CCountry::FindCapitalConnection(CProvince* province, CList<int>&, const CCountryTag&) const
{
    const CProvince* capital = GetCurrentGameState().GetProvince(m_capital);
    const COwnerArea* area = province->GetOwnerArea();
    return capital && area && area->Contains(capital) ? m_capital : 0;
}
