#include <array>
#include <vector>

#include "source/country/country.h"
#include "source/economy/faction.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/units/unit.h"
#include "source/units/unitprefetch.h"

namespace
{

bool IsEmptyArmy(const CUnit& unit)
{
    return unit.IsArmy() && unit.GetSubUnitCount() == 0;
}

bool HasEmptyArmy(const std::vector<CUnit*>& units)
{
    bool found = false;
    ForEachUnitPrefetched(units, [&found](const CUnit& unit) { found = found || IsEmptyArmy(unit); });
    return found;
}

} // namespace

// Later steps read what earlier steps wrote, so the order is fixed. The
// provinces' hourly steps, run after every country's, add the victory points
// up again.
void CCountry::HourlyUpdate()
{
    CCurrentGameState& state = GetCurrentGameState();
    RemoveEmptyAIArmies(state);
    UpdateUnitTotals();
    if (m_ai.AreTheatresDirty())
        m_ai.PlanTheatres(false);
    else
        m_ai.UpdateTheatrePriorities(IsStrategyHour(state.GetDate()));
    if (m_governmentInExile)
        FollowFactionLeaderInExile();
    if (!m_ownedProvinces.IsEmpty())
        RelocateActingCapital();
    m_provVp = CFixedPoint();
}

// The AI gives up an army that has lost its last sub-unit; a player keeps
// his. Most hours have none, which a look at the units' array finds without
// the list's nodes. Deleting takes the unit out of the list, so the walk
// takes the next node first and the list frees removed nodes only after it.
void CCountry::RemoveEmptyAIArmies(CCurrentGameState& state)
{
    if (!state.IsAIControlled(m_tag) || !HasEmptyArmy(GetUnitArray()))
        return;
    m_units.BeginWalk();
    for (auto* node = m_units.GetHead(); node;) {
        auto* next = node->next;
        CUnit* unit = node->value;
        if (!node->deleted && IsEmptyArmy(*unit))
            state.DeleteUnit(unit);
        node = next;
    }
    m_units.RemoveMarked();
}

namespace
{

int DaysInMonth(const CKovDate& date)
{
    constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return kDays.at(date.GetMonthOfYear());
}

} // namespace

// Until it is set up the strategy is updated daily; then each country
// revisits its military intelligence on a day of its own.
void CCountry::UpdateAIStrategy(const CKovDate& today)
{
    if (!m_ai.IsInitialized() && !m_ai.IsStatic())
        m_ai.Update();
    else if (IsStrategyDay(today))
        m_ai.UpdateMilitaryIntel();
}

bool CCountry::IsStrategyHour(const CKovDate& date) const
{
    return date.GetHour() == m_tag.GetIndex() % CKovDate::kHoursPerDay;
}

bool CCountry::IsStrategyDay(const CKovDate& date) const
{
    return date.GetDayOfMonth() == m_tag.GetIndex() % DaysInMonth(date);
}

// An exile whose seat an enemy holds governs from its faction leader's
// capital.
void CCountry::FollowFactionLeaderInExile()
{
    const CProvince* acting = GetActingCapitalLocation();
    if (acting && IsEnemy(acting->GetController()))
        MoveToFactionLeaderCapital();
}
