#pragma once

#include <cstdint>
#include <vector>

#include "source/render/terrainquad.h"

// A quad's province mesh as built: its vertices, the triangle list of all
// of them and one triangle list per province.
struct CQuadMeshData
{
    std::vector<CProvinceVertex> vertices;
    std::vector<std::uint16_t> terrainIndices;
    std::vector<std::vector<std::uint16_t>> provinceIndices;
};

// Welds the coincident vertices of neighbouring pixels and thins the mesh
// by the mesh simplifier, the vertex colour (the province id) as its
// group, so every vertex keeps its colour and the provinces' outlines
// stay. A province list none of whose triangles survives comes back
// empty: its old numbering must never be drawn on the new vertices.
CQuadMeshData SimplifyQuadMesh(const CQuadMeshData& mesh);
