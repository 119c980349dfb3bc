// The country AI's jobs that hand its forces to its theatre agents: finished
// units into headquarters or provinces, leaders to units, the sub-units the
// theatres lack to the production script, and air units between theatres.

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "source/ai/aideploymentrating.h"
#include "source/ai/aiunit.h"
#include "source/ai/kovai.h"
#include "source/ai/unitplan.h"
#include "source/country/country.h"
#include "source/country/deployunitcommand.h"
#include "source/economy/construction.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/province.h"
#include "source/map/theatre.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/deployment.h"
#include "source/units/hierarchycommands.h"
#include "source/units/leader.h"
#include "source/units/leadercommands.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"
#include "source/units/trait.h"
#include "source/units/unit.h"

namespace
{

// Starting point for the search in ChooseDeploymentUnit, where a candidate must score strictly
// below this to be chosen.
constexpr float kNoDeploymentScore = 100000.0f;
// Land and air units that reach this size, counting what the same run has already given them,
// receive nothing more. Fleets are exempt.
constexpr int kFullDivision = 3;
constexpr float kLeaderGainNeeded = 1.25f;
constexpr float kLeaderKeepMargin = 0.2f;
constexpr int kTheatreRank = 3;
constexpr int kRequestStep = 100;

// The weight a land candidate of composition class C gives a unit of class
// T; 0 excludes it.
float GetLandWeight(int candidateClass, int typeClass)
{
    // The weight multiplies the size cost in ChooseDeploymentUnit, where the lowest score wins, so
    // 0.5 is a preference and 3.0 a penalty. With two sub-units in an armoured candidate, an
    // armoured unit costs 2 * 10 * 0.5 = 10 and a fast one 2 * 10 * 3 = 60.
    constexpr int kHeadquarters = 0, kArmour = 3, kFast = 4, kFirstSpecial = 5, kLastSpecial = 8;
    if (candidateClass == kHeadquarters)
        return 0.0f;
    if (candidateClass == kArmour)
        return typeClass == kFast ? 3.0f : typeClass == kArmour ? 0.5f : 0.0f;
    if (candidateClass == kFast)
        return typeClass == kArmour ? 3.0f : typeClass == kFast ? 0.5f : 0.0f;
    // Candidates of classes 5 to 8 accept only their own class: class 6 takes class 6 but not
    // class 7.
    if (candidateClass >= kFirstSpecial && candidateClass <= kLastSpecial)
        return typeClass == candidateClass ? 1.0f : 0.0f;
    return 1.0f;
}

// A single sub-unit of another kind fails the whole fleet. An empty list passes, because the loop
// finds nothing to reject.
bool IsSubmarineFleet(const CUnit& fleet)
{
    for (const auto* node = fleet.GetSubUnitList().GetHead(); node; node = node->next) {
        if (!node->value->GetDefinition().IsSub())
            return false;
    }
    return true;
}

// The candidate's weight for a unit of the type; 0 when it may not take it.
float GetDeploymentWeight(CUnit& candidate, const CSubUnitDefinition& type)
{
    if (type.IsAir())
        return candidate.IsAir() ? 1.0f : 0.0f;
    if (type.IsShip()) {
        // A fleet with transport capacity accepts only transports, while a fleet without any may
        // still receive one.
        if (!candidate.IsNavy() || (candidate.GetTransportCapacity() > 0 && !type.IsTransport()))
            return 0.0f;
        return !type.IsSub() || IsSubmarineFleet(candidate) ? 1.0f : 0.0f;
    }
    CArmy* army = candidate.AsArmy();
    return army ? GetLandWeight(army->GetCompositionType(), GetTypeCompositionClass(type)) : 0.0f;
}

// Local industry plus two points per fort level and ten for the capital. Industry 5, fort 2 and
// coastal fort 1 give 5 + 4 + 2 = 11, or 21 in the capital.
float GetProvinceDeploymentValue(const CProvince& province, int capital)
{
    float value = province.GetModifierTotal(kModifierLocalIc).Get() + 2.0f * province.GetFortLevel() +
                  2.0f * province.GetCoastalFortLevel();
    return province.GetId() == capital ? value + 10.0f : value;
}

// The totals are never enlarged, so they must be sized beforehand; types beyond the shorter list
// are skipped. A sign of -1 takes the counts away.
void AddCounts(std::vector<int>& totals, const std::vector<int>& counts, int sign)
{
    for (std::size_t type = 0; type < totals.size() && type < counts.size(); ++type)
        totals[type] += sign * counts[type];
}

} // namespace

