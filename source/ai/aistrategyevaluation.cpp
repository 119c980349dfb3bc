/*
 * Scores how one country should treat every other country and which provinces it should take or
 * hold. CAIStrategy::UpdateWhenDue leads to Update, which settles the personality, rebuilds the
 * score lists through Rebuild and then drifts the per-country intel numbers. Rebuild first adds
 * the fixed goals, then lets one CEvaluation run its passes over a snapshot of province and army
 * counts. The order of the passes matters, because later ones read the lists that earlier ones
 * filled: conquest feeds antagonism, and threats and conquest feed friendship.
 */
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/random.h"
#include "source/ai/aistrategy.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/activemission.h"
#include "source/economy/faction.h"
#include "source/economy/goodspool.h"
#include "source/economy/government.h"
#include "source/economy/ideology.h"
#include "source/economy/spypresence.h"
#include "source/events/mission.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/areapath.h"
#include "source/map/map.h"
#include "source/map/neighbours.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/map/theatre.h"
#include "source/map/areaborder.h"
#include "source/modifiers/modifier.h"
#include "source/modifiers/modifiertype.h"
#include "source/script/eventscope.h"
#include "source/units/unit.h"
#include "source/units/unitprefetch.h"

namespace
{

constexpr int kRandomSiteIntel = 48;
constexpr int kMissionGoalWeight = 600;
// The ceiling that Rebuild gives to the threat, antagonise, rival, befriend, vassal and protect
// lists, so that scores from different formulas stay comparable.
constexpr int kListMaximum = 400;
constexpr int kReDoHours = 10 * 24;
// "SPY_UNIT_DETECTION_CHANCE" and "SPY_INTEL_MISSION_BONUS".
constexpr int kCountrySpyUnitDetectionChance = 12;
constexpr int kCountrySpyIntelMissionBonus = 13;
constexpr int kIntelBound = 50;

// Raw values count thousandths: Fx(330) is 0.33 and Fx(75000) is 75. Sums too large for the type
// saturate instead of wrapping.
CFixedPoint Fx(std::int64_t raw)
{
    return CFixedPoint::FromRawSaturated(raw);
}

CFixedPoint Whole(int value)
{
    return CFixedPoint(value);
}

CProvince* ProvinceOf(int id)
{
    return GetCurrentGameState().GetProvince(id);
}

// The head of the chain of overlords; bounded, so that overlords naming
// each other end the climb.
const CCountry* TopOverlord(const CCountry& country)
{
    // A country that is no subject comes back as itself, which AntagonizeAndRival tests by
    // comparing addresses.
    const CCountry* top = &country;
    for (int steps = 0; steps < GetCountryDataBase().GetCount() && top->IsSubject(); ++steps) {
        const CCountry* next = CountryOf(top->GetOverlord());
        // An overlord tag without a country ends the climb at the last country found, so the
        // result is never null.
        if (!next)
            break;
        top = next;
    }
    return top;
}

// Every evaluation counts every country's armies: the walk goes over the
// country's unit array, not the list's nodes.
int CountArmySubUnits(const CCountry& country)
{
    int count = 0;
    ForEachUnitPrefetched(country.GetUnitArray(),
                          [&count](const CUnit& unit) { count += unit.IsArmy() ? unit.GetSubUnitCount() : 0; });
    return count;
}

// The province and army sizes that the comparisons between countries read,
// taken once per evaluation, by country index.
struct CSizes
{
    std::vector<int> provinces;
    std::vector<int> subUnits;

    CSizes()
    {
        const CCountryDataBase& countries = GetCountryDataBase();
        // Slots without a country keep 0 provinces, and IsCandidate turns away whatever has none.
        provinces.assign(countries.GetCount(), 0);
        subUnits.assign(countries.GetCount(), 0);
        for (int index = 0; index < countries.GetCount(); ++index) {
            if (const CCountry* country = countries.GetCountry(index)) {
                provinces[index] = country->GetNumberOfOwnedProvinces();
                subUnits[index] = CountArmySubUnits(*country);
            }
        }
    }
};

// Whether the country is at war with an owner, asked once per owner: the
// conquest scores ask it for every province of the map.
class CEnemyOwners
{
public:
    explicit CEnemyOwners(const CCountry& own) : m_own(own), m_answers(GetCountryDataBase().GetCount(), kUnasked) {}

    bool IsEnemy(const CCountryTag& owner)
    {
        // Rebel tags and indices outside the table are asked directly, so m_answers is never read
        // out of bounds.
        const int index = owner.GetIndex();
        if (owner.IsRebelTag() || index < 0 || index >= static_cast<int>(m_answers.size()))
            return m_own.IsEnemy(owner);
        if (m_answers[index] == kUnasked)
            m_answers[index] = m_own.IsEnemy(owner) ? kEnemy : kNotEnemy;
        return m_answers[index] == kEnemy;
    }

private:
    enum EAnswer : signed char
    {
        kUnasked,
        kNotEnemy,
        kEnemy,
    };

    // Held by reference: the country must outlive this object. Answers are never refreshed either,
    // so one instance should serve a single pass, as in Conquer.
    const CCountry& m_own;
    std::vector<EAnswer> m_answers;
};

// The own country's provinces and cores by id.
struct CConquestFlags
{
    // Both vectors are sized to the map's province count; an id must be checked against that count
    // before it is looked up here.
    std::vector<bool> owned;
    std::vector<bool> cores;
};

// What one evaluation reads of the own country and each other one.
class CEvaluation
{
public:
    // The own tag must have a valid index in the country database, since N and SubUnits index
    // their vectors unchecked. Update turns away null and rebel tags before it gets here.
    CEvaluation(CAIStrategy& strategy, CCountry& own) : m_strategy(strategy), m_own(own), m_index(own.GetCountryTag().GetIndex())
    {
        const CProvince* capital = ProvinceOf(own.GetTrueCapital());
        m_capitalArea = own.GetCapitalArea();
        m_capital = capital;
        // How far diplomatic distance still matters, growing with size up to a cap: 10 provinces
        // give 280, 42 give 1176, and from 43 on it stays at 1200. N can be read here because
        // m_sizes is built before the constructor body runs.
        m_reach = std::min(Whole(28) * Whole(N(m_index)), Whole(1200));
    }

