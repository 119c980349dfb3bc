/*
 * Decides which map pixels carry a tree and prepares what the tree drawing needs. Placement runs
 * quad by quad: pixels are sorted by tree kind and by province, then stored as positions around
 * the quad's centre, while the largest tree count of one quad is tracked. That count sizes the
 * slot vertex buffers and the shared index buffer, so every quad must be placed before the buffers
 * are made. The templates, ready-made trees at random angles, come last and draw from the same
 * random numbers as the placement.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "morvanelib/graphics/graphicsdevice.h"
#include "source/app/kovgraphics.h"
#include "source/map/map.h"
#include "source/map/terrain.h"
#include "source/map/tree.h"
#include "source/render/provincemanager.h"

namespace
{
// A tree's level is this minus the pixel's density, so density 4 gives level 0 and density 1 gives
// level 3.
constexpr int kMostTreeLevel = 4;
constexpr int kTreeLayers = 4;
constexpr float kTreeRadius = 1.2f;
constexpr float kPi = 3.1415927f;
// Twenty bytes are five floats, three of position and two of texture, the same five that
// CreateTreeTemplates writes per vertex.
const CVertexLayout kTreeVertexLayout{20, kVertexPosition | kVertexTexture1};

// The height and the u of vertices 0 to 3 of each layer; v is 0, 0, 0.25,
// 0.25 in every layer.
struct CTreeLayer
{
    float height;
    std::array<float, 4> u;
};
constexpr std::array<CTreeLayer, kTreeLayers> kTreeLayerTable = {{
    {0.5f, {0.5f, 0.375f, 0.375f, 0.5f}},
    {0.375f, {0.375f, 0.25f, 0.25f, 0.375f}},
    {0.225f, {0.25f, 0.125f, 0.125f, 0.25f}},
    {0.05f, {0.125f, 0.0f, 0.0f, 0.125f}},
}};
constexpr std::array<float, 4> kTreeLayerV = {0.0f, 0.0f, 0.25f, 0.25f};

} // namespace

// Maps a terrain colour index to its tree kind and density. A colour whose terrain names no tree,
// or whose tree or texture is not found, keeps the default entry; PlaceQuadTrees passes over
// entries with a negative kind.
CProvinceManager::CTreeColours CProvinceManager::MakeTreeColours() const
{
    CTreeColours colours;
    for (int index = 0; index < static_cast<int>(colours.size()); ++index)
    {
        const CTerrainGraphical* entry = m_map.GetTerrainByColourIndex(index);
        if (!entry || entry->GetTree().IsEmpty())
            continue;
        const CTree* tree = m_map.FindTree(entry->GetTree());
        const auto kind = m_treeTextureIndex.find(entry->GetTree());
        if (tree && kind != m_treeTextureIndex.end())
            colours[index] = {kind->second, tree->GetDensity()};
    }
    return colours;
}

void CProvinceManager::CreateProvinceTrees()
{
    m_largestTreeCount = 0;
    const CTreeColours colours = MakeTreeColours();
    const int quadCount = m_quadsAcross * m_quadsDown;
    for (int quadIndex = 0; quadIndex < quadCount; ++quadIndex)
        PlaceQuadTrees(quadIndex, colours);
    // Without a single tree on the map there is nothing to size the buffers by, so the pool, the
    // buffers and the templates are left as they are.
    if (m_largestTreeCount == 0)
        return;
    const std::size_t kinds = m_treeTextures.size();
    // Quad -1 marks a slot that holds no quad yet; the two lists have one zero for each tree kind.
    m_treePool.assign(kTreeSlots, TreePoolEntry{-1, std::vector<int>(kinds, 0), std::vector<int>(kinds, 0)});
    // Clearing first destroys the old buffers; a resize alone would keep them.
    m_treeSlotBuffers.clear();
    m_treeSlotBuffers.resize(kTreeSlots);
    CreateTreeBuffers();
    CreateTreeIndexBuffer();
    CreateTreeTemplates();
}

// Places one quad alone and makes the colour table anew for it; CreateProvinceTrees makes the
// table once and shares it among the quads.
void CProvinceManager::PlaceQuadTrees(int quadIndex)
{
    PlaceQuadTrees(quadIndex, MakeTreeColours());
}

// Pixels row by row; only those passing every test but the last draw a
// number, so that the same map always gives the same forest.
void CProvinceManager::PlaceQuadTrees(int quadIndex, const CTreeColours& colours)
{
    CTerrainQuad& quad = m_quads[quadIndex];
    const int column = quadIndex % m_quadsAcross;
    const int row = quadIndex / m_quadsAcross;
    const int x0 = column * m_quadWidth;
    const int y0 = row * m_quadHeight;
    // The last column and row may reach over the map's edge, so the pixel range is cut there.
    const int x1 = std::min(x0 + m_quadWidth, m_map.GetMapWidth());
    const int y1 = std::min(y0 + m_quadHeight, m_map.GetMapHeight());
    const std::size_t kinds = m_treeTextures.size();
    // Indexed by tree kind, then by the province's place in quad.treeProvinces, giving the pixels.
    std::vector<std::vector<std::vector<CPoint<int>>>> found(kinds);
    quad.treeProvinces.clear();
    for (int y = y0; y < y1; ++y)
    {
        for (int x = x0; x < x1; ++x)
        {
            const int provinceId = m_map.GetProvinceIdAt(x, y);
            const int colour = m_map.GetTerrainIndexAt(x, y);
            // The order matters: the colour must be known not to be negative before it indexes the
            // table, and the random number must stay last because drawing it moves the sequence
            // on. A higher density lets more pixels through.
            if (!m_map.GetProvince(provinceId) || colour < 0 || colours[colour].kind < 0 ||
                m_map.GetTreeDensityAt(x, y) <= 0 || m_random.GetNumber() > colours[colour].density)
                continue;
            const auto local = std::find(quad.treeProvinces.begin(), quad.treeProvinces.end(), provinceId);
            // Taken before the push_back, which may invalidate the iterator. For a new province it
            // equals the old size, which is the place the province is about to get.
            const std::size_t localIndex = local - quad.treeProvinces.begin();
            if (local == quad.treeProvinces.end())
                quad.treeProvinces.push_back(provinceId);
            std::vector<std::vector<CPoint<int>>>& byProvince = found[colours[colour].kind];
            // Grown only when this kind meets the province, so a kind's list can be shorter than
            // treeProvinces; StoreQuadTrees brings it to full length.
            if (byProvince.size() <= localIndex)
                byProvince.resize(localIndex + 1);
            byProvince[localIndex].push_back({x, y});
        }
    }
    StoreQuadTrees(quadIndex, found);
}

// Turns the found pixels into positions and levels, two lists that run in step: entry n of both
// belongs to the same tree. A kind without trees keeps an empty list, while a kind with trees has
// an entry for each province of the quad, even an empty one.
void CProvinceManager::StoreQuadTrees(int quadIndex, const std::vector<std::vector<std::vector<CPoint<int>>>>& found)
{
    CTerrainQuad& quad = m_quads[quadIndex];
    const CPoint<int> centre = GetQuadCentre(quadIndex, m_quadsAcross, m_quadWidth, m_quadHeight);
    quad.treePositions.assign(found.size(), {});
    quad.treeLevels.assign(found.size(), {});
    quad.treeCount = 0;
    for (std::size_t kind = 0; kind < found.size(); ++kind)
    {
        if (found[kind].empty())
            continue;
        quad.treePositions[kind].resize(quad.treeProvinces.size());
        quad.treeLevels[kind].resize(quad.treeProvinces.size());
        for (std::size_t local = 0; local < found[kind].size(); ++local)
        {
            for (const CPoint<int>& pixel : found[kind][local])
            {
                // x and z are relative to the quad's centre, the height is the map's own.
                quad.treePositions[kind][local].emplace_back(static_cast<float>(pixel.x - centre.x),
                                                             m_map.GetHeightAt(pixel.x, pixel.y),
                                                             static_cast<float>(pixel.y - centre.y));
                quad.treeLevels[kind][local].push_back(kMostTreeLevel - m_map.GetTreeDensityAt(pixel.x, pixel.y));
            }
            quad.treeCount += static_cast<int>(found[kind][local].size());
        }
    }
    // Only ever raised here; CreateProvinceTrees sets it back to zero before placing the quads.
    m_largestTreeCount = std::max(m_largestTreeCount, quad.treeCount);
}

// Room for the largest quad's trees in every slot; the draw pass fills them.
void CProvinceManager::CreateTreeBuffers()
{
    CGraphicsDevice* device = m_graphics.GetDevice();
    for (std::size_t slot = 0; slot < m_treeSlotBuffers.size(); ++slot)
    {
        if (device)
            m_treeSlotBuffers[slot].CreateVertexBuffer(*device, m_largestTreeCount * kTreeTemplateVertices,
                                                       kTreeVertexLayout.stride, kTreeVertexLayout.format, true,
                                                       false);
        // A new buffer holds no quad's trees, so the slot is marked empty, with or without a
        // device.
        m_treePool[slot].quad = -1;
    }
}

// The indices depend only on a tree's place in the buffer, so one index buffer serves all slots.
// Each tree takes four layers of two triangles, 24 indices; vertex 3 of layer 2 in tree 1 is
// kTreeTemplateVertices + 11.
void CProvinceManager::CreateTreeIndexBuffer()
{
    std::vector<std::uint16_t> indices;
    indices.reserve(static_cast<std::size_t>(m_largestTreeCount) * kTreeIndices);
    for (int tree = 0; tree < m_largestTreeCount; ++tree)
    {
        for (int layer = 0; layer < kTreeLayers; ++layer)
        {
            const auto corner = [&](int vertex) {
                return static_cast<std::uint16_t>(tree * kTreeTemplateVertices + layer * 4 + vertex);
            };
            // The two triangles of a layer's square share the diagonal from corner 0 to corner 2.
            indices.insert(indices.end(), {corner(0), corner(1), corner(2), corner(2), corner(3), corner(0)});
        }
    }
    m_treeIndexBuffer.m_managed = true;
    if (CGraphicsDevice* device = m_graphics.GetDevice())
        m_treeIndexBuffer.CreateIndices(*device, indices);
}

void CProvinceManager::CreateTreeTemplates()
{
    m_treeTemplates.clear();
    m_treeTemplates.reserve(static_cast<std::size_t>(kTreeTemplates) * kTreeTemplateVertices * 5);
    for (int index = 0; index < kTreeTemplates; ++index)
    {
        const float draw = m_random.GetNumber();
        // The draw is a share of a full turn: 0.25 gives half of pi, a quarter turn.
        const float angle = (draw + draw) * kPi;
        const float c = std::cos(angle) * kTreeRadius;
        const float s = std::sin(angle) * kTreeRadius;
        // The corners of a square, each kTreeRadius from the middle and a quarter turn from the
        // next. At angle 0 they are (0, -1.2), (-1.2, 0), (0, 1.2) and (1.2, 0); all layers of a
        // template use the same turn.
        const std::array<std::array<float, 2>, 4> corners = {{{s, -c}, {-c, -s}, {-s, c}, {c, s}}};
        for (const CTreeLayer& layer : kTreeLayerTable)
        {
            for (int vertex = 0; vertex < 4; ++vertex)
                m_treeTemplates.insert(m_treeTemplates.end(), {corners[vertex][0], layer.height, corners[vertex][1],
                                                               layer.u[vertex], kTreeLayerV[vertex]});
        }
    }
}
