/*
 * Owns the border cells of the map, taken from a cache file or computed from the raster, and turns
 * them into water border meshes and a dynamic border table. The static cells live only until
 * BuildDynamicCells has consumed them, so the quad meshes must be built before that call. After
 * construction or a device reset a short countdown, driven by TickTextureRefresh, delays rendering
 * the border lookup.
 */
#include "source/render/bordermanager.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "morvanelib/core/exception.h"
#include "morvanelib/graphics/devicetypes.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/vertexdeclaration.h"
#include "morvanelib/graphics/vertexindexbuffer.h"
#include "morvanelib/io/discfile.h"
#include "morvanelib/io/filepath.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/render/borderraster.h"
#include "source/render/viewstexturemanager.h"

namespace
{
// Room for 15000 squares of 4 vertices and 6 indices. The highest vertex number, 59999, still fits
// the 16-bit indices.
constexpr std::size_t kScratchVertices = 60000;
constexpr std::size_t kScratchIndices = 90000;
constexpr int kRefreshCalls = 2;
constexpr float kColumnWidth = 0.0625f;
// A square covers only this part of its column, so its right edge stays short of the next code's
// column.
constexpr float kColumnInner = 0.0498046875f;
constexpr std::uint16_t kSquareIndices[] = {0, 1, 2, 2, 3, 0};

double Seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Closes the file on whichever path the reader returns. Copying is barred because two owners would
// close the same number twice.
struct CDescriptor
{
    explicit CDescriptor(const CString& path) : number(::open(FindPathIgnoringCase(path).GetCharPtr(), O_RDONLY)) {}
    ~CDescriptor()
    {
        if (number >= 0)
            ::close(number);
    }
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;
    int number;
};

// The cells are read straight into place in one read: the generated world's
// file is tens of megabytes, and huge pages spare most of the faults of
// filling them.
bool ReadInto(int descriptor, std::size_t size, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    bytes.reserve(size);
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // The advice may cover only whole pages inside the reserved block, so the start is rounded up
    // and the end down: with 4096-byte pages, data at 5000 and 20000 bytes give 8192 to 24576.
    const auto start = (reinterpret_cast<std::uintptr_t>(bytes.data()) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(bytes.data()) + size) / page * page;
    if (end > start)
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    // Resizing writes zeros and so touches the pages; the advice has to come before it. The
    // earlier reserve keeps the block from moving.
    bytes.resize(size);
    std::size_t done = 0;
    while (done < size)
    {
        // One read may deliver less than asked for, hence the loop. An error or an early end of
        // file fails the whole load.
        const ssize_t read = ::read(descriptor, bytes.data() + done, size - done);
        if (read <= 0)
            return false;
        done += static_cast<std::size_t>(read);
    }
    return true;
}

const CVertexLayout& GetWaterBorderLayout()
{
    static const CVertexLayout layout{sizeof(CWaterBorderVertex), kVertexPositionXY | kVertexTexture2};
    return layout;
}
} // namespace

CBorderManager::CBorderManager(CGraphics* graphics, std::unique_ptr<CBorderRaster> raster, CQuadGrid grid,
                               const CCacheFile& cache, bool gameRunning)
    : m_graphics(graphics), m_raster(std::move(raster)), m_grid(grid)
{
    if (m_graphics)
        m_graphics->RegisterLostDeviceObject(this);
    const double start = Seconds();
    // The raster must not be null, since its size is needed at once to judge the cache.
    m_cacheRead = ReadCache(cache);
    if (!m_cacheRead)
    {
        m_cells = FillBorderCells(*m_raster, gameRunning);
        WriteCache(cache.path);
    }
    CLogStream(__FILE__, __LINE__, LOG_TIMING) << "    CBorderManager::FillBitmap() <" << Seconds() - start << ">\n";
    m_scratchVertices.reserve(kScratchVertices);
    m_scratchIndices.reserve(kScratchIndices);
    // The lookup is rendered once the mesh build has left the dynamic
    // cells and the corner keys.
    m_refreshPending = true;
    m_refreshCountdown = kRefreshCalls;
}

CBorderManager::~CBorderManager()
{
    if (m_graphics)
        m_graphics->UnregisterLostDeviceObject(this);
}

