/*
 * Changes a country's political state: capital, government, ideology, neutrality, abilities, party
 * popularity, ministers, lifted fog of war and faction membership. Setters with a record flag also
 * enter the change in m_history under today's date. The acting capital is kept apart from the
 * capital and is moved when its province is no longer controlled. Faction, ministers and the like
 * are held as objects that answer IsValid, so the code tests that instead of a null pointer.
 */
#include <algorithm>
#include <cstdint>
#include <limits>

#include "morvanelib/core/random.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/config/defineindex.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/country/countrydate.h"
#include "source/economy/faction.h"
#include "source/economy/government.h"
#include "source/economy/governmentposition.h"
#include "source/economy/ideology.h"
#include "source/economy/minister.h"
#include "source/economy/technology.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/province.h"
#include "source/modifiers/modifiertype.h"

namespace
{

constexpr int kPopularityDrawSite = 2;
constexpr int kMaxAbility = 99;

// Province ids the game state has; anything else means none.
int ValidProvinceId(int province)
{
    // Id 0 is never a real province: with a count of 100, ids 1 to 99 pass and the rest become 0.
    return province > 0 && province < GetCurrentGameState().GetNumProvinces() ? province : 0;
}

const CKovDate& Today()
{
    return GetCurrentGameState().GetDate();
}

} // namespace

// The history takes the id as passed, while m_capital holds 0 for an id out of range. The acting
// capital is not touched.
void CCountry::SetCapital(int province, bool record)
{
    if (record)
        m_history.AddCapitalChange(Today(), province);
    m_capital = ValidProvinceId(province);
}

// The provinces' totals read which of them lie overseas from it.
void CCountry::SetActingCapitalId(int province)
{
    const int acting = ValidProvinceId(province);
    // The test spares the game state a recalculation of all totals when the acting capital stays
    // where it was.
    if (acting != m_actingCapital)
        GetCurrentGameState().SetModifierTotalsStale();
    m_actingCapital = acting;
}

int CCountry::GetHistoricalCapital() const
{
    return m_history.GetFirstCapital(m_capital);
}

// The national modifier is marked stale on every call, but the history entry and the AI update
// happen only for a recorded change.
void CCountry::SetGovernment(CGovernment* government, bool record)
{
    m_government = government;
    GetCurrentGameState().MarkNationalModifierStale(m_tag.GetIndex());
    if (!record)
        return;
    m_history.AddGovernmentChange(Today(), government);
    m_ai.Update();
}

void CCountry::SetRulingIdeology(CIdeology* ideology, bool record)
{
    m_ideology = ideology;
    if (!record)
        return;
    m_history.AddIdeologyChange(Today(), ideology);
}

// The history stores the neutrality reached, not the delta, so the change has to be applied first.
void CCountry::ChangeNeutrality(CFixedPoint delta, bool record)
{
    ChangeNeutrality(delta);
    if (!record)
        return;
    m_history.AddNeutralityChange(Today(), m_neutrality);
}

// Values are held between 0 and 99, and a category index outside the array is ignored.
void CCountry::SetAbility(const CTechnologyCategory& category, CFixedPoint value)
{
    const int index = category.GetIndex();
    if (index >= 0 && index < m_abilities.GetSize())
        m_abilities.SetAt(index, std::clamp(value, CFixedPoint(), CFixedPoint(kMaxAbility)));
}

// Goes through SetAbility for its limits: 97 plus 5 stops at 99, and 2 minus 5 at 0.
void CCountry::AddAbility(const CTechnologyCategory& category, CFixedPoint delta)
{
    SetAbility(category, GetAbility(category) + delta);
}

CFixedPoint CCountry::GetDifficultyBonus() const
{
    CCurrentGameState& state = GetCurrentGameState();
    if (state.IsAIControlled(m_tag))
        return CFixedPoint();
    const int difficulty = state.GetGamePlaySettings().GetDifficulty();
    if (difficulty < CGamePlaySettings::kEasiest || difficulty > CGamePlaySettings::kHardest)
        return CFixedPoint();
    // Difficulty 2 is the neutral point: 1 gives plus one times the define, 3 minus one times it.
    // AI countries have already left with zero.
    return CFixedPoint(2 - difficulty) * GetDefines()->GetMilitary(kMilitaryCombatDifficultyImpact);
}

