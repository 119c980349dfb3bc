#include "source/unit.h"

#include "source/country.h"
#include "source/province.h"

const CString kUnknownCounterType = "unknown";
const CString kDefaultLandTypeName = "Infantry";
const CString kDefaultNavalTypeName = "Destroyer";
const CString kDefaultAirTypeName = "Fighter";
const CString kDefaultGraphicalCulture = "Generic";

void CUnit::SetStrength(CFixedPoint strength, CFixedPoint maxStrength)
{
    m_strength = strength;
    m_maxStrength = maxStrength;
}

void CUnit::SetConsumption(CFixedPoint supplies, CFixedPoint fuel)
{
    m_supplyConsumption = supplies;
    m_fuelConsumption = fuel;
}

bool CUnit::CanBlockade(const CProvince& province) const
{
    if (m_inCombat || m_retreating || m_subUnitCount < 1 || m_owner.IsNull())
        return false;
    return m_owner.GetCountry()->IsEnemy(province.GetController());
}
