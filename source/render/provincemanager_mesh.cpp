/*
 * Turns a terrain quad's land provinces into GPU meshes for the ground, its borders and its shore.
 * BuildQuadMeshes drives the work: CollectQuadPieces gathers pixels into pieces and, on the same
 * walk, feeds the coastal list and the beach manager; a CProvinceMeshBuilder then meshes the
 * pieces and the results are uploaded. Every index buffer is 16-bit, so pixels and coast records
 * beyond that reach are dropped and logged. The map cache and border manager should be in place
 * beforehand, because without them water, cut marks and border codes read as absent.
 */
#include <algorithm>

#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/app/kovgraphics.h"
#include "source/map/cornergrid.h"
#include "source/map/kovmapcache.h"
#include "source/map/map.h"
#include "source/map/provincetemplate.h"
#include "source/render/beachmanager.h"
#include "source/render/bordermanager.h"
#include "source/render/provincegraphics.h"
#include "source/render/provincemanager.h"
#include "source/render/quadmeshsimplify.h"

namespace
{
// 16-bit indices reach this many vertices.
constexpr int kMostVertices = 65536;
// One pixel record takes four vertices, so a mesh holds at most 65536 / 4 = 16384 records.
constexpr int kPixelVertices = 4;

// The map and the border bitmap, as the province mesh builder reads them.
class CManagerMeshMap : public CProvinceMeshMap
{
public:
    // Keeps a reference and a pointer without owning either, so the adapter must not outlive the
    // map or the border manager. BuildQuadMeshes makes it on the stack for a single build.
    CManagerMeshMap(const CMap& map, const CBorderManager* borders) : m_map(map), m_borders(borders) {}

    int GetProvinceIdAt(int x, int y) const override { return m_map.GetProvinceIdAt(x, y); }
    bool IsSea(int provinceId) const override { return m_map.IsSeaProvinceId(provinceId); }
    int GetAdjacencyCount(int provinceId) const override
    {
        const CProvinceTemplate* provinceTemplate = m_map.GetProvinceTemplate(provinceId);
        return provinceTemplate ? provinceTemplate->GetAdjacencyCount() : 0;
    }
    // Gives -1 for a province without a template, matching the adjacency count of 0 above.
    int GetAdjacencyIndex(int provinceId, int neighbourId) const override
    {
        const CProvinceTemplate* provinceTemplate = m_map.GetProvinceTemplate(provinceId);
        return provinceTemplate ? provinceTemplate->GetAdjacencyIndex(neighbourId) : -1;
    }
    std::uint8_t GetBorderCodeLow(int x, int y) const override
    {
        // Without a border manager both codes are 0, so a mesh can still be built before borders
        // exist.
        return m_borders ? m_borders->GetShapeCode(x, y) : 0;
    }
    std::uint8_t GetBorderCodeHigh(int x, int y) const override
    {
        return m_borders ? m_borders->GetRiverCode(x, y) : 0;
    }

private:
    const CMap& m_map;
    const CBorderManager* m_borders;
};

template <typename TItem>
void CreateVertexBuffer(CGraphicsDevice& device, const std::vector<TItem>& vertices, const CVertexLayout& layout,
                        CVertexIndexBuffer& buffer)
{
    // Whatever the buffer held goes first, so a rebuild replaces it. The layout has to describe
    // TItem, since nothing here checks the two against each other.
    buffer.Release();
    buffer.CreateVertexBuffer(device, vertices.data(), static_cast<int>(vertices.size()), layout);
}
} // namespace

CShoreMap CProvinceManager::MakeShoreMap() const
{
    const CKovMapCache* cache = m_mapCache.get();
    // The lambda holds the raw cache pointer, so the shore map must be gone before the map cache
    // is replaced. With no cache no pixel counts as water.
    return CShoreMap(m_map.GetMapWidth(), m_map.GetMapHeight(),
                     [cache](int x, int y) { return cache && cache->IsWaterAt(x, y); });
}

void CProvinceManager::AddWavePixels(CPoint<int> pixel, int quadIndex)
{
    // Only the waves depend on the beach manager; AddCoastalPixels still classifies the coast
    // without one.
    if (!m_beachManager)
        return;
    std::vector<WavePixel> waves;
    ClassifyWavePixels(MakeShoreMap(), pixel, waves);
    for (const WavePixel& wave : waves)
        m_beachManager->AddWavePixel(quadIndex, wave);
}

