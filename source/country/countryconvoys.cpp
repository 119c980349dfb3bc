#include "source/country/country.h"
#include "source/map/area.h"
#include "source/map/province.h"

void CCountry::InitTransports()
{
    if (m_convoys == 0)
        m_convoys = m_maxIc / 2;
}

// Trade needs convoys between capitals on different continents, unless the
// two capital areas touch.
bool CCountry::NeedConvoyToTradeWith(const CCountryTag& tag) const
{
    const CCountry* other = tag.GetCountry();
    const CProvince* mine = GetActingCapitalLocation();
    const CProvince* theirs = other ? other->GetActingCapitalLocation() : nullptr;
    if (mine && theirs && mine->GetContinent() == theirs->GetContinent())
        return false;
    const COwnerArea* area = GetCapitalArea();
    const COwnerArea* otherArea = other ? other->GetCapitalArea() : nullptr;
    return !area || !otherArea || area->GetNeighbourCount(otherArea) == 0;
}
