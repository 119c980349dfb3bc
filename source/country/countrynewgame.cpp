/*
 * Fills in the state a country needs at the start of a scenario, working it out from the date, the
 * wars and the size of its industry. PrepareNewGame drives the steps in a fixed order, because
 * later ones read what earlier ones leave behind. The months at war, answered by the war
 * exhaustion step, shape both the stockpile and the manpower, and m_maxIc scales the goods, the
 * influence and the spies. Relations come from a Lua hook, called for one pair of countries at a
 * time, and its answer also feeds the spy score.
 */
#include <lua.hpp>

#include <algorithm>

#include "morvanelib/core/truncate.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/lua/luainterface.h"
#include "source/config/defineindex.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/war.h"
#include "source/economy/faction.h"
#include "source/economy/governmentposition.h"
#include "source/economy/ideology.h"
#include "source/economy/minister.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/units/unit.h"

namespace
{

constexpr int kDefaultRelation = 25;
constexpr int kMajorPowerIc = 100;
constexpr int kSubjectResourceCap = 1000;
constexpr int kWarExhaustionCap = 10;
constexpr int kPeaceExhaustionBase = 3;
constexpr const char* kRelationHook = "AI_GenerateNonHistoricalRelation";

// Calendar months only: the day and hour do not count.
int MonthsBetween(const CKovDate& from, const CKovDate& to)
{
    // Counting every month from year zero lets the year wrap by itself: November 1938 to February
    // 1939 is 12 + 2 - 11 = 3. The 31st of one month to the 1st of the next already counts as 1,
    // and a from later than to gives a negative number.
    return 12 * to.GetYear() + to.GetMonthOfYear() - (12 * from.GetYear() + from.GetMonthOfYear());
}

bool OnSameContinent(const CProvince* first, const CProvince* second)
{
    // A country without an acting capital passes null here and shares a continent with nobody.
    return first && second && first->GetContinent() == second->GetContinent();
}

// The hook's number, whole part; an error or anything but a number keeps
// the default.
int CallRelationHook(const CCountryTag& country, const CCountryTag& other)
{
    lua_State* state = GetLuaState(0)->m_state;
    // The height is kept so that the settop at the end can drop the result or the error message on
    // every path; the hook runs once per existing country, and leftovers would pile up on the
    // shared state.
    const int top = lua_gettop(state);
    lua_getglobal(state, kRelationHook);
    lua_pushstring(state, country.GetLetters());
    lua_pushstring(state, other.GetLetters());
    int relation = kDefaultRelation;
    if (CallLuaProtected(state, 2, 1) != LUA_STATUS_OK) {
        // The type is compared strictly, so a string such as "50" is refused although Lua could
        // convert it.
        ReportLuaError(state);
    } else if (lua_type(state, -1) != LUA_TNUMBER) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << kRelationHook << " gave no number for " << country.GetLetters()
                                                  << " and " << other.GetLetters() << "\n";
    } else {
        const double number = lua_tonumber(state, -1);
        // NaN is the one number that differs from itself, and clamping would not remove it. The
        // clamp comes before the conversion because a double beyond the range of int has no
        // defined int value.
        relation = number == number ? TruncateToInt(std::clamp(number, -1e9, 1e9)) : kDefaultRelation;
    }
    lua_settop(state, top);
    return relation;
}

} // namespace

// What the scenario implies but does not store: the decisions taken, the
// ministers of the day, truces, war exhaustion, a stockpile, influence,
// relations and spies, full manpower and a cabinet.
void CCountry::PrepareNewGame()
{
    const CKovDate today = GetCurrentGameState().GetDate();
    UpdateIndustry(false);
    ExecuteTakenDecisions();
    MakeMinistersAvailable(today);
    SetTruceDates(today);
    const int monthsAtWar = SetStartingWarExhaustion(today);
    FillStartingStockpile(monthsAtWar);
    // Whole division: an m_maxIc of 104 gives an influence of 20.
    m_diploInfluence = CFixedPoint(m_maxIc / 5);
    SetStartingRelations();
    m_technology->Recompute();
    UpdateGlobalModifier();
    UpdateMaxManpower();
    // Starts from m_maxManpower, so it has to follow the update of the maximum.
    SetStartingManpower(monthsAtWar);
    m_lastElection = today;
    AutoAppointMinisters(false, false);
    // Comes after the appointments because the fallback reads the minister in a cabinet seat. An
    // ideology that is already valid is left alone.
    if (m_ideology == nullptr || !m_ideology->IsValid())
        m_ideology = GetHeadOfStateIdeology();
}