void CProvinceManager::AddCoastalPixels(CoastalPixelList& list, CPoint<int> pixel, int quadIndex,
                                        CPoint<int> colourOffset)
{
    AddWavePixels(pixel, quadIndex);
    ClassifyCoastalPixel(MakeShoreMap(), pixel, colourOffset, list);
}

// Each land province's pixels form its piece, cut pixels twice. A quad
// whose pixels would need more vertices than 16-bit indices reach keeps
// those that fit.
std::vector<CProvincePiece> CProvinceManager::CollectQuadPieces(int quadIndex, CoastalPixelList& coast)
{
    const CKovMapCache* cache = m_mapCache.get();
    const int gridWidth = cache ? cache->GetGridWidth() : 0;
    const auto cutMarks = [&](int x, int y) -> std::uint8_t {
        // The corner grid is stored row by row: with a grid width of 10, pixel (3, 2) is entry 2 *
        // 10 + 3 = 23. An index past the end, or no cache, means an uncut pixel.
        const std::size_t at = static_cast<std::size_t>(y) * gridWidth + x;
        return cache && at < cache->GetCornerGrid().size() ? cache->GetCornerGrid()[at] & kCornerMask : 0;
    };
    std::vector<CProvincePiece> pieces;
    int entries = 0;
    bool full = false;
    for (const CProvinceGraphics* record : m_quads[quadIndex].provinces)
    {
        const int id = record->GetTemplate()->GetId();
        // Sea provinces get neither a piece nor a pixel list, so positions in both follow the
        // quad's land provinces and not quad.provinces.
        if (!record->GetTemplate()->IsLand() || id >= static_cast<int>(m_pixelRuns.size()))
            continue;
        CProvincePiece& piece = pieces.emplace_back(CProvincePiece{id, {}});
        std::vector<CPoint<int>>& pixels = m_quadPixelLists[quadIndex].emplace_back();
        for (const CPixelRun& run : m_pixelRuns[id])
        {
            for (int x = run.start; x < run.end && !full; ++x)
            {
                // Two records are reserved because a cut pixel adds two. With 16382 entries, 16384
                // * 4 = 65536 still fits; with 16383, 16385 * 4 = 65540 does not. Once set, the
                // flag ends the loops of all later runs too, so the error is logged once per call,
                // and later provinces keep empty pieces.
                full = (entries + 2) * kPixelVertices > kMostVertices;
                if (full)
                {
                    CLogStream(__FILE__, __LINE__, LOG_ERROR)
                        << "Quad " << quadIndex << " has more pixels than one mesh holds; the rest are left out\n";
                    break;
                }
                // Remembers where this pixel's records begin, both to count how many were added
                // and to read the first one's side below. That read relies on AddShorePixel
                // appending at least one record.
                const std::size_t first = piece.pixels.size();
                AddShorePixel(piece.pixels, x, run.row, cutMarks(x, run.row));
                entries += static_cast<int>(piece.pixels.size() - first);
                pixels.push_back({x, run.row});
                // The first record's side is the horizontal step to the pixel whose province
                // colours the shore.
                AddCoastalPixels(coast, {x, run.row}, quadIndex, {piece.pixels[first].side, 0});
            }
        }
    }
    return pieces;
}

void CProvinceManager::BuildQuadMeshes(int quadIndex)
{
    CTerrainQuad& quad = m_quads[quadIndex];
    // Cleared before the early return, since CollectQuadPieces appends and a rebuild would
    // otherwise double the lists.
    m_quadPixelLists[quadIndex].clear();
    if (quad.provinces.empty())
        return;
    // A quad built again after world creation finds the pixels anew.
    if (m_pixelRuns.empty())
        m_pixelRuns = CollectPixelRuns();
    // Released up front because the later steps may create nothing, for instance with no device,
    // no border indices or no coast, and the old mesh would then stay.
    for (CVertexIndexBuffer* mesh : {&quad.provinceMesh, &quad.borderMesh, &quad.shoreMesh})
        mesh->Release();
    quad.provinceIndexLists.resize(quad.provinces.size());
    // At least one list, because the terrain triangles all go into the front one.
    quad.terrainIndexLists.resize(std::max(m_map.GetTerrainCount(), 1));
    CoastalPixelList coast;
    const std::vector<CProvincePiece> pieces = CollectQuadPieces(quadIndex, coast);
    const CManagerMeshMap meshMap(m_map, m_borderManager.get());
    CProvinceMeshBuilder builder(meshMap, m_cornerCache,
                                 GetQuadCentre(quadIndex, m_quadsAcross, m_quadWidth, m_quadHeight));
    for (const CProvincePiece& piece : pieces)
        builder.BuildPieceMesh(piece);
    if (!builder.GetVertices().empty())
        CreateProvinceMeshBuffers(quadIndex, builder);
    if (coast.vertexCount > 0)
        BuildShoreMesh(quadIndex, coast, m_noiseExponents);
}

