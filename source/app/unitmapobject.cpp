#include "source/app/unitmapobject.h"

#include "source/units/unit.h"

int CUnitMapObject::GetSelectableType() const
{
    if (m_unit.IsNavy())
        return kFleet;
    return m_unit.IsAir() ? kAirUnit : kArmy;
}

CString CUnitMapObject::GetName() const
{
    return m_unit.GetName();
}
