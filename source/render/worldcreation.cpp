#include <algorithm>
#include <array>
#include <cmath>

#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/textureimage.h"
#include "source/app/kovgraphics.h"
#include "source/map/map.h"
#include "source/map/provincetemplate.h"
#include "source/render/beachmanager.h"
#include "source/render/provincegraphics.h"
#include "source/render/provincemanager.h"
#include "source/render/provinceobjects.h"
#include "source/render/viewstexturemanager.h"

namespace
{
constexpr int kQuadSize = 50;
// 16-bit indices reach this many vertices.
constexpr std::size_t kMostQuadVertices = 65536;

void AddRunRectangle(const CPixelRun& run, float height, float centreX, float centreZ, std::uint32_t colour,
                     std::vector<CTerrainVertex>& vertices, std::vector<std::uint16_t>& indices)
{
    const auto first = static_cast<std::uint16_t>(vertices.size());
    const float left = static_cast<float>(run.start) - centreX;
    const float right = static_cast<float>(run.end) - centreX;
    const float near = static_cast<float>(run.row) - centreZ;
    const float far = near + 1.0f;
    vertices.push_back({left, height, near, colour});
    vertices.push_back({right, height, near, colour});
    vertices.push_back({right, height, far, colour});
    vertices.push_back({left, height, far, colour});
    for (int corner : {0, 2, 3, 0, 1, 2})
        indices.push_back(static_cast<std::uint16_t>(first + corner));
}
} // namespace

// Stands in for world creation until it comes: the quad grid, every
// province's anchor at its template's centre, a bounding sphere over its
// box, the objects and the quads' contents. No meshes, textures or effects.
void CProvinceManager::CreateWorld()
{
    CreateQuadGrid(kQuadSize, kQuadSize);
    for (int id = 1; id < m_map.GetNumProvinces(); ++id)
    {
        if (const CProvinceTemplate* provinceTemplate = m_map.GetProvinceTemplate(id))
            SetMeshAnchor(id, provinceTemplate->GetCentre());
    }
    CreateProvinceObjects();
    for (CProvinceGraphics* record : m_provinceGraphics)
    {
        auto* object = record ? dynamic_cast<CProvinceObject*>(record->GetMeshObject()) : nullptr;
        if (!object)
            continue;
        const CBounds& box = record->GetTemplate()->GetBounds();
        const CPoint<int>& anchor = object->GetAnchor();
        const glm::vec3 centre(static_cast<float>(box.minX) + static_cast<float>(box.width) / 2.0f -
                                   static_cast<float>(anchor.x),
                               0.0f,
                               static_cast<float>(box.minY) + static_cast<float>(box.height) / 2.0f -
                                   static_cast<float>(anchor.y));
        const float radius = std::hypot(static_cast<float>(box.width), static_cast<float>(box.height)) / 2.0f + 1.0f;
        object->SetMesh(nullptr, centre, radius);
    }
    AssignProvincesToQuads();
    m_viewsTextureManager->SetColors(m_provinceGraphics);
    CreateGround();
}

// The ground as world creation is to make it: effects and textures, a mesh
// of rectangles over each quad's provinces and the quads' offset textures.
void CProvinceManager::CreateGround()
{
    LoadMapEffects();
    LoadMapTextures();
    if (CGraphicsDevice* device = m_graphics.GetDevice())
    {
        CTextureImage blank;
        blank.levels.push_back({1, 1, 1, {0xFF, 0xFF, 0xFF, 0xFF}});
        m_blankQuadTexture = device->CreateTexture(blank);
    }
    CreateLeastTerrainMeshes();
    for (int index = 0; index < static_cast<int>(m_quads.size()); ++index)
        BuildPtiMesh(index);
    m_beachManager = std::make_unique<CBeachManager>(m_graphics, m_quadWidth, m_quadHeight, m_quadsAcross, m_quadsDown);
    AddLeastSurf();
    m_beachManager->BuildWaveGeometry();
    LoadTerrainTextures();
    const CString folder = GetQuadTextureFolder();
    for (int index = 0; index < static_cast<int>(m_quads.size()); ++index)
        EnsureQuadTexture(index, folder, m_quadPixelLists[index]);
}

