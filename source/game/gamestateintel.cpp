#include "source/config/defineindex.h"
#include "source/game/gamestate.h"

#include "morvanelib/core/prefetch.h"
#include "source/combat/combat.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/faction.h"
#include "source/economy/technologystatus.h"
#include "source/game/provincepass.h"
#include "source/map/map.h"
#include "source/map/neighbours.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/units/unit.h"

#include <vector>

namespace
{

// What a country learns of the land next to a province it controls.
constexpr int kBorderIntel = 3;
// What a unit at sea learns of its own province unless a land battle
// (a landing) runs there.
constexpr int kSeaUnitIntel = 2;
// The level a code-breaking edge starts from.
constexpr int kDecryptionBaseIntel = 2;

CFixedPoint TechnologyValue(const CCountry* country, ETechStatistic statistic)
{
    return country ? country->GetTechnologyStatus().GetValue(statistic) : CFixedPoint();
}

CFixedPoint Encryption(const CCountryTag& tag)
{
    return TechnologyValue(CountryOf(tag), kTechEncryption);
}

// Ten times the edge of the reader's decryption over the writer's
// encryption, when there is one.
CFixedPoint CodeBreakingEdge(CFixedPoint decryption, CFixedPoint encryption)
{
    return CFixedPoint(10) * (decryption - encryption);
}

// The level bonus of a unit's owner reading the radio of a neighbour's
// controller: 0 below, 1 level, 2 up to an edge of 1, then one per whole edge.
int NeighbourDecryptionBonus(CFixedPoint decryption, CFixedPoint encryption)
{
    if (decryption < encryption)
        return 0;
    if (decryption == encryption)
        return 1;
    const CFixedPoint edge = CodeBreakingEdge(decryption, encryption);
    return edge <= CFixedPoint(1) ? 2 : edge.GetTruncated() + 1;
}

// The same for the hourly refresh, which does not weigh the edge.
int RefreshDecryptionBonus(CFixedPoint decryption, CFixedPoint encryption)
{
    if (decryption > encryption)
        return 2;
    return decryption == encryption ? 1 : 0;
}

// The level bonus of a listening station: -1 to the edge's whole part.
int ListeningBonus(CFixedPoint decryption, CFixedPoint encryption)
{
    if (encryption > decryption)
        return -1;
    if (encryption == decryption)
        return 0;
    const CFixedPoint edge = CodeBreakingEdge(decryption, encryption);
    return edge <= CFixedPoint(1) ? 1 : edge.GetTruncated();
}

// A land neighbour that the full pass visits, as every province of the map
// but the null one, and whose control it adds.
bool IsSameController(const CProvince& neighbour, const CCountryTag& controller)
{
    return neighbour.GetId() > 0 && neighbour.GetController().GetIndex() == controller.GetIndex();
}

// Each source of knowledge is its own step so that the hourly refresh can
// run the same ones without the daily reset and the listening stations.
class CIntelPass
{
public:
    CIntelPass(CCurrentGameState& state, bool refresh)
        : m_state(state), m_refresh(refresh), m_map(*GetMap()), m_playerSide(state.GetNumCountries(), kUnknown)
    {
    }

    void RunLocalSteps(CProvince& province)
    {
        CProvinceTemplate* place = province.GetTemplate();
        if (!place)
            return;
        // The open sea is nobody's: it lends no one its control or borders.
        if (!province.GetController().IsNull()) {
            AddControl(province, *place);
            AddBorders(province);
        }
        AddUnits(province, *place);
    }

    // The listeners and their stations stand still through a pass: found
    // once, not for every province.
    void FindListeningStations();
    void AddListeningStations(CProvince& province);

private:
    struct CStation
    {
        int id;
        // The station's radar level times the radar range.
        CFixedPoint reach;
    };

    struct CListener
    {
        CCountryTag tag;
        CFixedPoint decryption;
        std::vector<CStation> stations;
    };

