#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"

namespace
{

// The province's infrastructure and that of its neighbours in the area.
CFixedPoint GetInfrastructureScore(const CProvince& province, const COwnerArea& area)
{
    CFixedPoint score = province.GetInfrastructure();
    if (!province.GetTemplate())
        return score;
    for (const CAdjacency& adjacency : province.GetTemplate()->GetAdjacencies()) {
        const CProvince* neighbour = GetCurrentGameState().GetProvince(adjacency.province);
        if (neighbour && neighbour->GetOwnerArea() == &area)
            score += neighbour->GetInfrastructure();
    }
    return score;
}

// The first province of the area with the strictly largest score above 0.
int FindBestConnectedProvince(const COwnerArea& area)
{
    int best = 0;
    CFixedPoint bestScore;
    for (const auto* node = area.GetProvinces().GetHead(); node; node = node->next) {
        const CFixedPoint score = GetInfrastructureScore(*node->value, area);
        if (score > bestScore) {
            best = node->value->GetId();
            bestScore = score;
        }
    }
    return best;
}

CProvince* GetFirstProvince(const COwnerArea& area)
{
    return area.GetProvinces().IsEmpty() ? nullptr : area.GetProvinces().GetHeadData();
}

} // namespace

// A depth-first search over owner areas: the capital first, then the
// overlord's, the own and the friends' areas, else the province's own area.
// Each area is entered once per search.
int CCountry::FindSupplySource(CProvince& province, CList<COwnerArea*>& visited)
{
    COwnerArea* area = province.GetOwnerArea();
    if (area) {
        if (visited.Contains(area))
            return 0;
        visited.AddTail(area);
    }
    if (province.GetOwner().IsNull() || !area)
        return 0;
    if (province.GetController() == m_tag) {
        if (const int source = FindSourceFromArea(*area, visited))
            return source;
    }
    const int port = area->GetFirstNavalBaseId();
    return port != 0 ? port : FindBestConnectedProvince(*area);
}

int CCountry::FindSourceFromArea(COwnerArea& area, CList<COwnerArea*>& visited)
{
    if (m_isSubject) {
        CCountry* overlord = m_overlord.GetCountry();
        const int source = SearchNeighbourAreas(area, visited, [&](const CCountry& controller) {
            return &controller == overlord;
        });
        if (source > 0)
            return source;
    }
    if (&area == GetCapitalArea())
        return m_actingCapital;
    if (area.GetFirstNavalBaseId() != 0) {
        if (const int best = FindBestConnectedProvince(area))
            return best;
    }
    const int own = SearchNeighbourAreas(area, visited, [&](const CCountry& controller) {
        return &controller == this || controller.m_overlord == m_tag;
    });
    if (own > 0)
        return own;
    return SearchNeighbourAreas(area, visited, [&](const CCountry& controller) {
        return IsFriend(controller.m_tag, true);
    });
}

// Asks the controller of each neighbouring area not yet entered that the
// test accepts, in order, until one finds a source.
template <typename TAccepts>
int CCountry::SearchNeighbourAreas(const COwnerArea& area, CList<COwnerArea*>& visited, TAccepts accepts)
{
    for (const auto* node = area.GetNeighbours().GetHead(); node; node = node->next) {
        COwnerArea* neighbour = node->value.area;
        CCountry* controller = neighbour->GetController().GetCountry();
        CProvince* first = GetFirstProvince(*neighbour);
        if (!controller || neighbour->GetController().IsNull() || !first || visited.Contains(neighbour) ||
            !accepts(*controller))
            continue;
        if (const int source = controller->FindSupplySource(*first, visited); source > 0)
            return source;
    }
    return 0;
}
