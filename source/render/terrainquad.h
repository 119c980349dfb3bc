#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "morvanelib/graphics/vertexindexbuffer.h"
#include "source/render/provincelabel.h"

class CProvinceGraphics;
class CTexture;

// One cell of the terrain grid: the provinces anchored in it with their
// meshes and labels, its matrices relative to the camera and whether it is
// seen now.
struct TerrainQuad
{
    std::vector<CProvinceGraphics*> provinces;
    std::vector<CVertexIndexBuffer> provinceIndexBuffers;
    std::deque<std::unique_ptr<CProvinceLabel>> labels;
    bool visible = false;
    // The translation to the quad centre, untouched by the camera.
    glm::mat4 absoluteWorld{1.0f};
    // The translation by the quad centre's offset from the camera, wrapped.
    glm::mat4 world{1.0f};
    glm::mat4 worldInverse{1.0f};
    glm::mat4 worldViewProjection{1.0f};
    // Per tree type, one list of tree positions per province of the quad,
    // and the variant of each tree.
    std::vector<std::vector<std::vector<glm::vec3>>> treePositions;
    std::vector<std::vector<std::vector<int>>> treeVariants;
    // The quads that become visible whenever this one does.
    std::vector<int> linkedQuads;
    std::unique_ptr<CTexture> texture;
    // The content rectangle in map pixels: the land provinces anchored here.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int texX = 0;
    int texY = 0;
    int texWidth = 0;
    int texHeight = 0;
    CVertexIndexBuffer ptiMesh;
    // The ground: terrain vertices with one index holder per terrain type
    // (the land pass draws the first), the beach strips and the border
    // lines.
    CVertexIndexBuffer terrainVertices;
    std::vector<CVertexIndexBuffer> terrainIndexBuffers;
    CVertexIndexBuffer beachVertices;
    std::vector<CVertexIndexBuffer> beachIndexBuffers;
    CVertexIndexBuffer borderMesh;
};

using CTerrainQuad = TerrainQuad;

// A vertex of the terrain mesh: its place relative to the quad centre and
// the province id in its colour, red the low byte and green the high.
struct CTerrainVertex
{
    float x;
    float y;
    float z;
    std::uint32_t colour;
};

inline constexpr CVertexLayout kTerrainLayout{static_cast<int>(sizeof(CTerrainVertex)),
                                              kVertexPosition | kVertexDiffuse};

// Pixels start to end (not included) of one map row.
struct CPixelRun
{
    int row;
    int start;
    int end;
};
