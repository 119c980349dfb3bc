/*
 * Runs one day of a country. DailyUpdate calls the steps in turn, from derived state and unity
 * through convoys, goods and spy missions to elections and surrender, and most helpers below serve
 * one of its steps. The Change methods hold national values within their limits, and those for
 * neutrality and war exhaustion also mark the national modifier for a rebuild. The two reset
 * methods at the end clear separate groups of goods ledgers.
 */
#include <algorithm>
#include <cstdint>

#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/minister.h"
#include "source/game/gamestate.h"
#include "source/map/rebelmessages.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/leader.h"

namespace
{

constexpr int kSupplyAveragePeriodDays = 5;

CFixedPoint Clamp(CFixedPoint value, int low, int high)
{
    return std::clamp(value, CFixedPoint(low), CFixedPoint(high));
}

// A source of the country's national modifier: a change marks it for a
// rebuild.
void SetModifierSource(const CCountryTag& country, CFixedPoint& source, CFixedPoint value)
{
    if (value != source)
        GetCurrentGameState().MarkNationalModifierStale(country.GetIndex());
    source = value;
}

} // namespace

// Later steps read what earlier steps wrote, so the order is fixed.
void CCountry::DailyUpdate(CCurrentGameState& state)
{
    const CKovDate today = state.GetDate();
    RefreshDerivedState();
    m_neutrality = Clamp(m_neutrality, 0, 100);
    m_strategicWarfare.DailyUpdate(today);
    // Reads the impacts that the strategic warfare update has just refreshed.
    AddDailyUnity();
    AppointDueMinistersAndLeaders(today);
    // Convoys whose home port is lost return their ships here, in time for RunConvoyAutomation to
    // hand them out again the same day.
    UpdateConvoys();
    ChangeNeutrality(m_globalModifier.GetValue(kModifierNeutralityChange));
    UpdateTotalLeadership();
    CheckDiplomacyStatus(state);
    if (DropsStaleProposals(state))
        DropStaleProposals(today);
    UpdateUnitsAndReturnExpeditions(today);
    UpdateGoodsAndIndustry();
    SendExileGoods();
    ShareSliders();
    ApplyInfluenceUpkeep();
    if (m_tag.IsRebelTag())
        m_dissent = CFixedPoint();
    // Set before RunConvoyAutomation reads the flags, so a country that has just come under the AI
    // is automated the same day.
    if (state.IsAIControlled(m_tag))
        m_autoMaintainConvoy = m_autoSupplyConvoy = m_autoResourceConvoy = m_autoAssignLeaders = true;
    ClampPool();
    RunConvoyAutomation();
    UpdateAIStrategy(today);
    if (Exists() && !m_tag.IsRebelTag())
        UpdateMission();
    m_alignment.UpdateWhenDue(*this, today);
    RunSpyMissions(state);
    UpdateSupplyBalance(today);
    if (Exists() && !m_tag.IsRebelTag())
        GetRebelMessageHandler().CheckRevolts(*this);
    if (IsElectionDue(today))
        UpdateElections(m_tag == state.GetPlayerCountry());
    CheckSurrenderOrExile();
}

// Ministers and leaders whose day has come join those the country may
// appoint and command; one made available already stays listed once.
void CCountry::AppointDueMinistersAndLeaders(const CKovDate& today)
{
    const int day = today.GetTotalDays();
    for (const auto* node = m_ministerDefinitions.GetHead(); node; node = node->next) {
        if (node->value->GetStartDate().GetTotalDays() == day && !m_ministers.Contains(node->value))
            m_ministers.AddTail(node->value);
    }
    for (const auto* node = m_leaders.GetHead(); node; node = node->next) {
        CLeader* leader = node->value;
        // The check for active leaders also protects rank: without it, a leader already in command
        // would be put back to rank 1 on his promotion day.
        if (leader->GetPromotionDate().GetTotalDays() == day && !m_activeLeaders.Contains(leader)) {
            leader->SetRank(1);
            AddActiveLeader(leader);
        }
    }
}

void CCountry::CheckDiplomacyStatus(const CCurrentGameState& state)
{
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        const CCountry* other = state.GetCountryByIndex(index);
        if (other == nullptr || !other->Exists())
            continue;
        if (CDiplomacyStatus* status = GetRelation(other->GetCountryTag()))
            status->BreakAlliance();
    }
}

// Proposals go stale for the AI, and for a player who lets the AI answer
// them.
bool CCountry::DropsStaleProposals(CCurrentGameState& state) const
{
    if (m_aiObject == nullptr)
        return false;
    return state.IsAIControlled(m_tag) ||
           (m_tag == state.GetPlayerCountry() && state.GetLocalPlayer().GetAutomationFlag(0) == 1);
}

