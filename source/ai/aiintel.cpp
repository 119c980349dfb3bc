/*
 * Turns spy levels into an estimate of another country's strength. The constructor fixes the
 * factor and the uncertainty; the estimate then sorts their units into seen and unseen and blurs
 * only the unseen sum. GetTheirFactor and HasNoIntel read the spy level anew at each call, so
 * HasNoIntel can disagree with the stored factor. Each estimate advances the AI generator, so the
 * number and order of its draws affect whatever draws next.
 */
#include "source/ai/aiintel.h"

#include <algorithm>

#include "morvanelib/core/fixedpoint.h"
#include "source/ai/ministers.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/economy/spypresence.h"
#include "source/game/commandauthority.h"
#include "source/map/province.h"
#include "source/modifiers/modifier.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/unit.h"
#include "source/units/unitlist.h"

namespace
{

// "SPY_UNIT_DETECTION_CHANCE" and "SPY_INTEL_MISSION_BONUS" among the
// country defines.
constexpr int kCountrySpyUnitDetectionChance = 12;
constexpr int kCountrySpyIntelMissionBonus = 13;
// A province seen this well shows every unit in it.
constexpr int kIntelLevelSeesUnits = 2;
constexpr float kLeastUncertainty = 0.2f;

// The spies of the country in the target; level 0 for no record.
CFixedPoint SpyLevel(const CCountryTag& owner, const CCountryTag& target)
{
    const CCountry* country = GetCommandCountry(owner);
    const CSpyPresence* spies = country ? country->GetSpyPresence(target) : nullptr;
    return spies ? spies->GetLevel() : CFixedPoint();
}

float ToFactor(CFixedPoint level)
{
    return level.Get() / static_cast<float>(kMaxSpyLevel);
}

} // namespace

CAIIntel::CAIIntel(const CCountryTag& ours, const CCountryTag& theirs)
    : m_ours(ours), m_theirs(theirs), m_factor(ToFactor(SpyLevel(ours, theirs)))
{
    // A factor of 0.5 gives 1 - 0.5 + 0.2 = 0.7. Up to a factor of 0.2 the result stays at 1.0,
    // and a factor of 1 reaches the floor of 0.2.
    m_uncertainty = std::clamp(1.0f - m_factor + kLeastUncertainty, kLeastUncertainty, 1.0f);
}

float CAIIntel::GetTheirFactor() const
{
    return ToFactor(SpyLevel(m_theirs, m_theirs));
}

bool CAIIntel::HasNoIntel() const
{
    return SpyLevel(m_ours, m_theirs) < CFixedPoint(1);
}

float CAIIntel::CalculateOurMilitaryStrength() const
{
    const CCountry* ours = GetCommandCountry(m_ours);
    return ours ? CUnitList(ours->GetUnits()).GetTotalStrength().Get() : 0.0f;
}

float CAIIntel::CalculateTheirPercievedMilitaryStrengh() const
{
    const CCountry* ours = GetCommandCountry(m_ours);
    const CCountry* theirs = GetCommandCountry(m_theirs);
    if (ours == nullptr || theirs == nullptr)
        return 0.0f;
    float factor = m_factor;
    const CSpyPresence* spies = ours->GetSpyPresence(m_theirs);
    // A military mission raises the chance to spot units only; the uncertainty stays as the
    // constructor set it.
    if (spies != nullptr && spies->GetMission() == SPYMISSION_MILITARY)
        factor += GetDefines()->GetCountry(kCountrySpyIntelMissionBonus).Get();
    const CFixedPoint hundred(100);
    // In percent, to be compared with a draw modulo 100: a detection define of 0.5 and a factor of
    // 0.5 give 25, which spots on 0 to 24.
    const CFixedPoint chance = GetDefines()->GetCountry(kCountrySpyUnitDetectionChance) * CFixedPoint(factor) * hundred;
    const CModifier& modifier = ours->GetGlobalModifier();
    const CFixedPoint landChance = chance + hundred * modifier.GetValue(kModifierOffmapLandIntel);
    const CFixedPoint seaChance = chance + hundred * modifier.GetValue(kModifierOffmapNavalIntel);
    CFixedPoint seen;
    CFixedPoint unseen;
    for (const auto* node = theirs->GetUnits().GetHead(); node; node = node->next) {
        const CUnit& unit = *node->value;
        // Drawn before the province is looked at, so a unit already in view costs a draw too.
        // Drawing only when needed would shift the numbers that follow.
        const int draw = DrawAI();
        const CProvince* location = unit.GetLocationProvince();
        // A unit without a province counts as not on land and takes the sea chance.
        const bool land = location != nullptr && location->IsLand();
        const bool spotted = (location != nullptr && location->GetIntelLevel(m_ours) >= kIntelLevelSeesUnits) ||
                             CFixedPoint(draw % 100) < (land ? landChance : seaChance);
        (spotted ? seen : unseen) += unit.GetStrength();
    }
    const CFixedPoint scaled = unseen * CFixedPoint(1.0f + m_uncertainty);
    const double uniform = static_cast<double>(DrawAI()) / 2147483648.0;
    // With 100 unseen and an uncertainty of 0.5, scaled is 150 and the noise lies within a quarter
    // of it, so the unseen part counts as roughly 62.5 to 137.5. At an uncertainty of 1 the range
    // widens to roughly 0 to 200.
    const CFixedPoint noise = CFixedPoint((uniform - 0.5) * m_uncertainty) * scaled;
    return (seen + std::max(CFixedPoint(), unseen + noise)).Get();
}