// The province it may best govern from: many victory points and much
// industry in a large area, on the continent it governs from now.
void CCountry::RelocateActingCapital()
{
    const CProvince* acting = GetActingCapitalLocation();
    if (acting && acting->GetController() == m_tag)
        return;
    // A country holding no land can only sit with its faction leader.
    if (m_controlledProvinces.IsEmpty()) {
        MoveToFactionLeaderCapital();
        return;
    }
    // Starting at 0 with a strict comparison means a province without an area or without worth is
    // never chosen, and the first of equal scores wins. If none scores, the acting capital stays.
    std::int64_t bestScore = 0;
    int best = 0;
    for (const auto* node = m_controlledProvinces.GetHead(); node; node = node->next) {
        const CProvince* province = GetCurrentGameState().GetProvince(node->value);
        if (!province)
            continue;
        const std::int64_t score = GetCapitalScore(*province, acting);
        if (score > bestScore) {
            bestScore = score;
            best = province->GetId();
        }
    }
    if (best != 0)
        SetActingCapitalId(best);
}

// Five victory points and a raw industry value of 2000 make a worth of 7000; an area of size 4
// makes it 28000, and the acting capital's continent triples that to 84000. The 64-bit arithmetic
// leaves room for these products.
std::int64_t CCountry::GetCapitalScore(const CProvince& province, const CProvince* acting) const
{
    const COwnerArea* area = province.GetOwnerArea();
    const std::int64_t worth =
        std::int64_t{province.GetVictoryPoints()} * 1000 + province.GetModifierTotal(kModifierIc).GetRaw();
    std::int64_t score = worth * (area ? area->GetSize() : 0);
    if (acting && province.GetContinent() == acting->GetContinent())
        score *= 3;
    return score;
}

// Takes the leader's acting capital, not its official one, so it follows a leader who has moved.
// The leader itself stays put.
void CCountry::MoveToFactionLeaderCapital()
{
    if (!m_faction->IsValid())
        return;
    const CCountryTag leader = m_faction->GetFactionLeader();
    const CCountry* leading = leader.GetCountry();
    if (leading && !(leader == m_tag))
        SetActingCapitalId(leading->m_actingCapital);
}

// Parties drift towards their organisation, with noise, minus what a
// crowded cabinet costs them.
void CCountry::UpdatePartyPopularity()
{
    const CDefines& defines = *GetDefines();
    const CFixedPoint rate = GetPartyPopChangeRate();
    // A zero rate only switches off the pull towards organisation, which would divide by it.
    // Noise, ruling party support and the minister penalty still apply.
    if (rate == CFixedPoint())
        LogZeroDriftRateOnce();
    const CFixedPoint randomness = defines.GetCountry(kCountryPopularitiyRandomness);
    const CIdeologyDataBase& ideologies = GetIdeologyDataBase();
    for (int index = 0; index < ideologies.GetCount(); ++index) {
        const CIdeology& ideology = *ideologies.GetByIndex(index);
        const CFixedPoint popularity = m_popularity.GetValue(ideology);
        CFixedPoint change;
        // With organisation 30, popularity 20 and a rate of 10 the party gains 1; a higher rate
        // means slower drift.
        if (rate != CFixedPoint())
            change = (m_organization.GetValue(ideology) - popularity) / rate;
        if (&ideology == m_ideology)
            change += m_globalModifier.GetValue(kModifierRulingPartySupport);
        // Subtracting half the randomness centres the noise, so a draw of 0.5 changes nothing.
        change += randomness * GetRandomFixedPoint(kPopularityDrawSite) - randomness / CFixedPoint(2);
        change -= GetMinisterDissentPenalty(ideology);
        m_popularity.SetValue(ideology, popularity + change, kCauseDrift);
    }
}

// The flag is static, so the message appears once per run for all countries together.
void CCountry::LogZeroDriftRateOnce()
{
    static bool logged = false;
    if (logged)
        return;
    logged = true;
    CLogStream(__FILE__, __LINE__, LOG_GAME) << "PARTY_POP_CHANGE_RATE is 0: parties do not drift\n";
}

CFixedPoint CCountry::GetPartyPopChangeRate()
{
    return GetDefines()->GetCountry(kCountryPartyPopChangeRate);
}

// A single minister costs nothing. With dissent 10, three ministers and a define of 0.01 the party
// loses 0.3.
CFixedPoint CCountry::GetMinisterDissentPenalty(const CIdeology& ideology) const
{
    const int ministers = CountMinistersOf(ideology);
    if (ministers < 2)
        return CFixedPoint();
    return m_dissent * CFixedPoint(ministers) * GetDefines()->GetCountry(kCountryElectionMinisterDissentPenalty);
}