    void Conquer();
    void Defend();
    void Threat();
    void AntagonizeAndRival();
    void BefriendAndVassal();
    void Protect();

private:
    int N(int index) const { return m_sizes.provinces[index]; }
    int SubUnits(int index) const { return m_sizes.subUnits[index]; }
    // One is added on both sides so that an own country without an army does not divide by zero: 9
    // sub-units against 4 give 10 / 5 = 2.
    CFixedPoint ArmyRatio(int c) const { return Whole(SubUnits(c) + 1) / Whole(SubUnits(m_index) + 1); }
    CFixedPoint ProvinceRatio(int c) const { return Whole(N(c)) / Whole(std::max(N(m_index), 1)); }
    // The plain mean of both ratios, above 1 when the other is the stronger: twice the army with
    // equal land gives 1.5.
    CFixedPoint Strength(int c) const { return (ArmyRatio(c) + ProvinceRatio(c)) / Whole(2); }
    bool IsMilitarist() const { return m_strategy.IsMilitarist(); }
    bool IsCandidate(const CCountry& country) const;
    template <typename TVisit>
    void ForEachCandidate(TVisit visit);
    bool SameFaction(const CCountry& other) const { return m_own.HasFaction() && other.GetFaction() == m_own.GetFaction(); }
    bool IsOverlord(const CCountry& other) const { return m_own.IsSubject() && m_own.GetOverlord() == other.GetCountryTag(); }
    // Asks the same as IsNeighbour, so bonuses that test one and bonuses that test the other add
    // up for the same country.
    bool HasBorderContact(const CCountry& other) const { return m_own.IsNeighbour(other.GetCountryTag()); }
    bool IsAllied(const CCountry& other) const;
    // A historical friend the own country does not touch and does not want
    // to antagonise.
    bool IsQuietFriend(const CCountry& other) const;
    bool CapitalAreaBorders(const CCountry& other) const;
    bool CapitalAdjacentTo(const CCountry& other) const;
    CFixedPoint Distance(const CCountry& other) const { return m_own.GetDiplomaticDistance(other.GetCountryTag()); }
    CFixedPoint BorderValue(const CCountry& other) const { return m_own.GetValueToCountry(other.GetCountryTag().GetIndex()); }
    CFixedPoint ConquestValueIn(const CCountry& other) const;
    CFixedPoint FactionThreat(const CCountry& other) const;
    void AddRival(const CCountry& other);
    std::vector<int> PeacefulConquestCandidates(CEnemyOwners& enemies) const;
    std::vector<int> MilitaristConquestCandidates(const CConquestFlags& flags) const;
    void ScoreConquest(int id, const CConquestFlags& flags, CEnemyOwners& enemies);

