/*
 * Chooses a mission for a country by a weighted draw over pairs of mission and target.
 * ChooseMission sends the missions, except the null and the excluded one, through a
 * CCandidateWalk, which goes over the targets a mission's type aims at, tests each in the scope
 * and appends the allowed ones to a shared vector while adding up their weights. DrawCandidate
 * then turns one random number into a pick. The pick depends on the order of the candidates, so
 * reordering missions or targets changes the outcome for the same random number.
 */
#include <cstdint>
#include <vector>

#include "morvanelib/core/random.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/ai/aistrategy.h"
#include "source/country/country.h"
#include "source/events/missiondatabase.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/script/eventscope.h"

namespace
{

struct CMissionCandidate
{
    CMission* mission;
    CCountryTag country;
    int province;
    // In thousandths, so 1500 stands for a weight of 1.5.
    std::int64_t weight;
};

// Gathers the targets of one mission where it is allowed, with their
// weights, in the order they are found.
class CCandidateWalk
{
public:
    // Holds references only: the vector and the total belong to the caller and run on across all
    // missions walked, so that one draw covers them together.
    CCandidateWalk(CCountry& country, std::vector<CMissionCandidate>& candidates, std::int64_t& total)
        : m_country(country), m_candidates(candidates), m_total(total)
    {
    }

    // The scope comes by value because the offers below change its country and province; each
    // mission thus starts from the caller's scope, not from the last target tried.
    void Walk(CMission& mission, CEventScope scope)
    {
        m_mission = &mission;
        switch (mission.GetType()) {
        case kMissionOurProvinces:
            OfferProvinces(scope, m_country.GetOwnedProvinces());
            break;
        case kMissionNeighborProvinces:
            OfferNeighbourProvinces(scope);
            break;
        case kMissionEmptyProvinces:
            OfferMapProvinces(scope, [](const CProvince& province) {
                return province.IsLand() && province.GetOwner().IsNull();
            });
            break;
        case kMissionSeaZones:
            OfferMapProvinces(scope, [](const CProvince& province) { return !province.IsLand(); });
            break;
        case kMissionEnemyProvinces:
            OfferEnemyProvinces(scope);
            break;
        case kMissionNeighborCountries:
            OfferCountries(scope, m_country.GetNeighbours());
            break;
        case kMissionWarCountries:
            OfferCountries(scope, m_country.GetCurrentAtWarWith());
            break;
        case kMissionRivalCountries:
            OfferValuedCountries(scope, m_country.GetStrategy().GetRivals());
            break;
        case kMissionThreatCountries:
            OfferValuedCountries(scope, m_country.GetStrategy().GetThreats());
            break;
        default:
            Offer(scope);
            break;
        }
    }

private:
    // Candidate and total change together, since the draw relies on the total being the sum of all
    // listed weights. A mission allowed with weight 0 is still listed, and can be the pick when
    // the weights are too small to draw among.
    bool Offer(CEventScope& scope)
    {
        if (!m_mission->IsAllowed(scope))
            return false;
        const std::int64_t weight = m_mission->GetWeight(scope).GetRaw();
        m_candidates.push_back({m_mission, scope.GetOwnCountry(), scope.GetProvince(), weight});
        m_total += weight;
        return true;
    }

    void OfferProvince(CEventScope& scope, int province)
    {
        scope.SetProvince(province);
        Offer(scope);
    }

    void OfferProvinces(CEventScope& scope, const CList<int>& provinces)
    {
        for (const auto* node = provinces.GetHead(); node; node = node->next)
            OfferProvince(scope, node->value);
    }

    // Each land province of another owner next to ours, once.
    void OfferNeighbourProvinces(CEventScope& scope)
    {
        const CCurrentGameState& state = GetCurrentGameState();
        // A province may border several of ours; without this list it would be offered once per
        // border and its weight counted each time.
        CList<int> visited;
        for (const auto* node = m_country.GetOwnedProvinces().GetHead(); node; node = node->next) {
            const CProvince* province = state.GetProvince(node->value);
            const CProvinceTemplate* shape = province ? province->GetTemplate() : nullptr;
            if (shape == nullptr)
                continue;
            for (const CAdjacency& adjacency : shape->GetAdjacencies()) {
                const CProvince* neighbour = state.GetProvince(adjacency.province);
                // An impassable link does not mark the province as visited, so it can still be
                // offered through another border.
                if (adjacency.kind == kAdjacencyImpassable || neighbour == nullptr || !neighbour->IsLand() ||
                    neighbour->GetOwner().IsNull() || neighbour->GetOwner() == m_country.GetCountryTag() ||
                    visited.Contains(adjacency.province))
                    continue;
                visited.AddTail(adjacency.province);
                OfferProvince(scope, adjacency.province);
            }
        }
    }

    template <typename TAccepts>
    void OfferMapProvinces(CEventScope& scope, TAccepts accepts)
    {
        const CCurrentGameState& state = GetCurrentGameState();
        // Id 0 is left out and the bound is exclusive: with a count of 100 the last id tried is
        // 99.
        for (int id = 1; id < state.GetNumProvinces(); ++id) {
            const CProvince* province = state.GetProvince(id);
            if (province && accepts(*province))
                OfferProvince(scope, id);
        }
    }

