/*
 * Builds a quad's mesh over the pixels of terrain 255. The pixels become grid cells with four
 * corner heights, GridMesh turns the cells into triangles, and welding joins their shared corners
 * before vertices and indices go to the device. Corner heights pass through RaiseShoreHeight, so
 * no corner lies below the lowest shore height.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include <glm/vec3.hpp>

#include "morvanelib/graphics/graphicsdevice.h"
#include "source/app/kovgraphics.h"
#include "source/map/map.h"
#include "source/render/gridmesh.h"
#include "source/render/provincemanager.h"

namespace
{
constexpr float kLowestShoreHeight = 0.3f;
constexpr float kRaisedShoreHeight = 0.35f;
constexpr float kWeldDistance = 0.1f;
const CVertexLayout kPtiLayout{12, kVertexPosition};
// 16-bit indices reach this many vertices.
constexpr std::size_t kMostVertices = 65536;
} // namespace

// A height under 0.3 becomes 0.35, and others stay: 0.2 gives 0.35, but 0.32 remains 0.32.
float CProvinceManager::RaiseShoreHeight(float height)
{
    return height < kLowestShoreHeight ? kRaisedShoreHeight : height;
}

float CProvinceManager::GetShoreHeight(int x, int y) const
{
    return RaiseShoreHeight(m_map.GetHeightAt(x, y));
}

// Vertices that lie within the weld distance of one another, on the grid of
// that distance, become one.
void CProvinceManager::WeldVertices(const std::vector<glm::vec3>& corners, const std::vector<std::int32_t>& cornerIndices,
                                    std::vector<glm::vec3>& vertices, std::vector<std::uint16_t>& indices)
{
    std::map<std::tuple<long, long, long>, std::uint16_t> welded;
    // Rounds to the nearest grid point: 0.96 and 1.04 both give 10 and are joined, while 1.04 and
    // 1.06 give 10 and 11 and stay apart.
    const auto cell = [](float value) { return std::lround(value / kWeldDistance); };
    std::vector<std::uint16_t> weldedIndex(corners.size());
    for (std::size_t corner = 0; corner < corners.size(); ++corner)
    {
        const glm::vec3& point = corners[corner];
        const auto key = std::make_tuple(cell(point.x), cell(point.y), cell(point.z));
        auto found = welded.find(key);
        if (found == welded.end())
        {
            // The new vertex's index is the size before the push_back. The first corner in a grid
            // cell lends its position to those that follow.
            found = welded.emplace(key, static_cast<std::uint16_t>(vertices.size())).first;
            vertices.push_back(point);
        }
        weldedIndex[corner] = found->second;
    }
    for (std::int32_t index : cornerIndices)
        indices.push_back(weldedIndex[index]);
}

// One grid cell per pixel of terrain 255, around the quad's centre, where
// the quad's world matrix puts its other meshes; its corners take the
// heights of the pixels that meet there.
void CProvinceManager::BuildPtiMesh(int quadIndex)
{
    const int column = quadIndex % m_quadsAcross;
    const int row = quadIndex / m_quadsAcross;
    const int left = column * m_quadWidth;
    const int top = row * m_quadHeight;
    const int width = std::min(m_quadWidth, m_map.GetMapWidth() - left);
    const int height = std::min(m_quadHeight, m_map.GetMapHeight() - top);
    CTerrainQuad& quad = m_quads[quadIndex];
    CGraphicsDevice* device = m_graphics.GetDevice();
    if (width <= 0 || height <= 0 || !device)
        return;
    // The centre is that of a full quad, even where the map's edge cuts the quad short, since the
    // world matrix is made for that centre.
    const int centreX = left + m_quadWidth / 2;
    const int centreY = top + m_quadHeight / 2;
    std::vector<CGridCell> cells;
    // The heights go round the cell from its upper left corner. Neighbouring cells read the same
    // pixel for a shared corner: (5, 5) is the third corner of pixel (5, 5) and the first of pixel
    // (6, 6), so the surface has no gaps.
    for (const CPoint<int>& pixel : m_map.CollectTerrainIndex255Pixels(left, top, width, height))
        cells.push_back({pixel.x - centreX, pixel.y - centreY, GetShoreHeight(pixel.x - 1, pixel.y - 1),
                         GetShoreHeight(pixel.x - 1, pixel.y), GetShoreHeight(pixel.x, pixel.y),
                         GetShoreHeight(pixel.x, pixel.y - 1)});
    if (cells.empty())
        return;
    GridMesh grid(std::move(cells));
    grid.Build();
    std::vector<glm::vec3> vertices;
    std::vector<std::uint16_t> indices;
    WeldVertices(grid.GetVertices(), grid.GetIndices(), vertices, indices);
    // The indices were cut to 16 bits while welding, so with more vertices than this some would
    // have wrapped; the quad then gets no new mesh.
    if (vertices.size() > kMostVertices)
        return;
    quad.seaMesh.CreateVertexBuffer(*device, vertices.data(), static_cast<int>(vertices.size()), kPtiLayout);
    quad.seaMesh.CreateIndices(*device, indices);
}
