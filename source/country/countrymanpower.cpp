#include <algorithm>
#include <cstdint>

#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/unit.h"

namespace
{

constexpr int kMilitaryMaxManpower = 0;
constexpr int kMonthsPerYear = 12;
// Active brigades per IC that the army's consumer goods demand stands for.
constexpr float kTroopDemandPerBrigade = 0.25f;
constexpr float kNeutralityShare = 0.01f;

template <typename TValue>
CFixedPoint SumOverProvinces(const CList<int>& provinces, TValue value)
{
    CFixedPoint sum;
    const CCurrentGameState& state = GetCurrentGameState();
    for (const auto* node = provinces.GetHead(); node; node = node->next) {
        if (const CProvince* province = state.GetProvince(node->value))
            sum += value(*province);
    }
    return sum;
}

} // namespace

// The controlled provinces' manpower and the national bonus, with the
// technology's gain.
CFixedPoint CCountry::GetManpowerBase() const
{
    const CFixedPoint provinces = SumOverProvinces(
        m_controlledProvinces, [](const CProvince& province) { return province.GetManpowerWithModifiers(); });
    const CFixedPoint gain = CFixedPoint(1) + m_technology->GetValue(kTechManpowerGain);
    return (provinces + m_globalModifier.GetValue(kModifierGlobalManpower)) * gain;
}

void CCountry::UpdateMaxManpower()
{
    const CFixedPoint ceiling = GetManpowerBase() * GetDefines()->GetMilitary(kMilitaryMaxManpower);
    m_maxManpower = std::max(ceiling, CFixedPoint(1));
}

CFixedPoint CCountry::GetMonthlyManpower() const
{
    return CFixedPoint::FromRawSaturated(GetManpowerBase().GetRaw() / kMonthsPerYear);
}

void CCountry::UpdateTotalLeadership()
{
    const CFixedPoint provinces = SumOverProvinces(
        m_controlledProvinces, [](const CProvince& province) { return province.GetLeadershipWithModifiers(); });
    const CFixedPoint factor = CFixedPoint(1) + m_globalModifier.GetValue(kModifierGlobalLeadershipModifier) +
                               m_technology->GetValue(kTechLeadershipGain);
    const CFixedPoint total = (provinces + m_globalModifier.GetValue(kModifierGlobalLeadership)) * factor;
    m_totalLeadership = std::max(total, CFixedPoint(1));
}

// Until units hold their sub-units, every sub-unit counts as active and
// needs no officers.
void CCountry::UpdateUnitTotals()
{
    int subunits = 0;
    m_activeBrigades = 0;
    for (const auto* node = m_units.GetHead(); node; node = node->next) {
        const CUnit& unit = *node->value;
        const int count = unit.GetSubUnitCount();
        subunits += count;
        if (unit.IsArmy())
            m_activeBrigades += count * count;
    }
    m_subunitCount = CFixedPoint(subunits);
    m_officersNeeded = CFixedPoint();
}

// A peaceful country with a large army and little to fear wants more
// consumer goods.
CFixedPoint CCountry::GetTroopConsumerGoodsDemand() const
{
    if (m_atWar || m_totalIc == 0)
        return CFixedPoint();
    const CFixedPoint brigades = CFixedPoint(m_activeBrigades) / CFixedPoint(m_totalIc) *
                                 CFixedPoint(kTroopDemandPerBrigade);
    const CDiplomacyStatus* threat = GetRelation(m_highestThreat);
    const CFixedPoint distance = m_neutrality - (threat ? threat->GetThreat() : CFixedPoint());
    const CFixedPoint share = std::clamp(distance * CFixedPoint(kNeutralityShare), CFixedPoint(), CFixedPoint(1));
    return brigades * share;
}