    CAIStrategy& m_strategy;
    CCountry& m_own;
    int m_index;
    // A snapshot from the start of the evaluation; every pass compares countries by these same
    // numbers.
    CSizes m_sizes;
    // May be null, as may m_capital; the helpers that use them then answer false.
    const COwnerArea* m_capitalArea = nullptr;
    const CProvince* m_capital = nullptr;
    CFixedPoint m_reach;
};

bool CEvaluation::IsCandidate(const CCountry& country) const
{
    // The null and rebel tests have to come before N, which would index the snapshot with whatever
    // such a tag holds. Because the count must be above 0, visitors may divide by N of a
    // candidate.
    const CCountryTag& tag = country.GetCountryTag();
    return !tag.IsNull() && !tag.IsRebelTag() && tag.GetIndex() != m_index && N(tag.GetIndex()) > 0;
}

// Visits in ascending country index. A return inside a visitor ends the work on that one country
// and the walk goes on with the next.
template <typename TVisit>
void CEvaluation::ForEachCandidate(TVisit visit)
{
    const CCountryDataBase& countries = GetCountryDataBase();
    for (int index = 0; index < countries.GetCount(); ++index) {
        CCountry* country = countries.GetCountry(index);
        if (country && IsCandidate(*country))
            visit(*country);
    }
}

bool CEvaluation::IsAllied(const CCountry& other) const
{
    // No relation with the other country counts as no alliance.
    const CDiplomacyStatus* status = m_own.GetRelation(other.GetCountryTag());
    return status && status->HasAlliance();
}

bool CEvaluation::IsQuietFriend(const CCountry& other) const
{
    const CCountryTag& tag = other.GetCountryTag();
    // The antagonism is looked up at each call and not kept, so the answer can change between
    // passes as scores are added.
    return m_own.GetHistoricalFriends().Contains(tag) && !HasBorderContact(other) && m_strategy.GetAntagonism(tag) < 1;
}

bool CEvaluation::CapitalAreaBorders(const CCountry& other) const
{
    // This goes by who controls the bordering land, while CapitalAdjacentTo goes by who owns it;
    // in an occupation the two can differ.
    return m_capitalArea && m_capitalArea->BordersAreaControlledBy(other.GetCountryTag());
}

bool CEvaluation::CapitalAdjacentTo(const CCountry& other) const
{
    // Looks at the neighbours of the capital province itself, a narrower test than the one for its
    // whole area. Both can hold at once, and their multipliers then stack.
    bool adjacent = false;
    if (m_capital)
        ForEachNeighbour(*m_capital, true,
                         [&](CProvince& neighbour) { adjacent = adjacent || neighbour.GetOwner() == other.GetCountryTag(); });
    return adjacent;
}

// The sum of the conquer scores of the other's provinces.
CFixedPoint CEvaluation::ConquestValueIn(const CCountry& other) const
{
    // Needs Conquer to have filled the list; before that the result holds only goals added from
    // elsewhere. Summed in 64 bits and turned into thousandths at the end: scores of 30 and 45
    // give 75, raw 75000.
    std::int64_t sum = 0;
    for (const auto* node = m_strategy.GetConquerProvinces().GetHead(); node; node = node->next) {
        const CProvince* province = ProvinceOf(node->value->GetId());
        if (province && province->GetOwner() == other.GetCountryTag())
            sum += node->value->GetValue();
    }
    return Fx(sum * 1000);
}

// The provinces of the list as flags by id, for look-ups per province.
std::vector<bool> ProvinceFlags(const CList<int>& provinces, int count)
{
    std::vector<bool> flags(count);
    for (const auto* node = provinces.GetHead(); node; node = node->next) {
        // Ids outside the map are dropped rather than trusted to fit the vector.
        if (node->value >= 0 && node->value < count)
            flags[node->value] = true;
    }
    return flags;
}

// Without a militarist's reach only cores and enemy provinces score: the
// own cores and the enemies' owned provinces, merged in ascending id, the
// order of the walk over the map.
std::vector<int> CEvaluation::PeacefulConquestCandidates(CEnemyOwners& enemies) const
{
    std::vector<int> ids;
    const auto add = [&ids](const CList<int>& provinces) {
        for (const auto* node = provinces.GetHead(); node; node = node->next)
            ids.push_back(node->value);
    };
    add(m_own.GetCoreProvinces());
    const CCountryDataBase& countries = GetCountryDataBase();
    for (int index = 0; index < countries.GetCount(); ++index) {
        const CCountry* country = countries.GetCountry(index);
        if (country && enemies.IsEnemy(country->GetCountryTag()))
            add(country->GetOwnedProvinces());
    }
    std::sort(ids.begin(), ids.end());
    // A core held by an enemy is in both sources and would otherwise be scored and added twice.
    // Unique removes only adjacent equals, hence the sort before it.
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// The provinces that one of the list's provinces names as a neighbour: as
// the map makes every adjacency entry at both of its ends, the provinces
// that name one of the list's.
std::vector<bool> NeighbourFlags(const CList<int>& provinces, int count)
{
    std::vector<bool> flags(count);
    const CCurrentGameState& state = GetCurrentGameState();
    for (const auto* node = provinces.GetHead(); node; node = node->next) {
        const CProvince* province = state.GetProvince(node->value);
        if (!province || !province->GetTemplate())
            continue;
        for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies()) {
            // Impassable links are flagged too. That only widens the candidate list, as
            // ScoreConquest skips them when it adds up the border bonus.
            if (adjacency.province >= 0 && adjacency.province < count)
                flags[adjacency.province] = true;
        }
    }
    return flags;
}

// A militarist's score of a province is above 0 only for a core, a province
// of its own, one of an area next to its control or one next to its own
// land: the walk over the map weighs those alone, in ascending id. Areas
// are asked once each, and provinces of one area mostly follow each other.
std::vector<int> CEvaluation::MilitaristConquestCandidates(const CConquestFlags& flags) const
{
    const CCurrentGameState& state = GetCurrentGameState();
    const int count = state.GetNumProvinces();
    const CCountryTag& own = m_own.GetCountryTag();
    const std::vector<bool> nextToOwn = NeighbourFlags(m_own.GetOwnedProvinces(), count);
    std::unordered_map<const COwnerArea*, bool> bordering;
    const COwnerArea* lastArea = nullptr;
    bool lastBorders = false;
    std::vector<int> ids;
    for (int id = 1; id < count; ++id) {
        const CProvince* province = state.GetProvince(id);
        if (!province)
            continue;
        const COwnerArea* area = province->GetOwnerArea();
        // The last area's answer is kept beside the map, so a run of provinces in one area costs
        // no look-up. A province without an area leaves both values untouched, and the test below
        // ignores lastBorders for it.
        if (area && area != lastArea) {
            // Inserts a placeholder and asks the area only if it was not yet known; an area met
            // again later in the walk reuses the stored answer.
            const auto [answer, added] = bordering.try_emplace(area, false);
            if (added)
                answer->second = area->BordersAreaControlledBy(own);
            lastArea = area;
            lastBorders = answer->second;
        }
        if (flags.cores[id] || nextToOwn[id] || (area && lastBorders) || province->GetOwner() == own)
            ids.push_back(id);
    }
    return ids;
}

void CEvaluation::Conquer()
{
    const int count = GetCurrentGameState().GetNumProvinces();
    // Read once: the scores below ask them of every province and of every
    // neighbour.
    const CConquestFlags flags{ProvinceFlags(m_own.GetOwnedProvinces(), count),
                               ProvinceFlags(m_own.GetCoreProvinces(), count)};
    CEnemyOwners enemies(m_own);
    if (IsMilitarist()) {
        for (const int id : MilitaristConquestCandidates(flags))
            ScoreConquest(id, flags, enemies);
        return;
    }
    for (const int id : PeacefulConquestCandidates(enemies)) {
        // These ids come from country lists, not from a walk over the map, so they are checked
        // before they index the flags. The lower bound matches the militarist walk, which starts
        // at 1.
        if (id >= 1 && id < count)
            ScoreConquest(id, flags, enemies);
    }
}

void CEvaluation::ScoreConquest(int id, const CConquestFlags& flags, CEnemyOwners& enemies)
{
    const CCountryTag& own = m_own.GetCountryTag();
    const CCurrentGameState& state = GetCurrentGameState();
    CProvince* province = state.GetProvince(id);
    // Land already under own control is no target, but an own province that someone else occupies
    // passes, since the controller is what is tested.
    if (!province || !province->IsLand() || province->GetOwner().IsNull() || province->GetController() == own)
        return;
    const CCountryTag& owner = province->GetOwner();
    CFixedPoint score;
    // The one part of the score that needs neither a war nor a militarist. An example for a
    // province of a bordering area: a core gives 20, IC 4 with a local bonus of 0.5 gives 2 * 4 *
    // 1.5 = 12, one sea link to own land gives 15, and manpower 3 makes it 50, before any goods.
    if (flags.cores[id])
        score += Whole(20);
    const bool enemy = enemies.IsEnemy(owner);
    if (IsMilitarist() || enemy) {
        const COwnerArea* area = province->GetOwnerArea();
        // The economic value counts only where the area touches own control or the land is the own
        // country's; other targets must score through cores or links to own provinces.
        if ((area && area->BordersAreaControlledBy(own)) || owner == own) {
            const CFixedPoint ic = province->GetModifierTotal(kModifierIc);
            score += Whole(2) * ic * (Whole(1) + province->GetModifierTotal(kModifierLocalIc));
            for (int goods = 0; goods < kGoodsCount; ++goods) {
                if (goods != kGoodsSupplies && goods != kGoodsFuel)
                    score += province->GetCurrentProducing().Get(goods);
            }
            const CCountry* ownerCountry = CountryOf(owner);
            if (enemy && ownerCountry && ownerCountry->GetTrueCapital() == id)
                score += Whole(40);
            if (m_own.GetTrueCapital() == id)
                score += Whole(100);
        }
        if (province->GetTemplate()) {
            for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies()) {
                const int neighbour = adjacency.province;
                // The range tests stand before the flag look-up and guard it.
                if (adjacency.kind == kAdjacencyImpassable || neighbour < 0 ||
                    neighbour >= state.GetNumProvinces() || !flags.owned[neighbour])
                    continue;
                // Counted per link, so a province wedged between several own ones gains from each:
                // three land links give 15, as much as one sea link.
                score += Whole(adjacency.kind == kAdjacencySea ? 15 : 5);
            }
        }
    }
    // Manpower is added only after something else has scored, so it can rank targets but not make
    // one.
    if (score > CFixedPoint())
        m_strategy.AddConquerProvince(id, (score + province->GetManpower()).GetRounded());
}

