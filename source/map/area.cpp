/*
 * Keeps a group of provinces together with what is derived from them: the naval bases, largest
 * first, and the neighbouring areas with a count of contacts. The provinces stand in id order, and
 * the first one speaks for the area, giving its id and its controller. AddProvince and
 * RemoveProvince refresh the naval bases but leave the neighbours alone; those change through
 * ComputeNeighbours, AdjustNeighbour and RemoveNeighbour. On destruction an area withdraws from
 * the countries, its group and the active update batch.
 */
#include "source/map/area.h"

#include <algorithm>
#include <vector>

#include "source/country/country.h"
#include "source/map/areaborder.h"
#include "source/map/map.h"
#include "source/map/neighbours.h"
#include "source/map/port.h"
#include "source/map/provincebuilding.h"

namespace
{

int g_nextSerial = 0;

// The starting bound of the port search; a raw distance has to be below it for a port to be
// chosen.
constexpr int kNoPortDistance = 999999000;

// The raw size counts thousandths and the division drops the rest, so 2900 gives 2. A province
// without the building gives 0.
int WholeNavalBaseSize(const CProvince* province)
{
    const CProvinceBuilding* base = province->GetNavalBaseBuilding();
    return base ? base->GetSize().GetRaw() / 1000 : 0;
}

} // namespace

COwnerArea::COwnerArea() : m_serial(g_nextSerial++) {}

COwnerArea::~COwnerArea()
{
    // Without a game state the loop is skipped; with one, each country is told, so that none keeps
    // a pointer to this area.
    const CGameState* state = CCurrentGameState::GetInstance();
    for (int index = 0; state && index < state->GetNumCountries(); ++index) {
        if (CCountry* country = state->GetCountryByIndex(index))
            country->RemoveOwnerArea(this);
    }
    if (m_group)
        RemoveAreaFromGroup(m_group, this);
    if (CAreaUpdateBatch* batch = CAreaUpdateBatch::GetActive())
        batch->Forget(this);
    DeleteBorders();
}

// The naval bases are rebuilt after the list has changed, since RefreshNavalBases reads them from
// it.
void COwnerArea::AddProvince(CProvince* province)
{
    AddInIdOrder(province);
    RefreshNavalBases();
}

bool COwnerArea::RemoveProvince(CProvince* province)
{
    const bool removed = m_provinces.Remove(province);
    RefreshNavalBases();
    return removed;
}

void COwnerArea::AddInIdOrder(CProvince* province)
{
    InsertInKeyOrder(m_provinces, province, [](const CProvince* each) { return each->GetId(); });
}

// Puts the lowest id at the head, the province that GetFirstProvinceId and GetController ask.
void COwnerArea::SortProvinces()
{
    std::vector<CProvince*> sorted;
    for (const auto* node = m_provinces.GetHead(); node; node = node->next)
        sorted.push_back(node->value);
    std::sort(sorted.begin(), sorted.end(), [](const CProvince* a, const CProvince* b) { return a->GetId() < b->GetId(); });
    m_provinces.RemoveAll();
    for (CProvince* province : sorted)
        m_provinces.AddTail(province);
}

bool COwnerArea::Contains(const CProvince* province) const
{
    return m_provinces.Contains(const_cast<CProvince*>(province));
}

int COwnerArea::GetFirstProvinceId() const
{
    return m_provinces.IsEmpty() ? 0 : m_provinces.GetHeadData()->GetId();
}

CCountryTag COwnerArea::GetController() const
{
    return m_provinces.IsEmpty() ? CCountryTag() : m_provinces.GetHeadData()->GetController();
}

int COwnerArea::GetNeighbourCount(const COwnerArea* area) const
{
    // The count of 0 is a filler: the search works only as long as neighbours compare equal by
    // area alone.
    const auto* node = m_neighbours.Find(CAreaNeighbour{const_cast<COwnerArea*>(area), 0});
    return node ? node->value.count : 0;
}

// A count of 3 with a delta of -1 becomes 2, and with -3 the entry goes. A negative delta for an
// area not listed does nothing, and an area is never its own neighbour.
void COwnerArea::AdjustNeighbour(COwnerArea* area, int delta)
{
    if (area == this)
        return;
    if (auto* node = m_neighbours.Find(CAreaNeighbour{area, 0})) {
        node->value.count += delta;
        if (node->value.count <= 0)
            m_neighbours.RemoveNode(node);
    } else if (delta >= 1) {
        m_neighbours.AddTail(CAreaNeighbour{area, delta});
    }
}

void COwnerArea::RemoveNeighbour(COwnerArea* area)
{
    m_neighbours.Remove(CAreaNeighbour{area, 0});
}

