#include "source/map/areapath.h"

#include <memory>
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
    return cost >= 0.0f;
}

class CAreaSearch
{
public:
    CAreaSearch(COwnerArea* goal, CAreaCostCallback& callback) : m_goal(goal), m_callback(callback) {}

    bool Run(COwnerArea* start, CList<COwnerArea*>& path)
    {
        m_visited.push_back(start);
        for (const auto* node = start->GetNeighbours().GetHead(); node; node = node->next) {
            const float cost = m_callback.GetCost(node->value.area);
            if (IsOpen(cost))
                Queue(node->value.area, cost, nullptr);
        }
        while (CNode* step = m_open.Pop()) {
            if (step->area == m_goal) {
                for (const CNode* back = step; back; back = back->parent)
                    path.AddHead(back->area);
                return true;
            }
            Expand(step);
        }
        return false;
    }

private:
    void Expand(CNode* step)
    {
        for (const auto* node = step->area->GetNeighbours().GetHead(); node; node = node->next) {
            COwnerArea* area = node->value.area;
            if (IsVisited(area))
                continue;
            float cost = m_callback.GetCost(area);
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
        m_visited.push_back(area);
    }

    bool IsVisited(const COwnerArea* area) const
    {
        for (const COwnerArea* visited : m_visited) {
            if (visited == area)
                return true;
        }
        return false;
    }

    COwnerArea* m_goal;
    CAreaCostCallback& m_callback;
    std::vector<COwnerArea*> m_visited;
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
    if (HasAccess(GetTag(), *first))
        return 1.0f;
    return first->GetOwner() == GetTag() ? 0.0f : 2.0f;
}

float CSafeAreaCostCallback::GetCost(COwnerArea* area)
{
    const CProvince* first = FirstProvinceOf(area);
    const CCountry* country = CountryOf(GetTag());
    if (!first || !country || country->IsEnemy(area->GetController()) || !HasAccess(GetTag(), *first))
        return kClosed;
    return 1.0f;
}

bool FindAreaPath(COwnerArea* start, COwnerArea* goal, CAreaCostCallback& callback, CList<COwnerArea*>& path)
{
    if (start == goal)
        return true;
    CAreaSearch search(goal, callback);
    return search.Run(start, path);
}
