/*
 * Plans a whole run of edge collapses up front and then replays it step by step. The constructor
 * sorts the protected ids, lets Build carry out the collapses on a working copy, and has Restore
 * put the untouched mesh back. Build takes the cheapest vertex from a cost-ordered queue, moves
 * its faces to a target neighbour and costs the surrounding vertices again. ApplyNextCollapse
 * follows the records in the order they were made, since each builds on the corners left by those
 * before.
 */
#include "source/render/meshsimplifier.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <glm/geometric.hpp>

namespace
{
constexpr float kSamePosition = 0.001f;
constexpr double kSmallestArea = 1e-6;
constexpr double kFixed = std::numeric_limits<float>::max();

bool IsSamePosition(const glm::vec3& a, const glm::vec3& b)
{
    return std::fabs(a.x - b.x) < kSamePosition && std::fabs(a.y - b.y) < kSamePosition &&
           std::fabs(a.z - b.z) < kSamePosition;
}
} // namespace

bool SimplifyVertex::IsLocked(const SimplifyMesh& mesh) const
{
    for (int neighbour : neighbours)
    {
        const SimplifyVertex& other = mesh.vertices[neighbour];
        if (other.group != group)
            return true;
        // An edge inside the mesh lies in two faces, so the count stops at 2; exactly one shared
        // face means a boundary edge. A neighbour with no shared face does not lock the vertex.
        int shared = 0;
        for (auto face = other.faces.begin(); face != other.faces.end() && shared < 2; ++face)
            shared += mesh.faces[*face].HasCorner(index) ? 1 : 0;
        if (shared == 1)
            return true;
    }
    return false;
}

double SimplifyFace::GetArea(const SimplifyMesh& mesh) const
{
    const glm::vec3& p0 = mesh.vertices[corners[0]].position;
    const glm::vec3& p1 = mesh.vertices[corners[1]].position;
    const glm::vec3& p2 = mesh.vertices[corners[2]].position;
    return 0.5 * static_cast<double>(glm::length(glm::cross(p0 - p1, p2 - p1)));
}

CMeshSimplifier::CMeshSimplifier(SimplifyMesh&& mesh, const std::vector<std::uint16_t>& protectedVertices)
    : m_source(std::move(mesh)), m_protectedVertices(protectedVertices)
{
    std::sort(m_protectedVertices.begin(), m_protectedVertices.end());
    Build();
    Restore();
}

bool CMeshSimplifier::IsProtected(int vertex) const
{
    // The range test comes before the cast, which would otherwise turn 65536 into 0 and match the
    // wrong id. The search relies on the sort in the constructor.
    return vertex >= 0 && vertex <= 0xFFFF &&
           std::binary_search(m_protectedVertices.begin(), m_protectedVertices.end(),
                              static_cast<std::uint16_t>(vertex));
}

// The nearest available neighbour of the group at another position; ties
// keep the lower index. A vertex that must stay gets no target.
void CMeshSimplifier::CostOf(SimplifyVertex& vertex) const
{
    double best = kFixed;
    for (int neighbour : vertex.neighbours)
    {
        const SimplifyVertex& other = m_workingMesh.vertices[neighbour];
        if (!other.available || other.group != vertex.group || IsSamePosition(vertex.position, other.position))
            continue;
        const double distance = glm::length(vertex.position - other.position);
        if (distance < best)
        {
            best = distance;
            vertex.cost = distance;
            vertex.target = neighbour;
        }
    }
    // Decided after the search so that it overrides a target found there. kFixed puts the vertex
    // at the back of the queue, and others can still collapse into it until it is taken out.
    if (IsProtected(vertex.index) || vertex.IsLocked(m_workingMesh))
    {
        vertex.target = -1;
        vertex.cost = kFixed;
    }
}

void CMeshSimplifier::Enqueue(int vertex)
{
    // The queue holds a copy of the cost, so a changed cost takes effect only by dequeuing the
    // vertex and enqueuing it again.
    m_handles[vertex] = m_queue.emplace(m_workingMesh.vertices[vertex].cost, vertex);
    m_queued[vertex] = true;
}

void CMeshSimplifier::Dequeue(int vertex)
{
    // Vertices already taken from the queue come here again through UpdateAffected; their handles
    // no longer point at an entry and must not be erased.
    if (!m_queued[vertex])
        return;
    m_queue.erase(m_handles[vertex]);
    m_queued[vertex] = false;
}

