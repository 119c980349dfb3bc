/*
 * Keeps the units of each land side sorted into frontline, reserves and retreat list, and moves
 * them between these as the battle goes on. Deploy splits the side once by score; later arrivals
 * go to the reserves, from which UpdateFrontline fills gaps through ReinforceFromReserve. Both let
 * a unit in while the free width is not negative, so the last one may overrun it. The deployed
 * flag separates the time before and after that split and also steers loading. CLandCombat makes
 * the two sides and deploys them at the start or after a load.
 */
#include "source/combat/landcombat.h"

#include <memory>
#include <utility>
#include <vector>

#include "morvanelib/core/random.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/combat/combatprovinces.h"
#include "source/game/gamestate.h"
#include "source/game/ref.h"
#include "source/units/leader.h"
#include "source/units/militarydefines.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/units/unitlist.h"

namespace {

// The draw site of the reserves' draws.
constexpr int kReserveDrawSite = 0;
// A brigade or wing counts its strength a hundredfold in the side's size.
constexpr int kRegimentSizeFactor = 100;
const CFixedPoint kOne(1);

void WriteList(CTokenWriter& writer, int key, const CList<CUnit*>& units)
{
    for (const auto* node = units.GetHead(); node; node = node->next)
        CRef(node->value).Write(writer, key);
}

CFixedPoint StatisticOf(const CUnit& unit, ESubUnitStatistic statistic)
{
    return unit.GetStatistics().GetStatistic(statistic);
}

CFixedPoint SumOfWidths(const CList<CUnit*>& units)
{
    CFixedPoint width;
    for (const auto* node = units.GetHead(); node; node = node->next)
        width += node->value->GetCombatWidth();
    return width;
}

} // namespace

void CLandCombatant::WriteFields(CTokenWriter& writer)
{
    // The base fields go first because ReadListEntry accepts just those units the side already
    // holds when a list entry is read.
    CCombatant::WriteFields(writer);
    WriteList(writer, kKeywordFront, m_frontline);
    WriteList(writer, kKeywordReserves, m_reserves);
    WriteList(writer, kKeywordRetreat, m_retreatList);
}

// Units read under "unit" are placed by the lists that follow them.
void CLandCombatant::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordFront:
        ReadListEntry(reader, m_frontline);
        break;
    case kKeywordReserves:
        ReadListEntry(reader, m_reserves);
        break;
    case kKeywordRetreat:
        ReadListEntry(reader, m_retreatList);
        break;
    default:
        // With the flag down, a unit added during the base class's read is not put into the
        // reserves by AddUnit; the list entries place it instead.
        m_deployed = false;
        CCombatant::ReadField(reader, key);
    }
    m_deployed = true;
}

// Only a unit of the side enters a list, and only one of them.
void CLandCombatant::ReadListEntry(CTokenReader& reader, CList<CUnit*>& list)
{
    CRef ref;
    ref.Read(reader);
    // The reference has been consumed by now, so the reader stands at the next field even when the
    // save is merely being checked.
    if (IsCheckingSaveGame())
        return;
    CUnit* unit = ref.ResolveUnit();
    if (!unit || !GetUnits().Contains(unit))
        return;
    // Leaving the other lists first keeps a unit in one list at most. A unit saved under both the
    // front and the reserves ends in whichever was read last.
    RemoveFromLists(*unit);
    list.AddTail(unit);
}

void CLandCombatant::AfterRead()
{
    // Reading any field raised the flag, which would make Deploy return at once; lowering it lets
    // a side with unplaced units be deployed.
    if (m_frontline.IsEmpty() && m_reserves.IsEmpty() && m_retreatList.IsEmpty() && !GetUnits().IsEmpty())
        m_deployed = false;
}

void CLandCombatant::AddUnit(CUnit& unit)
{
    CCombatant::AddUnit(unit);
    for (const auto* node = unit.GetSubUnitList().GetHead(); node; node = node->next) {
        const CSubUnit& subUnit = *node->value;
        const int factor = subUnit.IsRegiment() ? kRegimentSizeFactor : 1;
        // The product is cut to a whole number for each subunit: a regiment at strength 0.256 adds
        // 25, while another kind at 12.9 adds 12.
        AddToSize(subUnit.GetDefinition().GetIndex(), (subUnit.GetStrength() * CFixedPoint(factor)).GetTruncated());
    }
    // Before the deployment the unit stays out of the lists, since Deploy goes through all units
    // of the side and would place it a second time.
    if (m_deployed && !m_reserves.Contains(&unit))
        m_reserves.AddTail(&unit);
}

