/*
 * Groups provinces that touch and share a controller into area objects, and keeps for two
 * bordering areas a count of the province links between them, recorded on both sides.
 * UpdateOwnerAreas handles one province: it leaves its old area, joins or founds one of the new
 * controller, and adds its links back. Without a batch, splitting, borders and sorting are done at
 * once. While a CAreaUpdateBatch is active they are put off, so an area may be disconnected for a
 * time; the outermost batch does that work in Finish when it is destroyed.
 */
#include <algorithm>
#include <set>
#include <vector>

#include "source/country/country.h"
#include "source/map/area.h"
#include "source/map/neighbours.h"

// Building the owner areas of the world and keeping them up to date as
// controllers change. Besides the steps of the update, the neighbour lists
// of the areas it touches are sorted again and the countries' area lists
// too, so that a game keeps the orders a rebuilt (loaded) world gives.

namespace
{

bool SameController(const CProvince& province, const CCountryTag& tag)
{
    return province.GetController().GetIndex() == tag.GetIndex();
}

// The areas whose provinces changed, and with them their neighbours, sort
// their neighbour records again: the first province of an area may have
// changed.
void SortNeighboursAround(const std::vector<COwnerArea*>& changed)
{
    // Remembers what has been sorted, as one area can border several changed ones.
    std::set<COwnerArea*> sorted;
    auto sortOnce = [&](COwnerArea* area) {
        if (sorted.insert(area).second)
            area->SortNeighbours();
    };
    for (COwnerArea* area : changed) {
        // Must come before the walk: once the area is in the set, sortOnce can't reorder the list
        // the loop is walking.
        sortOnce(area);
        for (const auto* node = area->GetNeighbours().GetHead(); node; node = node->next)
            sortOnce(node->value.area);
    }
}

void SortAreasOf(const CCountryTag& tag)
{
    if (CCountry* country = CountryOf(tag))
        country->SortOwnerAreas();
}

// Takes the province out of the area; may split it, or delete it when empty.
// The pieces and the area, if it lives on, are added to changed.
void LeaveArea(CProvince* province, COwnerArea* area, const CCountryTag& oldController,
               std::vector<COwnerArea*>& changed)
{
    // Each link from the province to another area counts once on both sides, so both counts drop
    // by one per link. UpdateOwnerAreas adds the links back for the area the province joins.
    ForEachNeighbour(*province, false, [&](CProvince& neighbour) {
        COwnerArea* other = neighbour.GetOwnerArea();
        if (other && other != area) {
            area->AdjustNeighbour(other, -1);
            other->AdjustNeighbour(area, -1);
        }
    });
    area->RemoveProvince(province);
    province->SetOwnerArea(nullptr);
    if (area->GetSize() > 0) {
        // The area may now be in several parts; Finish splits it and rebuilds its borders once all
        // changes of the batch are in.
        if (CAreaUpdateBatch* batch = CAreaUpdateBatch::GetActive()) {
            batch->AddLeft(area);
            return;
        }
        if (area->GetSize() > 1)
            area->Split(oldController, changed);
        area->RebuildBorders();
        changed.push_back(area);
        return;
    }
    // The neighbours and the country hold plain pointers to the area, so their records go before
    // it is deleted.
    for (const auto* node = area->GetNeighbours().GetHead(); node; node = node->next)
        node->value.area->RemoveNeighbour(area);
    if (CCountry* country = CountryOf(oldController))
        country->RemoveOwnerArea(area);
    delete area;
}

// The area the province joins: the neighbouring areas of the new controller
// merged into the largest, or a new one.
COwnerArea* JoinArea(CProvince* province, const CCountryTag& newController)
{
    COwnerArea* joined = nullptr;
    // With neighbouring areas of sizes 3, 5 and 5, the first is taken, the second absorbs it (5 >
    // 3) and makes 8, and the third is absorbed into that. On equal sizes the one already joined
    // survives. Absorbed provinces point to the survivor at once, so meeting them again ends at
    // the area == joined test.
    ForEachNeighbour(*province, false, [&](CProvince& neighbour) {
        COwnerArea* area = neighbour.GetOwnerArea();
        if (!SameController(neighbour, newController) || !area || area == joined)
            return;
        if (!joined) {
            joined = area;
            return;
        }
        COwnerArea* survivor = area->GetSize() > joined->GetSize() ? area : joined;
        COwnerArea* absorbed = survivor == area ? joined : area;
        survivor->Absorb(absorbed);
        // Absorb skips the link between the two areas, so a record of the absorbed one would
        // otherwise be left pointing to a deleted area.
        survivor->RemoveNeighbour(absorbed);
        // The absorbed area may have been waiting for its split.
        if (CAreaUpdateBatch* batch = CAreaUpdateBatch::GetActive())
            batch->AddLeft(survivor);
        if (CCountry* country = CountryOf(newController))
            country->RemoveOwnerArea(absorbed);
        delete absorbed;
        joined = survivor;
    });
    if (!joined)
        joined = new COwnerArea();
    joined->AddProvince(province);
    return joined;
}

} // namespace

