#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "morvanelib/core/point.h"
#include "morvanelib/core/string.h"
#include "morvanelib/graphics/lostdeviceinterface.h"
#include "source/render/bordercells.h"
#include "source/render/borderraster.h"
#include "source/render/dynamicborders.h"

class CGraphics;
class CGraphicsDevice;
class CVertexIndexBuffer;
class CViewsTextureManager;
struct CBounds;

// The byte values a border key's pieces give the border lookup.
struct CBorderKeyValues
{
    int a = 0;
    int c = 0;
    int d = 0;
};

// A water border vertex: the position around the quad centre, the column
// of the shape code and the column of the river code.
struct CWaterBorderVertex
{
    float x;
    float z;
    float u0;
    float v0;
    float u3;
    float v3;
};
static_assert(sizeof(CWaterBorderVertex) == 24);

// Where borders run between the pixels of the province-id raster and how
// each piece looks: one cell per pixel corner. The static cells come from
// the cache file or are filled (then written); once the mesh build has
// read them, only the corners along province borders stay, whose country
// borders and fog shade the game updates.
class CBorderManager : public CLostDeviceInterface
{
public:
    struct CQuadGrid
    {
        int quadWidth = 0;
        int quadHeight = 0;
        int quadsX = 0;
        int quadsY = 0;
    };
    struct CCacheFile
    {
        CString path;
        // The map is newer than the caches.
        bool stale = false;
    };

    // Knows no cell until some are set.
    CBorderManager() = default;
    // Reads the cells from the file when it fits the raster and is not
    // stale, else fills them and writes the file; registers with the
    // graphics object for device resets when one is given.
    CBorderManager(CGraphics* graphics, std::unique_ptr<CBorderRaster> raster, CQuadGrid grid,
                   const CCacheFile& cache, bool gameRunning);
    ~CBorderManager() override;
    CBorderManager(const CBorderManager&) = delete;
    CBorderManager& operator=(const CBorderManager&) = delete;

    void SetCells(CBorderCells cells) { m_cells = std::move(cells); }
    const CBorderCells& GetCells() const { return m_cells; }
    // Whether the cells came from the cache file.
    bool WasCacheRead() const { return m_cacheRead; }

    // 8 x the shape, respectively river, byte of a static cell; 0 outside
    // the grid or once the static cells are gone.
    std::uint8_t GetShapeCode(int x, int y) const { return StaticByte(x, y, kCellShape); }
    std::uint8_t GetRiverCode(int x, int y) const { return StaticByte(x, y, kCellRiver); }
    // 8 x a byte of a dynamic cell; 0 for a corner not in the table.
    std::uint8_t GetDynamicShape(int x, int y) const { return DynamicByte(x, y, kCellShape); }
    std::uint8_t GetDynamicCountryBits(int x, int y) const { return DynamicByte(x, y, kCellCountry); }
    std::uint8_t GetDynamicRiverCode(int x, int y) const { return DynamicByte(x, y, kCellRiver); }
    const CDynamicBorderTable::CCell* FindDynamicCell(int x, int y) const { return m_dynamic.Find(x, y); }
    const CDynamicBorderTable& GetDynamicTable() const { return m_dynamic; }
    bool IsDynamicReady() const { return m_dynamicReady; }
    // Null for a manager made without one.
    const CBorderRaster* GetRaster() const { return m_raster.get(); }

    // For each province the list of its border pixels; frees the static
    // cells.
    void BuildDynamicCells(const std::vector<std::vector<CPoint<int>>>& pixelLists);
    // The whole table is walked whatever changed; flags bit 0 for
    // controllers, bit 1 for the fog of war.
    void UpdateDynamicBorders(int flags, const std::vector<CBounds>& rectangles, bool wholeMap);
    // The unit squares of the water pixels of the quad's rectangle whose
    // corner carries a border; the buffer is left empty when none does.
    void BuildQuadBorderMesh(CGraphicsDevice& device, int x, int y, int width, int height,
                             CVertexIndexBuffer& buffer);

    void OnDeviceReset() override;
    // Counts down a reset's refresh; the call that ends it renders the
    // views texture manager's border lookup anew.
    void TickTextureRefresh(CViewsTextureManager& views);
    bool IsRefreshPending() const { return m_refreshPending; }

    // 8 x the shape, country and river bytes of the dynamic cell at the
    // key's corner; 0 each for a corner not in the table.
    CBorderKeyValues GetKeyValues(const CPoint<int>& key) const
    {
        return {GetDynamicShape(key.x, key.y), GetDynamicCountryBits(key.x, key.y), GetDynamicRiverCode(key.x, key.y)};
    }

private:
    std::uint8_t StaticByte(int x, int y, int byte) const;
    std::uint8_t DynamicByte(int x, int y, int byte) const;
    bool ReadCache(const CCacheFile& cache);
    void WriteCache(const CString& path) const;

    CGraphics* m_graphics = nullptr;
    std::unique_ptr<CBorderRaster> m_raster;
    CQuadGrid m_grid;
    CBorderCells m_cells;
    CDynamicBorderTable m_dynamic;
    std::vector<CWaterBorderVertex> m_scratchVertices;
    std::vector<std::uint16_t> m_scratchIndices;
    bool m_cacheRead = false;
    bool m_dynamicReady = false;
    bool m_refreshPending = false;
    int m_refreshCountdown = 0;
};
