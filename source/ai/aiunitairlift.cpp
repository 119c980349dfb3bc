// A unit agent's airlift: paratroopers wait at their staging province beside
// a transport plane and board it for a drop next to a landing.

#include <map>
#include <vector>

#include "morvanelib/tokens/keywordids.h"
#include "source/ai/aiunit.h"
#include "source/ai/kovai.h"
#include "source/map/province.h"
#include "source/units/transportcommands.h"
#include "source/units/unit.h"
#include "source/units/unitcommand.h"

namespace
{

// The staging province of a division standing in it; null otherwise.
const CProvince* GetWaitingStagingProvince(const CUnit& division)
{
    const CArmy* army = const_cast<CUnit&>(division).AsArmy();
    // A unit that is no army, or whose staging province id is zero or below, counts as not
    // waiting.
    if (army == nullptr || army->GetStagingProvince() <= 0)
        return nullptr;
    const CProvince* staging = FindMapProvince(army->GetStagingProvince());
    return staging != nullptr && division.GetLocationProvince() == staging ? staging : nullptr;
}

} // namespace

// Looks at the plan alone: one division with a staging province set is enough, wherever it stands
// now. AreParatroopersReady is the one that asks whether a division has arrived there.
bool CAIUnit::AreParatroopersPlanned() const
{
    if (m_invasionTargets.IsEmpty() || m_transportAirUnits.IsEmpty())
        return false;
    for (const auto* node = m_paratroopDivisions.GetHead(); node; node = node->next) {
        const CArmy* army = node->value->AsArmy();
        if (army != nullptr && army->GetStagingProvince() > 0)
            return true;
    }
    return false;
}

// A plane unfit to fly ends the search: the planes are taken in order.
bool CAIUnit::AreParatroopersReady() const
{
    const CProvince* staging = nullptr;
    // The first waiting division in list order fixes the staging province; divisions waiting at
    // another one play no part in the answer.
    for (const auto* node = m_paratroopDivisions.GetHead(); node && staging == nullptr; node = node->next)
        staging = GetWaitingStagingProvince(*node->value);
    if (staging == nullptr)
        return false;
    for (const auto* node = m_transportAirUnits.GetHead(); node; node = node->next) {
        if (!node->value->IsEngaged())
            return false;
        if (node->value->GetLocationProvince() == staging)
            return true;
    }
    return false;
}

void CAIUnit::LoadParatroopers(CProvince& target)
{
    // Weight handed out during this call, per plane. It is subtracted together with the weight
    // already aboard, so two divisions are not promised the same room: capacity 10, loaded 4 and
    // given 3 leave 3, so a division of weight 4 tries the next plane.
    std::map<const CUnit*, int> given;
    std::vector<CUnit*> loaded;
    for (const auto* node = m_paratroopDivisions.GetHead(); node; node = node->next) {
        CUnit& division = *node->value;
        const CProvince* staging = GetWaitingStagingProvince(division);
        if (staging == nullptr)
            continue;
        const int weight = division.GetTransportWeight();
        for (const auto* plane = m_transportAirUnits.GetHead(); plane; plane = plane->next) {
            auto* carrier = dynamic_cast<CCarrierUnit*>(plane->value);
            if (carrier == nullptr || carrier->GetLocationProvince() != staging)
                continue;
            const auto found = given.find(carrier);
            const int taken = found != given.end() ? found->second : 0;
            if (carrier->GetTransportCapacity() - carrier->GetLoadedWeight() - taken < weight)
                continue;
            GetCountryAI().Post(CLoadOnPlaneCommand(division, *carrier));
            if (found == given.end())
                loaded.push_back(carrier);
            given[carrier] = taken + weight;
            // A division boards one plane whole and is never split; one that fits no plane here
            // gets no command.
            break;
        }
    }
    // One drop order per plane, however many divisions it was given, and posted after all the
    // boarding commands.
    for (CUnit* plane : loaded)
        GetCountryAI().PostOrder(kKeywordParadropMission, *plane, target.GetId());
}
