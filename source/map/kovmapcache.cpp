/*
 * Supplies the renderer's corner grid and its list of river-value-0 pixels, from disc when
 * possible and from a scan of the map otherwise. The constructor drives it all: it tests the
 * file's age, tries Read, and falls back to Build followed by Write. Write and ParseMapCache must
 * agree on one layout: signature, pixel count, x and y pairs, then the grid bytes. The newest
 * instance is published through GetKovMapCache.
 */
#include "source/map/kovmapcache.h"

#include <cstring>
#include <string>

#include "morvanelib/core/exception.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/discfile.h"
#include "morvanelib/io/filetime.h"
#include "source/map/cornergrid.h"
#include "source/map/map.h"
#include "source/map/terrain.h"

namespace {

CKovMapCache* g_mapCache = nullptr;

// "MAP_CACHE", three zero bytes, then the version numbers 2 and 3.
constexpr char kSignature[] = "MAP_CACHE\0\0\0\x02\0\0\0\x03\0\0\0";
constexpr std::size_t kSignatureSize = 20;
constexpr std::size_t kHeaderSize = kSignatureSize + 4;
constexpr int kIdCount = 65536;

// Low byte first, whatever the machine's order: 258 becomes 2, 1, 0, 0. ReadInt is the exact
// reverse.
void AppendInt(std::string& bytes, int value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((bits >> shift) & 0xFF));
}

int ReadInt(const std::uint8_t* bytes)
{
    // Each byte is widened to unsigned before shifting, so a top byte of 128 or more does not
    // shift into an int's sign bit.
    return static_cast<int>(std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16
                            | std::uint32_t{bytes[3]} << 24);
}

} // namespace

CKovMapCache::CKovMapCache()
    : m_map(GetMap()), m_gridWidth(m_map->GetMapWidth() + 1), m_gridHeight(m_map->GetMapHeight() + 1),
      m_path(m_map->GetMapCachePath("cache/map.bin"))
{
    g_mapCache = this;
    const bool stale = IsStaleAgainst(m_path, m_map->GetMapCacheFiles());
    if (!stale && Read())
        return;
    // Reached with a file that is not stale only when Read has returned false.
    m_rebuiltAfterReadFailure = !stale;
    Build();
    Write();
}

CKovMapCache::~CKovMapCache()
{
    // If a newer cache was made before this one is destroyed, the pointer already belongs to that
    // one and must stay.
    if (g_mapCache == this)
        g_mapCache = nullptr;
}

void CKovMapCache::Build()
{
    const int width = m_map->GetMapWidth();
    const int height = m_map->GetMapHeight();
    m_riverZeroPixels.clear();
    std::vector<std::uint16_t> ids;
    ids.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (m_map->GetRiverValueAt(x, y) == 0)
                m_riverZeroPixels.push_back({x, y});
            // Row by row, as BuildCornerGrid expects: on a map 3 wide, pixel (2, 1) lands at index
            // 5.
            ids.push_back(static_cast<std::uint16_t>(m_map->GetProvinceIdAt(x, y)));
        }
    }
    // Sized for every 16-bit id, not just the provinces in use, so any id in the list can index
    // it; ids beyond the province count count as land.
    std::vector<bool> seaById(kIdCount, false);
    for (int id = 0; id < kIdCount && id < m_map->GetNumProvinces(); ++id)
        seaById[id] = m_map->IsSeaProvinceId(id);
    m_cornerGrid = BuildCornerGrid(ids, width, height, seaById);
}

void CKovMapCache::Write() const
{
    std::string bytes(kSignature, kSignatureSize);
    AppendInt(bytes, static_cast<int>(m_riverZeroPixels.size()));
    for (const CPoint<int>& pixel : m_riverZeroPixels) {
        AppendInt(bytes, pixel.x);
        AppendInt(bytes, pixel.y);
    }
    bytes.append(reinterpret_cast<const char*>(m_cornerGrid.data()), m_cornerGrid.size());
    try {
        CDiscFile file(m_path, 0, true);
        file.Write(bytes.data(), static_cast<int>(bytes.size()));
    } catch (const CFileException&) {
        // The cache is then built again at the next start.
    }
}

bool CKovMapCache::Read()
{
    CByteBuffer buffer;
    try {
        CDiscFile file(m_path, 0, false);
        file.ReadIntoBuffer(buffer);
    } catch (const CFileException&) {
        return false;
    }
    const std::size_t gridSize = static_cast<std::size_t>(m_gridWidth) * m_gridHeight;
    return ParseMapCache(buffer.GetData(), static_cast<std::size_t>(buffer.GetSize()), gridSize,
                         m_riverZeroPixels, m_cornerGrid);
}

void CKovMapCache::Clear()
{
    m_riverZeroPixels.clear();
    // The width and height getters keep their values, so after this they no longer describe the
    // grid, which is empty.
    m_cornerGrid.clear();
    m_cornerGrid.shrink_to_fit();
    m_path = CString();
}

bool CKovMapCache::IsWaterAt(int x, int y) const
{
    // Outside the map the index is -1, for which the lookup gives null, so the result is false
    // without a bounds check here.
    const CTerrainGraphical* entry = m_map->GetTerrainByColourIndex(m_map->GetTerrainIndexAt(x, y));
    return entry && entry->GetTerrain() && entry->GetTerrain()->IsWater();
}

bool ParseMapCache(const std::uint8_t* bytes, std::size_t size, std::size_t gridSize,
                   std::vector<CPoint<int>>& riverZeroPixels, std::vector<std::uint8_t>& cornerGrid)
{
    if (size < kHeaderSize || std::memcmp(bytes, kSignature, kSignatureSize) != 0)
        return false;
    const int count = ReadInt(bytes + kSignatureSize);
    // The size must match exactly, and is checked before either output is touched. For a 3 x 2 map
    // the grid has 4 x 3 = 12 bytes, so 2 river pixels require 24 + 16 + 12 = 52 bytes. A negative
    // count is refused first, as the cast would turn it into a huge one.
    if (count < 0 || size != kHeaderSize + 8 * static_cast<std::size_t>(count) + gridSize)
        return false;
    const std::uint8_t* pairs = bytes + kHeaderSize;
    riverZeroPixels.resize(static_cast<std::size_t>(count));
    for (CPoint<int>& pixel : riverZeroPixels) {
        pixel = {ReadInt(pairs), ReadInt(pairs + 4)};
        pairs += 8;
    }
    cornerGrid.assign(pairs, pairs + gridSize);
    return true;
}

CKovMapCache* GetKovMapCache()
{
    return g_mapCache;
}