// Positions from index 1 up.
int CCountry::CountMinistersOf(const CIdeology& ideology) const
{
    int count = 0;
    for (int index = 1; index < m_positionMinisters.GetSize(); ++index) {
        const CMinister* minister = m_positionMinisters.GetAt(index);
        if (minister->IsValid() && minister->GetIdeology() == &ideology)
            ++count;
    }
    return count;
}

// With all unset only slots without a valid minister are filled. With it set, slots are replaced,
// but one for which nobody is found keeps its holder. The result is the end of the index range
// walked, not the number of appointments.
int CCountry::AutoAppointMinisters(bool all, bool checkGovernment)
{
    const CGovernmentPositionDataBase& positions = GetGovernmentPositionDataBase();
    const int count = std::min(positions.GetCount(), m_positionMinisters.GetSize());
    for (int index = 1; index < count; ++index) {
        const CGovernmentPosition& position = *positions.GetByIndex(index);
        if (!all && m_positionMinisters.GetAt(index)->IsValid())
            continue;
        if (checkGovernment && !m_government->HasPosition(position))
            continue;
        if (CMinister* minister = FindMinisterFor(position, index))
            m_positionMinisters.SetAt(index, minister);
    }
    return count;
}

CMinister* CCountry::FindMinisterFor(const CGovernmentPosition& position, int index) const
{
    for (const auto* node = m_ministers.GetHead(); node; node = node->next) {
        CMinister* minister = node->value;
        // The first match in list order is taken. Below index 2 any minister of an ideology the
        // government accepts will do, whether or not he lists the position.
        if (m_government->HasEntry(minister->GetIdeology()) && (index < 2 || minister->HasPosition(&position)))
            return minister;
    }
    return nullptr;
}

// There is one live entry for each tag: a second call overwrites the end date, even with an
// earlier one, and does not add to it.
void CCountry::RemoveFogOfWarFor(const CCountryTag& tag, int months)
{
    const CKovDate end = MonthsFromToday(months);
    for (auto* node = m_removeFow.GetHead(); node; node = node->next) {
        if (!node->deleted && node->value->GetTag().GetIndex() == tag.GetIndex()) {
            node->value->SetDate(end);
            return;
        }
    }
    m_removeFow.AddTail(new CCountryDate(tag, end));
}

// Counts past the last representable hour stop there.
CKovDate CCountry::MonthsFromToday(int months)
{
    CKovDate end = Today();
    constexpr int kLongestMonthHours = 31 * CKovDate::kHoursPerDay;
    // Counting each month as 31 days overstates its length, so the end date cannot run past the
    // largest int.
    const int lastMonth = (std::numeric_limits<int>::max() - end.GetHourCount()) / kLongestMonthHours;
    end.AddMonths(std::clamp(months, -lastMonth, lastMonth));
    return end;
}

bool CCountry::HasFogOfWarRemovedFor(int tagIndex) const
{
    for (const auto* node = m_removeFow.GetHead(); node; node = node->next) {
        // The comparison is strict, so the end date itself no longer counts, in step with
        // UpdateRemoveFow, which drops entries dated today or earlier.
        if (!node->deleted && node->value->GetTag().GetIndex() == tagIndex)
            return Today() < node->value->GetDate();
    }
    return false;
}

void CCountry::UpdateRemoveFow()
{
    const CKovDate& today = Today();
    m_removeFow.BeginWalk();
    for (auto* node = m_removeFow.GetHead(); node;) {
        // The next node is read before the removal. The value is deleted at once, so walks over
        // this list must test the deleted flag before they touch a value.
        auto* next = node->next;
        if (!node->deleted && node->value->GetDate() <= today) {
            delete node->value;
            m_removeFow.RemoveNode(node);
        }
        node = next;
    }
    m_removeFow.RemoveMarked();
}

void CCountry::LeaveFaction(bool recordHistory)
{
    if (!m_faction->IsValid())
        return;
    // The old faction is kept in a local because m_faction is replaced before the history entry
    // needs it. The modifier and the rules are rebuilt last, so that they see the country without
    // its faction.
    CFaction* left = m_faction;
    left->RemoveMember(m_tag);
    m_faction = GetNullFaction();
    if (recordHistory)
        m_history.AddFactionLeave(Today(), left);
    UpdateGlobalModifier();
    RebuildRules();
}
