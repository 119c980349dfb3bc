// How a unit agent picks the enemy provinces to attack, gathers the
// divisions next to each, launches when they are strong enough for the
// stance and calls them off when they are not; last it reviews its fights.

#include <cmath>
#include <vector>

#include "morvanelib/tokens/keywordids.h"
#include "source/ai/aistrategy.h"
#include "source/ai/aiunit.h"
#include "source/ai/kovai.h"
#include "source/ai/unitplan.h"
#include "source/combat/combat.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/neighbours.h"
#include "source/map/province.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/order.h"
#include "source/units/unit.h"

namespace
{

// Plans attacks for one unit agent in a single pass. Enemy provinces from the agent's facing list
// are scored and sorted, and for each in turn the armies around it are gathered into attackers,
// defenders and candidates, a battle ratio is estimated, and the attack is launched, called off or
// left as it stands. The lists, stance and priority are members shared by the helpers and are
// rebuilt for each target, so the helpers make sense only inside that target's turn. Battles in
// progress are reviewed once, after all targets.
constexpr float kBlitzPriority = 500.0f;
constexpr float kCorridorPriority = 1000.0f;
constexpr float kWeakAttackFactor = 0.25f;
// An area counts as large only above this size: 5 provinces is still small, 6 is large.
constexpr int kLargeArea = 5;
constexpr int kAxisHit = 90;
constexpr int kAxisNear = 45;
constexpr int kScoreValue = 0;
constexpr int kThreatValue = 1;

struct CTarget
{
    CProvince* province = nullptr;
    float priority = 0.0f;
};

struct CCandidate
{
    CUnit* unit = nullptr;
    float score = 0.0f;
};

// Keeps the list sorted by ascending key. An item with an equal key goes behind those already
// there, so ties stay in the order they were found. Callers wanting the highest first pass a
// negated key.
template <typename T, typename TKey>
void InsertAfterEqual(std::vector<T>& list, const T& item, TKey key)
{
    auto position = list.begin();
    while (position != list.end() && !(key(item) < key(*position)))
        ++position;
    list.insert(position, item);
}

// A province without an owner area gives 0, so it passes every test for a small area.
int AreaSize(const CProvince& province)
{
    return province.GetOwnerArea() != nullptr ? province.GetOwnerArea()->GetSize() : 0;
}

bool HoldsArmies(const CProvince& province)
{
    for (const auto* node = province.GetUnits().GetHead(); node; node = node->next) {
        if (node->value->IsArmy())
            return true;
    }
    return false;
}

// Fixed point against the share rounded to thousandths.
bool MeetsShare(CFixedPoint value, float share)
{
    // The added half thousandth keeps float error from pushing the limit one step down: a share of
    // 0.5 becomes floor(500.5) = 500, so a raw value of 500 passes and 499 fails.
    return value.GetRaw() >= static_cast<int>(std::floor((share + 0.0005f) * 1000.0f));
}

// An order object of the none type counts the same as having no order at all.
bool HasOrder(const CUnit& unit)
{
    return unit.GetOrder() != nullptr && unit.GetOrder()->GetType() != kKeywordNone;
}

} // namespace

// From a priority of 500 upward the target is fought with the blitz stance whatever the plan says,
// which changes the ratios and readiness asked for. At 499 the plan's stance stands.
int GetTargetStance(int planStance, float priority)
{
    return priority >= kBlitzPriority ? CUnitPlan::kStanceBlitz : planStance;
}

// State for one planning pass, built on the stack by PlanAttacks. The constructor reads the plan
// through the agent's unit, so the caller must have checked that the unit is not null.
class CAITacticalUnit::CAttackRun
{
public:
    CAttackRun(CAITacticalUnit& agent, const CCountry& country)
        : m_agent(agent), m_country(country), m_ai(agent.GetCountryAI()), m_plan(agent.GetUnit()->GetPlan())
    {
    }

    bool Run()
    {
        bool launched = false;
        // The call stands left of the || so that it runs for each target; the other way round, the
        // first launch would short-circuit the planning of the rest.
        for (const CTarget& target : RankTargets())
            launched = PlanAttackOn(*target.province, target.priority) || launched;
        ReviewBattles();
        return launched;
    }

private:
    bool IsEnemy(const CProvince* province) const
    {
        return province != nullptr && m_country.IsEnemy(province->GetController());
    }

    bool IsOurs(const CProvince& province) const { return m_country.IsMasterOrSubject(province.GetController()); }