void CMeshSimplifier::Build()
{
    m_workingMesh = m_source;
    m_collapses.clear();
    m_activeFaceCount = static_cast<int>(m_workingMesh.faces.size());
    const std::size_t count = m_workingMesh.vertices.size();
    m_handles.assign(count, m_queue.end());
    m_queued.assign(count, false);
    for (std::size_t vertex = 0; vertex < count; ++vertex)
    {
        CostOf(m_workingMesh.vertices[vertex]);
        Enqueue(static_cast<int>(vertex));
    }
    while (!m_queue.empty())
    {
        const int removed = m_queue.begin()->second;
        SimplifyVertex& vertex = m_workingMesh.vertices[removed];
        // Asked before the vertex is marked unavailable, since ChooseTarget gives -1 for an
        // unavailable one. A vertex without a target leaves the queue too, and returns only if a
        // later collapse rewires one of its faces.
        const int kept = ChooseTarget(vertex);
        vertex.available = false;
        Dequeue(removed);
        if (kept < 0)
            continue;
        CollapseRecord record;
        record.removed = vertex.index;
        record.kept = kept;
        UpdateAffected(RewireFaces(vertex, record), record);
        m_collapses.push_back(std::move(record));
    }
}

// The source is needed no more once the collapses are recorded.
void CMeshSimplifier::Restore()
{
    m_workingMesh = std::move(m_source);
    for (SimplifyFace& face : m_workingMesh.faces)
        face.active = true;
    m_cursor = 0;
}

// A target removed meanwhile has a copy of the vertex costed once more;
// the vertex keeps its own cost.
int CMeshSimplifier::ChooseTarget(const SimplifyVertex& vertex) const
{
    if (vertex.target < 0 || !vertex.available)
        return -1;
    if (m_workingMesh.vertices[vertex.target].available)
        return vertex.target;
    // The copy brings the old target along: if no neighbour qualifies, it still names the
    // unavailable vertex and the test below turns it into -1.
    SimplifyVertex snapshot = vertex;
    CostOf(snapshot);
    if (snapshot.target < 0 || !m_workingMesh.vertices[snapshot.target].available)
        return -1;
    return snapshot.target;
}

// The removed vertex is no corner of a face once rewired, so its own face
// set stays as it was while it is walked.
CSortedIndexSet CMeshSimplifier::RewireFaces(const SimplifyVertex& removed, CollapseRecord& record)
{
    CSortedIndexSet affected;
    for (int faceIndex : removed.faces)
    {
        SimplifyFace& face = m_workingMesh.faces[faceIndex];
        if (!face.active)
            continue;
        // Read before the replacement, after which every face here has the kept vertex. With 5
        // removed and 7 kept, (5, 7, 9) becomes (7, 7, 9) and vanishes, while (5, 8, 9) becomes
        // (7, 8, 9) and stays unless its area is too small.
        const bool vanishes = face.HasCorner(record.kept);
        std::replace(face.corners.begin(), face.corners.end(), record.removed, record.kept);
        if (vanishes)
        {
            record.removedFaces.insert(faceIndex);
            face.active = false;
        }
        else
        {
            m_workingMesh.vertices[record.kept].faces.Insert(faceIndex);
            if (face.GetArea(m_workingMesh) < kSmallestArea)
            {
                face.active = false;
                record.removedFaces.insert(faceIndex);
            }
            else
                record.changedFaces.insert(faceIndex);
        }
        for (int corner : face.corners)
            affected.Insert(corner);
        if (!face.active)
        {
            for (int corner : face.corners)
                m_workingMesh.vertices[corner].faces.Erase(faceIndex);
        }
    }
    return affected;
}

void CMeshSimplifier::UpdateAffected(const CSortedIndexSet& affected, const CollapseRecord& record)
{
    for (int index : affected)
    {
        Dequeue(index);
        SimplifyVertex& vertex = m_workingMesh.vertices[index];
        if (index == record.kept)
        {
            for (int other : affected)
            {
                if (other != index)
                    vertex.neighbours.Insert(other);
            }
        }
        else
            vertex.neighbours.Insert(record.kept);
        vertex.neighbours.Erase(record.removed);
        CostOf(vertex);
        // A vertex whose last active face is gone can be neither removed nor chosen as a target
        // any more.
        const bool inMesh = std::any_of(vertex.faces.begin(), vertex.faces.end(),
                                        [this](int face) { return m_workingMesh.faces[face].active; });
        vertex.available = inMesh;
        if (inMesh)
            Enqueue(index);
    }
}

bool CMeshSimplifier::ApplyNextCollapse()
{
    if (m_cursor >= m_collapses.size())
        return false;
    const CollapseRecord& record = m_collapses[m_cursor];
    for (int face : record.removedFaces)
        m_workingMesh.faces[face].active = false;
    // Corners are rewritten on top of earlier replacements: after 5 became 7, a later record may
    // turn that 7 into 3. The vertices keep their original neighbour and face sets.
    for (int face : record.changedFaces)
        std::replace(m_workingMesh.faces[face].corners.begin(), m_workingMesh.faces[face].corners.end(),
                     record.removed, record.kept);
    // Build skips inactive faces, so a face is counted as removed in one record at most.
    m_activeFaceCount -= static_cast<int>(record.removedFaces.size());
    ++m_cursor;
    return true;
}
