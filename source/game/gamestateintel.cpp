#include "source/config/defineindex.h"
#include "source/game/gamestate.h"

#include "source/combat/combat.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/faction.h"
#include "source/economy/technologystatus.h"
#include "source/map/map.h"
#include "source/map/neighbours.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/units/unit.h"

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

// Each source of knowledge is its own step so that the hourly refresh can
// run the same ones without the daily reset and the listening stations.
class CIntelPass
{
public:
    CIntelPass(CCurrentGameState& state, bool refresh) : m_state(state), m_refresh(refresh), m_map(*GetMap()) {}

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

    void AddListeningStations(CProvince& province);

private:
    bool IsPlayerSide(const CCountryTag& tag) const { return m_state.AreFriendly(tag, m_state.GetPlayerCountry()); }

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
            Raise(neighbour, controller, kBorderIntel);
            if (!country)
                return;
            for (const auto* node = country->GetFriendlyCountries().GetHead(); node; node = node->next)
                Raise(neighbour, node->value, kBorderIntel);
        });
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

    CCurrentGameState& m_state;
    const bool m_refresh;
    const CMap& m_map;
};

// A station hears a province inside half its reach well, inside the reach
// over 1.6 a little; the reach grows with the province's radio traffic.
void CIntelPass::AddListeningStations(CProvince& province)
{
    const CFixedPoint encryption = Encryption(province.GetController());
    const CFixedPoint radarRange = GetDefines()->GetMilitary(kMilitaryRadarRange);
    const CFixedPoint inner(2);
    const CFixedPoint outer = CFixedPoint::FromRawSaturated(1600);
    const CFixedPoint hundredth = CFixedPoint::FromRawSaturated(10);
    const CFixedPoint radio = province.GetRadioStrength();
    for (int index = 0; index < m_state.GetNumCountries(); ++index) {
        const CCountry* listener = m_state.GetCountryByIndex(index);
        if (!listener || !listener->GetTechnologyStatus().HasListeningStation())
            continue;
        const CCountryTag& tag = listener->GetCountryTag();
        const int bonus = ListeningBonus(TechnologyValue(listener, kTechDecryption), encryption);
        for (const auto* node = listener->GetRadarProvinces().GetHead(); node; node = node->next) {
            const CProvince* station = m_map.GetProvince(node->value);
            if (!station || station->GetRadarLevel() <= CFixedPoint())
                continue;
            const CFixedPoint distance(m_map.GetDistance(node->value, province.GetId()).GetTruncated());
            const CFixedPoint heard = distance / CFixedPoint(4) * hundredth;
            const CFixedPoint reach = station->GetRadarLevel() * radarRange * radio;
            if (heard < reach / inner)
                Raise(province, tag, kDecryptionBaseIntel + bonus);
            else if (heard < reach / outer)
                Raise(province, tag, kDecryptionBaseIntel + bonus - 1);
        }
    }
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
    const int count = GetNumProvinces();
    for (int id = 1; id < count; ++id) {
        if (CProvince* province = GetProvince(id)) {
            province->ResetIntelLevels();
            if (CProvinceTemplate* place = province->GetTemplate())
                place->SetDisplayLevel(m_fogOfWar ? 0 : kMaxIntelLevel);
        }
    }
    if (!m_fogOfWar || !GetMap())
        return;
    CIntelPass pass(*this, false);
    for (int id = 1; id < count; ++id) {
        CProvince* province = GetProvince(id);
        if (!province || !province->GetTemplate())
            continue;
        pass.RunLocalSteps(*province);
        pass.AddListeningStations(*province);
    }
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