// Each finished unit goes to an existing unit if one qualifies, otherwise to a province of the
// capital area. If neither is found, no command is posted and the item is left in the queue.
void CKovAI::DeployUnits()
{
    CCountry* country = GetCountry();
    if (country == nullptr)
        return;
    // Units directed to each receiver in this run, added to its present size so that one small
    // unit does not attract the whole queue.
    std::map<const CUnit*, int> given;
    for (const auto* node = country->GetDeploymentQueue().GetHead(); node; node = node->next) {
        auto* item = dynamic_cast<CUnitDeployment*>(node->value);
        const CUnit* unit = item ? item->GetUnit() : nullptr;
        // ChooseDeploymentUnit reads the first sub-unit without checking, so an empty unit has to
        // be dropped here.
        if (unit == nullptr || unit->GetSubUnitList().IsEmpty())
            continue;
        if (CUnit* receiver = ChooseDeploymentUnit(*item, given)) {
            ++given[receiver];
            Post(CDeployUnitCommand(m_country, item->GetID(), receiver->GetID(), 0));
        } else if (const CProvince* province = ChooseDeploymentProvince(*item)) {
            Post(CDeployUnitCommand(m_country, item->GetID(), CID(), province->GetId()));
        }
    }
}

// Lowest score wins: few sub-units, weighted, less what it lacks of the type.
CUnit* CKovAI::ChooseDeploymentUnit(const CUnitDeployment& item, const std::map<const CUnit*, int>& given) const
{
    const CUnit& unit = *item.GetUnit();
    // The first sub-unit stands for the whole deployment when its type is matched to a receiver.
    const CSubUnitDefinition& type = unit.GetSubUnitList().GetHead()->value->GetDefinition();
    CUnit* best = nullptr;
    float bestScore = kNoDeploymentScore;
    for (const auto* node = GetCountry()->GetUnits().GetHead(); node; node = node->next) {
        CUnit& candidate = *node->value;
        const float weight = GetDeploymentWeight(candidate, type);
        const auto found = given.find(&candidate);
        const int subUnits = candidate.GetSubUnitCount() + (found == given.end() ? 0 : found->second);
        if (weight <= 0.0f || (subUnits >= kFullDivision && !candidate.IsNavy()))
            continue;
        const CProvince* location = candidate.GetLocationProvince();
        // The command takes the unit only where the receiver can hold it.
        if (location == nullptr || !item.CanDeployIn(*location) || !CCountry::CanDeployUnder(unit, candidate))
            continue;
        // An army of 2 sub-units at weight 1 lacking 3 of the type scores 20 - 3 = 17, and loses
        // to one of 1 sub-unit lacking none, at 10. On a tie the earlier unit in the list stays
        // chosen.
        const float score = subUnits * 10.0f * weight - GetTypeShortfall(candidate, type.GetIndex());
        if (score < bestScore) {
            best = &candidate;
            bestScore = score;
        }
    }
    return best;
}

const CProvince* CKovAI::ChooseDeploymentProvince(const CUnitDeployment& item) const
{
    const CCountry& country = *GetCountry();
    const COwnerArea* area = country.GetCapitalArea();
    if (area == nullptr)
        return nullptr;
    const CProvince* best = nullptr;
    // With a strict comparison from zero, a province without industry, forts or the capital bonus
    // is not chosen, even if it is the only one that can take the unit.
    float bestValue = 0.0f;
    for (const auto* node = area->GetProvinces().GetHead(); node; node = node->next) {
        const CProvince& province = *node->value;
        if (!item.CanDeployIn(province))
            continue;
        const float value = GetProvinceDeploymentValue(province, country.GetTrueCapital());
        if (value > bestValue) {
            best = &province;
            bestValue = value;
        }
    }
    return best;
}

