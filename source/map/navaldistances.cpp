/*
 * Answers how far apart two naval nodes are by sea, searching the graph only when a pair is asked
 * for. The constructor renumbers the nodes by rank, packs their edges into one array and groups
 * the ranks into components. GetDistance turns nodes into ranks, drops pairs that cannot meet and
 * reads the later rank's row, which GetRow fills with one search on first use. These const calls
 * write m_rows and m_searchDistances, so two of them must not run at the same time.
 */
#include "source/map/navaldistances.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <queue>
#include <utility>

namespace {

const float kFarAway = 9999999.0f;
const int kLongestNavalDistance = 65535;

// Truncates first and caps after: 12.9 gives 12 and 70000.5 gives 65535, which keeps the cast from
// wrapping.
std::uint16_t ToCell(float distance)
{
    return static_cast<std::uint16_t>(std::min(static_cast<int>(distance), kLongestNavalDistance));
}

int FindRoot(std::vector<int>& parents, int rank)
{
    while (parents[rank] != rank) {
        // Points the visited rank at its grandparent, which shortens later walks: with parents 0,
        // 0, 1, 2 a call for rank 3 goes 3, 1, 0.
        parents[rank] = parents[parents[rank]];
        rank = parents[rank];
    }
    return rank;
}

}  // namespace

// A node listed twice ranks where it comes last.
CNavalDistances::CNavalDistances(const std::vector<std::vector<CEdge>>& edges, const std::vector<int>& order)
    : m_rankOfNode(edges.size(), -1)
{
    std::vector<int> lastPlace(edges.size(), -1);
    // An order of 4, 2, 4 keeps places 1 and 2, so node 2 gets rank 0 and node 4 rank 1.
    for (int place = 0; place < static_cast<int>(order.size()); ++place) {
        if (order[place] >= 0 && order[place] < static_cast<int>(edges.size()))
            lastPlace[order[place]] = place;
    }
    std::vector<int> nodeOfRank;
    for (int place = 0; place < static_cast<int>(order.size()); ++place) {
        if (order[place] >= 0 && order[place] < static_cast<int>(edges.size()) && lastPlace[order[place]] == place) {
            m_rankOfNode[order[place]] = static_cast<int>(nodeOfRank.size());
            nodeOfRank.push_back(order[place]);
        }
    }
    // A node outside the order is never searched from, so nothing passes it.
    for (int node : nodeOfRank) {
        // A rank's edges run from its start up to the next rank's start; the extra entry pushed
        // after the loop closes the last range.
        m_edgeStarts.push_back(static_cast<int>(m_edges.size()));
        for (const CEdge& edge : edges[node]) {
            if (edge.node >= 0 && edge.node < static_cast<int>(edges.size()) && m_rankOfNode[edge.node] >= 0)
                m_edges.push_back({m_rankOfNode[edge.node], edge.length});
        }
    }
    m_edgeStarts.push_back(static_cast<int>(m_edges.size()));
    m_rows.resize(nodeOfRank.size());
    ConnectComponents();
}

CNavalDistances::~CNavalDistances() = default;

// Components join the nodes of edges in either direction: nodes of two
// components never reach each other.
void CNavalDistances::ConnectComponents()
{
    const int ranks = static_cast<int>(m_rows.size());
    std::vector<int> parents(ranks);
    std::iota(parents.begin(), parents.end(), 0);
    for (int rank = 0; rank < ranks; ++rank) {
        for (int edge = m_edgeStarts[rank]; edge < m_edgeStarts[rank + 1]; ++edge) {
            const int first = FindRoot(parents, rank);
            const int second = FindRoot(parents, m_edges[edge].node);
            // The lower root wins, so a component is numbered by its lowest rank.
            parents[std::max(first, second)] = std::min(first, second);
        }
    }
    std::vector<int> counts(ranks, 0);
    m_component.resize(ranks);
    m_indexInComponent.resize(ranks);
    for (int rank = 0; rank < ranks; ++rank) {
        m_component[rank] = FindRoot(parents, rank);
        // Ranks come in rising order, so the index equals the number of lower ranks in the
        // component, which GetRow uses as row length: if 0, 2 and 3 belong together, they get 0, 1
        // and 2.
        m_indexInComponent[rank] = counts[m_component[rank]]++;
    }
}

int CNavalDistances::GetDistance(int a, int b) const
{
    if (a < 0 || b < 0 || a >= GetNodeCount() || b >= GetNodeCount())
        return 0;
    const int first = m_rankOfNode[a];
    const int second = m_rankOfNode[b];
    if (first < 0 || second < 0 || first == second || m_component[first] != m_component[second])
        return 0;
    const int later = std::max(first, second);
    const int earlier = std::min(first, second);
    const CRow& row = GetRow(later);
    const int index = m_indexInComponent[earlier];
    // With one-way edges the later source may not reach the earlier one; the search then runs the
    // other way, and its result is not kept in the row.
    return row.reached[index] ? row.distances[index] : SearchOneDistance(earlier, later);
}

const CNavalDistances::CRow& CNavalDistances::GetRow(int rank) const
{
    std::unique_ptr<CRow>& row = m_rows[rank];
    if (row)
        return *row;
    row = std::make_unique<CRow>();
    int missing = m_indexInComponent[rank];
    row->distances.assign(missing, 0);
    row->reached.assign(missing, false);
    if (missing > 0) {
        // Search visits a node at most once, so the count reaches 0 exactly when the lower ranks
        // of the component are settled. Higher ranks are walked through but not stored.
        Search(rank, [&](int node, float distance) {
            if (node < rank) {
                row->distances[m_indexInComponent[node]] = ToCell(distance);
                row->reached[m_indexInComponent[node]] = true;
                --missing;
            }
            return missing > 0;
        });
    }
    return *row;
}

// Nearest first: the lengths are not negative and a float sum never falls
// below its first term, so a node's distance is final when it is taken, and
// equals the least float sum over its paths, whatever the order of visits.
template <typename TVisit>
void CNavalDistances::Search(int source, TVisit visit) const
{
    using CEntry = std::pair<float, int>;
    std::priority_queue<CEntry, std::vector<CEntry>, std::greater<CEntry>> queue;
    m_searchDistances.assign(m_rows.size(), kFarAway);
    m_searchDistances[source] = 0.0f;
    queue.push({0.0f, source});
    while (!queue.empty()) {
        const auto [distance, node] = queue.top();
        queue.pop();
        // A node is queued again when a shorter way to it is found; entries left from longer ways
        // are dropped here.
        if (distance > m_searchDistances[node])
            continue;
        if (!visit(node, distance))
            return;
        for (int edge = m_edgeStarts[node]; edge < m_edgeStarts[node + 1]; ++edge) {
            const CEdge& next = m_edges[edge];
            const float through = distance + next.length;
            if (through < m_searchDistances[next.node]) {
                m_searchDistances[next.node] = through;
                queue.push({through, next.node});
            }
        }
    }
}

int CNavalDistances::SearchOneDistance(int source, int target) const
{
    int result = 0;
    Search(source, [&](int node, float distance) {
        if (node != target)
            return true;
        result = ToCell(distance);
        return false;
    });
    return result;
}
