#include "source/app/kovidler.h"
#include "source/country/countrytag.h"
#include "source/units/unit.h"

bool CUnit::CanBeSelected() const
{
    const CCountryTag* player = m_idler ? m_idler->GetPlayerCountry() : nullptr;
    return player && player->GetIndex() == m_owner.GetIndex();
}

// The unit's selection mark, arrows and orders come with the map view.
void CUnit::OnSelect(CSelection&)
{
}

void CUnit::OnDeselect()
{
}

void CUnit::ShowOrders(CProvince*, int)
{
}