void CEvaluation::Defend()
{
    for (const auto* node = m_strategy.GetAreaTheatres().GetHead(); node; node = node->next) {
        for (const auto* front = node->value->GetFronts().GetHead(); front; front = front->next) {
            const CCountryTag& enemy = front->value->localEnemy;
            // Fronts against a country the strategy may target are left out here, so they gain no
            // defence score from this loop.
            if (enemy.IsNull() || m_strategy.MayTarget(enemy))
                continue;
            // The integer mean of both scores, which has to exceed 50: 90 and 20 give 55 and
            // count, while 60 and 41 give 50 and do not. Defend runs before Threat and
            // AntagonizeAndRival, so it sees none of what those two add in the same rebuild.
            const int e = (m_strategy.GetAntagonism(enemy) + m_strategy.GetThreat(enemy)) / 2;
            if (e <= 50)
                continue;
            for (const auto* province = front->value->GetHead(); province; province = province->next)
                m_strategy.AddDefendProvince(province->value->GetId(), e);
        }
    }
    m_strategy.AddDefendProvince(m_own.GetTrueCapital(), 200);
    const CCountryTag& own = m_own.GetCountryTag();
    for (const auto* node = m_own.GetControlledProvinces().GetHead(); node; node = node->next) {
        const CProvince* province = ProvinceOf(node->value);
        // Looks for capitals taken from others: foreign-owned provinces under own control that are
        // their owner's true capital. They weigh as much as the own capital.
        const CCountry* owner = province && !(province->GetOwner() == own) ? CountryOf(province->GetOwner()) : nullptr;
        if (owner && owner->GetTrueCapital() == node->value)
            m_strategy.AddDefendProvince(node->value, 200);
    }
}

CFixedPoint CEvaluation::FactionThreat(const CCountry& other) const
{
    // Past this point the other country is in a faction that is not ours, so GetFaction can be
    // used. The ideology that counts is the faction's, not the country's own.
    if (!other.HasFaction() || SameFaction(other))
        return CFixedPoint();
    const CIdeologyGroup* group = other.GetFaction()->GetIdeologyGroup();
    const CString key = group ? group->GetKey() : CString();
    if (key == "fascism")
        return Whole(other.IsFactionLeader() ? 400 : 200);
    if (key == "communism")
        return Whole(other.IsFactionLeader() ? 200 : 100);
    // Leadership makes no difference here, unlike in the two cases above; what counts is our own
    // faction. Without one, a democratic faction adds nothing.
    if (key == "democracy" && m_own.HasFaction()) {
        const CIdeologyGroup* ours = m_own.GetFaction()->GetIdeologyGroup();
        return Whole(ours && ours->GetKey() == "fascism" ? 300 : 200);
    }
    return CFixedPoint();
}