    void OfferEnemyProvinces(CEventScope& scope)
    {
        for (const auto* node = m_country.GetCurrentAtWarWith().GetHead(); node; node = node->next) {
            if (const CCountry* enemy = CountryOf(node->value))
                OfferProvinces(scope, enemy->GetOwnedProvinces());
        }
    }

    void OfferCountries(CEventScope& scope, const CList<CCountryTag>& tags)
    {
        for (const auto* node = tags.GetHead(); node; node = node->next) {
            // Set before the checks: a country skipped here stays in the scope only until the next
            // entry replaces it, and is not offered.
            scope.SetCountry(node->value);
            const CCountry* target = CountryOf(node->value);
            if (target == nullptr || !target->Exists() || target == &m_country)
                continue;
            LogEvaluation(node->value);
            const bool allowed = Offer(scope);
            // Ends the log text that LogEvaluation began without a line break.
            if (IsDebugLogEnabled())
                CLogStream(__FILE__, __LINE__, LOG_RANDOM) << (allowed ? "   woot all fine!\n" : " skipped..\n");
        }
    }

    void OfferValuedCountries(CEventScope& scope, const CList<CCountryValue*>& values)
    {
        for (const auto* node = values.GetHead(); node; node = node->next) {
            const CCountry* target = CountryOf(node->value->GetTag());
            if (target == nullptr || !target->Exists())
                continue;
            scope.SetCountry(node->value->GetTag());
            if (target != &m_country)
                Offer(scope);
        }
    }

    void LogEvaluation(const CCountryTag& target) const
    {
        if (IsDebugLogEnabled())
            CLogStream(__FILE__, __LINE__, LOG_RANDOM) << "evaluatin " << m_mission->GetName() << " with "
                                                       << target.GetString();
    }

    CCountry& m_country;
    std::vector<CMissionCandidate>& m_candidates;
    std::int64_t& m_total;
    CMission* m_mission = nullptr;
};

// A tenth of a weight unit per step of the draw; the first candidate when
// the weights are too small to draw among.
const CMissionCandidate& DrawCandidate(const CCountryTag& tag, const std::vector<CMissionCandidate>& candidates,
                                       std::int64_t total)
{
    // Raw weights are thousandths, so a total of 2500 gives 25 steps; a total of 99 gives 990 /
    // 1000, which truncates to 0.
    const std::int64_t steps = total * 10 / 1000;
    // Returning here also keeps the remainder below from dividing by zero, and takes no number
    // from the generator.
    if (steps < 1)
        return candidates.front();
    if (IsDebugLogEnabled())
        CLogStream(__FILE__, __LINE__, LOG_RANDOM) << tag.GetString() << " is looking at missions - #" << steps
                                                   << " weight & " << static_cast<int>(candidates.size())
                                                   << " missions. \n";
    // The generator may give a negative draw: its remainder is moved into
    // range so that every step stays reachable.
    const std::int64_t step = (GetRandomInteger(kMissionSeedSite) % steps + steps) % steps;
    // Each candidate covers a run of steps as long as its share. With weights 1500 and 1000, steps
    // 0 to 14 fall to the first, as 14000 - 15000 is below zero. Step 15 leaves exactly 0, so the
    // strict test passes on to the second.
    std::int64_t rest = step * 1000;
    for (const CMissionCandidate& candidate : candidates) {
        rest -= candidate.weight * 10;
        if (IsDebugLogEnabled()) {
            CFixedPoint shown;
            shown.SetRaw(static_cast<int>(candidate.weight * 10));
            CLogStream(__FILE__, __LINE__, LOG_RANDOM) << candidate.mission->GetName() << " with "
                                                       << candidate.country.GetString() << " # "
                                                       << CString::FromFixedPointDecimals(shown, 3) << "\n";
        }
        if (rest < 0)
            return candidate;
    }
    // After the last candidate the rest is step * 1000 - total * 10, which is below zero because
    // step is less than steps, so the loop has already returned; this line only gives the function
    // a value on every path.
    return candidates.front();
}

} // namespace

CMission* CMissionDataBase::ChooseMission(CEventScope& scope, const CString& excluded) const
{
    CCountry* country = CountryOf(scope.GetOwnCountry());
    if (country == nullptr)
        return GetNullMission();
    std::vector<CMissionCandidate> candidates;
    std::int64_t total = 0;
    CCandidateWalk walk(*country, candidates, total);
    for (const auto* node = m_missions.GetHead(); node; node = node->next) {
        if (node->value->IsMission() && node->value->GetName() != excluded)
            walk.Walk(*node->value, scope);
    }
    if (candidates.empty())
        return GetNullMission();
    const CMissionCandidate& chosen = DrawCandidate(country->GetCountryTag(), candidates, total);
    // Only now is the caller's scope changed; the walks worked on copies, so the returns above
    // leave it as it came.
    scope.SetCountry(chosen.country);
    scope.SetProvince(chosen.province);
    return chosen.mission;
}