void CLandCombatant::RemoveUnit(CUnit& unit, bool destroyed)
{
    CCombatant::RemoveUnit(unit, destroyed);
    RemoveFromLists(unit);
}

void CLandCombatant::RemoveFromLists(CUnit& unit)
{
    m_frontline.Remove(&unit);
    m_reserves.Remove(&unit);
    m_retreatList.Remove(&unit);
}

CFixedPoint CLandCombatant::GetOrganisation() const
{
    return CUnitList(m_frontline).GetAverageOrganisation();
}

// 1.0 itself counts as disorganised here.
bool CLandCombatant::IsDisorganised() const
{
    // This also keeps the divisor below from being zero.
    if (m_frontline.IsEmpty())
        return true;
    CFixedPoint sum;
    for (const CList<CUnit*>* list : {&m_frontline, &m_retreatList}) {
        for (const auto* node = list->GetHead(); node; node = node->next)
            sum += node->value->GetAverageOrganisation();
    }
    // Reserves have no part in the average. Two frontline units at 2.0 and 0.5 with one fallen
    // back at 0.5 give 3.0 / 3 = 1.0, which is disorganised.
    return sum / CFixedPoint(m_frontline.GetSize() + m_retreatList.GetSize()) <= kOne;
}

int CLandCombatant::GetAttackDirectionCount() const
{
    const CProvince* province = GetCombat().GetProvince();
    return CountDistinctProvinces(GetUnits(), [province](const CUnit& unit) { return GetStandingProvince(unit, province); });
}

CFixedPoint CLandCombatant::GetDeploymentScore(const CUnit& unit) const
{
    CFixedPoint sum = StatisticOf(unit, kStatSoftAttack) + StatisticOf(unit, kStatHardAttack);
    if (IsAttacker())
        sum += StatisticOf(unit, kStatToughness);
    else
        sum += StatisticOf(unit, kStatDefensiveness) + CFixedPoint(unit.GetLeader()->GetSkill());
    // The added one keeps a unit without attack or defence values from scoring zero, so such units
    // still rank by organisation and strength.
    return (sum + kOne) * unit.GetAverageOrganisation() * unit.GetStrength();
}

// A unit scoring as one already placed goes after it.
void CLandCombatant::Deploy()
{
    if (m_deployed)
        return;
    m_deployed = true;
    std::vector<std::pair<CFixedPoint, CUnit*>> ranked;
    for (const auto* node = GetUnits().GetHead(); node; node = node->next) {
        CUnit* unit = node->value;
        // A unit unable to fight is not ranked and waits in the reserves, where
        // ReinforceFromReserve passes it over until it can fight.
        if (!unit->CanFight()) {
            m_reserves.AddTail(unit);
            continue;
        }
        const CFixedPoint score = GetDeploymentScore(*unit);
        auto position = ranked.begin();
        while (position != ranked.end() && position->first >= score)
            ++position;
        ranked.insert(position, {score, unit});
    }
    const CFixedPoint width = GetCombat().GetCombatWidth();
    auto next = ranked.begin();
    // The width is tested before the unit is added, not after. With a width of 10 and units of 4,
    // the space left runs 10, 6, 2, -2, so three units enter and fill 12.
    for (; next != ranked.end() && width - SumOfWidths(m_frontline) >= CFixedPoint(); ++next)
        m_frontline.AddTail(next->second);
    for (; next != ranked.end(); ++next)
        m_reserves.AddTail(next->second);
}

CFixedPoint CLandCombatant::GetFreeWidth() const
{
    return GetCombat().GetCombatWidth() - SumOfWidths(m_frontline);
}

bool CLandCombatant::HasFreeWidth() const
{
    return GetFreeWidth() >= CFixedPoint();
}

// The whole widths of the side's units that count for the province.
int CLandCombatant::CountWidthFrom(int province) const
{
    const CProvince* battleProvince = GetCombat().GetProvince();
    int width = 0;
    for (const auto* node = GetUnits().GetHead(); node; node = node->next) {
        // Each width is truncated before it is added, so two units of 1.5 count as 2. Units in any
        // of the three lists are counted.
        if (GetStandingProvince(*node->value, battleProvince) == province)
            width += node->value->GetCombatWidth().GetTruncated();
    }
    return width;
}