void CCountry::MakeMinistersAvailable(const CKovDate& today)
{
    for (const auto* node = m_ministerDefinitions.GetHead(); node; node = node->next) {
        CMinister* minister = node->value;
        // The start date is included and the death date is not: a minister who dies today is no
        // longer available. Ministers already in the list are not added twice.
        if (minister->GetStartDate() <= today && today < minister->GetDeathDate() && !m_ministers.Contains(minister))
            m_ministers.AddTail(minister);
    }
}

// A truce the scenario dates in the future is none; the wars in progress
// date theirs today.
void CCountry::SetTruceDates(const CKovDate& today)
{
    for (CDiplomacyStatus* status : m_diplomacyStatus) {
        // The default date stands for no war at all.
        if (status && status->GetLastWarDate() > today)
            status->SetLastWarDate(CKovDate());
    }
    for (const auto* node = GetCurrentGameState().GetActiveWars().GetHead(); node; node = node->next) {
        const CWar& war = *node->value;
        // A war in which the country is on neither side gives a null list, and the inner loop is
        // then skipped.
        const CList<CCountryTag>* enemies =
            war.IsAttacker(m_tag) ? &war.GetDefenders() : war.IsDefender(m_tag) ? &war.GetAttackers() : nullptr;
        for (const auto* enemy = enemies ? enemies->GetHead() : nullptr; enemy; enemy = enemy->next) {
            if (CDiplomacyStatus* status = GetRelation(enemy->value))
                status->SetLastWarDate(today);
        }
    }
}

// Growing with the months at war, fading with the months of peace; answers
// the months at war (0 at peace).
int CCountry::SetStartingWarExhaustion(const CKovDate& today)
{
    // Raw values are thousandths, so this is 0.05 a month.
    const CFixedPoint perMonth = CFixedPoint::FromRawSaturated(50);
    CCurrentGameState& state = GetCurrentGameState();
    if (m_atWar) {
        // With several wars the earliest start counts; overlapping wars are not added up. If no
        // war is found, the start stays today and the months come to 0.
        CKovDate start = today;
        for (const auto* node = state.GetActiveWars().GetHead(); node; node = node->next) {
            if (node->value->IsPartOfWar(m_tag))
                start = std::min(start, node->value->GetFirstHistoryDate());
        }
        const int months = MonthsBetween(start, today);
        // The ceiling of 10 is reached after 200 months; 24 months give 1.2.
        m_warExhaustion = std::min(perMonth * CFixedPoint(months), CFixedPoint(kWarExhaustionCap));
        return months;
    }
    CKovDate end;
    for (const auto* node = state.GetPreviousWars().GetHead(); node; node = node->next) {
        if (node->value->IsPartOfWar(m_tag))
            end = std::max(end, node->value->GetLastHistoryDate());
    }
    const CFixedPoint decay = perMonth * CFixedPoint(MonthsBetween(end, today));
    // The last war to end sets the count: 20 months of peace leave 3 - 1 = 2, and from 60 months
    // on nothing is left.
    m_warExhaustion = std::max(CFixedPoint(kPeaceExhaustionBase) - decay, CFixedPoint());
    return 0;
}

// Days of consumption by industry and army: fewer the longer the war.
void CCountry::FillStartingStockpile(int monthsAtWar)
{
    // Peace gives 5 * 12 + 30 = 90 days, four months of war 70, and ten months or more the floor
    // of 40.
    const int days = 5 * std::max(12 - monthsAtWar, 2) + 30;
    CFixedPoint amount = CFixedPoint(m_maxIc) * CFixedPoint(days);
    // The cap applies to the base amount, before the multiples below: a subject with an m_maxIc of
    // 50 at peace drops from 4500 to 1000, and good 5 still receives 2000. Supplies and fuel are
    // not capped.
    if (m_isSubject && amount > CFixedPoint(kSubjectResourceCap))
        amount = CFixedPoint(kSubjectResourceCap);
    CGoodsPool& pool = *GetPool();
    pool.Add(3, amount);
    pool.Add(4, amount);
    pool.Add(5, amount * CFixedPoint(2));
    pool.Add(6, amount * CFixedPoint::FromRawSaturated(500));
    pool.Add(2, GetDefines()->GetEconomy(kEconomyIcToMoney) * amount * CFixedPoint::FromRawSaturated(50));
    CFixedPoint supplies;
    CFixedPoint fuel;
    // The army's daily needs are summed first and then multiplied by the same number of days.
    for (const auto* node = m_units.GetHead(); node; node = node->next) {
        supplies += node->value->GetSupplyConsumption();
        fuel += node->value->GetFuelConsumption();
    }
    pool.Add(0, CFixedPoint(days) * supplies);
    pool.Add(1, CFixedPoint(days) * fuel);
}