void COwnerArea::FloodFill(CProvince* start)
{
    std::vector<CProvince*> stack{start};
    start->SetOwnerArea(this);
    m_provinces.AddTail(start);
    while (!stack.empty()) {
        CProvince* province = stack.back();
        stack.pop_back();
        ForEachNeighbour(*province, false, [&](CProvince& neighbour) {
            if (neighbour.GetOwnerArea() || !SameController(neighbour, province->GetController()))
                return;
            // Set when the province is pushed, not when it is popped, so that it enters the list
            // and the stack once.
            neighbour.SetOwnerArea(this);
            m_provinces.AddTail(&neighbour);
            stack.push_back(&neighbour);
        });
    }
    SortProvinces();
    RefreshNavalBases();
}

void COwnerArea::Absorb(COwnerArea* other)
{
    for (const auto* node = other->m_provinces.GetHead(); node; node = node->next) {
        node->value->SetOwnerArea(this);
        m_provinces.AddTail(node->value);
    }
    other->m_provinces.RemoveAll();
    SortProvinces();
    // Moves the links over. If this area has 2 links to a third and the other has 3, this one ends
    // with 5, and the third's records change by +3 for this area and -3 for the other.
    for (const auto* node = other->m_neighbours.GetHead(); node; node = node->next) {
        COwnerArea* neighbour = node->value.area;
        if (neighbour == this)
            continue;
        AdjustNeighbour(neighbour, node->value.count);
        // Read from the neighbour's own record before it is changed, so exactly that count is
        // moved.
        const int back = neighbour->GetNeighbourCount(other);
        neighbour->AdjustNeighbour(this, back);
        neighbour->AdjustNeighbour(other, -back);
    }
    other->m_neighbours.RemoveAll();
    other->RefreshNavalBases();
    RefreshNavalBases();
}