// Builds one tally per sub-unit type: what the theatres can still be assigned, less what is in
// production or awaiting deployment. Only types left above zero are requested, and the old
// requests are dropped first so they do not pile up.
void CKovAI::BuildSubUnitRequests()
{
    m_requests.RemoveAll();
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return;
    std::vector<int> counts(GetSubUnitDataBase().GetCount(), 0);
    for (const auto* node = country->GetProductionQueue().GetHead(); node; node = node->next) {
        const auto* building = dynamic_cast<const CMilitaryConstruction*>(node->value);
        // A construction that is not military yields a null list head, so the loop body is skipped
        // for it.
        for (const auto* brigade = building ? building->GetBrigades().GetHead() : nullptr; brigade;
             brigade = brigade->next)
            --counts[brigade->value->GetType()->GetIndex()];
    }
    for (const auto* node = country->GetDeploymentQueue().GetHead(); node; node = node->next) {
        const auto* item = dynamic_cast<const CUnitDeployment*>(node->value);
        std::vector<int> held;
        if (item != nullptr && item->GetUnit() != nullptr) {
            item->GetUnit()->CountSubUnitsByType(held);
            AddCounts(counts, held, -1);
        }
    }
    // A headquarters can be reached both through its theatre agent and through the strategy's
    // theatres. Remembering those already added keeps its wants from being counted twice.
    std::vector<const CUnit*> counted;
    for (const auto* node = m_theatreAgents.GetHead(); node; node = node->next) {
        if (const CUnit* unit = static_cast<const CAIUnit*>(node->value)->GetUnit()) {
            AddCounts(counts, unit->GetAssignableCount(), 1);
            counted.push_back(unit);
        }
    }
    for (const auto* node = country->GetStrategy().GetAreaTheatres().GetHead(); node; node = node->next) {
        const auto* headquarters = dynamic_cast<const CUnit*>(node->value->GetHeadquarters());
        if (headquarters != nullptr && std::find(counted.begin(), counted.end(), headquarters) == counted.end())
            AddCounts(counts, headquarters->GetAssignableCount(), 1);
    }
    for (int type = 0; type < static_cast<int>(counts.size()); ++type) {
        // A shortage of 3 makes three requests, valued 300, 200 and 100, so the first missing
        // sub-unit of a type weighs the same whichever type it is only when the shortages are
        // equal.
        for (int n = counts[type]; n > 0; --n)
            RequestSubUnit(GetSubUnitDataBase().GetByIndex(type), n * kRequestStep);
    }
}

// Skill, bettered or worsened by each trait as it suits the unit; half for
// police and garrison troops.
float CKovAI::RateLeader(const CLeader& leader, const CUnit& unit)
{
    // Zero marks a leader who cannot serve here; AssignLeaders then never picks him, since his
    // gain stays below the threshold.
    if (!leader.IsValid() || !unit.CanAssignLeader(leader, false))
        return 0.0f;
    // Skill 3 starts at 300; one trait with factor 1.2 makes it 360, and a class 5 army halves
    // that to 180. Factors multiply, so the order of the traits does not matter.
    float rating = leader.GetMaxSkill() * 100.0f;
    for (const auto* node = leader.GetTraits().GetHead(); node; node = node->next)
        rating *= GetTraitFactor(node->value->GetKind(), unit);
    const CArmy* army = const_cast<CUnit&>(unit).AsArmy();
    constexpr int kPoliceClass = 5;
    return army && army->GetCompositionType() == kPoliceClass ? rating / 2.0f : rating;
}

float CKovAI::GetTraitFactor(int kind, const CUnit& unit)
{
    enum
    {
        kSurprise = 1, kSupply = 2, kDefence = 3, kOffence = 4, kWinter = 6, kCombinedArms = 9,
        kOutOfSupply = 10, kEncirclement = 21, kEnvelopment = 22,
    };
    // At least one, because the supply factor divides by it and a unit may have no sub-units.
    const int subUnits = std::max(1, unit.GetSubUnitCount());
    const CProvince* location = unit.GetLocationProvince();
    const CFixedPoint toughness = unit.GetStatistics().GetStatistic(kStatToughness);
    switch (kind) {
    case kSurprise:
    case kDefence:
    case kOffence:
    case kEncirclement:
    case kEnvelopment:
        return 1.2f;
    case kSupply:
        // The mean of supply and fuel use per sub-unit. Four sub-units using 6 supply and 2 fuel
        // give (1.5 + 0.5) / 2 = 1.0; a thriftier unit gives less than 1 and lowers the rating.
        return (unit.GetSupplyConsumption().Get() / subUnits + unit.GetFuelConsumption().Get() / subUnits) / 2.0f;
    case kWinter:
        return location && location->GetWeather().IsFreezing() ? 1.5f : 1.0f;
    case kCombinedArms:
        return toughness >= CFixedPoint(0.33f) && toughness <= CFixedPoint(0.67f) ? 1.5f : 1.0f;
    case kOutOfSupply:
        return unit.GetSupplies() != CFixedPoint(1) ? 1.5f : 1.0f;
    default:
        return 1.1f;
    }
}