// Counts contacts between provinces, not distinct provinces: a foreign province reached from two
// provinces of this area adds 2 to its area's count. Neighbours within this area are dropped by
// AdjustNeighbour.
void COwnerArea::ComputeNeighbours()
{
    m_neighbours.RemoveAll();
    for (const auto* node = m_provinces.GetHead(); node; node = node->next) {
        ForEachNeighbour(*node->value, false, [&](CProvince& neighbour) {
            if (COwnerArea* area = neighbour.GetOwnerArea())
                AdjustNeighbour(area, 1);
        });
    }
}

void COwnerArea::SortNeighbours()
{
    std::vector<CAreaNeighbour> sorted;
    for (const auto* node = m_neighbours.GetHead(); node; node = node->next)
        sorted.push_back(node->value);
    // The stable sort keeps the present order for equal keys, as with empty areas, whose first id
    // is 0.
    std::stable_sort(sorted.begin(), sorted.end(), [](const CAreaNeighbour& a, const CAreaNeighbour& b) {
        return a.area->GetFirstProvinceId() < b.area->GetFirstProvinceId();
    });
    m_neighbours.RemoveAll();
    for (const CAreaNeighbour& neighbour : sorted)
        m_neighbours.AddTail(neighbour);
}

// Keeps the list largest first by whole size. The walk from the tail stops at the first base not
// smaller, so equals keep their order of arrival: a new 3 put into 5, 3, 1 goes behind the old 3.
void InsertByNavalBaseSize(CList<CProvince*>& list, CProvince* province)
{
    const int size = WholeNavalBaseSize(province);
    auto* node = list.GetTail();
    while (node && WholeNavalBaseSize(node->value) < size)
        node = node->prev;
    if (node)
        list.InsertAfter(province, node);
    else
        list.AddHead(province);
}

void COwnerArea::RefreshNavalBases()
{
    m_navalBases.RemoveAll();
    // As the provinces are walked in id order, bases of equal whole size end up in id order too.
    for (const auto* node = m_provinces.GetHead(); node; node = node->next) {
        if (node->value->IsNavalBase())
            InsertByNavalBaseSize(m_navalBases, node->value);
    }
    m_hasNoNavalBase = m_navalBases.IsEmpty();
}

int COwnerArea::GetFirstNavalBaseId() const
{
    // Walks the provinces and not m_navalBases, so it finds the lowest id and not the largest
    // base; 0 means none.
    for (const auto* node = m_provinces.GetHead(); node; node = node->next) {
        if (node->value->IsNavalBase())
            return node->value->GetId();
    }
    return 0;
}

int COwnerArea::GetUnblockadedNavalBaseId() const
{
    for (const auto* node = m_provinces.GetHead(); node; node = node->next) {
        if (node->value->IsNavalBase() && !node->value->IsBlockaded())
            return node->value->GetId();
    }
    return 0;
}

// Distances run from sea zone to sea zone, the one off each base and the one off the target. The
// result is 0 when the target has no such zone or no base can be reached.
int COwnerArea::FindNearestPortProvince(const CCountryTag& tag, int targetId) const
{
    const CGameState& state = GetCurrentGameState();
    const CProvince* target = state.GetProvince(targetId);
    if (m_navalBases.IsEmpty() || targetId == 0 || !target || !target->GetTemplate())
        return 0;
    const CProvince* targetSea = state.GetProvince(target->GetTemplate()->GetNavalBaseSeaZone());
    if (!targetSea)
        return 0;
    int best = kNoPortDistance;
    int result = 0;
    for (const auto* node = m_navalBases.GetHead(); node; node = node->next) {
        CProvince* sea = state.GetProvince(node->value->GetTemplate()->GetNavalBaseSeaZone());
        // A base whose sea route is closed to the country is left out, however near it lies.
        if (!sea || !sea->IsSeaConnectionOpen(tag, *targetSea))
            continue;
        const int distance = targetSea->GetNavalDistanceTo(*sea).GetRaw();
        // Only a shorter distance replaces the best, so a tie goes to the base earlier in the
        // list, the larger one: raw distances 700, 400, 400 pick the second.
        if (distance < best) {
            best = distance;
            result = node->value->GetId();
        }
    }
    return result;
}

bool COwnerArea::BordersAreaControlledBy(const CCountryTag& tag) const
{
    for (const auto* node = m_neighbours.GetHead(); node; node = node->next) {
        if (node->value.area->GetController().GetIndex() == tag.GetIndex())
            return true;
    }
    return false;
}

bool COwnerArea::HasEnemyNeighbour() const
{
    const CCountry* country = CountryOf(GetController());
    // The country is tested in the loop condition, so a controller without one gives false.
    for (const auto* node = m_neighbours.GetHead(); node && country; node = node->next) {
        if (country->IsEnemy(node->value.area->GetController()))
            return true;
    }
    return false;
}

int SumProvinceCounts(const CList<COwnerArea*>& areas)
{
    int sum = 0;
    for (const auto* node = areas.GetHead(); node; node = node->next) {
        // Null entries in the list are passed over and add nothing.
        if (node->value)
            sum += node->value->GetSize();
    }
    return sum;
}