void CCountry::SetStartingRelations()
{
    const CCurrentGameState& state = GetCurrentGameState();
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        const CCountry* other = state.GetCountryByIndex(index);
        CDiplomacyStatus* status = other ? GetRelation(other->GetCountryTag()) : nullptr;
        if (status == nullptr)
            continue;
        int relation = kDefaultRelation;
        // A country that does not exist yet gets the default relation, with neither a hook call
        // nor spies.
        if (other->Exists()) {
            relation = CallRelationHook(m_tag, other->GetCountryTag());
            SetStartingSpies(*other, *status, relation);
        }
        // The hook may answer up to a thousand million, but at a thousand raw units to the whole
        // an int holds little more than two million; a million still fits.
        status->SetValue(CFixedPoint(std::clamp(relation, -1000000, 1000000)));
    }
}

// More spies against the hostile, the near and the strong; the priority
// goes to great powers, neighbours on the continent and enemies.
void CCountry::SetStartingSpies(const CCountry& other, const CDiplomacyStatus& status, int relation)
{
    const int index = other.GetCountryTag().GetIndex();
    // Hostility counts in two steps: a relation of -50 adds 1, one of -150 adds 2.
    int score = (relation < -100 ? 1 : 0) + (relation < 0 ? 1 : 0);
    if (index < m_neighbourFlags.GetSize() && m_neighbourFlags.GetAt(index) != 0)
        ++score;
    // Both must be above 100; a country at exactly 100 is not a major power here.
    int priority = m_maxIc > kMajorPowerIc && other.m_maxIc > kMajorPowerIc ? 1 : 0;
    if (OnSameContinent(GetActingCapitalLocation(), other.GetActingCapitalLocation())) {
        ++score;
        ++priority;
    }
    if (m_faction->IsValid() && other.m_faction->IsValid() && m_faction != other.m_faction) {
        score += 2;
        ++priority;
    }
    if (m_ideology != other.m_ideology)
        ++score;
    // Worked through for two major powers: relation -150, neighbours on one continent, rival
    // factions, different ideologies and at war score 2 + 1 + 1 + 2 + 1 + 2 = 9, with a priority
    // of 1 + 1 + 1 + 2 = 5, which is cut to 3 below.
    if (status.GetWar()) {
        score += 2;
        priority += 2;
    }
    if (status.HasAlliance())
        score -= 2;
    // The loop over the countries can reach the country itself, and it then places spies at home
    // too.
    if (&other == this) {
        score += 3;
        ++priority;
    }
    // Halved in whole numbers: a score of 9 becomes 4. The priority is not halved.
    if (m_maxIc <= kMajorPowerIc)
        score /= 2;
    if (index >= m_spyPresence.GetSize())
        return;
    // The entry is changed as a copy and written back, which keeps its other values; without the
    // SetAt the changes would be lost.
    CSpyPresence presence = m_spyPresence.GetAt(index);
    presence.SetLevel(CFixedPoint(score));
    presence.SetPriority(std::min(priority, 3));
    m_spyPresence.SetAt(index, presence);
}

// At war the army has drawn men for every month fought; without a ceiling
// define there is nothing to draw by.
void CCountry::SetStartingManpower(int monthsAtWar)
{
    m_manpower = m_maxManpower;
    const CFixedPoint ceiling = GetDefines()->GetMilitary(kMilitaryMaxManpower);
    if (!Exists() || !m_atWar || ceiling == CFixedPoint())
        return;
    const CFixedPoint perMonth = CFixedPoint::FromRawSaturated(120);
    // With a maximum of 100, a ceiling of 50 and 10 months: 100 / 50 * (1 + 0.12 * 10) = 4.4
    // drawn, leaving 95.6. The 1 means that even a war begun this month costs something.
    const CFixedPoint drawn = m_maxManpower / ceiling * (CFixedPoint(1) + perMonth * CFixedPoint(monthsAtWar));
    m_manpower = std::max(m_manpower - drawn, CFixedPoint());
}

CIdeology* CCountry::GetHeadOfStateIdeology() const
{
    // Seat 1 is the one asked, so the array needs two entries; otherwise the country's present
    // ideology is answered, which may still be null.
    if (m_positionMinisters.GetSize() < 2)
        return m_ideology;
    CIdeology* ideology = m_positionMinisters.GetAt(1)->GetIdeology();
    return ideology ? ideology : m_ideology;
}