// Goes through the units in list order and posts at most one new leader for each. The two lists
// carry the choices made so far in the run, so later units see who is spoken for and who has been
// released.
void CKovAI::AssignLeaders()
{
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return;
    std::vector<const CLeader*> handedOut;
    std::vector<const CLeader*> takenOff;
    const auto contains = [](const std::vector<const CLeader*>& list, const CLeader* leader) {
        return std::find(list.begin(), list.end(), leader) != list.end();
    };
    for (const auto* node = country->GetUnits().GetHead(); node; node = node->next) {
        CUnit& unit = *node->value;
        CLeader* current = unit.GetLeader();
        CLeader* best = current;
        // A unit without a leader starts from 0, and the first suitable candidate is then measured
        // by his plain rating.
        float rating = current ? RateLeader(*current, unit) : 0.0f;
        for (const auto* entry = country->GetActiveLeaders().GetHead(); entry; entry = entry->next) {
            CLeader* leader = entry->value;
            if (!leader->HasRank() || contains(handedOut, leader))
                continue;
            const float r = RateLeader(*leader, unit);
            // The rating rises with each accepted candidate, so the next must beat the new best by
            // a quarter again. From 200, a leader at 260 is taken, and one at 300 after him is
            // not, as 300 / 260 is about 1.15.
            const float gain = rating > 0.0f ? r / rating : r;
            if (gain < kLeaderGainNeeded)
                continue;
            const CUnit* commanded = leader->GetUnit();
            const bool free = commanded == nullptr || contains(takenOff, leader);
            // A leader with a command moves only if the gain outweighs what he is worth there.
            // With a gain of 1.5 and a rating of 300 here, he leaves a unit where he rates 300
            // (1.0 + 0.2) but stays where he rates 420 (1.4 + 0.2).
            if (free || RateLeader(*leader, *commanded) / r + kLeaderKeepMargin <= gain) {
                best = leader;
                rating = r;
            }
        }
        if (best != nullptr && best != current) {
            if (current != nullptr && current->IsValid())
                takenOff.push_back(current);
            Post(CAssignLeaderCommand(unit, *best));
            handedOut.push_back(best);
        }
    }
    m_leadersAssigned = true;
}

// A free ranked general one step from the rank the headquarters asks.
void CKovAI::PromoteLeaders()
{
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return;
    std::vector<const CLeader*> promoted;
    for (const auto* node = country->GetUnits().GetHead(); node; node = node->next) {
        const CUnit& unit = *node->value;
        const CLeader* current = unit.GetLeader();
        // Only armies above division level with no valid leader are considered.
        if ((current != nullptr && current->IsValid()) || !unit.IsArmy() || unit.GetLevel() >= kDivisionLevel)
            continue;
        for (const auto* entry = country->GetActiveLeaders().GetHead(); entry; entry = entry->next) {
            CLeader* leader = entry->value;
            const int rank = leader->GetRank();
            // Levels 0 and 1 both look for rank 3, level 2 for rank 2 and level 3 for rank 1.
            const bool fits = unit.GetLevel() == 0 ? rank == kTheatreRank : rank + unit.GetLevel() - 1 == kTheatreRank;
            if (!leader->HasRank() || !leader->IsLand() || leader->GetUnit() != nullptr || !fits ||
                std::find(promoted.begin(), promoted.end(), leader) != promoted.end())
                continue;
            Post(CPromoteLeaderCommand(*leader, true));
            promoted.push_back(leader);
            // One promotion per vacant headquarters; the list keeps the same leader from being
            // promoted for a second one.
            break;
        }
    }
}