// The mesh is thinned before it is kept; each province's list goes to its
// place in the quad's province list, and one none of whose triangles
// survived stays empty.
void CProvinceManager::CreateProvinceMeshBuffers(int quadIndex, const CProvinceMeshBuilder& builder)
{
    CGraphicsDevice* device = m_graphics.GetDevice();
    if (!device)
        return;
    // The province lists are added in slot order, and the thinned mesh is read back below by the
    // same slot numbers.
    CQuadMeshData built{builder.GetVertices(), builder.GetTerrainIndices(), {}};
    for (const CProvinceSlot& slot : builder.GetSlots())
        built.provinceIndices.push_back(slot.indices);
    const CQuadMeshData mesh = SimplifyQuadMesh(built);
    CTerrainQuad& quad = m_quads[quadIndex];
    CreateVertexBuffer(*device, mesh.vertices, GetProvinceLayout(), quad.provinceMesh);
    quad.terrainIndexLists.front().Release();
    if (!mesh.terrainIndices.empty())
        quad.terrainIndexLists.front().CreateIndices(*device, mesh.terrainIndices);
    for (std::size_t slot = 0; slot < builder.GetSlots().size(); ++slot)
    {
        const int provinceId = builder.GetSlots()[slot].provinceId;
        // A slot number is not a position in quad.provinces: with a sea province first and a land
        // province second, slot 0 belongs to list 1. Hence the search by id.
        const auto found =
            std::find_if(quad.provinces.begin(), quad.provinces.end(), [&](const CProvinceGraphics* record) {
                return record->GetTemplate()->GetId() == provinceId;
            });
        if (found == quad.provinces.end())
            break;
        CVertexIndexBuffer& list = quad.provinceIndexLists[found - quad.provinces.begin()];
        list.Release();
        if (!mesh.provinceIndices[slot].empty())
            list.CreateIndices(*device, mesh.provinceIndices[slot]);
    }
    if (builder.GetBorderIndices().empty())
        return;
    // Borders have vertices of their own, which the thinning above does not touch, so the
    // builder's indices still fit them.
    quad.borderMesh.Release();
    quad.borderMesh.CreateIndices(*device, builder.GetBorderIndices());
    quad.borderMesh.CreateVertexBuffer(*device, builder.GetBorderVertices().data(),
                                       static_cast<int>(builder.GetBorderVertices().size()), GetBorderLayout());
}

void CProvinceManager::BuildShoreMesh(int quadIndex, CoastalPixelList& list, CNoiseExponentCache& cache)
{
    // Trimming comes before the geometry is made, so that no index exceeds 16 bits. It changes the
    // caller's list, and the logged count is what remains.
    if (list.DropRecordsBeyond(kMostVertices))
        CLogStream(__FILE__, __LINE__, LOG_ERROR)
            << "The shore of quad " << quadIndex << " needs more vertices than 16-bit indices reach; the coast past "
            << list.records.size() << " records is left out\n";
    const CShoreMeshData mesh =
        BuildShoreGeometry(list, GetQuadCentre(quadIndex, m_quadsAcross, m_quadWidth, m_quadHeight),
                           [this](int x, int y) { return m_map.GetProvinceIdAt(x, y); }, cache);
    CGraphicsDevice* device = m_graphics.GetDevice();
    if (!device || mesh.vertices.empty())
        return;
    CTerrainQuad& quad = m_quads[quadIndex];
    CreateVertexBuffer(*device, mesh.vertices, GetProvinceLayout(), quad.shoreMesh);
    // Sized like the terrain lists, with at least one entry, as the whole shore goes into the
    // front list.
    quad.shoreIndexLists.resize(std::max(m_map.GetTerrainCount(), 1));
    quad.shoreIndexLists.front().Release();
    quad.shoreIndexLists.front().CreateIndices(*device, mesh.indices);
}