    // Returns the targets with the highest priority first, by sorting on the negated value.
    std::vector<CTarget> RankTargets() const
    {
        std::vector<CTarget> targets;
        for (const auto* node = m_agent.m_facingProvinces.GetHead(); node; node = node->next) {
            CProvince& province = *node->value;
            float priority = 0.0f;
            if (IsEnemy(&province) && RateTarget(province, priority))
                InsertAfterEqual(targets, CTarget{&province, priority}, [](const CTarget& t) { return -t.priority; });
        }
        return targets;
    }

    // Sums over the whole axis, so a target on the path with one of its neighbours also on it
    // earns 90 + 45 = 135. RateTarget adds this for both paths of the plan.
    static int AxisTerm(const CList<int>& axis, const CProvince& target)
    {
        int term = 0;
        for (const auto* node = axis.GetHead(); node; node = node->next) {
            const CProvince* province = GetCurrentGameState().GetProvince(node->value);
            if (province == &target)
                term += kAxisHit;
            else if (province != nullptr && IsLandNeighbour(target, *province))
                term += kAxisNear;
        }
        return term;
    }

    // False for a target the stance drops.
    bool RateTarget(const CProvince& target, float& priority) const
    {
        priority = static_cast<float>(m_plan.GetObjectiveWeight(target)) +
                   10.0f * target.GetModifierTotal(kModifierIc).Get();
        priority += static_cast<float>(AxisTerm(m_plan.GetPath(), target) + AxisTerm(m_plan.GetPath2(), target));
        std::vector<const CProvince*> attackFrom;
        int enemyWeights = 0;
        ForEachLandNeighbour(target, [&](const CProvince& neighbour) {
            if (IsEnemy(&neighbour))
                enemyWeights += m_plan.GetObjectiveWeight(neighbour) / 2;
            else if (IsOurs(neighbour))
                attackFrom.push_back(&neighbour);
        });
        priority += static_cast<float>(enemyWeights);
        const auto score = m_agent.m_targetScores.find(target.GetId());
        priority += score != m_agent.m_targetScores.end() ? score->second : 0.0f;
        // Each friendly province beyond the first to attack from adds 20: three give +40, one
        // gives 0, and none gives -20.
        priority += 20.0f * static_cast<float>(static_cast<int>(attackFrom.size()) - 1);
        // The terms add up: a target that is itself in the corridor gains 1000, and each corridor
        // province beside it adds 500, so touching one is enough for the blitz stance unless other
        // terms are negative or the priority is cut below.
        for (const auto* node = m_agent.m_corridorEnemyProvinces.GetHead(); node; node = node->next) {
            if (node->value == &target)
                priority += kCorridorPriority;
            else if (IsLandNeighbour(target, *node->value))
                priority += kBlitzPriority;
        }
        // The checks below are only for a large area that can be entered from a single province of
        // ours, and corridor-level priority skips them.
        if (priority >= kCorridorPriority || attackFrom.size() != 1 || AreaSize(target) <= kLargeArea)
            return true;
        int ourNeighbours = 0;
        ForEachLandNeighbour(*attackFrom.front(), [&](const CProvince& neighbour) {
            ourNeighbours += IsOurs(neighbour) ? 1 : 0;
        });
        // The source province has at least two neighbours of ours, so the attack does not start
        // from a thin salient and the target keeps its full priority.
        if (ourNeighbours > 1)
            return true;
        const int stance = m_plan.GetStance();
        if (stance == CUnitPlan::kStancePrepare || stance == CUnitPlan::kStanceDefend)
            return false;
        // Quartering can also take away the blitz stance: 800 becomes 200, which is below the 500
        // limit. Stances not named here keep the priority as it is.
        if (stance == CUnitPlan::kStanceAttack)
            priority *= kWeakAttackFactor;
        return true;
    }

    // Returns true only when the attack was launched. A ratio between the call-off limit and the
    // launch limit changes nothing, so armies already on their way keep going without new ones
    // being sent.
    bool PlanAttackOn(CProvince& target, float priority)
    {
        m_stance = GetTargetStance(m_plan.GetStance(), priority);
        m_priority = priority;
        const bool small = AreaSize(target) < kLargeArea + 1;
        // Relies on the order of the stance constants: those above defend count as willing to walk
        // into a province without armies.
        const bool emptyForBlitz = !HoldsArmies(target) && m_stance > CUnitPlan::kStanceDefend;
        // This tests the plan's own stance, not the one raised by priority, so under a preparing
        // plan a high priority alone opens no attack on a large, defended area.
        m_allowed = m_plan.GetStance() != CUnitPlan::kStancePrepare || target.GetController().IsRebelTag() || small ||
                    emptyForBlitz;
        m_attackers.RemoveAll();
        m_defenders.RemoveAll();
        m_support.RemoveAll();
        m_first.clear();
        m_second.clear();
        Gather(target);
        // At this point the attackers are just the armies already heading for the target; each one
        // added later triggers a new estimate.
        float ratio = m_agent.EstimateBattleRatio(m_attackers, m_defenders, target, nullptr, true);
        for (const CCandidate& candidate : m_first)
            TakeFirstWave(*candidate.unit, target, small || emptyForBlitz, ratio);
        if (!m_defenders.IsEmpty() && !target.GetUnits().IsEmpty())
            TakeSecondWave(target, ratio);
        // Support armies are also in the attackers list, so this demands at least one that really
        // moves in: three attackers with two in support pass, three with three do not, and an
        // empty list fails too.
        if (m_allowed && ratio >= GetStanceAttackRatio(m_stance) && m_support.GetSize() < m_attackers.GetSize()) {
            Launch(target);
            return true;
        }
        if (ratio < CallOffRatio())
            CallOff(target);
        return false;
    }

