#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// Distances by sea between naval nodes, in whole map units truncated to 16
// bits, 0 between a node and itself and between nodes without a connection.
//
// Searches run from one source at a time, when a pair first needs it, and
// their results are kept, so that a load costs as much as its graph and a
// game pays only for the sources it asks about. A search sums float lengths
// along its paths, so the two directions of a pair may round differently:
// the pair takes the sum from the source that ranks later in the order
// given, and from the earlier one only when the later one does not reach
// it. The order ranks sources as the map numbers its province templates.
class CNavalDistances
{
public:
    struct CEdge
    {
        int node;
        float length;
    };

    // The edges of every node, indexed by node; the nodes that are sources in
    // rank order. A node left out of the order has distance 0 to every node.
    CNavalDistances(const std::vector<std::vector<CEdge>>& edges, const std::vector<int>& order);
    ~CNavalDistances();
    CNavalDistances(const CNavalDistances&) = delete;
    CNavalDistances& operator=(const CNavalDistances&) = delete;

    int GetNodeCount() const { return static_cast<int>(m_rankOfNode.size()); }
    // Nodes outside the table have distance 0.
    int GetDistance(int a, int b) const;

private:
    // A source's distances to the nodes of its component that rank below it,
    // by their index in the component.
    struct CRow
    {
        std::vector<std::uint16_t> distances;
        std::vector<bool> reached;
    };

    void ConnectComponents();
    const CRow& GetRow(int rank) const;
    // Searches from the source until every node the visit accepts was
    // settled or no node is left; the visit returns whether to go on.
    template <typename TVisit>
    void Search(int source, TVisit visit) const;
    int SearchOneDistance(int source, int target) const;

    // Ranks and edges, with nodes numbered by rank.
    std::vector<int> m_rankOfNode;
    std::vector<int> m_edgeStarts;
    std::vector<CEdge> m_edges;
    std::vector<int> m_component;
    // The rank's index among its component's ranks, in rank order.
    std::vector<int> m_indexInComponent;
    mutable std::vector<std::unique_ptr<CRow>> m_rows;
    mutable std::vector<float> m_searchDistances;
};
