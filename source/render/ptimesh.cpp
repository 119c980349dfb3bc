#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include <glm/vec3.hpp>

#include "morvanelib/graphics/graphicsdevice.h"
#include "source/app/kovgraphics.h"
#include "source/map/map.h"
#include "source/render/provincemanager.h"

namespace
{
constexpr float kLowestShoreHeight = 0.3f;
constexpr float kRaisedShoreHeight = 0.35f;
constexpr float kWeldDistance = 0.1f;
const CVertexLayout kPtiLayout{12, kVertexPosition};
} // namespace

float CProvinceManager::RaiseShoreHeight(float height)
{
    return height < kLowestShoreHeight ? kRaisedShoreHeight : height;
}

float CProvinceManager::GetShoreHeight(int x, int y) const
{
    return RaiseShoreHeight(m_map.GetHeightAt(x, y));
}

// Corners that lie within the weld distance of one another, on the grid of
// that distance, become one vertex.
void CProvinceManager::WeldSquares(const std::vector<glm::vec3>& corners, std::vector<glm::vec3>& vertices,
                                   std::vector<std::uint16_t>& indices)
{
    std::map<std::tuple<long, long, long>, std::uint16_t> welded;
    const auto cell = [](float value) { return std::lround(value / kWeldDistance); };
    for (std::size_t square = 0; square + 4 <= corners.size(); square += 4)
    {
        std::uint16_t index[4];
        for (int corner = 0; corner < 4; ++corner)
        {
            const glm::vec3& point = corners[square + corner];
            const auto key = std::make_tuple(cell(point.x), cell(point.y), cell(point.z));
            auto found = welded.find(key);
            if (found == welded.end())
            {
                found = welded.emplace(key, static_cast<std::uint16_t>(vertices.size())).first;
                vertices.push_back(point);
            }
            index[corner] = found->second;
        }
        for (int corner : {0, 1, 2, 0, 2, 3})
            indices.push_back(index[corner]);
    }
}

// The squares stand around the quad's centre, where the quad's world
// matrix puts its other meshes.
void CProvinceManager::BuildPtiMesh(int quadIndex)
{
    const int column = quadIndex % m_quadsAcross;
    const int row = quadIndex / m_quadsAcross;
    const int left = column * m_quadWidth;
    const int top = row * m_quadHeight;
    const int width = std::min(m_quadWidth, m_map.GetMapWidth() - left);
    const int height = std::min(m_quadHeight, m_map.GetMapHeight() - top);
    TerrainQuad& quad = m_quads[quadIndex];
    if (width <= 0 || height <= 0)
        return;
    const float centreX = static_cast<float>(left + m_quadWidth / 2);
    const float centreZ = static_cast<float>(top + m_quadHeight / 2);
    std::vector<glm::vec3> corners;
    constexpr std::size_t kMostSquares = 65536 / 4;
    for (const CPoint<int>& pixel : m_map.CollectTerrainIndex255Pixels(left, top, width, height))
    {
        if (corners.size() / 4 >= kMostSquares)
            break;
        const auto corner = [&](int x, int y) {
            return glm::vec3(static_cast<float>(x) - centreX, GetShoreHeight(x, y), static_cast<float>(y) - centreZ);
        };
        corners.push_back(corner(pixel.x - 1, pixel.y - 1));
        corners.push_back(corner(pixel.x - 1, pixel.y));
        corners.push_back(corner(pixel.x, pixel.y));
        corners.push_back(corner(pixel.x, pixel.y - 1));
    }
    CGraphicsDevice* device = m_graphics.GetDevice();
    if (corners.empty() || !device)
        return;
    std::vector<glm::vec3> vertices;
    std::vector<std::uint16_t> indices;
    WeldSquares(corners, vertices, indices);
    quad.ptiMesh.CreateVertexBuffer(*device, vertices.data(), static_cast<int>(vertices.size()), kPtiLayout);
    quad.ptiMesh.CreateIndices(*device, indices);
}