namespace
{

// The sub-unit types the unit allocation moves between theatres.
constexpr ESubUnitSlot kAllocatedSlots[] = {kSlotTacticalBomber, kSlotStrategicBomber, kSlotNavalBomber,
                                            kSlotTransportPlane, kSlotParatrooper};
// Stands in for the holder's want when no agent holds the unit. Subtracting it adds 1000 to the
// score, so unheld units are taken far more readily than held ones.
constexpr int kNoAgentWant = -1000;

// A type missing from the database arrives as index -1 and reads as 0, as does one beyond the end
// of a short list.
int At(const std::vector<int>& values, int index)
{
    return index >= 0 && index < static_cast<int>(values.size()) ? values[index] : 0;
}

CAIUnit* GetTacticalController(const CUnit& unit)
{
    CAIAgent* agent = unit.GetControllingAIUnit();
    return agent != nullptr && agent->IsTacticalAgent() ? static_cast<CAIUnit*>(agent) : nullptr;
}

// What the taker wants of the unit's types beyond what it was given this
// hour, less what the holder would lose of what it wants.
int RateAllocation(CAIUnit& taker, CAIUnit* holder, const std::vector<int>& counts)
{
    int score = 0;
    for (ESubUnitSlot slot : kAllocatedSlots) {
        const CSubUnitDefinition* type = GetSubUnitDataBase().GetFixedType(slot);
        const int index = type ? type->GetIndex() : -1;
        const int count = At(counts, index);
        if (count <= 0)
            continue;
        const int takerWant = At(taker.GetUnit()->GetGroupShortfall(), index);
        const int holderWant = holder ? At(holder->GetUnit()->GetGroupShortfall(), index) : kNoAgentWant;
        const int holderCounter = holder ? At(holder->GetTypeCounters(), index) : 0;
        // If the taker wants 6, the holder 0, and the unit has 2 with both counters at 0, the
        // score is 6 - 2 - (2 + 0) = 2, enough to move it. A want of 5 gives 1, which is not.
        score += takerWant - count - At(taker.GetTypeCounters(), index) - (count + holderWant - holderCounter);
    }
    return score;
}

} // namespace

// Agents choose in list order, and a unit moves at most once per run. The type counters change as
// soon as a unit is taken, so the next one is rated against what the agent has just gained or
// lost.
void CKovAI::AllocateUnits()
{
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return;
    const CSubUnitDefinition* bomber = GetSubUnitDataBase().GetFixedType(kSlotTacticalBomber);
    std::vector<const CUnit*> taken;
    for (const auto* agents = m_theatreAgents.GetHead(); agents; agents = agents->next) {
        auto& taker = *static_cast<CAIUnit*>(agents->value);
        if (taker.GetUnit() == nullptr)
            continue;
        for (const auto* node = country->GetUnits().GetHead(); node; node = node->next) {
            CUnit& unit = *node->value;
            CAIAgent* controller = unit.GetControllingAIUnit();
            CAIUnit* holder = GetTacticalController(unit);
            // Units under an agent that is not tactical, already under the taker, or under a
            // holder without a unit are left alone. The last test also protects RateAllocation,
            // which reads the holder's unit.
            if ((controller != nullptr && (holder == nullptr || holder == &taker || holder->GetUnit() == nullptr)) ||
                std::find(taken.begin(), taken.end(), &unit) != taken.end())
                continue;
            std::vector<int> counts;
            unit.CountSubUnitsByType(counts);
            // Tactical bombers held away from the front, or by nobody, go to a theatre at the
            // front whatever the score says.
            const bool bomberToFront = bomber != nullptr && At(counts, bomber->GetIndex()) > 0 && taker.IsAtFront() &&
                                       (holder == nullptr || !holder->IsAtFront());
            if (RateAllocation(taker, holder, counts) <= 1 && !bomberToFront)
                continue;
            AddCounts(taker.GetTypeCounters(), counts, 1);
            if (holder != nullptr)
                AddCounts(holder->GetTypeCounters(), counts, -1);
            taken.push_back(&unit);
            // The unit leaves its old parent before it joins the new one, so the detach command
            // has to be posted first.
            if (unit.GetParent() != nullptr)
                Post(CDetachUnitCommand(unit));
            Post(CAttachUnitCommand(unit, *taker.GetUnit()));
        }
    }
}