    // A defending stance gives up as soon as the ratio drops below even, while the others hold on
    // down to 0.8.
    float CallOffRatio() const { return m_stance == CUnitPlan::kStanceDefend ? 1.0f : 0.8f; }

    void Gather(CProvince& target)
    {
        ForEachLandNeighbour(target, [&](CProvince& from) {
            if (from.GetOwnerArea() == nullptr || !IsOurs(from))
                return;
            for (const auto* node = from.GetUnits().GetHead(); node; node = node->next) {
                CUnit& army = *node->value;
                if (!army.IsArmy())
                    continue;
                // Only armies of our own tag are candidates, although the provinces around the
                // target may belong to a subject or master. Enemy armies found there count as
                // defenders when their path begins with the target.
                if (army.GetOwner().GetIndex() == m_country.GetCountryTag().GetIndex())
                    ConsiderOwnArmy(army, from, target);
                else if (m_country.IsEnemy(army.GetOwner()) && !army.GetPath().IsEmpty() &&
                         army.GetPath().GetHeadData() == target.GetId())
                    m_defenders.AddTail(&army);
            }
        });
        for (const auto* node = target.GetUnits().GetHead(); node; node = node->next) {
            if (node->value->IsArmy() && m_country.IsEnemy(node->value->GetOwner()))
                m_defenders.AddTail(node->value);
        }
    }

    // Sorts an army into attackers, first wave or second wave, or drops it. One already bound for
    // the target joins the attackers even when new attacks are not allowed, because the ratio and
    // a possible call-off must include it.
    void ConsiderOwnArmy(CUnit& army, const CProvince& from, const CProvince& target)
    {
        if (const CProvince* destination = m_ai.GetDestination(army)) {
            if (destination == &target)
                m_attackers.AddTail(&army);
            // The target is itself an enemy province, so an army just added above leaves here and
            // cannot be listed twice. An army moving to a province that is not hostile may still
            // be diverted, but only against rebels or a small area.
            if (IsEnemy(destination) || (!target.GetController().IsRebelTag() && AreaSize(target) > kLargeArea))
                return;
        }
        // Stranded means it burns fuel and has none left; an army that uses no fuel is never
        // stranded.
        const bool stranded = army.GetFuelConsumption() > CFixedPoint(0) && army.GetFuel() == CFixedPoint(0);
        if (!m_allowed || army.IsInCombat() || army.IsAIReserve() || stranded ||
            (m_agent.m_pocketProvinces.Contains(const_cast<CProvince*>(&from)) && m_priority < kBlitzPriority))
            return;
        int enemies = 0;
        int threat = 0;
        ForEachLandNeighbour(from, [&](const CProvince& neighbour) {
            if (!IsEnemy(&neighbour))
                return;
            ++enemies;
            if (&neighbour != &target && Threatens(from, neighbour))
                ++threat;
        });
        // Low scores are taken first, so armies facing few enemies go before those holding a busy
        // front: with no terrain modifier, one enemy neighbour scores 10 and three score 30.
        const float score = 10.0f * static_cast<float>(enemies) - m_agent.GetTerrainModifier(from, army, true);
        army.SetAIValue(kScoreValue, score);
        // Stored on the army for TakeFirstWave to read in the same target's turn; the next target
        // overwrites it.
        army.SetAIValue(kThreatValue, static_cast<float>(threat));
        const bool ownLoose = army.GetControllingAIUnit() == &m_agent && army.GetChildren().IsEmpty();
        InsertAfterEqual(ownLoose ? m_first : m_second, CCandidate{&army, score},
                         [](const CCandidate& c) { return c.score; });
    }

