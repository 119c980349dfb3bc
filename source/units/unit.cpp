#include "source/units/unit.h"

#include <iterator>

#include "morvanelib/tokens/keywordids.h"
#include "source/country/country.h"
#include "source/map/province.h"
#include "source/units/leader.h"
#include "source/units/unitbase.h"

const CString kUnknownCounterType = "unknown";
const CString kDefaultLandTypeName = "Infantry";
const CString kDefaultNavalTypeName = "Destroyer";
const CString kDefaultAirTypeName = "Fighter";
const CString kDefaultGraphicalCulture = "Generic";

namespace {

constexpr int kLevelTokens[] = {kKeywordTheatre, kKeywordArmygroup, kKeywordArmy, kKeywordCorps,
                                kKeywordDivision, kKeywordNavy,     kKeywordAir};

} // namespace

int CUnit::GetLevelToken() const
{
    return m_level >= 0 && m_level < static_cast<int>(std::size(kLevelTokens)) ? kLevelTokens[m_level] : kKeywordArmy;
}

int GetUnitLevelFromToken(int keyword)
{
    for (int level = 0; level < static_cast<int>(std::size(kLevelTokens)); ++level) {
        if (kLevelTokens[level] == keyword)
            return level;
    }
    return -1;
}

CUnit::CUnit(int level) : m_level(level), m_orderType(kKeywordNone) {}

CUnit::~CUnit()
{
    SetBase(nullptr);
}

bool CUnit::IsBasedOnCarrier() const
{
    return m_base && m_base->IsCarrier();
}

void CUnit::SetBase(CUnitBase* base)
{
    if (m_base)
        m_base->GetUnits().Remove(this);
    m_base = base;
    if (m_base)
        m_base->GetUnits().AddTail(this);
}

bool CUnit::IsAtBase() const
{
    const CProvince* province = m_base ? m_base->GetProvince() : nullptr;
    return province && province->GetId() == m_location;
}

CLeader* CUnit::GetLeader() const
{
    return m_leader ? m_leader : GetNullLeader();
}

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
    if (m_inCombat || m_retreating || m_subUnitCount < 1)
        return false;
    const CCountry* owner = m_owner.GetCountry();
    return owner && owner->IsEnemy(province.GetController());
}