// Each able reserve draws its chance; a province whose units already fill
// the base width sends its candidates a thousandfold weaker.
CUnit* CLandCombatant::ReinforceFromReserve()
{
    // No reserve enters before the battle has run for some time, so the first hour is fought by
    // the deployed frontline.
    if (GetCombat().GetElapsed() == 0)
        return nullptr;
    const int fullWidth = MilitaryDefine(kMilitaryBaseCombatWidth).GetTruncated();
    const CProvince* battleProvince = GetCombat().GetProvince();
    CUnit* best = nullptr;
    // Starting below zero lets a unit whose score is zero still be chosen; on equal scores the
    // earlier reserve stays.
    CFixedPoint bestScore = kOne.Negate();
    for (const auto* node = m_reserves.GetHead(); node; node = node->next) {
        CUnit* unit = node->value;
        if (!unit->CanFight())
            continue;
        const int percent = (unit->GetBattleReinforceChance(IsAttacker()) * CFixedPoint(100)).GetTruncated();
        if (GetRandomInteger(kReserveDrawSite) % 100 > percent)
            continue;
        CFixedPoint score = unit->GetCombatPower();
        // A power of 50 becomes 0.05 here, so such a unit wins only if candidates from less
        // crowded provinces are absent or very weak.
        if (CountWidthFrom(GetStandingProvince(*unit, battleProvince)) >= fullWidth)
            score = score / CFixedPoint(1000);
        if (score > bestScore) {
            best = unit;
            bestScore = score;
        }
    }
    return best;
}

void CLandCombatant::UpdateFrontline()
{
    for (auto* node = m_frontline.GetHead(); node;) {
        CUnit* unit = node->value;
        // The next node is taken first, because removing the unit takes its node out of the list.
        node = node->next;
        if (unit->CanFight())
            continue;
        m_frontline.Remove(unit);
        RetreatUnit(*unit);
        if (!IsAttacker())
            GetCombat().DamageProvinceBuildings();
    }
    if (HasFreeWidth()) {
        // A new draw is made for each place, so a reserve that failed one may pass the next. When
        // no unit is picked the filling ends, even with width and reserves left.
        while (GetFreeWidth() >= CFixedPoint() && !m_reserves.IsEmpty()) {
            CUnit* unit = ReinforceFromReserve();
            if (!unit)
                break;
            m_reserves.Remove(unit);
            m_frontline.AddTail(unit);
        }
    } else if (!m_frontline.IsEmpty() &&
               SumOfWidths(m_frontline) - m_frontline.GetTailData()->GetCombatWidth() > GetCombat().GetCombatWidth()) {
        // One unit at most steps back in a call, and only if the rest alone exceed the width. At
        // width 10, three units of 5 stay, since 10 is not more than 10.
        CUnit* last = m_frontline.GetTailData();
        m_frontline.RemoveTail();
        m_reserves.AddTail(last);
    }
    // This comes after the filling, so a recovered unit cannot enter the frontline before the next
    // update.
    for (auto* node = m_retreatList.GetHead(); node;) {
        CUnit* unit = node->value;
        node = node->next;
        if (!unit->CanFight())
            continue;
        m_retreatList.Remove(unit);
        m_reserves.AddTail(unit);
    }
}

CLandCombat::CLandCombat()
{
    // Virtual calls in a constructor do not reach a derived class, and the qualified name makes
    // plain that the land sides are made here.
    CLandCombat::CreateCombatants();
}

void CLandCombat::CreateCombatants()
{
    SetCombatants(std::make_unique<CLandCombatant>(*this, true), std::make_unique<CLandCombatant>(*this, false));
}

void CLandCombat::AfterRead()
{
    CCombat::AfterRead();
    if (IsCheckingSaveGame())
        return;
    // The casts hold because CreateCombatants makes both sides as land sides.
    auto* attacker = static_cast<CLandCombatant*>(GetAttacker());
    auto* defender = static_cast<CLandCombatant*>(GetDefender());
    // When neither side has been deployed the battle is treated as not begun, and Start deploys
    // them. If just one has, the other is deployed here and the first returns from Deploy
    // unchanged.
    if (!attacker->IsDeployed() && !defender->IsDeployed()) {
        MarkNotStarted();
        return;
    }
    attacker->Deploy();
    defender->Deploy();
}

void CLandCombat::Start()
{
    static_cast<CLandCombatant*>(GetAttacker())->Deploy();
    static_cast<CLandCombatant*>(GetDefender())->Deploy();
    CCombat::Start();
}