// The part holding the first province keeps this area; every other
// connected part becomes an area of its own.
void COwnerArea::Split(const CCountryTag& oldController, std::vector<COwnerArea*>& pieces)
{
    // From here on a null area means "not reached yet", which both searches below rely on.
    for (const auto* node = m_provinces.GetHead(); node; node = node->next)
        node->value->SetOwnerArea(nullptr);
    std::vector<CProvince*> queue{m_provinces.GetHeadData()};
    queue.front()->SetOwnerArea(this);
    for (size_t next = 0; next < queue.size(); ++next) {
        ForEachNeighbour(*queue[next], false, [&](CProvince& neighbour) {
            // A province that has just left also has no area. It stays out because its controller
            // is no longer the old one, so the controller must be changed before the update is
            // called.
            if (!neighbour.GetOwnerArea() && SameController(neighbour, oldController)) {
                neighbour.SetOwnerArea(this);
                queue.push_back(&neighbour);
            }
        });
    }
    // Each round turns one unreached part into a piece. If 3 leaves the row 1-2-3-4-5 and 1 heads
    // the list, the search above keeps 1 and 2; 4 becomes a seed and takes 5 with it.
    for (;;) {
        CProvince* seed = nullptr;
        for (const auto* node = m_provinces.GetHead(); node && !seed; node = node->next) {
            if (!node->value->GetOwnerArea())
                seed = node->value;
        }
        if (!seed) {
            RefreshNavalBases();
            return;
        }
        auto* piece = new COwnerArea();
        pieces.push_back(piece);
        seed->SetOwnerArea(piece);
        piece->m_provinces.AddTail(seed);
        std::vector<CProvince*> stack{seed};
        while (!stack.empty()) {
            CProvince* province = stack.back();
            stack.pop_back();
            ForEachNeighbour(*province, false, [&](CProvince& neighbour) {
                COwnerArea* area = neighbour.GetOwnerArea();
                if (area == this || area == piece)
                    return;
                if (!area && SameController(neighbour, oldController)) {
                    neighbour.SetOwnerArea(piece);
                    piece->m_provinces.AddTail(&neighbour);
                    stack.push_back(&neighbour);
                } else if (area) {
                    // Moves one link with an outside area from this area to the piece. Of 4 links
                    // to an area, 3 from provinces of the piece, the piece ends with 3 and this
                    // area with 1.
                    area->AdjustNeighbour(piece, 1);
                    piece->AdjustNeighbour(area, 1);
                    area->AdjustNeighbour(this, -1);
                    AdjustNeighbour(area, -1);
                }
            });
        }
        // Drops the moved provinces in one pass rather than one search each.
        CList<CProvince*> kept;
        for (const auto* node = m_provinces.GetHead(); node; node = node->next) {
            // Provinces not reached yet have no area, so they stay in the list and can seed the
            // next piece.
            if (node->value->GetOwnerArea() != piece)
                kept.AddTail(node->value);
        }
        m_provinces = kept;
        piece->SortProvinces();
        piece->RefreshNavalBases();
        piece->RebuildBorders();
        if (CCountry* country = CountryOf(oldController))
            country->AddOwnerArea(piece);
    }
}

void BuildAllOwnerAreas()
{
    DestroyAllOwnerAreas();
    const CGameState& state = GetCurrentGameState();
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        CCountry* country = state.GetCountryByIndex(index);
        if (!country)
            continue;
        for (const auto* node = country->GetControlledProvinces().GetHead(); node; node = node->next) {
            CProvince* province = state.GetProvince(node->value);
            // Already taken by the flood fill of an earlier province in the list.
            if (!province || province->GetOwnerArea())
                continue;
            auto* area = new COwnerArea();
            area->FloodFill(province);
            area->RebuildBorders();
            country->AddOwnerArea(area);
        }
    }
    // A second pass, because the neighbours of an area can't be counted until every province has
    // its area.
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        CCountry* country = state.GetCountryByIndex(index);
        for (const auto* node = country ? country->GetOwnerAreas().GetHead() : nullptr; node; node = node->next) {
            node->value->ComputeNeighbours();
            node->value->SortNeighbours();
        }
    }
}

void DestroyAllOwnerAreas()
{
    ClearAreaGroups();
    const CGameState& state = GetCurrentGameState();
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        if (CCountry* country = state.GetCountryByIndex(index)) {
            // Ends because taking out the head shortens the list; the area itself is deleted
            // further down.
            while (!country->GetOwnerAreas().IsEmpty())
                country->RemoveOwnerArea(country->GetOwnerAreas().GetHeadData());
        }
    }
    std::vector<COwnerArea*> areas;
    // Many provinces share an area, so the set keeps it from being deleted twice. The vector gives
    // deletion an order by province id rather than by address.
    std::set<COwnerArea*> seen;
    for (int id = 0; id < state.GetNumProvinces(); ++id) {
        CProvince* province = state.GetProvince(id);
        COwnerArea* area = province ? province->GetOwnerArea() : nullptr;
        if (area && seen.insert(area).second)
            areas.push_back(area);
        if (province)
            province->SetOwnerArea(nullptr);
    }
    for (COwnerArea* area : areas)
        delete area;
}

