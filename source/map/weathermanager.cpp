#include "source/map/weathermanager.h"

#include "morvanelib/core/exception.h"
#include "morvanelib/core/random.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/game/gamestate.h"
#include "source/map/map.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/map/weatherconstants.h"
#include "source/map/weatherfront.h"

namespace {

constexpr int kHeadingSite = 1191;
constexpr int kCooldownSite = 1192;

const std::vector<std::pair<int, int>>& LowPressureZones()
{
    static const std::vector<std::pair<int, int>> kNone;
    return GetMap() != nullptr ? GetMap()->GetLowPressureZones() : kNone;
}

template <typename TVisit>
void ForEachListedProvince(const std::vector<std::unique_ptr<CWeatherFront>>& fronts, TVisit visit)
{
    for (const std::unique_ptr<CWeatherFront>& front : fronts) {
        for (CProvince* province : front->GetProvinces())
            visit(*province, *front);
    }
}

// A province another front still lists stays covered when one front moves
// off it, and the front read last of those listing it is the one that marks
// it, as a loaded game marks the fronts it reads.
void MarkListedProvinces(const std::vector<std::unique_ptr<CWeatherFront>>& fronts)
{
    ForEachListedProvince(fronts, [](CProvince& province, const CWeatherFront& front) {
        province.SetWeatherFront(&front);
    });
}

// Only a province that a front lists is marked, by that front, as it spreads
// or is read: unmarking the listed ones unmarks the map without a pass over
// every province each hour.
void UnmarkListedProvinces(const std::vector<std::unique_ptr<CWeatherFront>>& fronts)
{
    ForEachListedProvince(fronts, [](CProvince& province, const CWeatherFront&) { province.SetWeatherFront(nullptr); });
}

} // namespace

CWeatherManager::CWeatherManager(const CGameState& state) : m_state(state) {}

CWeatherManager::~CWeatherManager() = default;

int CWeatherManager::GetZoneCount()
{
    return static_cast<int>(LowPressureZones().size());
}

int CWeatherManager::GetFrontsPerZone() const
{
    return GetWeatherConstant(kMaxFromEachPressure).GetTruncated();
}

void CWeatherManager::Init()
{
    m_spawnCooldowns.assign(GetZoneCount(), 0);
    m_zoneDirections.assign(GetZoneCount(), CFixedPoint());
    CopyWeatherDefines();
    m_definesTaken = true;
}

void CWeatherManager::Clear()
{
    m_fronts.clear();
    m_spawnCooldowns.clear();
    m_zoneDirections.clear();
    m_definesTaken = false;
}

void CWeatherManager::HourlyUpdate()
{
    if (m_spawnCooldowns.empty()) {
        Init();
    } else if (!m_definesTaken) {
        CopyWeatherDefines();
        m_definesTaken = true;
    }
    for (int& cooldown : m_spawnCooldowns)
        --cooldown;
    if (GetMap() != nullptr) {
        for (const auto* node = GetMap()->GetHighPressureZones().GetHead(); node; node = node->next) {
            CProvince* source = m_state.GetProvince(node->value);
            if (source != nullptr && source->GetTemplate() != nullptr)
                SpreadHighPressure(*source);
        }
    }
    const std::size_t most = static_cast<std::size_t>(std::max(0, GetFrontsPerZone() * GetZoneCount()));
    while (m_fronts.size() < most) {
        std::unique_ptr<CWeatherFront> front = SpawnFront();
        if (!front)
            break;
        m_fronts.push_back(std::move(front));
    }
    UnmarkListedProvinces(m_fronts);
    MoveFronts();
    MarkListedProvinces(m_fronts);
}

// Pressure climbs towards the maximum, less a step per unit of distance,
// over the provinces whose pressure is below what the zone would give them.
// Every distance is unset outside a walk, so each walk unsets only those it
// set.
void CWeatherManager::SpreadHighPressure(CProvince& source)
{
    const CFixedPoint maximum = GetWeatherConstant(kPressureMax);
    source.GetWeather().SetPressure(maximum);
    source.SetPressureDistance(0);
    m_queue.assign(1, &source);
    m_touched.assign(1, &source);
    for (std::size_t next = 0; next < m_queue.size(); ++next) {
        const CProvince& from = *m_queue[next];
        for (const CAdjacency& adjacency : from.GetTemplate()->GetAdjacencies()) {
            CProvince* neighbour = m_state.GetProvince(adjacency.province);
            if (neighbour == nullptr || neighbour->GetTemplate() == nullptr)
                continue;
            const int distance = neighbour->GetTemplate()->GetSizeClass() + from.GetPressureDistance();
            if (distance >= neighbour->GetPressureDistance())
                continue;
            const CFixedPoint target = maximum - CFixedPoint(distance) * GetWeatherConstant(kPressureReduction);
            CWeather& weather = neighbour->GetWeather();
            if (target <= weather.GetPressure())
                continue;
            weather.SetPressure(weather.GetPressure() + GetWeatherConstant(kPressurePropagation));
            if (neighbour->GetPressureDistance() == CProvince::kNoPressureDistance)
                m_touched.push_back(neighbour);
            neighbour->SetPressureDistance(distance);
            if (target > CFixedPoint())
                m_queue.push_back(neighbour);
        }
    }
    for (CProvince* province : m_touched)
        province->SetPressureDistance(CProvince::kNoPressureDistance);
}

