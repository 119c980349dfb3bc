/*
 * Derives an area's land and coastal border chains from its provinces, and from the land chains
 * the fronts towards other controllers. RebuildBorders starts a chain at each province not yet
 * marked and lets Grow spread it through neighbours of the same area, so the provinces must
 * already point to their owner area. BuildFronts reads the finished land borders and therefore
 * needs RebuildBorders to have run since the area last changed. It returns newly made chains and
 * leaves the area's own borders as they are.
 */
#include <map>
#include <vector>

#include "source/country/country.h"
#include "source/map/area.h"
#include "source/map/areaborder.h"
#include "source/map/neighbours.h"

// The border chains and fronts of an owner area.

namespace
{

CProvince* SeaZoneOf(const CProvince& province)
{
    const CProvinceTemplate* shape = province.GetTemplate();
    return shape ? GetCurrentGameState().GetProvince(shape->GetNavalBaseSeaZone()) : nullptr;
}

bool HasSeaZone(const CProvince& province)
{
    return province.GetTemplate() && province.GetTemplate()->HasNavalBaseSeaZone();
}

// Both without a region, or sharing one.
bool SameSea(const CProvince* a, const CProvince* b)
{
    const bool aHasNone = !a || a->GetRegions().IsEmpty();
    const bool bHasNone = !b || b->GetRegions().IsEmpty();
    if (aHasNone || bHasNone)
        return aHasNone && bHasNone;
    // One common region is enough: {1, 2} and {2, 3} match. A chain may thus link ports that share
    // nothing directly, as {1} and {3} would be joined through those two.
    for (const auto* node = a->GetRegions().GetHead(); node; node = node->next) {
        if (b->GetRegions().Contains(node->value))
            return true;
    }
    return false;
}

CAreaBorder* FindBorderHolding(const CList<CAreaBorder*>& borders, const CProvince* province)
{
    for (const auto* node = borders.GetHead(); node; node = node->next) {
        if (node->value->Contains(const_cast<CProvince*>(province)))
            return node->value;
    }
    return nullptr;
}

// Whether the province is already on a border of the area, without a scan
// of every border.
class CBorderMarks
{
public:
    // The marks are indexed by province id, so each id must be below the number of provinces.
    CBorderMarks() : m_marks(GetCurrentGameState().GetNumProvinces(), 0) {}
    // Tests and marks in one step: true the first time a province is taken, false from then on.
    bool Take(const CProvince& province)
    {
        char& mark = m_marks[province.GetId()];
        const bool free = mark == 0;
        mark = 1;
        return free;
    }
    bool IsTaken(const CProvince& province) const { return m_marks[province.GetId()] != 0; }

private:
    std::vector<char> m_marks;
};

struct CBorderGrowth
{
    COwnerArea* area;
    // Shared by all growths of one kind in a rebuild, which keeps a province from landing on two
    // borders of that kind.
    CBorderMarks& marks;
    bool sea;
};

// Extends the chain depth first, so its order is the order of the visit. The caller must already
// have taken the mark of the province passed in, as only neighbours are marked here. The recursion
// can go as deep as the chain is long.
void Grow(const CBorderGrowth& growth, CAreaBorder* border, CProvince* province)
{
    border->AddTail(province);
    const CProvince* sea = SeaZoneOf(*province);
    ForEachNeighbour(*province, false, [&](CProvince& neighbour) {
        if (neighbour.GetOwnerArea() != growth.area || growth.marks.IsTaken(neighbour))
            return;
        const bool joins = growth.sea ? HasSeaZone(neighbour) && SameSea(sea, SeaZoneOf(neighbour))
                                      : neighbour.IsFrontier();
        // The mark is taken only after the joining test, so a port rejected from this province can
        // still join through another one or start its own border.
        if (joins && growth.marks.Take(neighbour))
            Grow(growth, border, &neighbour);
    });
}

// The controller that the province's front faces and whether it is at war
// with the country.
std::pair<CCountryTag, bool> FacedEnemy(const CProvince& province, const CCountry* country)
{
    CCountryTag enemy;
    bool hot = false;
    ForEachNeighbour(province, true, [&](CProvince& neighbour) {
        if (hot || !neighbour.IsLand() || neighbour.GetController() == province.GetController())
            return;
        const CCountryTag& other = neighbour.GetController();
        // The first foreign controller is kept until a better one turns up. If it may not be
        // targeted, the next one replaces it in any case; if it may, only another that may be
        // targeted does. Without a country the first one stays.
        if (enemy.IsNull())
            enemy = other;
        else if (country && (country->GetStrategy().MayTarget(other) || !country->GetStrategy().MayTarget(enemy)))
            enemy = other;
        hot = country && country->IsEnemy(other);
    });
    return {enemy, hot};
}

// The area the front touches most; ties go to the area of the smallest
// first province.
COwnerArea* FindFacingArea(const CAreaBorder& front, const COwnerArea* self)
{
    // Keyed by first province id rather than by pointer, so the walk below runs in the same order
    // on every machine. With the strict comparison, areas 12 and 40 at 3 entries each give 12.
    std::map<int, std::pair<int, COwnerArea*>> counts;
    for (const auto* node = front.GetHead(); node; node = node->next) {
        ForEachNeighbour(*node->value, true, [&](CProvince& neighbour) {
            COwnerArea* area = neighbour.GetOwnerArea();
            if (area && area != self) {
                auto& entry = counts[area->GetFirstProvinceId()];
                entry.second = area;
                // Counts adjacency entries, not provinces: a neighbour touched by two provinces of
                // the front adds 2.
                ++entry.first;
            }
        });
    }
    COwnerArea* facing = nullptr;
    int best = 0;
    for (const auto& [first, entry] : counts) {
        if (entry.first > best) {
            best = entry.first;
            facing = entry.second;
        }
    }
    return facing;
}

// The target keeps its own enemy and facing area; removing and deleting the source is left to the
// caller.
void MergeInto(CAreaBorder* target, CAreaBorder* source)
{
    target->AppendAll(*source);
    target->isFront = target->isFront || source->isFront;
}

} // namespace

