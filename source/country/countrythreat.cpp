#include <algorithm>

#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/modifiers/modifiertype.h"

namespace
{

constexpr int kLeastShareRaw = 50;
constexpr int kDistanceUnit = 100;

} // namespace

void CCountry::SpreadThreat(CFixedPoint amount, CFixedPoint factor, const CProvince& province)
{
    const CFixedPoint spread = amount * (CFixedPoint(1) + m_globalModifier.GetValue(kModifierThreatImpact));
    const CFixedPoint least = spread * CFixedPoint::FromRawSaturated(kLeastShareRaw);
    const CCurrentGameState& state = GetCurrentGameState();
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        const CCountry* other = state.GetCountryByIndex(index);
        CDiplomacyStatus* status = other && other != this ? other->GetRelation(m_tag) : nullptr;
        const CProvince* capital = other ? other->GetActingCapitalLocation() : nullptr;
        if (status == nullptr || capital == nullptr)
            continue;
        const CFixedPoint distance =
            std::max(province.GetDistanceTo(*capital) / CFixedPoint(kDistanceUnit), CFixedPoint(1));
        const CFixedPoint share = std::max(spread / distance, least);
        status->SetThreat(std::max(status->GetThreat() + share * factor, CFixedPoint()));
    }
}