    // An enemy province from which the one the army stands in could be
    // taken while it is away, and that no army of ours is sent against.
    bool Threatens(const CProvince& from, const CProvince& enemy) const
    {
        CList<CUnit*> coming;
        // An empty enemy province is a threat only if armies are moving into it. The exception is
        // a lone province of ours beside a large enemy area, where even an empty neighbour counts.
        if (!(AreaSize(from) == 1 && AreaSize(enemy) > kLargeArea) && enemy.GetUnits().IsEmpty()) {
            m_agent.CollectArmiesMovingInto(enemy, coming, m_country, true);
            if (coming.IsEmpty())
                return false;
        }
        // Normally only an army standing in the same province can cover the enemy one; with the
        // blitz stance, any army of the country ordered there will do.
        return !IsCovered(from.GetUnits(), enemy) &&
               !(m_stance == CUnitPlan::kStanceBlitz && IsCovered(m_country.GetUnits(), enemy));
    }

    bool IsCovered(const CList<CUnit*>& units, const CProvince& enemy) const
    {
        for (const auto* node = units.GetHead(); node; node = node->next) {
            const CUnit& unit = *node->value;
            if (unit.IsArmy() && unit.GetOwner().GetIndex() == m_country.GetCountryTag().GetIndex() &&
                m_ai.GetOrderTargetProvince(unit) == enemy.GetId())
                return true;
        }
        return false;
    }

    bool IsReady(const CUnit& army) const
    {
        return MeetsShare(army.GetOrganisationFraction(), GetStanceOrganisationNeeded(m_stance)) &&
               MeetsShare(army.GetStrengthFraction(), GetStanceStrengthNeeded(m_stance));
    }

    // Another of our armies out of battle and free stands with it.
    bool IsRelieved(const CUnit& army) const
    {
        const CProvince* location = army.GetLocationProvince();
        if (location == nullptr)
            return false;
        // In a pocket nothing is held back, so the army may leave without a replacement.
        if (m_agent.m_pocketProvinces.Contains(const_cast<CProvince*>(location)))
            return true;
        for (const auto* node = location->GetUnits().GetHead(); node; node = node->next) {
            const CUnit& other = *node->value;
            // Armies already picked for this attack do not count. Of two in one threatened
            // province, the first may be relieved by the second, but the second then finds the
            // first among the attackers and has to stay as support.
            if (&other != &army && other.IsArmy() && m_country.IsMasterOrSubject(other.GetOwner()) &&
                !other.IsInCombat() && !m_agent.IsUnitCommitted(other) &&
                !m_attackers.Contains(const_cast<CUnit*>(&other)))
                return true;
        }
        return false;
    }

    void TakeFirstWave(CUnit& army, const CProvince& target, bool anyReadiness, float& ratio)
    {
        if (army.GetAttackDelay() > CFixedPoint(0))
            return;
        // Once the ratio reaches the second limit, more armies join only if they face at most one
        // enemy province, so the others are kept on their front.
        if (ratio >= GetStanceSecondRatio(m_stance) && CountEnemyNeighbours(army) > 1)
            return;
        if (m_agent.IsUnitCommitted(army) || !(anyReadiness || IsReady(army)))
            return;
        const bool stays = army.GetAIValue(kThreatValue) > 0.0f && !IsRelieved(army);
        m_attackers.AddTail(&army);
        if (stays)
            m_support.AddTail(&army);
        ratio = m_agent.EstimateBattleRatio(m_attackers, m_defenders, target, nullptr, true);
    }

    int CountEnemyNeighbours(const CUnit& army) const
    {
        int enemies = 0;
        if (const CProvince* location = army.GetLocationProvince())
            ForEachLandNeighbour(*location,
                                 [&](const CProvince& neighbour) { enemies += IsEnemy(&neighbour) ? 1 : 0; });
        return enemies;
    }

    // Fills up the attack until the ratio suffices. Everything taken here only supports, so this
    // wave cannot supply the moving attacker that a launch needs. An army without an AI unit is
    // used only if the country is computer controlled.
    void TakeSecondWave(const CProvince& target, float& ratio)
    {
        for (const CCandidate& candidate : m_second) {
            if (ratio >= GetStanceAttackRatio(m_stance))
                return;
            CUnit& army = *candidate.unit;
            if (m_agent.IsUnitCommitted(army) || !(army.GetAIUnit() != nullptr || m_ai.IsComputerControlled()) ||
                !IsReady(army))
                continue;
            m_attackers.AddTail(&army);
            m_support.AddTail(&army);
            ratio = m_agent.EstimateBattleRatio(m_attackers, m_defenders, target, nullptr, true);
        }
    }

