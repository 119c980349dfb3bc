/*
 * Reduces a quad's mesh in stages: the triangles become records and faces that refer to one
 * another, close vertices are welded, the mesh simplifier collapses more of them, and the rest is
 * written out. Vertex numbers change along the way, but a face keeps its number from start to end.
 * The province lists are therefore turned into face numbers before the first weld and back into
 * vertex indices at the close. Compact runs after both reducing steps, because the simplifier and
 * the result need vertices without gaps.
 */
#include "source/render/quadmeshsimplify.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <unordered_map>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "source/render/meshsimplifier.h"
#include "source/render/sortedindexset.h"

namespace
{
// Also the size of a search cell, which is why Weld needs to look no further than the adjoining
// cells.
constexpr float kWeldDistance = 0.01f;
constexpr double kKeptShare = 0.01;

// One vertex with the numbers of its neighbours and faces. An inactive record is a free slot, and
// its sets are empty.
struct CRecord
{
    bool active = false;
    std::uint32_t colour = 0;
    glm::vec3 position{0.0f};
    CSortedIndexSet neighbours;
    CSortedIndexSet faces;
};

struct CFace
{
    std::array<int, 3> corners{};
    bool active = true;
};

struct CWorkMesh
{
    std::vector<CRecord> records;
    std::vector<CFace> faces;
};

// Sixteen bits for each corner, in order: (1, 2, 3) and (2, 3, 1) give different keys. It holds
// for corners from 16-bit index lists, which cannot run into one another.
std::uint64_t FaceKey(const std::array<int, 3>& corners)
{
    return static_cast<std::uint64_t>(corners[0]) | static_cast<std::uint64_t>(corners[1]) << 16 |
           static_cast<std::uint64_t>(corners[2]) << 32;
}

// A record per vertex the triangles use, made on first sight; the corners
// of a triangle are neighbours of one another.
CWorkMesh MakeRecords(const CQuadMeshData& mesh)
{
    CWorkMesh work;
    work.records.resize(mesh.vertices.size());
    const std::size_t triangles = mesh.terrainIndices.size() / 3;
    for (std::size_t triangle = 0; triangle < triangles; ++triangle)
    {
        CFace face;
        for (int corner = 0; corner < 3; ++corner)
            face.corners[corner] = mesh.terrainIndices[triangle * 3 + corner];
        // A triangle that points past the vertices is dropped, so face numbers can fall behind
        // triangle numbers; provinces are therefore matched by corners, not by position in the
        // list.
        if (std::any_of(face.corners.begin(), face.corners.end(),
                        [&](int index) { return index >= static_cast<int>(mesh.vertices.size()); }))
            continue;
        const int number = static_cast<int>(work.faces.size());
        for (int index : face.corners)
        {
            CRecord& record = work.records[index];
            if (!record.active)
            {
                record.active = true;
                record.colour = mesh.vertices[index].colour;
                record.position = glm::vec3(mesh.vertices[index].x, mesh.vertices[index].y, 0.0f);
            }
            record.faces.Insert(number);
            for (int other : face.corners)
            {
                if (other != index)
                    record.neighbours.Insert(other);
            }
        }
        work.faces.push_back(face);
    }
    return work;
}

// Each province triangle's face: the first face with the same three indices.
std::vector<std::vector<int>> MatchProvinceFaces(const CQuadMeshData& mesh, const CWorkMesh& work)
{
    std::unordered_map<std::uint64_t, int> byCorners;
    // Must run on the original corners, before any weld; emplace keeps the first face when two
    // have equal keys.
    for (int face = 0; face < static_cast<int>(work.faces.size()); ++face)
        byCorners.emplace(FaceKey(work.faces[face].corners), face);
    std::vector<std::vector<int>> lists(mesh.provinceIndices.size());
    for (std::size_t list = 0; list < lists.size(); ++list)
    {
        const std::vector<std::uint16_t>& indices = mesh.provinceIndices[list];
        // An incomplete triangle at the end of a list is ignored, as is one that matches no face.
        for (std::size_t triangle = 0; triangle + 2 < indices.size(); triangle += 3)
        {
            const auto found = byCorners.find(FaceKey({indices[triangle], indices[triangle + 1], indices[triangle + 2]}));
            if (found != byCorners.end())
                lists[list].push_back(found->second);
        }
    }
    return lists;
}

// The higher record becomes the lower one in every face and neighbour set.
void MergeInto(CWorkMesh& work, int lower, int higher)
{
    CRecord& gone = work.records[higher];
    CRecord& kept = work.records[lower];
    for (int face : gone.faces)
    {
        std::replace(work.faces[face].corners.begin(), work.faces[face].corners.end(), higher, lower);
        kept.faces.Insert(face);
    }
    for (int neighbour : gone.neighbours)
    {
        // This changes the neighbour's set, not the one being walked.
        work.records[neighbour].neighbours.Erase(higher);
        if (neighbour == lower)
            continue;
        work.records[neighbour].neighbours.Insert(lower);
        kept.neighbours.Insert(neighbour);
    }
    // Clears the slot and marks it inactive, which later searches and Compact rely on.
    gone = CRecord{};
}

using CCellKey = std::tuple<std::uint32_t, long long, long long>;

struct CCellKeyHash
{
    std::size_t operator()(const CCellKey& key) const
    {
        const auto [colour, x, y] = key;
        std::uint64_t hash = colour;
        hash = hash * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(x);
        hash = hash * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(y);
        return static_cast<std::size_t>(hash ^ hash >> 29);
    }
};

// The cell of a record, moved by dx and dy: x 0.025 lies in cell 2 and x -0.005 in cell -1. The
// colour is part of the key, so vertices of different provinces never meet in the search.
CCellKey CellOf(const CRecord& record, long long dx, long long dy)
{
    return {record.colour, std::llround(std::floor(record.position.x / kWeldDistance)) + dx,
            std::llround(std::floor(record.position.y / kWeldDistance)) + dy};
}

// Vertices of one colour closer than the weld distance that share no face
// become one; the search looks only at the cells around each vertex.
void Weld(CWorkMesh& work)
{
    // Only looked up, never walked, so their order does not matter.
    std::unordered_map<CCellKey, std::vector<int>, CCellKeyHash> cells;
    cells.reserve(work.records.size());
    for (int index = 0; index < static_cast<int>(work.records.size()); ++index)
    {
        if (work.records[index].active)
            cells[CellOf(work.records[index], 0, 0)].push_back(index);
    }
    for (int index = 0; index < static_cast<int>(work.records.size()); ++index)
    {
        // A merge can empty the record being searched for, when its partner has the lower number;
        // the loops stop then.
        for (long long dx = -1; dx <= 1 && work.records[index].active; ++dx)
        {
            for (long long dy = -1; dy <= 1 && work.records[index].active; ++dy)
            {
                const auto cell = cells.find(CellOf(work.records[index], dx, dy));
                if (cell == cells.end())
                    continue;
                for (int other : cell->second)
                {
                    const CRecord& record = work.records[index];
                    if (!record.active)
                        break;
                    // The cell lists are not updated after a merge, so emptied records are still
                    // in them and must be passed over. Neighbours share a face, and joining them
                    // would flatten it.
                    if (other == index || !work.records[other].active || record.neighbours.Contains(other) ||
                        glm::length(record.position - work.records[other].position) >= kWeldDistance)
                        continue;
                    MergeInto(work, std::min(index, other), std::max(index, other));
                }
            }
        }
    }
}

// Active records from the end fill the inactive slots from the front; the
// faces and neighbours follow them.
void Compact(CWorkMesh& work)
{
    int front = 0;
    int back = static_cast<int>(work.records.size()) - 1;
    while (true)
    {
        while (front < static_cast<int>(work.records.size()) && work.records[front].active)
            ++front;
        while (back >= 0 && !work.records[back].active)
            --back;
        if (front >= back)
            break;
        work.records[front] = std::move(work.records[back]);
        // The moved-from slot must be inactive, or the scan from the back would stop at it again.
        work.records[back] = CRecord{};
        for (int face : work.records[front].faces)
            std::replace(work.faces[face].corners.begin(), work.faces[face].corners.end(), back, front);
        // After Thin the neighbour sets are empty, so in the second run only the faces need to
        // follow.
        for (int neighbour : work.records[front].neighbours)
        {
            work.records[neighbour].neighbours.Erase(back);
            work.records[neighbour].neighbours.Insert(front);
        }
    }
    const auto active = std::count_if(work.records.begin(), work.records.end(),
                                      [](const CRecord& record) { return record.active; });
    work.records.resize(static_cast<std::size_t>(active));
}

// At most all but one in a hundred of the records collapse.
void Thin(CWorkMesh& work)
{
    SimplifyMesh mesh;
    // The records' sets move to the simplifier: they are rebuilt from its
    // faces afterwards.
    mesh.vertices.reserve(work.records.size());
    for (int index = 0; index < static_cast<int>(work.records.size()); ++index)
    {
        CRecord& record = work.records[index];
        SimplifyVertex& vertex = mesh.vertices.emplace_back(record.position, static_cast<int>(record.colour));
        vertex.index = index;
        vertex.neighbours = std::move(record.neighbours);
        vertex.faces = std::move(record.faces);
    }
    for (const CFace& face : work.faces)
        mesh.faces.push_back({face.corners, face.active});
    CMeshSimplifier simplifier(std::move(mesh), {});
    const int count = static_cast<int>(work.records.size());
    // For 250 records the kept share is 2.5, rounded down to 2, so up to 248 collapses are tried;
    // the loop ends sooner when the simplifier finds none left.
    const int budget = count - static_cast<int>(std::floor(count * kKeptShare));
    int collapses = 0;
    while (collapses < budget && simplifier.ApplyNextCollapse())
        ++collapses;
    // Read back by face number, so the simplifier's faces must stand in the order they were given.
    // Positions are not read back: the records keep their own.
    const std::vector<SimplifyFace>& thinned = simplifier.GetWorkingMesh().faces;
    for (CRecord& record : work.records)
    {
        record.active = false;
        record.faces.Clear();
        record.neighbours.Clear();
    }
    // Only vertices that a remaining face uses become active again; the others are removed by the
    // Compact that follows.
    for (int face = 0; face < static_cast<int>(work.faces.size()); ++face)
    {
        work.faces[face] = {thinned[face].corners, thinned[face].active};
        if (!thinned[face].active)
            continue;
        for (int corner : thinned[face].corners)
        {
            work.records[corner].active = true;
            work.records[corner].faces.Insert(face);
        }
    }
}

void AppendFace(std::vector<std::uint16_t>& indices, const CFace& face)
{
    // The cast loses nothing: only vertices reached by 16-bit indices were active, and compacting
    // keeps their number within that range.
    for (int corner : face.corners)
        indices.push_back(static_cast<std::uint16_t>(corner));
}
} // namespace

CQuadMeshData SimplifyQuadMesh(const CQuadMeshData& mesh)
{
    // A mesh without one whole triangle is returned as it came.
    if (mesh.vertices.empty() || mesh.terrainIndices.size() < 3)
        return mesh;
    CWorkMesh work = MakeRecords(mesh);
    const std::vector<std::vector<int>> provinceFaces = MatchProvinceFaces(mesh, work);
    Weld(work);
    Compact(work);
    Thin(work);
    Compact(work);
    CQuadMeshData result;
    // The records are all active and without gaps here, so their order gives exactly the vertex
    // numbers the faces hold.
    for (const CRecord& record : work.records)
        result.vertices.push_back({record.position.x, record.position.y, record.colour});
    for (const CFace& face : work.faces)
    {
        if (face.active)
            AppendFace(result.terrainIndices, face);
    }
    result.provinceIndices.resize(provinceFaces.size());
    for (std::size_t list = 0; list < provinceFaces.size(); ++list)
    {
        for (int face : provinceFaces[list])
        {
            if (work.faces[face].active)
                AppendFace(result.provinceIndices[list], work.faces[face]);
        }
    }
    return result;
}