void CCountry::RunSpyMissions(const CCurrentGameState& state)
{
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        const CCountry* other = state.GetCountryByIndex(index);
        // The presence list can be shorter than the list of countries, so the index is checked
        // before GetAt.
        if (other == nullptr || !other->Exists() || index >= m_spyPresence.GetSize())
            continue;
        // The mission runs on a local object, so its result has to be stored again with
        // SetSpyPresence.
        CSpyPresence presence = m_spyPresence.GetAt(index);
        if (presence.GetLevel() > CFixedPoint()) {
            presence.RunDailyMission(m_tag, other->GetCountryTag());
            SetSpyPresence(presence);
        }
    }
}

// A thirtieth of the day's unity effects.
void CCountry::AddDailyUnity()
{
    // Summed in 64 bits because the later product with 1000 could overflow an int. A raw sum of
    // 3000, which is 3.0, gives 3000 * 1000 / 30000 = 100, or 0.1; a raw sum below 30 in size
    // gives zero.
    const std::int64_t sum = static_cast<std::int64_t>(m_strategicWarfare.GetBombingImpact().GetRaw()) +
                             m_strategicWarfare.GetAlliesImpact().GetRaw() +
                             m_strategicWarfare.GetConvoyImpact().GetRaw() +
                             m_globalModifier.GetValue(kModifierNationalUnity).GetRaw();
    CFixedPoint delta;
    delta.SetRaw(static_cast<int>(sum * 1000 / 30000));
    ChangeNationalUnity(delta);
}

// Only the floor of zero is kept here; the ceiling of 100 is applied when DailyUpdate next clamps
// neutrality.
void CCountry::ChangeNeutrality(CFixedPoint delta)
{
    SetModifierSource(m_tag, m_neutrality, std::max(m_neutrality + delta, CFixedPoint()));
}

void CCountry::ChangeWarExhaustion(CFixedPoint delta)
{
    SetModifierSource(m_tag, m_warExhaustion, std::max(m_warExhaustion + delta, CFixedPoint()));
}

void CCountry::ChangeNationalUnity(CFixedPoint delta)
{
    // The modifier scales losses as well as gains: a change of 2 with a modifier of 0.25 becomes
    // 2.5, and unity of 99 then stops at 100. SetNationalUnity skips this scaling.
    const CFixedPoint effect = CFixedPoint(1) + m_globalModifier.GetValue(kModifierNationalUnityEffect);
    m_nationalUnity = Clamp(m_nationalUnity + delta * effect, 1, 100);
}

void CCountry::SetNationalUnity(CFixedPoint unity)
{
    m_nationalUnity = Clamp(unity, 1, 100);
}

bool CCountry::IsConvoyAutomationOn() const
{
    return m_autoMaintainConvoy && m_autoSupplyConvoy && m_autoResourceConvoy && m_autoAssignLeaders;
}

void CCountry::UpdateSupplyBalance(const CKovDate& today)
{
    // The day of the month closes a period, not a count of days: 10 and 25 do, 12 does not. The
    // average is the midpoint of the two bounds, so -2 and 6 give 2. The bounds are reset before
    // TrackSupplyBalance, so today's balance already belongs to the new period.
    if (today.GetDayOfMonth() % kSupplyAveragePeriodDays == 0) {
        m_supplyBalanceAverage = m_supplyBalanceMax > m_supplyBalanceMin
                                     ? (m_supplyBalanceMin + m_supplyBalanceMax) / CFixedPoint(2)
                                     : CFixedPoint();
        ResetSupplyBalanceBounds();
    }
    TrackSupplyBalance();
}

void CCountry::TrackSupplyBalance()
{
    const CFixedPoint balance = GetDailyBalance(0);
    m_supplyBalanceMax = std::max(m_supplyBalanceMax, balance);
    m_supplyBalanceMin = std::min(m_supplyBalanceMin, balance);
}

void CCountry::ResetDailyUsage()
{
    for (EGoodsLedger ledger : {kLedgerUsage, kLedgerFromExiles, kLedgerPuppetFrom})
        m_ledgers[ledger].Clear();
}

void CCountry::ResetDailyTrade()
{
    for (EGoodsLedger ledger : {kLedgerConvoyedIn, kLedgerConvoyedOut, kLedgerTradedAway, kLedgerRepaidDebt,
                                kLedgerIncomingDebt, kLedgerTradedFor})
        m_ledgers[ledger].Clear();
}