int CWeatherManager::CountFrontsFrom(const CProvince& home) const
{
    int count = 0;
    for (const std::unique_ptr<CWeatherFront>& front : m_fronts)
        count += front->GetHome() == &home ? 1 : 0;
    return count;
}

// A zone in season spawns when no front covers it, its cool-down has run
// out and it has not sent out its share of the fronts.
bool CWeatherManager::CanSpawn(int zone, CProvince& home)
{
    if (home.GetSeason() == 0)
        home.UpdateSeason();
    if ((LowPressureZones()[zone].second & (1 << home.GetSeason())) == 0)
        return false;
    if (home.GetWeatherFront() != nullptr || m_spawnCooldowns[zone] >= 1)
        return false;
    m_spawnCooldowns[zone] = 0;
    return CountFrontsFrom(home) < GetFrontsPerZone();
}

// The first zone in map order that may spawn does. Its fronts head half a
// turn apart with the built-in share of two.
std::unique_ptr<CWeatherFront> CWeatherManager::SpawnFront()
{
    for (int zone = 0; zone < GetZoneCount(); ++zone) {
        CProvince* home = m_state.GetProvince(LowPressureZones()[zone].first);
        if (home == nullptr || home->GetTemplate() == nullptr || !CanSpawn(zone, *home))
            continue;
        CFixedPoint& heading = m_zoneDirections[zone];
        if (heading == CFixedPoint()) {
            heading = GetRandomFixedPoint(kHeadingSite);
        } else {
            heading += CFixedPoint(1) / GetWeatherConstant(kMaxFromEachPressure);
            if (heading > CFixedPoint(1))
                heading -= CFixedPoint(1);
        }
        m_spawnCooldowns[zone] = GetRandomInteger(kCooldownSite) % 48 + 24;
        const CFixedPoint rotation = home->IsInNorthernHalf() ? Thousandths(-10) : Thousandths(10);
        return std::make_unique<CWeatherFront>(m_state, *home, heading, rotation);
    }
    return nullptr;
}

// A front that dies frees its zone to spawn again at once.
void CWeatherManager::MoveFronts()
{
    for (std::size_t index = 0; index < m_fronts.size();) {
        if (m_fronts[index]->Move()) {
            ++index;
            continue;
        }
        const CProvince* home = m_fronts[index]->GetHome();
        for (int zone = 0; zone < GetZoneCount(); ++zone) {
            if (home != nullptr && LowPressureZones()[zone].first == home->GetId())
                m_spawnCooldowns[zone] = 0;
        }
        m_fronts.erase(m_fronts.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void CWeatherManager::WriteFields(CTokenWriter& writer)
{
    for (const std::unique_ptr<CWeatherFront>& front : m_fronts)
        writer.WriteObject(kKeywordFront, *front);
    CArray<int> cooldowns;
    CArray<int> headings;
    for (std::size_t zone = 0; zone < m_spawnCooldowns.size(); ++zone) {
        cooldowns.Add(m_spawnCooldowns[zone]);
        headings.Add(m_zoneDirections[zone].GetRaw());
    }
    writer.WriteIntVector(kKeywordCounter, cooldowns);
    writer.WriteIntVector(kKeywordHeading, headings);
}

void CWeatherManager::CheckZoneCount(std::size_t count)
{
    if (count != LowPressureZones().size())
        throw CFileException(__LINE__, __FILE__,
                             "weather zone list of " + CString::FromInt(static_cast<int>(count)) +
                                 " entries, where the map has " + CString::FromInt(GetZoneCount()));
}

void CWeatherManager::ReadField(CTokenReader& reader, int key)
{
    CArray<int> values;
    switch (key) {
    case kKeywordFront:
        if (reader.GetValue().type != kTokenOpenBrace) {
            reader.SetMalformed();
            break;
        }
        m_fronts.push_back(std::make_unique<CWeatherFront>(m_state));
        reader.ReadObject(m_fronts.back().get());
        break;
    case kKeywordCounter:
        reader.ReadIntVectorAppend(values);
        CheckZoneCount(values.GetSize());
        m_spawnCooldowns.assign(values.begin(), values.end());
        m_definesTaken = false;
        break;
    case kKeywordHeading:
        reader.ReadIntVectorAppend(values);
        CheckZoneCount(values.GetSize());
        m_zoneDirections.clear();
        for (int raw : values)
            m_zoneDirections.push_back(Thousandths(raw));
        break;
    default:
        reader.SkipValue();
        break;
    }
}

// A save that gives the cool-downs without the headings, or the other way
// round, does not fit the map's zones either.
void CWeatherManager::AfterRead()
{
    if (m_spawnCooldowns.size() != m_zoneDirections.size())
        throw CFileException(__LINE__, __FILE__, "weather zone cool-downs and headings that do not pair up");
}
