#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include <glm/vec3.hpp>

#include "source/render/sortedindexset.h"

struct SimplifyMesh;

// A vertex of a mesh to thin: vertices of different groups never merge.
struct SimplifyVertex
{
    SimplifyVertex(const glm::vec3& vertexPosition, int vertexGroup) : group(vertexGroup), position(vertexPosition) {}

    // On the mesh boundary or beside another group: such a vertex stays.
    bool IsLocked(const SimplifyMesh& mesh) const;

    int group;
    glm::vec3 position;
    CSortedIndexSet neighbours;
    CSortedIndexSet faces;
    bool available = true;
    double cost = 0.0;
    int target = -1;
    int index = -1;
};

struct SimplifyFace
{
    double GetArea(const SimplifyMesh& mesh) const;
    bool HasCorner(int vertex) const { return corners[0] == vertex || corners[1] == vertex || corners[2] == vertex; }

    std::array<int, 3> corners{};
    bool active = true;
};

struct SimplifyMesh
{
    std::vector<SimplifyVertex> vertices;
    std::vector<SimplifyFace> faces;
};

// One edge collapse: the faces it takes out of the mesh, and those in which
// the removed vertex becomes the kept one.
struct CollapseRecord
{
    int removed = -1;
    int kept = -1;
    std::set<int> removedFaces;
    std::set<int> changedFaces;
};

// Thins a mesh by edge collapse, shortest edge first, never moving a
// locked or protected vertex, so group outlines and seams stay as built.
// All collapses are found at construction on a copy, which is then
// restored; the caller applies as many as it wants. A mesh handed over is
// restored by moving it in, so it is copied once.
class CMeshSimplifier
{
public:
    CMeshSimplifier(SimplifyMesh&& mesh, const std::vector<std::uint16_t>& protectedVertices);
    CMeshSimplifier(const SimplifyMesh& mesh, const std::vector<std::uint16_t>& protectedVertices)
        : CMeshSimplifier(SimplifyMesh(mesh), protectedVertices)
    {
    }

    // False when every recorded collapse has been applied.
    bool ApplyNextCollapse();

    const SimplifyMesh& GetWorkingMesh() const { return m_workingMesh; }
    int GetActiveFaceCount() const { return m_activeFaceCount; }
    const std::vector<CollapseRecord>& GetCollapses() const { return m_collapses; }

private:
    using CQueue = std::multimap<double, int>;

    void Build();
    void Restore();
    void CostOf(SimplifyVertex& vertex) const;
    bool IsProtected(int vertex) const;
    void Enqueue(int vertex);
    void Dequeue(int vertex);
    // The target to collapse into, -1 to give up.
    int ChooseTarget(const SimplifyVertex& vertex) const;
    CSortedIndexSet RewireFaces(const SimplifyVertex& removed, CollapseRecord& record);
    void UpdateAffected(const CSortedIndexSet& affected, const CollapseRecord& record);

    SimplifyMesh m_source;
    SimplifyMesh m_workingMesh;
    std::vector<CollapseRecord> m_collapses;
    std::size_t m_cursor = 0;
    std::vector<std::uint16_t> m_protectedVertices;
    int m_activeFaceCount = 0;
    CQueue m_queue;
    std::vector<CQueue::iterator> m_handles;
    std::vector<bool> m_queued;
};