void CEvaluation::Threat()
{
    // An own country without land fears nobody, and the size ratios below would mean nothing for
    // it.
    if (N(m_index) == 0)
        return;
    const CFixedPoint half(0.5f);
    const CFixedPoint oneAndHalf(1.5f);
    ForEachCandidate([&](CCountry& other) {
        const int c = other.GetCountryTag().GetIndex();
        if (SameFaction(other) || IsOverlord(other))
            return;
        // Both must hold: more than three times the land and an army that leaves the other below
        // half. With 40 provinces against 10 and an army ratio of 0.4 the other is ignored.
        if (Whole(N(m_index)) / Whole(N(c)) > Whole(3) && ArmyRatio(c) < half)
            return;
        CFixedPoint threat;
        if (HasBorderContact(other))
            threat += Whole(100);
        threat += FactionThreat(other);
        // A one-province country fears larger ones more: 2 provinces add 100, and 4 or more add
        // 200.
        if (N(m_index) == 1 && N(c) >= 2)
            threat += Whole(50 * std::min(N(c), 4));
        if (GetCurrentGameState().IsAIControlled(other.GetCountryTag()) && other.GetStrategy().IsMilitarist())
            threat *= oneAndHalf;
        const bool neighbour = m_own.IsNeighbour(other.GetCountryTag());
        if (neighbour) {
            // A border value of 2 gives 150. If the other also touches both the capital area and
            // the capital itself, this becomes 150 * 1.5 * 1.5 = 337.5.
            CFixedPoint q = Whole(25) * BorderValue(other) + Whole(100);
            if (CapitalAreaBorders(other))
                q *= oneAndHalf;
            if (CapitalAdjacentTo(other))
                q *= oneAndHalf;
            threat += q;
        }
        // Scales everything gathered so far, so an army half the size of ours halves the threat
        // and one ten times as large only quadruples it.
        threat *= std::min(ArmyRatio(c), Whole(4));
        if (!neighbour) {
            const CFixedPoint distance = Distance(other);
            // A distant country is a threat only if it has both more land and more troops. The
            // threat fades evenly with distance: a reach of 280 and a distance of 70 leave three
            // quarters. The last test keeps the divisor above zero.
            if (distance <= m_reach && N(c) > N(m_index) && SubUnits(c) > SubUnits(m_index) && m_reach > CFixedPoint())
                threat *= (m_reach - distance) / m_reach;
            else
                threat = CFixedPoint();
        }
        if (threat > Whole(1))
            m_strategy.AddThreat(other.GetCountryTag(), threat.GetRounded());
    });
}

void CEvaluation::AntagonizeAndRival()
{
    const CFixedPoint oneAndQuarter(1.25f);
    ForEachCandidate([&](CCountry& other) {
        const CCountryTag& tag = other.GetCountryTag();
        const int c = tag.GetIndex();
        if (SameFaction(other) || IsOverlord(other))
            return;
        const CFixedPoint conquest = ConquestValueIn(other);
        const CCountry* top = TopOverlord(other);
        // The wish for a subject's land is held against the head of its overlord chain, and the
        // subject itself then gets neither an antagonise nor a rival score. If that head is a
        // quiet friend, the subject is judged on its own below.
        if (top != &other && conquest > CFixedPoint() && !IsQuietFriend(*top)) {
            m_strategy.AddAntagonize(top->GetCountryTag(), conquest.GetRounded());
            return;
        }
        // Small countries weigh more for the same conquest value: 50 gives 150 against a country
        // of 2 provinces, but just 50 against one of 6 or more. The cap of 800 holds for this part
        // alone.
        CFixedPoint a = std::min(conquest * Whole(6) / Whole(std::max(std::min(N(c), 6), 1)), Whole(800));
        const bool neighbour = m_own.IsNeighbour(tag);
        if (neighbour && IsMilitarist()) {
            // A border value of 1 gives 125, and about 195 when both capital tests hold.
            CFixedPoint w = Whole(100) * BorderValue(other) + Whole(25);
            if (CapitalAreaBorders(other))
                w *= oneAndQuarter;
            if (CapitalAdjacentTo(other))
                w *= oneAndQuarter;
            a += w;
        }
        if (HasBorderContact(other))
            a += Whole(50);
        if (IsOverlord(other) && Strength(c) < Whole(2))
            a += (CFixedPoint(2.1f) - Strength(c)) * Whole(300);
        // Wipes what has been gathered up to here, not what follows: the ideology and faction
        // terms below can still lift a quiet friend above zero.
        if (IsQuietFriend(other))
            a = CFixedPoint();
        const CIdeology* ours = m_own.GetRulingIdeology();
        const CIdeology* theirs = other.GetRulingIdeology();
        // An ally loses 400 whatever its ideology; the deduction for a shared ideology does not
        // come on top. Two countries without a ruling ideology compare as equal here.
        if (IsAllied(other))
            a -= Whole(400);
        else if (ours == theirs)
            a -= Whole(IsMilitarist() ? 200 : m_strategy.IsDiplomat() ? 400 : 300);
        if (ours && theirs && ours->GetGroup() != theirs->GetGroup()) {
            a += Whole(50);
            if (CapitalAreaBorders(other) || (neighbour && IsMilitarist()))
                a += Whole(150);
        }
        // Members of our own faction have already left, so this is a rival faction. It draws
        // hostility if we have a faction behind us and deters us if we stand alone.
        if (other.HasFaction())
            a += Whole(m_own.HasFaction() ? 400 : -400);
        if (a > CFixedPoint()) {
            const CFixedPoint ratio = ProvinceRatio(c);
            // Weaker targets attract, but only if there is hostility already. A balanced country
            // facing one with 0.4 of its land adds 0.6 * 100 * 0.75 = 45.
            if (ratio < Whole(1)) {
                const CFixedPoint share = IsMilitarist() ? Whole(1) : m_strategy.IsBalanced() ? CFixedPoint(0.75f) : CFixedPoint(0.5f);
                a += (Whole(1) - ratio) * Whole(100) * share;
            }
            if (a >= Whole(1))
                m_strategy.AddAntagonize(tag, a.GetRounded());
        }
        // Reached whatever the antagonism came to, so a country can be a rival without being
        // antagonised.
        AddRival(other);
    });
}

