/*
 * Answers questions about a unit: its counter type, the AI agent in charge, its sub-unit counts,
 * its part in battles and the text of its plan's objectives. The methods are const; the counting
 * ones fill a vector the caller passes. Questions about agents climb the parent chain, while the
 * recursive count goes down through the children.
 */
#include "source/ai/unitplan.h"
#include "source/combat/combat.h"
#include "source/common/nameorempty.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/game/player.h"
#include "source/map/province.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"

namespace {

// Counters show the brigade type from this intel level up.
constexpr int kLowestTypedIntelLevel = 3;

bool HasCountry(const CCombatant& side, const CCountryTag& tag)
{
    return side.GetCountries().Contains(tag);
}

const CCombat* FirstNavalBattleIn(const CProvince& province)
{
    for (const auto* node = province.GetCombats().GetHead(); node; node = node->next) {
        if (node->value->GetKind() == kCombatNaval)
            return node->value;
    }
    return nullptr;
}

void CountByType(const CList<CSubUnit*>& subUnits, std::vector<int>& counts)
{
    for (const auto* node = subUnits.GetHead(); node; node = node->next) {
        const int index = node->value->GetDefinition().GetIndex();
        // Types outside the vector are skipped, so counts must be sized beforehand or nothing is
        // counted.
        if (index >= 0 && index < static_cast<int>(counts.size()))
            ++counts[index];
    }
}

} // namespace

const CString& CUnit::GetCounterTypeKey() const
{
    return GetCounterTypeKeyForLevel(m_intelLevel);
}

const CString& CUnit::GetCounterTypeKeyForLevel(int intelLevel) const
{
    if (intelLevel < kLowestTypedIntelLevel || m_subUnits.IsEmpty())
        return kUnknownCounterType;
    // The first sub-unit stands for the whole unit.
    return m_subUnits.GetHeadData()->GetDefinition().GetKey();
}

CAIAgent* CUnit::GetControllingAIUnit() const
{
    CAIAgent* agent = m_aiUnit;
    // Climbs to the root without stopping, so the topmost agent wins and the unit's own is used
    // only when no ancestor has one.
    for (const CUnit* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent) {
        if (ancestor->m_aiUnit)
            agent = ancestor->m_aiUnit;
    }
    return agent;
}

CAIAgent* CUnit::FindAIUnit() const
{
    // Unlike GetControllingAIUnit, this stops at the nearest agent, beginning with the unit
    // itself.
    for (const CUnit* unit = this; unit; unit = unit->m_parent) {
        if (unit->m_aiUnit)
            return unit->m_aiUnit;
    }
    return nullptr;
}

void CUnit::CountSubUnitsByType(std::vector<int>& counts) const
{
    counts.assign(GetSubUnitDataBase().GetCount(), 0);
    CountByType(m_subUnits, counts);
}

void CUnit::CountSubUnitsByTypeRecursive(std::vector<int>& counts, bool skipAIRun) const
{
    // Sized only when empty, so that the calls for the children add to the same totals; for a
    // fresh count the caller must pass an empty vector.
    if (counts.empty())
        counts.assign(GetSubUnitDataBase().GetCount(), 0);
    CountByType(m_subUnits, counts);
    for (const auto* node = m_children.GetHead(); node; node = node->next) {
        // Skipping a child drops its whole subtree. The unit the call starts at is counted even if
        // it has an agent.
        if (!skipAIRun || !node->value->m_aiUnit)
            node->value->CountSubUnitsByTypeRecursive(counts, skipAIRun);
    }
}

bool CUnit::IsAttackerInCombat() const
{
    if (m_combats.IsEmpty() || !m_location)
        return false;
    // On land a unit with a path counts as the attacker; the sides of a battle are consulted only
    // at sea.
    if (m_location->IsLand())
        return !m_path.IsEmpty();
    const CCombat* battle = FirstNavalBattleIn(*m_location);
    // With no naval battle in the province the unit's own first combat decides; the early return
    // above ensures there is one.
    if (!battle)
        battle = m_combats.GetHeadData();
    return HasCountry(*battle->GetAttacker(), m_owner);
}

bool CUnit::IsLocalPlayerInBattle() const
{
    const CCountryTag& local = GetCurrentGameState().GetLocalPlayer().tag;
    for (const auto* node = m_combats.GetHead(); node; node = node->next) {
        if (HasCountry(*node->value->GetAttacker(), local) || HasCountry(*node->value->GetDefender(), local))
            return true;
    }
    return false;
}

bool CUnit::IsEngaged() const
{
    if (m_retreating || IsInCombat())
        return true;
    // Outside combat and retreat, being able to fight is enough to count as engaged, but not for a
    // unit without sub-units of its own.
    return !m_subUnits.IsEmpty() && CanFight();
}

CString CUnit::GetPlanObjectivesText() const
{
    CString text;
    if (!m_plan->IsActive())
        return text;
    for (const auto* node = m_plan->GetObjectives().GetHead(); node; node = node->next) {
        const CProvince* province = GetCurrentGameState().GetProvince(node->value.GetProvince());
        if (!text.IsEmpty())
            text += ", ";
        text += NameOrEmpty(province);
    }
    return text;
}

CTheatre* CUnit::GetAreaTheatre() const
{
    const CCountry* owner = CountryOf(m_owner);
    return owner ? owner->GetStrategy().GetAreaTheatreOfUnit(*this) : nullptr;
}