void COwnerArea::DeleteBorders()
{
    m_landBorders.DeleteAll();
    m_coastalBorders.DeleteAll();
}

CAreaBorder* COwnerArea::FindLandBorder(const CProvince* province) const
{
    return FindBorderHolding(m_landBorders, province);
}

CAreaBorder* COwnerArea::FindCoastalBorder(const CProvince* province) const
{
    return FindBorderHolding(m_coastalBorders, province);
}

void COwnerArea::RebuildBorders()
{
    DeleteBorders();
    CBorderMarks landMarks;
    CBorderMarks seaMarks;
    for (const auto* node = m_provinces.GetHead(); node; node = node->next) {
        CProvince* province = node->value;
        // The mark comes second in the test so that only frontier provinces use it up. Land and
        // sea have separate marks, so a frontier port is put on a border of each kind.
        if (province->IsFrontier() && landMarks.Take(*province)) {
            auto* border = new CAreaBorder();
            m_landBorders.AddTail(border);
            Grow(CBorderGrowth{this, landMarks, false}, border, province);
        }
        if (HasSeaZone(*province) && seaMarks.Take(*province)) {
            auto* border = new CAreaBorder();
            border->isSea = true;
            m_coastalBorders.AddTail(border);
            Grow(CBorderGrowth{this, seaMarks, true}, border, province);
        }
    }
}

CList<CAreaBorder*> COwnerArea::BuildFronts(int countryIndex) const
{
    const CCountry* country = GetCurrentGameState().GetCountryByIndex(countryIndex);
    CList<CAreaBorder*> fronts;
    for (const auto* border = m_landBorders.GetHead(); border; border = border->next) {
        for (const auto* node = border->value->GetHead(); node; node = node->next) {
            CProvince* province = node->value;
            const auto [enemy, hot] = FacedEnemy(*province, country);
            std::vector<CAreaBorder*> touching;
            for (const auto* front = fronts.GetHead(); front; front = front->next) {
                CAreaBorder* candidate = front->value;
                // A province facing a war enemy may join any touching front that is at war,
                // whichever enemy that front names; otherwise the named enemies must match.
                if (((hot && candidate->isFront) || candidate->localEnemy == enemy) && candidate->Touches(*province))
                    touching.push_back(candidate);
            }
            // The province may bridge fronts that were apart until now. With F1, F2 and F3
            // touching, F3 and then F2 are merged into F1, which then takes the province.
            while (touching.size() > 1) {
                MergeInto(touching.front(), touching.back());
                fronts.Remove(touching.back());
                delete touching.back();
                touching.pop_back();
            }
            if (!touching.empty()) {
                touching.front()->AddTail(province);
                continue;
            }
            auto* front = new CAreaBorder();
            front->AddTail(province);
            front->isFront = hot;
            front->localEnemy = enemy;
            fronts.AddTail(front);
        }
    }
    // Facing areas are chosen only once all provinces are placed, since the choice counts the
    // entries of the whole front. Fronts not at war keep a null facing area.
    for (const auto* node = fronts.GetHead(); node; node = node->next) {
        if (node->value->isFront)
            node->value->facingArea = FindFacingArea(*node->value, this);
    }
    // Fronts at war that face the same area become one even if they do not touch. Each merges into
    // the first other match, so of A, B and C, A goes into B and B into C, and C remains.
    for (auto* node = fronts.GetHead(); node;) {
        // Fetched before the merge, which may remove this node from the list.
        auto* next = node->next;
        CAreaBorder* front = node->value;
        for (const auto* other = fronts.GetHead(); other && front->isFront; other = other->next) {
            if (other->value != front && other->value->isFront && other->value->facingArea == front->facingArea) {
                MergeInto(other->value, front);
                fronts.RemoveNode(node);
                delete front;
                // The loop condition reads the front just deleted, so the loop must be left here.
                break;
            }
        }
        node = next;
    }
    return fronts;
}
