// What a unit agent knows of its sea transport: which units a landing has
// bound, its fleets' room and the ports of an owner area.

#include "source/ai/aiunit.h"
#include "source/ai/kovai.h"
#include "source/ai/unitplan.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/map/provincetemplate.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"

namespace
{

constexpr float kNoPortScore = 1000000.0f;
constexpr float kPortDistanceBase = 10.0f;
constexpr float kPortLevelShare = 10.0f;

// The naval base level of a province of the area with a port sea zone; 0
// for one that is no port.
int GetPortLevel(const CProvince& province)
{
    const CProvinceTemplate* shape = province.GetTemplate();
    const CProvinceBuilding* base = province.GetNavalBaseBuilding();
    if (shape == nullptr || shape->GetNavalBaseSeaZone() <= 0 || base == nullptr)
        return 0;
    return base->GetLevel().GetTruncated();
}

bool HoldsParatroopers(const CUnit& unit)
{
    const int paratrooper = GetSubUnitDataBase().GetFixedType(kSlotParatrooper)->GetIndex();
    for (const auto* node = unit.GetSubUnitList().GetHead(); node; node = node->next) {
        if (paratrooper > 0 && node->value->GetDefinition().GetIndex() == paratrooper)
            return true;
    }
    return false;
}

} // namespace

bool CAIUnit::IsUnitCommitted(const CUnit& unit) const
{
    const CArmy* army = const_cast<CUnit&>(unit).AsArmy();
    if (army == nullptr)
        return false;
    if (army->GetStagingProvince() > 0 && HoldsParatroopers(unit))
        return true;
    if (army->GetTarget() <= 0)
        return false;
    const CAIAgent* agent = unit.GetControllingAIUnit();
    if (agent == nullptr || !agent->IsTacticalAgent())
        return false;
    const CUnit* planUnit = static_cast<const CAIUnit*>(agent)->GetUnit();
    if (planUnit == nullptr)
        return false;
    const CUnitPlan& plan = planUnit->GetPlan();
    if (plan.GetDebark() != army->GetTarget() || plan.GetEmbark() == 0)
        return false;
    const CProvince* embarkation = GetCurrentGameState().GetProvince(plan.GetEmbark());
    const CProvince* heading = GetHeadingOrLocation(unit);
    return embarkation != nullptr && heading != nullptr && embarkation->GetOwnerArea() != nullptr &&
           embarkation->GetOwnerArea() == heading->GetOwnerArea();
}

int CAIUnit::GetTransportCapacity() const
{
    int capacity = 0;
    for (const auto* node = m_transportFleets.GetHead(); node; node = node->next)
        capacity += node->value->GetTransportCapacity();
    return capacity;
}

CProvince* CAIUnit::FindPortNear(const COwnerArea& area, const CProvince* near) const
{
    CProvince* best = nullptr;
    float bestScore = kNoPortScore;
    for (const auto* node = area.GetProvinces().GetHead(); node; node = node->next) {
        CProvince& port = *node->value;
        const int level = GetPortLevel(port);
        if (level < 1)
            continue;
        const float score = near != nullptr ? (port.GetDistanceTo(*near).Get() + kPortDistanceBase) /
                                                  (static_cast<float>(level) / kPortLevelShare + 1.0f)
                                            : -static_cast<float>(level);
        if (score < bestScore) {
            bestScore = score;
            best = &port;
        }
    }
    return best;
}
