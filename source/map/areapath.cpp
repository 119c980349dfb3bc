/*
 * Finds chains of neighbouring areas by a cheapest-first search, with a callback pricing the entry
 * into each area. Search queues the start's neighbours, then takes steps off the heap and expands
 * them until the caller's test is met or nothing is left. Paths are read back through the parent
 * links. Visited areas and steps are never reset, so one CAreaSearch serves one search.
 */
#include "source/map/areapath.h"

#include <memory>
#include <set>
#include <vector>

#include "source/country/country.h"
#include "source/map/area.h"
#include "source/map/dynamicheap.h"
#include "source/map/province.h"

namespace
{

constexpr float kClosed = -1.0f;

// A step of the search: the area, the summed cost and the step before.
struct CNode
{
    COwnerArea* area;
    float cost;
    CNode* parent;
};

const CProvince* FirstProvinceOf(const COwnerArea* area)
{
    return area->GetProvinces().IsEmpty() ? nullptr : area->GetProvinces().GetHeadData();
}

bool HasAccess(const CCountryTag& tag, const CProvince& province)
{
    const CCountry* country = CountryOf(tag);
    return country && country->HasAccessToProvince(province);
}

bool IsOpen(float cost)
{
    // Written as a test for 0 or more because a value that is not a number fails it and so counts
    // as closed.
    return cost >= 0.0f;
}

class CAreaSearch
{
public:
    // Without goals the search stops at the goal, which then costs 0; with
    // goals every one costs what any area costs and the search goes on
    // until each is reached.
    CAreaSearch(COwnerArea* goal, CAreaCostCallback& callback) : m_goal(goal), m_callback(callback) {}

    bool Run(COwnerArea* start, CList<COwnerArea*>& path)
    {
        return Search(start, [&](const CNode* step) {
            if (step->area != m_goal)
                return false;
            TracePath(step, path);
            return true;
        });
    }

    void RunToAll(COwnerArea* start, const std::vector<COwnerArea*>& goals, std::vector<CList<COwnerArea*>>& paths)
    {
        // The start is never queued, so as a goal it keeps an empty path and the search runs until
        // no area is left.
        paths.assign(goals.size(), CList<COwnerArea*>());
        size_t left = goals.size();
        Search(start, [&](const CNode* step) {
            for (size_t index = 0; index < goals.size(); ++index) {
                // No early exit, so a goal listed twice gets its path at both places from the same
                // step.
                if (goals[index] == step->area && paths[index].IsEmpty()) {
                    TracePath(step, paths[index]);
                    --left;
                }
            }
            return left == 0;
        });
    }

private:
    static void TracePath(const CNode* step, CList<COwnerArea*>& path)
    {
        // Walks from the goal back, adding each area at the head: C, B, A gives the path A, B, C.
        // The first step has no parent, which leaves the start out.
        for (const CNode* back = step; back; back = back->parent)
            path.AddHead(back->area);
    }

    template <typename TReached>
    bool Search(COwnerArea* start, TReached reached)
    {
        m_visited.insert(start);
        for (const auto* node = start->GetNeighbours().GetHead(); node; node = node->next) {
            const float cost = m_callback.GetCost(node->value.area);
            if (IsOpen(cost))
                Queue(node->value.area, cost, nullptr);
        }
        while (CNode* step = m_open.Pop()) {
            if (reached(step))
                return true;
            Expand(step);
        }
        return false;
    }

    void Expand(CNode* step)
    {
        for (const auto* node = step->area->GetNeighbours().GetHead(); node; node = node->next) {
            COwnerArea* area = node->value.area;
            // Areas count as visited once queued. As steps come off cheapest first, a later way to
            // an area other than the goal is no cheaper if its price is steady: a step at 1 into
            // an area costing 2 makes 3, and later steps are at 1 or more.
            if (m_visited.contains(area))
                continue;
            float cost = m_callback.GetCost(area);
            // From here the goal may be entered even if the callback closes it. In a search for
            // many goals this never matches, so closed goals stay unreached.
            if (area == m_goal)
                cost = 0.0f;
            else if (!IsOpen(cost))
                continue;
            Queue(area, step->cost + cost, step);
        }
    }

    void Queue(COwnerArea* area, float cost, CNode* parent)
    {
        m_nodes.push_back(std::make_unique<CNode>(CNode{area, cost, parent}));
        m_open.Insert(m_nodes.back().get());
        m_visited.insert(area);
    }

    COwnerArea* m_goal;
    CAreaCostCallback& m_callback;
    // Asked only whether an area is in it.
    std::set<const COwnerArea*> m_visited;
    // Keeps every step until the search object goes, as parent links reach back to steps already
    // taken off the heap. Separate allocations keep their addresses valid while the vector grows.
    std::vector<std::unique_ptr<CNode>> m_nodes;
    CDynamicHeap<CNode> m_open;
};

} // namespace

float CAccessAreaCostCallback::GetCost(COwnerArea* area)
{
    const CProvince* first = FirstProvinceOf(area);
    return first && HasAccess(GetTag(), *first) ? 1.0f : kClosed;
}

float CMilAccessAreaCostCallback::GetCost(COwnerArea* area)
{
    const CProvince* first = FirstProvinceOf(area);
    if (!first || first->GetOwner().IsNull())
        return kClosed;
    // Access is tested before ownership, so the country's own land costs 1 with access and 0 only
    // without it.
    if (HasAccess(GetTag(), *first))
        return 1.0f;
    return first->GetOwner() == GetTag() ? 0.0f : 2.0f;
}

float CSafeAreaCostCallback::GetCost(COwnerArea* area)
{
    const CProvince* first = FirstProvinceOf(area);
    const CCountry* country = CountryOf(GetTag());
    // The country must be tested before its enemies are asked for, since the tag may have none.
    if (!first || !country || country->IsEnemy(area->GetController()) || !HasAccess(GetTag(), *first))
        return kClosed;
    return 1.0f;
}

bool FindAreaPath(COwnerArea* start, COwnerArea* goal, CAreaCostCallback& callback, CList<COwnerArea*>& path)
{
    // Succeeds without adding to the path, so callers must go by the result and not by whether the
    // path is empty.
    if (start == goal)
        return true;
    CAreaSearch search(goal, callback);
    return search.Run(start, path);
}

void FindAreaPaths(COwnerArea* start, const std::vector<COwnerArea*>& goals, CAreaCostCallback& callback,
                   std::vector<CList<COwnerArea*>>& paths)
{
    CAreaSearch search(nullptr, callback);
    search.RunToAll(start, goals, paths);
}