    void Launch(const CProvince& target)
    {
        for (const auto* node = m_attackers.GetHead(); node; node = node->next) {
            CUnit& army = *node->value;
            // Armies already heading into enemy land, including those bound for this target, keep
            // their current order instead of getting a new one.
            if (IsEnemy(m_ai.GetDestination(army)) || army.IsRetreating())
                continue;
            if (m_support.Contains(&army))
                m_ai.PostOrder(kKeywordSupportAttack, army, target.GetId());
            else
                m_ai.MoveUnit(army, target.GetId(), 0, false, false);
        }
    }

    void CallOff(const CProvince& target)
    {
        for (const auto* node = m_attackers.GetHead(); node; node = node->next) {
            CUnit& army = *node->value;
            // Candidates picked in this turn but not yet sent have another destination or none, so
            // only armies truly on their way to the target are stopped.
            if (m_ai.GetDestination(army) == &target && !army.IsRetreating())
                m_ai.StopUnit(army);
        }
    }

    void ReviewBattles()
    {
        for (const auto* node = m_agent.m_landUnits.GetHead(); node; node = node->next) {
            CUnit& division = *node->value;
            CProvince* destination = m_ai.GetDestination(division);
            // Attacks on corridor provinces are exempt from the review and carry on whatever the
            // odds.
            if (!division.IsInCombat() || !IsEnemy(destination) ||
                m_agent.m_corridorEnemyProvinces.Contains(destination))
                continue;
            if (m_agent.m_pocketProvinces.Contains(division.GetLocationProvince())) {
                if (!CanBreakOut(division, *destination))
                    m_ai.StopUnit(division);
                // A division in a pocket is judged only on whether it can break out, not on how
                // its fights are going.
                continue;
            }
            ReviewFights(division);
        }
    }

    // The destination touches a friend's land beyond the pocket.
    bool CanBreakOut(const CUnit& division, const CProvince& destination) const
    {
        // Reads the location without a check, so it may be called only for a division that stands
        // in a province.
        const COwnerArea* pocket = division.GetLocationProvince()->GetOwnerArea();
        bool open = false;
        ForEachLandNeighbour(destination, [&](const CProvince& neighbour) {
            open = open || (m_country.IsFriend(neighbour.GetController(), true) && neighbour.GetOwnerArea() != pocket);
        });
        return open;
    }

    void ReviewFights(CUnit& division)
    {
        for (const auto* node = division.GetCombats().GetHead(); node; node = node->next) {
            const CCombat& combat = *node->value;
            const CCombatant* defender = combat.GetDefender();
            const bool defending = defender != nullptr && defender->GetUnits().Contains(&division);
            // A division that is itself under attack stops its own advance once the attacker's
            // share passes one half; exactly 0.5 does not trigger it.
            if (defending && combat.GetAttackerShare().Get() > 0.5f) {
                m_ai.StopUnit(division);
                return;
            }
            const COrder* order = division.GetOrder();
            // Support ends when all units on the attacking side hold an order of some type; a
            // single unit without one keeps it going.
            if (!defending && order != nullptr && order->GetType() == kKeywordSupportAttack &&
                AllOrdered(combat.GetAttacker()))
                m_ai.StopUnit(division);
        }
    }

    // A null or empty side also returns true, since no unit is found without an order.
    static bool AllOrdered(const CCombatant* side)
    {
        for (const auto* node = side != nullptr ? side->GetUnits().GetHead() : nullptr; node; node = node->next) {
            if (!HasOrder(*node->value))
                return false;
        }
        return true;
    }

    CAITacticalUnit& m_agent;
    const CCountry& m_country;
    CKovAI& m_ai;
    const CUnitPlan& m_plan;
    // The stance for the current target, which can be blitz while the plan's own stance is lower.
    int m_stance = CUnitPlan::kStanceDefend;
    float m_priority = 0.0f;
    bool m_allowed = false;
    CList<CUnit*> m_attackers;
    CList<CUnit*> m_defenders;
    // A subset of m_attackers: whatever is added here must be added there too, or the size
    // comparison before a launch loses its meaning.
    CList<CUnit*> m_support;
    std::vector<CCandidate> m_first;
    std::vector<CCandidate> m_second;
};

bool CAITacticalUnit::PlanAttacks(bool)
{
    const CCountry* country = GetCountry();
    // An agent that has both a theatre and a parent plans nothing here. The null checks must come
    // before the run is built, since its constructor follows both pointers.
    if ((HasTheatre() && GetParent() != nullptr) || country == nullptr || GetUnit() == nullptr)
        return false;
    CAttackRun run(*this, *country);
    return run.Run();
}