void CEvaluation::AddRival(const CCountry& other)
{
    const int c = other.GetCountryTag().GetIndex();
    const CFixedPoint strength = Strength(c);
    const CFixedPoint low(0.34f);
    // Rivals have to be of comparable size, from about a third of our strength up to three times
    // it.
    if (strength < low || strength > Whole(3))
        return;
    CFixedPoint rival;
    if (m_own.IsNeighbour(other.GetCountryTag())) {
        rival = Whole(100);
    } else {
        const CFixedPoint distance = Distance(other);
        // Half of the reach that is left: a reach of 280 and a distance of 80 give 100, the same
        // as a neighbour's base.
        if (distance < m_reach)
            rival = (m_reach - distance) / Whole(2);
    }
    // Leaves before the flat bonuses, so that a war or the final 25 cannot make a rival of a
    // country out of reach.
    if (rival <= CFixedPoint())
        return;
    if (m_own.IsEnemy(other.GetCountryTag()))
        rival += Whole(50);
    if (HasBorderContact(other))
        rival += Whole(50);
    if (m_strategy.IsIndustrialist() && other.GetStrategy().IsIndustrialist())
        rival += Whole(100);
    rival += Whole(25);
    // Highest between equals and falling off both ways: a sum of 175 becomes 87.5 at strength 0.5
    // and again at strength 2.
    rival = strength < Whole(1) ? rival * strength : rival / strength;
    if (rival >= Whole(1))
        m_strategy.AddRival(other.GetCountryTag(), rival.GetRounded());
}

void CEvaluation::BefriendAndVassal()
{
    ForEachCandidate([&](CCountry& other) {
        const CCountryTag& tag = other.GetCountryTag();
        const int c = tag.GetIndex();
        // Another country's subject is not courted; own subjects stay in and are treated more
        // kindly below.
        if (other.IsSubject() && !(other.GetOverlord() == m_own.GetCountryTag()))
            return;
        const bool subject = other.IsSubject();
        const bool neighbour = m_own.IsNeighbour(tag);
        // Land may exceed ours by less than half: with 10 own provinces the limit is 15, so a
        // neighbour of 14 still qualifies.
        const bool vassalCandidate = neighbour && N(c) < (CFixedPoint(1.5f) * Whole(N(m_index))).GetRounded();
        if (neighbour && !IsQuietFriend(other)) {
            for (const auto* node = m_strategy.GetConquerProvinces().GetHead(); node; node = node->next) {
                const CProvince* province = ProvinceOf(node->value->GetId());
                if (!province || !(province->GetOwner() == tag))
                    continue;
                // One wanted province is enough to rule out friendship with a neighbour, and the
                // return drops the country altogether. Exempt are own subjects and, for a
                // diplomat, vassal candidates; for them the search can stop at the first hit.
                if (!subject && !(m_strategy.IsDiplomat() && vassalCandidate))
                    return;
                break;
            }
        }
        CFixedPoint friendliness;
        const int theirThreat = m_strategy.GetThreat(tag);
        for (const auto* node = m_strategy.GetThreats().GetHead(); node; node = node->next) {
            const CCountryTag& feared = node->value->GetTag();
            const int x = feared.GetIndex();
            // Counts countries we fear at least as much as this one and that border it. The index
            // range is tested before N reads the snapshot, and the test for 0 provinces protects
            // the division below.
            if (x < 0 || x >= static_cast<int>(m_sizes.provinces.size()) || N(x) == 0 || x == c ||
                !other.IsNeighbour(feared) || node->value->GetValue() < theirThreat)
                continue;
            // Measures how well the candidate could hold the feared country. With 10 provinces
            // against 20 and 9 sub-units against 4 this is (0.5 + 2) / 2 = 1.25, so a threat of
            // 200 adds 250 to friendliness.
            const CFixedPoint share = (Whole(N(c)) / Whole(N(x)) + Whole(SubUnits(c) + 1) / Whole(SubUnits(x) + 1)) / Whole(2);
            friendliness += std::min(share, Whole(4)) * Whole(node->value->GetValue());
        }
        const CIdeology* ours = m_own.GetRulingIdeology();
        const CIdeology* theirs = other.GetRulingIdeology();
        // The final branch also takes in the case where just one side has a ruling ideology, which
        // costs 100 like a foreign group.
        if (ours == theirs)
            friendliness += Whole(100);
        else if (ours && theirs && ours->GetGroup() == theirs->GetGroup())
            friendliness += Whole(50);
        else
            friendliness -= Whole(100);
        if (vassalCandidate) {
            // 20 own provinces against 12 give 80. A candidate larger than us makes this negative,
            // 10 against 14 giving -40: it gets no vassal score, and if it is our subject its
            // friendliness drops.
            const int p = 10 * (N(m_index) - N(c));
            if (m_strategy.IsDiplomat() && p >= 1)
                m_strategy.AddVassal(tag, p);
            if (subject)
                friendliness += Whole(p);
        }
        // A diplomat tries to win over those it fears, by half of their threat as already scaled
        // by Rebuild.
        if (m_strategy.IsDiplomat())
            friendliness += Whole(theirThreat / 2);
        if (m_own.HasFaction()) {
            if (SameFaction(other))
                friendliness += Whole(600);
            else if (other.HasFaction())
                friendliness -= Whole(200);
        }
        if (IsQuietFriend(other))
            friendliness += Whole(400);
        if (friendliness >= Whole(1))
            m_strategy.AddBefriend(tag, friendliness.GetRounded());
    });
}