    // Asked for every raise: kept per country for the pass, as neither
    // alliances nor the player change during it.
    bool IsPlayerSide(const CCountryTag& tag)
    {
        const int index = tag.GetIndex();
        if (index < 0 || index >= static_cast<int>(m_playerSide.size()))
            return m_state.AreFriendly(tag, m_state.GetPlayerCountry());
        if (m_playerSide[index] == kUnknown)
            m_playerSide[index] = m_state.AreFriendly(tag, m_state.GetPlayerCountry()) ? kYes : kNo;
        return m_playerSide[index] == kYes;
    }

    void Raise(CProvince& province, const CCountryTag& tag, int level)
    {
        province.RaiseIntelLevel(tag, level);
        if (IsPlayerSide(tag))
            province.GetTemplate()->RaiseDisplayLevel(level);
    }

    void AddControl(CProvince& province, CProvinceTemplate& place)
    {
        const CCountryTag& controller = province.GetController();
        province.SetIntelLevel(controller, kMaxIntelLevel);
        if (IsPlayerSide(controller))
            place.RaiseDisplayLevel(kMaxIntelLevel);
        if (const CCountry* country = CountryOf(controller)) {
            for (const auto* node = country->GetFriendlyCountries().GetHead(); node; node = node->next)
                province.SetIntelLevel(node->value, kMaxIntelLevel);
        }
    }

    void AddBorders(const CProvince& province)
    {
        const CCountryTag& controller = province.GetController();
        const CCountry* country = CountryOf(controller);
        ForEachLandNeighbour(province, [&](CProvince& neighbour) {
            if (!m_refresh && IsSameController(neighbour, controller)) {
                ShowBorderOfOwnLand(neighbour, controller, country);
                return;
            }
            Raise(neighbour, controller, kBorderIntel);
            if (!country)
                return;
            for (const auto* node = country->GetFriendlyCountries().GetHead(); node; node = node->next)
                Raise(neighbour, node->value, kBorderIntel);
        });
    }

    // The full pass gives the controller of a province and its friends the
    // highest level there: the border of a neighbour of the same controller
    // raises none of their levels, and shows the player only what a friend
    // on the player's side sees.
    void ShowBorderOfOwnLand(CProvince& neighbour, const CCountryTag& controller, const CCountry* country)
    {
        if (!country || IsPlayerSide(controller))
            return;
        for (const auto* node = country->GetFriendlyCountries().GetHead(); node; node = node->next) {
            if (IsPlayerSide(node->value)) {
                neighbour.GetTemplate()->RaiseDisplayLevel(kBorderIntel);
                return;
            }
        }
    }

    void AddUnits(CProvince& province, CProvinceTemplate& place)
    {
        const CCountryTag& controller = province.GetController();
        for (const auto* node = province.GetUnits().GetHead(); node; node = node->next) {
            const CCountryTag& owner = node->value->GetOwner();
            if (owner.GetIndex() == controller.GetIndex())
                continue;
            if (province.IsLand() || province.HasCombatOfKind(kCombatLand))
                province.SetIntelLevel(owner, kMaxIntelLevel);
            else
                province.RaiseIntelLevel(owner, kSeaUnitIntel);
            if (IsPlayerSide(owner))
                place.RaiseDisplayLevel(kMaxIntelLevel);
            AddNeighbourDecryption(province, owner);
        }
    }

    void AddNeighbourDecryption(const CProvince& province, const CCountryTag& owner)
    {
        const CFixedPoint decryption = TechnologyValue(CountryOf(owner), kTechDecryption);
        ForEachLandNeighbour(province, [&](CProvince& neighbour) {
            const CFixedPoint encryption = Encryption(neighbour.GetController());
            const int bonus = m_refresh ? RefreshDecryptionBonus(decryption, encryption)
                                        : NeighbourDecryptionBonus(decryption, encryption);
            Raise(neighbour, owner, kDecryptionBaseIntel + bonus);
        });
    }