void UpdateOwnerAreas(CProvince* province, const CCountryTag& newController, const CCountryTag& oldController)
{
    COwnerArea* area = province->GetOwnerArea();
    // With an unchanged controller but no area yet, the update goes on and gives the province one.
    if (newController.GetIndex() == oldController.GetIndex() && area)
        return;
    std::vector<COwnerArea*> changed;
    if (area && !oldController.IsNull())
        LeaveArea(province, area, oldController, changed);
    if (newController.IsNull()) {
        province->SetOwnerArea(nullptr);
    } else {
        COwnerArea* joined = JoinArea(province, newController);
        province->SetOwnerArea(joined);
        // Comes after the merge, so links to absorbed areas are not counted; links inside the
        // joined area are skipped.
        ForEachNeighbour(*province, false, [&](CProvince& neighbour) {
            COwnerArea* other = neighbour.GetOwnerArea();
            if (other && other != joined) {
                joined->AdjustNeighbour(other, 1);
                other->AdjustNeighbour(joined, 1);
            }
        });
        CCountry* country = CountryOf(newController);
        // Size 1 means JoinArea made a new area: a merged one holds at least one province besides
        // this. Others are in the country's list already.
        if (joined->GetSize() == 1 && country)
            country->AddOwnerArea(joined);
        if (CAreaUpdateBatch* batch = CAreaUpdateBatch::GetActive()) {
            batch->AddJoined(joined);
        } else {
            joined->RefreshNavalBases();
            joined->RebuildBorders();
            changed.push_back(joined);
        }
    }
    if (CAreaUpdateBatch* batch = CAreaUpdateBatch::GetActive()) {
        batch->AddChange(province, oldController, newController);
        return;
    }
    SortNeighboursAround(changed);
    SortAreasOf(newController);
    SortAreasOf(oldController);
}

namespace
{

// The outermost batch alive, or null when updates are to finish at once.
CAreaUpdateBatch* g_activeBatch = nullptr;

template <typename T>
void AddOnce(std::vector<T>& list, const T& value)
{
    // Keeps the order of first insertion, which is the order Finish works in.
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

} // namespace

CAreaUpdateBatch::CAreaUpdateBatch() : m_outer(g_activeBatch == nullptr)
{
    // A batch made inside another stays inert, so leaving an inner scope doesn't finish the work
    // early.
    if (m_outer)
        g_activeBatch = this;
}

CAreaUpdateBatch::~CAreaUpdateBatch()
{
    if (!m_outer)
        return;
    // Cleared first, so an update made while Finish runs is completed at once instead of being
    // added to the lists being walked.
    g_activeBatch = nullptr;
    Finish();
}

CAreaUpdateBatch* CAreaUpdateBatch::GetActive()
{
    return g_activeBatch;
}

void CAreaUpdateBatch::AddChange(CProvince* province, const CCountryTag& oldController,
                                 const CCountryTag& newController)
{
    AddOnce(m_provinces, province);
    AddOnce(m_countries, oldController);
    AddOnce(m_countries, newController);
}

void CAreaUpdateBatch::AddLeft(COwnerArea* area)
{
    AddOnce(m_left, area);
}

void CAreaUpdateBatch::AddJoined(COwnerArea* area)
{
    AddOnce(m_joined, area);
}

void CAreaUpdateBatch::Forget(COwnerArea* area)
{
    // Finish uses the pointers in both lists, so an area that is deleted during the batch must be
    // taken out of them.
    std::erase(m_left, area);
    std::erase(m_joined, area);
}

void CAreaUpdateBatch::Finish()
{
    std::vector<COwnerArea*> changed;
    for (COwnerArea* area : m_left) {
        if (area->GetSize() > 1)
            area->Split(area->GetController(), changed);
        // An area that both lost and gained provinces is handled once in the next loop. Split has
        // already rebuilt the borders of the pieces, but not those of the area it was called on.
        AddOnce(m_joined, area);
    }
    for (COwnerArea* area : m_joined) {
        area->RefreshNavalBases();
        area->RebuildBorders();
        changed.push_back(area);
    }
    SortNeighboursAround(changed);
    for (const CCountryTag& tag : m_countries)
        SortAreasOf(tag);
    // Last, when the areas have their final shape.
    for (CProvince* province : m_provinces)
        province->UpdateCapitalConnection();
}