void CEvaluation::Protect()
{
    if (N(m_index) < 10)
        return;
    ForEachCandidate([&](CCountry& other) {
        const int c = other.GetCountryTag().GetIndex();
        const CFixedPoint provinceRatio = ProvinceRatio(c);
        // Unlike Strength this adds no 1 to the armies, so an undefended country contributes 0 for
        // its army. With 3 provinces and 5 sub-units against 20 and 20 the result is (0.25 + 0.15)
        // / 2 = 0.2, which leads to a score of 25 + 25 = 50.
        const CFixedPoint s = (Whole(SubUnits(c)) / Whole(std::max(SubUnits(m_index), 1)) + provinceRatio) / Whole(2);
        CFixedPoint protect;
        if (s < CFixedPoint(0.66f) && m_own.IsNeighbour(other.GetCountryTag()) && HasBorderContact(other)) {
            protect += Whole(25);
            if (provinceRatio <= CFixedPoint(0.2f))
                protect += Whole(25);
        }
        if (protect <= CFixedPoint())
            return;
        if (N(c) == 1)
            protect += Whole(10);
        if (protect >= Whole(1))
            m_strategy.AddProtect(other.GetCountryTag(), protect.GetRounded());
    });
}

// The ideology's share of the three leanings, by the position of its group.
struct CLeanings
{
    CFixedPoint military;
    CFixedPoint industrial;
    CFixedPoint diplomatic;

    // For a group at x -50, y 100 and weight 1: military gains 50 + 0.33 * 150 = 99.5, industrial
    // 50, and diplomatic 75 - 50 = 25. With x and y both at 0 or above nothing goes to industrial.
    // Parts can be negative, so a group may also pull a leaning down.
    void Add(const CIdeologyGroup& group, CFixedPoint weight)
    {
        const CFixedPoint x = Whole(group.GetX());
        const CFixedPoint y = Whole(group.GetY());
        const CFixedPoint two = Whole(2);
        CFixedPoint mil = y / two;
        if (y > CFixedPoint())
            mil += x < CFixedPoint() ? Fx(330) * (y - x) : Fx(500) * (y + x);
        military += weight * mil;
        if (x < CFixedPoint())
            industrial += weight * x.Negate();
        else if (y < CFixedPoint())
            industrial += weight * ((x + y) / two);
        diplomatic += weight * ((Whole(200) - Whole(std::abs(group.GetX()))) / two - y / two);
    }
};

} // namespace

void CCountryValueList::ScaleToMaximum(int maximum)
{
    const auto* head = m_list.GetHead();
    // Takes the head as the largest value, so the list must be in descending order. Lists already
    // within the maximum are left alone, not stretched up to it.
    if (!head || head->value->GetValue() <= maximum)
        return;
    // Copied before the loop, because the first step overwrites the head's value. With a head of
    // 800 and a maximum of 400, a value of 300 becomes 150.
    const std::int64_t first = head->value->GetValue();
    for (auto* node = m_list.GetHead(); node; node = node->next) {
        // Widened to 64 bits before multiplying, and kept in thousandths so that the result is
        // rounded instead of cut off.
        const std::int64_t raw = static_cast<std::int64_t>(node->value->GetValue()) * maximum * 1000 / first;
        node->value->SetValue(Fx(raw).GetRounded());
    }
}

void CAIStrategy::Update()
{
    CCountry* own = GetCountry();
    // Leaves before anything is cleared: a country without land or capital area keeps its old
    // lists and its old evaluation date, and so stays due.
    if (m_tag.IsNull() || m_tag.IsRebelTag() || !own || own->GetNumberOfOwnedProvinces() == 0 || !own->GetCapitalArea())
        return;
    Clear(false);
    m_evaluationDate = GetCurrentGameState().GetDate();
    // Has to precede Rebuild, whose passes branch on the personality.
    DeterminePersonality();
    Rebuild();
    UpdateMilitaryIntel();
    m_initialized = true;
}

void CAIStrategy::UpdateWhenDue()
{
    if (!GetCurrentGameState().IsInPlay() || IsReadingSaveGame())
        return;
    // The interval counts from the last completed start of Update; a date exactly ten days later
    // is already due.
    CKovDate due = m_evaluationDate;
    due.AddHours(kReDoHours);
    if (GetCurrentGameState().GetDate() < due)
        return;
    Update();
    m_theatresDirty = true;
}

void CAIStrategy::DeterminePersonality()
{
    CCountry* own = GetCountry();
    const AIPersonality hard = own ? own->GetHardStrategy().GetPersonality() : kUndefined;
    // This choice lasts only for a static strategy or a country without a government; otherwise
    // the leanings below replace it.
    m_personality = hard != kUndefined ? hard : kBalanced;
    if (m_static || !own || !own->GetGovernment())
        return;
    const CList<CIdeology*>& ideologies = own->GetGovernment()->GetIdeologies();
    const int count = std::max(ideologies.GetSize(), 1);
    CLeanings leanings;
    for (const auto* node = ideologies.GetHead(); node; node = node->next) {
        const CIdeologyGroup* group = node->value->GetGroup();
        if (!group)
            continue;
        // The ruling ideology counts double: out of four it weighs 0.5 and each of the others
        // 0.25.
        const int parts = node->value == own->GetRulingIdeology() ? 2 : 1;
        leanings.Add(*group, Whole(parts) / Whole(count));
    }
    // Negative leanings can cancel out the sum; the floor of 1 keeps the divisions below valid.
    const CFixedPoint total = std::max(leanings.military + leanings.industrial + leanings.diplomatic, Whole(1));
    const CFixedPoint bar = Fx(400);
    // Two leanings can reach 0.4 together, and then the order of the tests decides: military
    // before diplomatic before industrial.
    if (leanings.military / total >= bar)
        m_personality = kMilitarist;
    else if (leanings.diplomatic / total >= bar)
        m_personality = kDiplomat;
    else if (leanings.industrial / total >= bar)
        m_personality = kIndustrialist;
    else
        m_personality = kBalanced;
}