// A file of another size, or older than the map, was made for another map
// and is rebuilt; a missing file is simply built.
bool CBorderManager::ReadCache(const CCacheFile& cache)
{
    const int width = m_raster->GetWidth() + 1;
    const int height = m_raster->GetHeight() + 1;
    // One cell per pixel corner: a 100 x 50 map needs 101 * 51 * 4 = 20604 bytes.
    const std::size_t expected = static_cast<std::size_t>(width) * height * kCellBytes;
    const CDescriptor file(cache.path);
    struct stat status {};
    if (file.number < 0 || ::fstat(file.number, &status) != 0)
        return false;
    const auto size = static_cast<std::size_t>(status.st_size);
    if (cache.stale || size != expected)
    {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Cache file " << cache.path << " does not fit the map ("
                                                  << (cache.stale ? "older than it" : "wrong size") << ", " << size
                                                  << " bytes for " << expected << "); it is rebuilt.\n";
        return false;
    }
    // A failed read can leave partly filled bytes behind; the constructor then replaces the cells
    // as a whole with freshly computed ones.
    if (!ReadInto(file.number, size, m_cells.bytes))
    {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Cache file " << cache.path << " could not be read; it is rebuilt.\n";
        return false;
    }
    m_cells.width = width;
    m_cells.height = height;
    return true;
}

// A failed write only means the cells are built again at the next start.
void CBorderManager::WriteCache(const CString& path) const
{
    try
    {
        CDiscFile file(path, 0, true);
        file.Write(m_cells.bytes.data(), static_cast<int>(m_cells.bytes.size()));
    }
    catch (const CFileException&)
    {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << path << " could not be written.\n";
    }
}

std::uint8_t CBorderManager::StaticByte(int x, int y, int byte) const
{
    // BuildDynamicCells empties the bytes but leaves width and height as they were, so the range
    // test alone would not prevent indexing an empty vector.
    if (x < 0 || y < 0 || x >= m_cells.width || y >= m_cells.height || m_cells.bytes.empty())
        return 0;
    // Computed shape and river codes are at most 31, and 31 * 8 = 248 still fits the byte.
    return static_cast<std::uint8_t>(m_cells.At(x, y)[byte] * 8);
}

std::uint8_t CBorderManager::DynamicByte(int x, int y, int byte) const
{
    const CDynamicBorderTable::CCell* cell = m_dynamic.Find(x, y);
    // Corners without an entry in the dynamic table read as 0.
    return cell ? static_cast<std::uint8_t>((*cell)[byte] * 8) : 0;
}

void CBorderManager::BuildDynamicCells(const std::vector<std::vector<CPoint<int>>>& pixelLists)
{
    // The table is built from the static cells, so they are released only afterwards. From then on
    // StaticByte returns 0 and BuildQuadBorderMesh would yield empty meshes.
    m_dynamic.Build(m_cells, pixelLists);
    m_cells.bytes.clear();
    m_cells.bytes.shrink_to_fit();
    m_dynamicReady = true;
}

void CBorderManager::UpdateDynamicBorders(int flags, const std::vector<CBounds>&, bool)
{
    // The bounds and the last argument are ignored; the fog setting is read anew from the raster
    // on each call.
    if (m_raster)
        m_dynamic.Update(*m_raster, flags, m_raster->IsFogOfWarOn());
}

void CBorderManager::BuildQuadBorderMesh(CGraphicsDevice& device, int x, int y, int width, int height,
                                         CVertexIndexBuffer& buffer)
{
    // Released before anything else, so a quad without water borders ends with an empty buffer
    // instead of its former mesh. Clearing the scratch vectors keeps their capacity for the next
    // quad.
    buffer.Release();
    m_scratchVertices.clear();
    m_scratchIndices.clear();
    // Without a raster the size is 0 and the loops below never run, so IsWater is not reached
    // through a null pointer.
    const int mapWidth = m_raster ? m_raster->GetWidth() : 0;
    const int mapHeight = m_raster ? m_raster->GetHeight() : 0;
    const float centreX = static_cast<float>(x) + static_cast<float>(width) / 2.0f;
    const float centreZ = static_cast<float>(y) + static_cast<float>(height) / 2.0f;
    for (int py = std::max(y, 2); py < y + height && py <= mapHeight - 1; ++py)
    {
        for (int px = std::max(x, 2); px < x + width && px <= mapWidth - 1; ++px)
        {
            // Squares beyond the 15000th are dropped. The break leaves only the current row, but
            // later rows stop at the same test.
            if (m_scratchVertices.size() + 4 > kScratchVertices)
                break;
            // Dividing by 8 undoes the scaling in StaticByte and gives the plain code back.
            const std::uint8_t shape = StaticByte(px, py, kCellShape) / 8;
            const std::uint8_t river = StaticByte(px, py, kCellRiver) / 8;
            if ((shape == 0 && river == 0) || !m_raster->IsWater(px, py))
                continue;
            // Positions are relative to the quad's centre, with the square centred on the corner:
            // for x = 0 and width = 64, px = 2 spans -30.5 to -29.5.
            const float left = static_cast<float>(px) - centreX - 0.5f;
            const float top = static_cast<float>(py) - centreZ - 0.5f;
            // The code selects the texture column: shape 3 runs from 0.1875 to about 0.2373.
            const float u0 = shape * kColumnWidth;
            const float u3 = river * kColumnWidth;
            const auto first = static_cast<std::uint16_t>(m_scratchVertices.size());
            m_scratchVertices.push_back({left, top, u0, 1.0f, u3, 1.0f});
            m_scratchVertices.push_back({left, top + 1.0f, u0, 0.0f, u3, 0.0f});
            m_scratchVertices.push_back({left + 1.0f, top + 1.0f, u0 + kColumnInner, 0.0f, u3 + kColumnInner, 0.0f});
            m_scratchVertices.push_back({left + 1.0f, top, u0 + kColumnInner, 1.0f, u3 + kColumnInner, 1.0f});
            for (std::uint16_t index : kSquareIndices)
                m_scratchIndices.push_back(static_cast<std::uint16_t>(first + index));
        }
    }
    if (m_scratchVertices.empty())
        return;
    buffer.CreateVertexBuffer(device, m_scratchVertices.data(), static_cast<int>(m_scratchVertices.size()),
                              GetWaterBorderLayout());
    buffer.CreateIndices(device, m_scratchIndices);
}

void CBorderManager::OnDeviceReset()
{
    // A reset during a pending countdown starts it over.
    m_refreshPending = true;
    m_refreshCountdown = kRefreshCalls;
}

void CBorderManager::TickTextureRefresh(CViewsTextureManager& views)
{
    // The countdown moves only while a refresh is pending. Starting from 2, the first call returns
    // early and the second renders the lookup.
    if (!m_refreshPending || --m_refreshCountdown > 0)
        return;
    m_refreshPending = false;
    views.RenderBorderLookup();
}