// A rectangle for every run of a province's pixels in a row, in the quad of
// the province's anchor, with the province id in its colour (red the low
// byte, green the high). Each land province's pixels are a pixel list of
// its quad.
void CProvinceManager::CreateLeastTerrainMeshes()
{
    const std::vector<std::vector<CPixelRun>> runs = CollectPixelRuns();
    m_quadPixelLists.assign(m_quads.size(), {});
    CGraphicsDevice* device = m_graphics.GetDevice();
    for (int index = 0; index < static_cast<int>(m_quads.size()); ++index)
    {
        TerrainQuad& quad = m_quads[index];
        const float centreX = quad.absoluteWorld[3][0];
        const float centreZ = quad.absoluteWorld[3][2];
        std::vector<CTerrainVertex> vertices;
        std::vector<std::uint16_t> indices;
        for (const CProvinceGraphics* record : quad.provinces)
        {
            const int id = record->GetTemplate()->GetId();
            if (id >= static_cast<int>(runs.size()))
                continue;
            const bool land = record->GetTemplate()->IsLand();
            std::vector<CPoint<int>>* pixels = land ? &m_quadPixelLists[index].emplace_back() : nullptr;
            const std::uint32_t colour = static_cast<std::uint32_t>(id & 0xFF) << 16 | (id >> 8 & 0xFF) << 8;
            for (const CPixelRun& run : runs[id])
            {
                if (vertices.size() + 4 > kMostQuadVertices)
                    break;
                AddRunRectangle(run, m_map.GetHeightAt(run.start, run.row), centreX, centreZ, colour, vertices,
                                indices);
                for (int x = run.start; pixels && x < run.end; ++x)
                    pixels->push_back({x, run.row});
            }
        }
        quad.terrainIndexBuffers.resize(1);
        if (vertices.empty() || !device)
            continue;
        quad.terrainVertices.CreateVertexBuffer(*device, vertices.data(), static_cast<int>(vertices.size()),
                                                kTerrainLayout);
        quad.terrainIndexBuffers.front().CreateIndices(*device, indices);
    }
}

void CProvinceManager::AddLeastSurf()
{
    const auto isLand = [this](int x, int y) {
        const CProvinceTemplate* provinceTemplate = m_map.GetProvinceTemplate(m_map.GetProvinceIdAt(x, y));
        return provinceTemplate && provinceTemplate->IsLand();
    };
    // Wave kinds facing +z, -z, -x and +x, and the neighbour each faces.
    constexpr std::array<std::array<int, 3>, 4> kFacings = {{{0, 0, 1}, {7, 0, -1}, {14, -1, 0}, {21, 1, 0}}};
    for (int y = 1; y + 1 < m_map.GetMapHeight(); ++y)
    {
        for (int x = 1 + y % 2; x + 1 < m_map.GetMapWidth(); x += 2)
        {
            if (isLand(x, y) || m_map.GetProvinceIdAt(x, y) == 0)
                continue;
            for (const auto& [kind, dx, dy] : kFacings)
            {
                if (!isLand(x + dx, y + dy))
                    continue;
                const int quad = y / m_quadHeight * m_quadsAcross + x / m_quadWidth;
                m_beachManager->AddWavePixel(quad, {x, y, kind, 0.0f, 0.0f, 0.0f, 0.0f});
                break;
            }
        }
    }
}

std::vector<std::vector<CPixelRun>> CProvinceManager::CollectPixelRuns() const
{
    std::vector<std::vector<CPixelRun>> runs(std::max(m_map.GetNumProvinces(), 1));
    const int width = m_map.GetMapWidth();
    for (int row = 0; row < m_map.GetMapHeight(); ++row)
    {
        int start = 0;
        for (int x = 1; x <= width; ++x)
        {
            const int id = m_map.GetProvinceIdAt(start, row);
            if (x < width && m_map.GetProvinceIdAt(x, row) == id)
                continue;
            if (id > 0 && id < static_cast<int>(runs.size()))
                runs[id].push_back({row, start, x});
            start = x;
        }
    }
    return runs;
}
