#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "morvanelib/graphics/vertexdeclaration.h"
#include "morvanelib/graphics/vertexindexbuffer.h"
#include "source/render/provincelabel.h"

class CProvinceGraphics;
class CTexture;

// One cell of the terrain grid: the provinces anchored in it with their
// meshes and labels, its matrices relative to the camera and whether it is
// seen now. Its meshes hold no device object until they are built or read
// from the quad's cache.
struct CTerrainQuad
{
    std::vector<CProvinceGraphics*> provinces;
    std::vector<CVertexIndexBuffer> provinceIndexLists;
    std::deque<std::unique_ptr<CProvinceLabel>> labels;
    bool visible = false;
    // The translation to the quad centre, untouched by the camera.
    glm::mat4 absoluteWorld{1.0f};
    // The translation by the quad centre's offset from the camera, wrapped.
    glm::mat4 world{1.0f};
    glm::mat4 worldInverse{1.0f};
    glm::mat4 worldViewProjection{1.0f};
    // Per tree type, one list of tree positions per local province of the
    // quad (x and y from the quad centre, height), and 4 minus the tree
    // level of each; the province id of each local province number.
    std::vector<std::vector<std::vector<glm::vec3>>> treePositions;
    std::vector<std::vector<std::vector<int>>> treeLevels;
    std::vector<int> treeProvinces;
    int treeCount = 0;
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
    // The raised sea surface over the quad's pixels of terrain 255.
    CVertexIndexBuffer seaMesh;
    // The ground: province vertices with one index list per terrain type
    // (the land pass draws the first), the shore and the border lines.
    CVertexIndexBuffer provinceMesh;
    std::vector<CVertexIndexBuffer> terrainIndexLists;
    CVertexIndexBuffer shoreMesh;
    std::vector<CVertexIndexBuffer> shoreIndexLists;
    CVertexIndexBuffer borderMesh;
    // The border lines over the quad's water pixels.
    CVertexIndexBuffer waterBorderMesh;
};

using TerrainQuad = CTerrainQuad;

// A vertex declaration of the map: its elements up to and with the end
// marker, and the size of one vertex.
struct CMapVertexDeclaration
{
    const char* name;
    std::vector<CVertexElement> elements;
    int stride;

};

// The five declarations, in the order they are made: province water, the
// two province declarations, border, water border.
const std::vector<CMapVertexDeclaration>& GetMapVertexDeclarations();
// Whether every element lies within the vertex and the list ends with the
// end marker: our devices draw every such declaration.
bool IsDrawableDeclaration(const CMapVertexDeclaration& declaration);
inline constexpr int kProvinceVertexBytes = 12;
inline constexpr int kBorderVertexBytes = 28;
// The layouts of the province (and shore) and the border vertices. A
// border vertex puts its colour between its two coordinate pairs, which the
// flags cannot say: border meshes are kept, not drawn, until their builder
// comes.
const CVertexLayout& GetProvinceLayout();
const CVertexLayout& GetBorderLayout();

// A vertex of a province mesh: its map pixel place relative to the quad
// centre and the province id in its colour, red the low byte and green the
// high.
struct CProvinceVertex
{
    float x;
    float y;
    std::uint32_t colour;
};
static_assert(sizeof(CProvinceVertex) == kProvinceVertexBytes);

// Pixels start to end (not included) of one map row.
struct CPixelRun
{
    int row;
    int start;
    int end;
};
