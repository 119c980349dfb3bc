#include "source/map/area.h"

#include "source/map/province.h"

void COwnerArea::AddProvince(CProvince* province)
{
    if (!m_provinces.Contains(province))
        m_provinces.AddTail(province);
}

bool COwnerArea::Contains(const CProvince* province) const
{
    return m_provinces.Contains(const_cast<CProvince*>(province));
}

void COwnerArea::AddNeighbour(COwnerArea* area)
{
    if (!m_neighbours.Contains(area))
        m_neighbours.AddTail(area);
}

CCountryTag COwnerArea::GetController() const
{
    return m_provinces.IsEmpty() ? CCountryTag() : m_provinces.GetHeadData()->GetController();
}

int COwnerArea::GetFirstNavalBaseId() const
{
    for (const auto* node = m_provinces.GetHead(); node; node = node->next) {
        if (node->value->IsNavalBase())
            return node->value->GetId();
    }
    return 0;
}

int COwnerArea::GetUnblockadedNavalBaseId() const
{
    for (const auto* node = m_provinces.GetHead(); node; node = node->next) {
        if (node->value->IsNavalBase() && !node->value->IsBlockaded())
            return node->value->GetId();
    }
    return 0;
}