    // Only land gains intel from what stands next to it.
    template <typename TVisit>
    static void ForEachLandNeighbour(const CProvince& province, TVisit visit)
    {
        ForEachNeighbour(province, false, [&visit](CProvince& neighbour) {
            if (neighbour.IsLand() && neighbour.GetTemplate())
                visit(neighbour);
        });
    }

    static constexpr signed char kUnknown = -1;
    static constexpr signed char kNo = 0;
    static constexpr signed char kYes = 1;

    CCurrentGameState& m_state;
    const bool m_refresh;
    const CMap& m_map;
    std::vector<signed char> m_playerSide;
    std::vector<CListener> m_listeners;
};

void CIntelPass::FindListeningStations()
{
    const CFixedPoint radarRange = GetDefines()->GetMilitary(kMilitaryRadarRange);
    for (int index = 0; index < m_state.GetNumCountries(); ++index) {
        const CCountry* listener = m_state.GetCountryByIndex(index);
        if (!listener || !listener->GetTechnologyStatus().HasListeningStation())
            continue;
        CListener found{listener->GetCountryTag(), TechnologyValue(listener, kTechDecryption), {}};
        for (const auto* node = listener->GetRadarProvinces().GetHead(); node; node = node->next) {
            const CProvince* station = m_map.GetProvince(node->value);
            if (station && station->GetRadarLevel() > CFixedPoint())
                found.stations.push_back({node->value, station->GetRadarLevel() * radarRange});
        }
        if (!found.stations.empty())
            m_listeners.push_back(std::move(found));
    }
}

// A station hears a province inside half its reach well, inside the reach
// over 1.6 a little; the reach grows with the province's radio traffic.
void CIntelPass::AddListeningStations(CProvince& province)
{
    if (m_listeners.empty())
        return;
    const CFixedPoint encryption = Encryption(province.GetController());
    const CFixedPoint inner(2);
    const CFixedPoint outer = CFixedPoint::FromRawSaturated(1600);
    const CFixedPoint hundredth = CFixedPoint::FromRawSaturated(10);
    const CFixedPoint radio = province.GetRadioStrength();
    for (const CListener& listener : m_listeners) {
        const int bonus = ListeningBonus(listener.decryption, encryption);
        for (const CStation& station : listener.stations) {
            const CFixedPoint distance(m_map.GetDistance(station.id, province.GetId()).GetTruncated());
            const CFixedPoint heard = distance / CFixedPoint(4) * hundredth;
            const CFixedPoint reach = station.reach * radio;
            if (heard < reach / inner)
                Raise(province, listener.tag, kDecryptionBaseIntel + bonus);
            else if (heard < reach / outer)
                Raise(province, listener.tag, kDecryptionBaseIntel + bonus - 1);
        }
    }
}

// The neighbours the game holds of the province of the id, if any.
template <typename TVisit>
void ForEachHeldNeighbour(const CGameState& state, int id, TVisit visit)
{
    if (const CProvince* province = state.GetProvince(id))
        ForEachNeighbour(*province, false, visit);
}

// The neighbours of another controller, whose levels the local steps raise,
// with the controller of the province of the id.
template <typename TVisit>
void ForEachForeignNeighbour(const CGameState& state, int id, TVisit visit)
{
    const CProvince* province = state.GetProvince(id);
    if (!province)
        return;
    const CCountryTag& controller = province->GetController();
    ForEachHeldNeighbour(state, id, [&](const CProvince& neighbour) {
        if (!IsSameController(neighbour, controller))
            visit(neighbour, controller);
    });
}

// The intel passes' read-ahead distances. A level's line is asked for, not
// the whole levels: so many asks at once would stall as the reads do.
constexpr int kLinesAhead = 8;
constexpr int kReferencesAhead = 6;
constexpr int kAdjacenciesAhead = 4;
constexpr int kNeighboursAhead = 3;
constexpr int kNeighbourLinesAhead = 2;
constexpr int kNeighbourLevelsAhead = 1;

// The reset reads the levels it set last.
void PrefetchForReset(const CGameState& state, int id)
{
    if (const CProvince* ahead = state.GetProvince(id + kLinesAhead))
        ahead->PrefetchIntelLines();
    if (const CProvince* nearer = state.GetProvince(id + kReferencesAhead)) {
        Prefetch(nearer->GetTemplate());
        nearer->PrefetchRaisedIntelLevels();
    }
}

// The local steps read the controller's level of the province, its units'
// owners, and the controller's level in each neighbour of another
// controller, once the adjacencies and the neighbours' lines have come.
void PrefetchForLocalSteps(const CGameState& state, int id)
{
    if (const CProvince* ahead = state.GetProvince(id + kLinesAhead))
        ahead->PrefetchIntelLines();
    if (const CProvince* nearer = state.GetProvince(id + kReferencesAhead)) {
        Prefetch(nearer->GetTemplate());
        nearer->PrefetchIntelLevel(nearer->GetController());
        for (const auto* node = nearer->GetUnits().GetHead(); node; node = node->next)
            Prefetch(&node->value->GetOwner());
    }
    if (const CProvince* nearer = state.GetProvince(id + kAdjacenciesAhead); nearer && nearer->GetTemplate())
        Prefetch(nearer->GetTemplate()->GetAdjacencies().data());
    ForEachHeldNeighbour(state, id + kNeighboursAhead, [](const CProvince& neighbour) { Prefetch(&neighbour); });
    ForEachForeignNeighbour(state, id + kNeighbourLinesAhead, [](const CProvince& neighbour, const CCountryTag&) {
        neighbour.PrefetchIntelLines();
    });
    ForEachForeignNeighbour(state, id + kNeighbourLevelsAhead, [](const CProvince& neighbour, const CCountryTag& controller) {
        neighbour.PrefetchIntelLevel(controller);
    });
}

} // namespace