void CAIStrategy::Rebuild()
{
    CCountry* own = GetCountry();
    if (!own)
        return;
    Merge(own->GetHardStrategy());
    AddMissionGoals();
    AddMilitaryAccessScores();
    // A static strategy ends with its fixed goals, mission and access scores; nothing is evaluated
    // for it.
    if (m_static)
        return;
    // The sizes are counted as this is built, so it is created only once a full evaluation is
    // certain.
    CEvaluation evaluation(*this, *own);
    evaluation.Conquer();
    evaluation.Defend();
    evaluation.Threat();
    // Scaled before the next passes run, because BefriendAndVassal reads these values and should
    // see them within the common ceiling.
    ScaleListToMaximum(m_threat, kListMaximum);
    evaluation.AntagonizeAndRival();
    ScaleListToMaximum(m_antagonize, kListMaximum);
    ScaleListToMaximum(m_rival, kListMaximum);
    evaluation.BefriendAndVassal();
    ScaleListToMaximum(m_befriend, kListMaximum);
    ScaleListToMaximum(m_vassal, kListMaximum);
    evaluation.Protect();
    ScaleListToMaximum(m_protect, kListMaximum);
}

// Only a computer country works its mission into its goals: whether a
// player's country has automation on is known to its own machine alone.
void CAIStrategy::AddMissionGoals()
{
    // Used without a null check, as in AddMilitaryAccessScores: both rely on Rebuild having tested
    // the country.
    CCountry* own = GetCountry();
    if (!GetCurrentGameState().IsAIControlled(m_tag) || !own->GetActiveMission().HasMission())
        return;
    CMission* mission = const_cast<CMission*>(own->GetActiveMission().GetMission());
    CEventScope scope = own->GetActiveMission().GetScope();
    mission->GetSuccess().AddAIGoals(this, scope, false, kMissionGoalWeight);
}

// One search from the capital area finds the way to every other area.
void CAIStrategy::AddMilitaryAccessScores()
{
    CCountry* own = GetCountry();
    COwnerArea* capitalArea = own->GetCapitalArea();
    if (!capitalArea || own->GetOwnerAreas().GetSize() <= 1)
        return;
    std::vector<COwnerArea*> areas;
    for (const auto* node = own->GetOwnerAreas().GetHead(); node; node = node->next) {
        if (node->value != capitalArea)
            areas.push_back(node->value);
    }
    CMilAccessAreaCostCallback cost(m_tag);
    std::vector<CList<COwnerArea*>> paths;
    FindAreaPaths(capitalArea, areas, cost, paths);
    for (size_t index = 0; index < areas.size(); ++index) {
        // Either end lacking a naval base raises the need for a way over land.
        const int extra = capitalArea->HasNoNavalBase() || areas[index]->HasNoNavalBase() ? 200 : 0;
        for (const auto* step = paths[index].GetHead(); step; step = step->next) {
            const CCountryTag controller = step->value->GetController();
            const CProvince* first = ProvinceOf(step->value->GetFirstProvinceId());
            // The controller must be a real foreign country that also owns the area's first
            // province, so land it merely occupies is passed over. A country already in the list
            // keeps its first score; later paths do not raise it.
            if (controller.IsNull() || controller.IsRebelTag() || controller == m_tag || !CountryOf(controller) ||
                !first || !(first->GetOwner() == controller) || m_militaryAccess.Contains(controller))
                continue;
            // An area of size 5 with the extra 200 scores 355 for a neighbour and 305 for a
            // country farther off.
            const int away = own->IsNeighbour(controller) ? 0 : 50;
            AddMilitaryAccess(controller, step->value->GetSize() + 150 + extra - away);
        }
    }
}

void CAIStrategy::UpdateMilitaryIntel()
{
    const CCountryDataBase& countries = GetCountryDataBase();
    // Filled once, with one entry per country index including the own one, since the loop below
    // reads the list by that index. Later calls only move the values.
    if (m_militaryIntel.GetSize() == 0) {
        for (int index = 0; index < countries.GetCount(); ++index)
            m_militaryIntel.Add(20 - GetRandomInteger(kRandomSiteIntel) % 40);
    }
    const CCountry* own = GetCountry();
    const CDefines* defines = GetDefines();
    if (!own || !defines)
        return;
    const CFixedPoint detection = defines->GetCountry(kCountrySpyUnitDetectionChance);
    const CFixedPoint landIntel = own->GetGlobalModifier().GetValue(kModifierOffmapLandIntel);
    for (int index = 1; index < countries.GetCount() && index < m_militaryIntel.GetSize(); ++index) {
        const CCountry* other = countries.GetCountry(index);
        if (!other || other->GetCountryTag().IsRebelTag() || index == m_tag.GetIndex())
            continue;
        const CSpyPresence* spies = own->GetSpyPresence(other->GetCountryTag());
        // Without spies the level is 0, and the off-map intel alone can still give a chance.
        CFixedPoint level = spies ? spies->GetEffectiveRatio() : CFixedPoint();
        if (spies && spies->GetMission() == SPYMISSION_MILITARY)
            level += defines->GetCountry(kCountrySpyIntelMissionBonus);
        // A detection of 0.5, a level of 0.4 and land intel of 0.1 give a bound of 30; a higher
        // bound makes the move towards zero more likely.
        const int bound = (Whole(100) * (detection * level + landIntel)).GetTruncated();
        const int draw = GetRandomInteger(kRandomSiteIntel);
        int value = m_militaryIntel.GetAt(index);
        // Moves 10 towards zero without crossing it: 7 becomes 0 and -25 becomes -15. A failed
        // draw instead drifts by -5, by 5 or not at all, according to its remainder by 3.
        if (draw < bound)
            value = value > 0 ? std::max(value - 10, 0) : std::min(value + 10, 0);
        else if (draw % 3 == 1)
            value -= 5;
        else if (draw % 3 == 2)
            value += 5;
        m_militaryIntel.SetAt(index, std::clamp(value, -kIntelBound, kIntelBound));
    }
}
