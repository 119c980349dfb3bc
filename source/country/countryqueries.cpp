/*
 * Answers questions about a country from values kept elsewhere in it, with a few small setters
 * beside them. Shares of industry and leadership both go from a slider's percentage through
 * PercentOf. Bad indexes and missing relations, capitals or sliders get a neutral answer such as
 * zero, null, false or a default date, so callers need not check first but cannot always tell the
 * two cases apart.
 */
#include <algorithm>
#include <cstdint>

#include "source/combat/combat.h"
#include "source/common/arrayentry.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/construction.h"
#include "source/economy/distributionsetting.h"
#include "source/economy/faction.h"
#include "source/economy/law.h"
#include "source/game/gamestate.h"
#include "source/map/map.h"
#include "source/map/province.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"

namespace
{

constexpr int kMaxOfficerRatio = 2;
constexpr int kResearchSlider = 3;
// 43,800 hours are 1,825 days, or five years of 365 days.
constexpr int kMissionCooldownHours = 43800;

// A share in percent of a value: value x percent / 1000, then x 0.01, each
// step truncated as the fixed-point product is.
CFixedPoint PercentOf(CFixedPoint value, CFixedPoint percent)
{
    // Raw 10 is 0.01. For 200 at 12.5 percent the first product is 2500 and the second 25. Small
    // values can lose their last thousandths at either step.
    CFixedPoint hundredth;
    hundredth.SetRaw(10);
    return value * percent * hundredth;
}

} // namespace

CProvince* CCountry::GetCapitalLocation() const
{
    return m_capital != 0 ? GetCurrentGameState().GetProvince(m_capital) : nullptr;
}

// Takes the acting capital, not the one GetCapitalLocation answers.
COwnerArea* CCountry::GetCapitalArea() const
{
    const CProvince* capital = GetActingCapitalLocation();
    return capital ? capital->GetOwnerArea() : nullptr;
}

CFixedPoint CCountry::GetOfficerRatio() const
{
    // A country that needs no officers counts as fully staffed, which also avoids dividing by
    // zero.
    if (m_officersNeeded.GetRaw() < 1)
        return CFixedPoint(1);
    // Widened to 64 bits because 3000 officers are raw 3,000,000, and a thousand times that
    // overflows an int. With 2000 needed the result is raw 1500, a ratio of 1.5; the cap is 2.
    const std::int64_t ratio = static_cast<std::int64_t>(m_officers.GetRaw()) * 1000 / m_officersNeeded.GetRaw();
    CFixedPoint result;
    result.SetRaw(static_cast<int>(std::min<std::int64_t>(ratio, kMaxOfficerRatio * 1000)));
    return result;
}

void CCountry::SetUnitTotals(CFixedPoint subunits, CFixedPoint officersNeeded)
{
    m_subunitCount = subunits;
    m_officersNeeded = officersNeeded;
    m_unitTotals.MarkOwnerWalkDue();
}

CFixedPoint CCountry::GetDiplomaticDistance(const CCountryTag& tag) const
{
    const CCountry* other = tag.GetCountry();
    const CProvince* mine = GetActingCapitalLocation();
    const CProvince* theirs = other ? other->GetActingCapitalLocation() : nullptr;
    // An unknown distance is answered as 0, the same as no distance at all.
    if (mine == nullptr || theirs == nullptr || GetMap() == nullptr)
        return CFixedPoint();
    return GetMap()->GetDistance(mine->GetId(), theirs->GetId());
}

bool CCountry::HasFaction() const
{
    // m_faction is used without a null test, here and elsewhere: having no faction must mean an
    // invalid faction object, not a null pointer.
    return m_faction->IsValid();
}

bool CCountry::IsFactionLeader() const
{
    // The member count is tested before the leader is asked for, so an empty faction has no
    // leader.
    return m_faction->IsValid() && m_faction->GetNumberOfMembers() > 0 && m_faction->GetFactionLeader() == m_tag;
}

void CCountry::SetIndustry(int totalIc, int maxIc)
{
    m_totalIc = totalIc;
    m_maxIc = maxIc;
}

CDistributionSetting* CCountry::GetProductionDistributionAt(int index) const
{
    return EntryOrNull(m_distribution, index);
}

CDistributionSetting* CCountry::GetLeadershipDistributionAt(int index) const
{
    return EntryOrNull(m_leadership, index);
}

CFixedPoint CCountry::GetICPart(int index) const
{
    const CDistributionSetting* slider = GetProductionDistributionAt(index);
    return slider ? PercentOf(CFixedPoint(m_totalIc), slider->GetPercentage()) : CFixedPoint();
}

CFixedPoint CCountry::GetUsedIC() const
{
    CFixedPoint used;
    // Adds up the full cost of the whole queue, so the sum may exceed the industry at hand.
    for (const auto* node = m_productionQueue.GetHead(); node; node = node->next)
        used = used + node->value->GetCost();
    return used;
}

CFixedPoint CCountry::GetSubUnitTotal(const CSubUnitDefinition& type) const
{
    return m_unitTotals.GetAmount(type.GetIndex());
}

int CCountry::GetAllowedResearchSlots() const
{
    const CDistributionSetting* research = GetLeadershipDistributionAt(kResearchSlider);
    // A leadership of 20 with 30 percent on research gives 6 slots.
    return research ? PercentOf(m_totalLeadership, research->GetPercentage()).GetRounded() : 0;
}

CKovDate CCountry::GetMissionCooldownEnd() const
{
    CKovDate end = m_lastMissionCancel;
    end.AddHours(kMissionCooldownHours);
    return end;
}

void CCountry::SetLastRebelAcceptance()
{
    m_lastRebelAcceptance = GetCurrentGameState().GetDate();
}

bool CCountry::CanDisbandUnit(const CUnit& unit) const
{
    return !unit.IsInCombat();
}

bool CCountry::CanBuildUnitsIn(const CProvince& province, const CSubUnitDefinition& type) const
{
    // Only regiments need manpower, at least 1 whole unit of it; other types can be built with
    // none left.
    return province.GetController() == m_tag && !province.HasCombatOfKind(kCombatLand) &&
           (m_manpower >= CFixedPoint(1) || !type.IsRegiment());
}

void CCountry::RebuildRules()
{
    // Cleared first, so that the rules of a faction the country has left do not linger.
    m_rules.Clear();
    if (m_faction->IsValid())
        m_rules.Merge(&m_faction->GetRules());
}

CKovDate CCountry::GetDiplomatDate(int index) const
{
    const CDiplomacyStatus* relation = EntryOrNull(m_diplomacyStatus, index);
    return relation ? relation->GetLastSendDiplomat() : CKovDate();
}

bool CCountry::IsSliderLocked(int index) const
{
    // An index without an entry counts as unlocked, and SetSliderLocked ignores it likewise.
    return index >= 0 && index < m_sliderLocks.GetSize() && m_sliderLocks.GetAt(index) > 0;
}

void CCountry::SetSliderLocked(int index, bool locked)
{
    if (index >= 0 && index < m_sliderLocks.GetSize())
        m_sliderLocks.SetAt(index, locked ? 1 : 0);
}

const CGoodsPool& CCountry::GetLedger(EGoodsLedger ledger) const
{
    // Static because a reference is returned: it must outlive the call. Every bad ledger value
    // shares this one empty pool.
    static const CGoodsPool none;
    return ledger >= 0 && ledger < kLedgerCount ? m_ledgers[ledger] : none;
}