bool CGameState::AreFriendly(const CCountryTag& first, const CCountryTag& second) const
{
    if (first.GetIndex() == second.GetIndex())
        return true;
    const CCountry* country = CountryOf(first);
    const CCountry* other = CountryOf(second);
    if (!country || !other)
        return false;
    if (country->GetFaction() && country->GetFaction()->IsValid() && country->GetFaction() == other->GetFaction())
        return true;
    const CDiplomacyStatus* relation = country->GetRelation(second);
    return relation && relation->HasAlliance();
}

void CCurrentGameState::RecomputeIntel()
{
    ForEachProvinceReadingAhead(*this, 1, PrefetchForReset, [this](CProvince& province) {
        province.ResetIntelLevels();
        if (CProvinceTemplate* place = province.GetTemplate())
            place->SetDisplayLevel(m_fogOfWar ? 0 : kMaxIntelLevel);
    });
    if (!m_fogOfWar || !GetMap())
        return;
    CIntelPass pass(*this, false);
    pass.FindListeningStations();
    ForEachProvinceReadingAhead(*this, 1, PrefetchForLocalSteps, [&pass](CProvince& province) {
        if (!province.GetTemplate())
            return;
        pass.RunLocalSteps(province);
        pass.AddListeningStations(province);
    });
}

void CCurrentGameState::ApplySavedIntel()
{
    for (int id = 1; id < GetNumProvinces(); ++id) {
        if (CProvince* province = GetProvince(id))
            province->ApplySavedIntelLevels();
    }
}

void CCurrentGameState::QueueRefresh(int provinceId)
{
    if (provinceId > 0)
        m_refreshQueue.push_back(provinceId);
    else if (provinceId == kRefreshAll)
        m_refreshQueue.push_front(kRefreshAll);
}

void CCurrentGameState::RefreshQueuedIntel()
{
    if (!m_refreshQueue.empty() && m_refreshQueue.front() == kRefreshAll) {
        RecomputeIntel();
    } else if (GetMap()) {
        CIntelPass pass(*this, true);
        for (const int id : m_refreshQueue) {
            if (id < 0)
                break;
            if (CProvince* province = GetProvince(id))
                pass.RunLocalSteps(*province);
        }
    }
    m_refreshQueue.clear();
}
