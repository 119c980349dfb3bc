/*
 * Loads the map's bitmaps and the province colour table, and answers what lies at a map pixel.
 * ReadDefinitions has to run before LoadProvinceIdMap, because a rebuild of the id map turns pixel
 * colours into ids through that table. The id map and the climate values each come from a cache
 * file when it is fresh and fits; otherwise they are worked out from the bitmaps and written back.
 * Setting the id map also sets the map's width and height. Pixel lookups count y from the bottom
 * row and give a fixed value outside the bitmap.
 */
#include <memory>
#include <string>

#include "morvanelib/core/exception.h"
#include "morvanelib/io/bitmap.h"
#include "morvanelib/io/bufferedfile.h"
#include "morvanelib/io/csvreader.h"
#include "morvanelib/io/discfile.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/systeminterface.h"
#include "source/map/map.h"
#include "source/map/provinceidcache.h"
#include "source/map/provinceidpixels.h"
#include "source/map/provincetemplate.h"
#include "source/map/terrain.h"

namespace {

const int kNoRiver = 255;
// A province with this value gets a climate of 0; it also stands in for positions outside the
// climate bitmap.
const int kNeutralClimate = 100;

// Never returns null: a bitmap that cannot be read ends in an exception, so callers use the result
// untested.
std::unique_ptr<CBitmap> LoadMapBitmap(const CString& path)
{
    CDiscFile file(path, 0, false);
    std::unique_ptr<CBitmap> bitmap = CBitmap::Load(file);
    if (!bitmap)
        throw CFileException(__LINE__, __FILE__, "Could not read the bitmap " + path);
    return bitmap;
}

// The first byte of a pixel, y counted from the bottom row.
int ReadMapByte(const CBitmap* bitmap, int x, int y, int outside)
{
    if (!bitmap || x < 0 || y < 0 || x >= bitmap->GetWidth() || y >= bitmap->GetHeight())
        return outside;
    return bitmap->GetRowFromBottom(y)[x * bitmap->GetBytesPerPixel()];
}

int GetColourKey(int red, int green, int blue)
{
    // Distinct for components of 0 to 255 only: 0, 256, 0 would give 65536, the same key as 1, 0,
    // 0.
    return red * 65536 + green * 256 + blue;
}

bool IsColourComponent(int value)
{
    return value >= 0 && value <= 255;
}

}  // namespace

std::unique_ptr<CCsvReader> CMap::OpenTable(const CString& path)
{
    return std::make_unique<CCsvReader>(std::make_unique<CBufferedFile>(path, 0, false));
}

void CMap::SkipRestOfLine(CCsvReader& table)
{
    // When the last read already ended the line, skipping again would lose the whole next row.
    if (!table.HasEndedLine())
        table.SkipLines(1);
}

void CMap::ReadDefinitions()
{
    m_provinceColours.assign(m_maxProvinces + 1, 0);
    std::unique_ptr<CCsvReader> table = OpenTable(m_definitionsFile);
    for (int line = 1; line <= m_maxProvinces; ++line) {
        int id = 0;
        int red = 0;
        int green = 0;
        int blue = 0;
        // The first row without four readable numbers ends the table; provinces not reached keep
        // colour key 0.
        if (!table->ReadInt(id) || !table->ReadInt(red) || !table->ReadInt(green) || !table->ReadInt(blue))
            break;
        SkipRestOfLine(*table);
        if (id < 0 || id >= m_maxProvinces)
            continue;
        if (!IsColourComponent(red) || !IsColourComponent(green) || !IsColourComponent(blue)) {
            CLogStream(__FILE__, __LINE__, LOG_ERROR)
                << "Bad colour of province " << id << " in " << m_definitionsFile << " line " << line << "\n";
            continue;
        }
        m_provinceColours[id] = GetColourKey(red, green, blue);
        // Only narrows the search, as different colours can share a sum: 200, 200, 200 gives 600
        // and lands in bucket 88. Whoever searches a bucket must still compare the full key.
        m_colourBuckets[(red + green + blue) % 512].push_back(id);
    }
}

void CMap::LoadProvinceIdMap()
{
    m_provinceIdMap.reset();
    // The tests run in this order so that a stale cache is never opened. Any failure falls through
    // to the rebuild.
    if (!m_cacheStale && GetSystemInterface()->FileExists(m_provinceCachePath) && LoadProvinceCache())
        return;
    BuildProvinceCache();
}

// The cache is used only when it holds the ids of a map of the provinces
// bitmap's size, each below max_provinces (or 0, no province).
bool CMap::LoadProvinceCache()
{
    std::string bytes;
    if (!ReadCacheBytes(m_provinceCachePath, bytes))
        return false;
    CBitmapInfoHeader provinces;
    {
        CDiscFile file(m_provincesFile, 0, false);
        ProbeBitmapHeader(file, provinces);
    }
    // A bitmap header may give a negative height to mark rows stored from the top, so only its
    // size counts here.
    std::unique_ptr<CBitmap> ids =
        DecodeProvinceIds(bytes, provinces.width, std::abs(provinces.height), m_maxProvinces);
    if (!ids) {
        LogUnfitCache(m_provinceCachePath);
        return false;
    }
    SetProvinceIdMap(std::move(ids));
    return true;
}

void CMap::BuildProvinceCache()
{
    const std::unique_ptr<CBitmap> provinces = LoadMapBitmap(m_provincesFile);
    // The loop below reads three bytes for each pixel, which fits no other depth.
    if (provinces->GetBitDepth() != 24)
        throw CFileException(__LINE__, __FILE__, "Not a 24-bit bitmap: " + m_provincesFile);
    auto ids = std::make_unique<CBitmap>(provinces->GetWidth(), provinces->GetHeight(), 16);
    // Neighbouring pixels mostly share their colour.
    int lastKey = -1;
    int lastId = 0;
    for (int row = 0; row < provinces->GetHeight(); ++row) {
        const std::uint8_t* colours = provinces->GetRow(row);
        std::uint8_t* out = ids->GetRow(row);
        for (int x = 0; x < provinces->GetWidth(); ++x) {
            const int blue = colours[3 * x];
            const int green = colours[3 * x + 1];
            const int red = colours[3 * x + 2];
            const int key = GetColourKey(red, green, blue);
            // No packed colour is -1, so the first pixel is looked up. After that, a run of one
            // colour costs a single search, even across rows.
            if (key != lastKey) {
                lastKey = key;
                lastId = 0;
                // Black and white mean no province, even if a definition row uses them. A colour
                // found in no row also leaves the id at 0.
                if (key != 0 && key != 0xFFFFFF) {
                    for (int id : m_colourBuckets[(red + green + blue) % 512]) {
                        if (m_provinceColours[id] == key) {
                            lastId = id;
                            break;
                        }
                    }
                }
            }
            // Low byte first: id 300 is stored as 44, 1.
            out[2 * x] = static_cast<std::uint8_t>(lastId);
            out[2 * x + 1] = static_cast<std::uint8_t>(lastId >> 8);
        }
    }
    const std::string bytes = EncodeProvinceIds(*ids);
    CDiscFile file(m_provinceCachePath, 0, true);
    file.Write(bytes.data(), static_cast<int>(bytes.size()));
    SetProvinceIdMap(std::move(ids));
}

// Takes ownership of ids, which must not be null. The size is set here so that it always matches
// the id map, whether cached or rebuilt.
void CMap::SetProvinceIdMap(std::unique_ptr<CBitmap> ids)
{
    m_provinceIdMap = std::move(ids);
    m_mapWidth = m_provinceIdMap->GetWidth();
    m_mapHeight = m_provinceIdMap->GetHeight();
}

void CMap::LoadRiverMap()
{
    // Frees the old bitmap before the new one is read, so both are not in memory at once. If
    // loading throws, river lookups return kNoRiver.
    m_riverMap.reset();
    m_riverMap = LoadMapBitmap(m_riversFile);
}

void CMap::LoadTerrainMap()
{
    m_terrainMap.reset();
    m_terrainMap = LoadMapBitmap(m_terrainFile);
}

void CMap::LoadClimateMap()
{
    m_climateMap.reset();
    m_climateMap = LoadMapBitmap(m_climateFile);
}

// Call this only after BuildPixelAdjacencies, which walks the pixel lists emptied here. The
// province id map stays, but river and terrain lookups then give their outside values.
void CMap::ReleaseMapBitmaps()
{
    for (const auto& provinceTemplate : m_provinceTemplates) {
        std::vector<CPoint<int>>& pixels = provinceTemplate->GetPixels();
        pixels.clear();
        pixels.shrink_to_fit();
    }
    m_riverMap.reset();
    m_climateMap.reset();
    m_terrainMap.reset();
}

int CMap::GetProvinceIdAt(int x, int y) const
{
    if (!m_provinceIdMap || !IsInsideMap(x, y))
        return 0;
    return GetRowProvinceId(m_provinceIdMap->GetRowFromBottom(y), x);
}

bool CMap::IsSeaProvinceId(int id) const
{
    return id >= 0 && id < static_cast<int>(m_seaFlags.size()) && m_seaFlags[id] != 0;
}

int CMap::GetRiverValueAt(int x, int y) const
{
    return ReadMapByte(m_riverMap.get(), x, y, kNoRiver);
}

int CMap::GetTerrainIndexAt(int x, int y) const
{
    // The outside value is -1 because 255 is a terrain index that CollectTerrainIndex255Pixels
    // looks for.
    return ReadMapByte(m_terrainMap.get(), x, y, -1);
}

int CMap::GetMovementCostAt(int x, int y) const
{
    const CTerrainGraphical* entry = GetTerrainByColourIndex(GetTerrainIndexAt(x, y));
    const CTerrain* terrain = entry ? entry->GetTerrain() : nullptr;
    return terrain ? terrain->GetMovementCost().GetRaw() : 0;
}

// The returned reference is to a member that the next call refills. The rectangle may reach past
// the map, as pixels there read as -1.
const std::vector<CPoint<int>>& CMap::CollectTerrainIndex255Pixels(int x, int y, int width, int height)
{
    m_terrain255Pixels.clear();
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) {
            if (GetTerrainIndexAt(column, row) == 255)
                m_terrain255Pixels.push_back({column, row});
        }
    }
    return m_terrain255Pixels;
}

void CMap::LoadClimateValues()
{
    std::vector<int> values(m_maxProvinces, kNeutralClimate);
    if (m_cacheStale || !GetSystemInterface()->FileExists(m_climateCachePath) || !ReadClimateCache(values)) {
        LoadClimateMap();
        std::string bytes;
        // Every value is written again here, so whatever a refused cache left in values does no
        // harm. Unit positions must already be set.
        for (int id = 0; id < m_maxProvinces; ++id) {
            const CPoint<int>& position = m_provinceTemplates[id]->GetUnitPosition();
            values[id] = ReadMapByte(m_climateMap.get(), position.x, position.y, kNeutralClimate);
            for (int shift = 0; shift < 32; shift += 8)
                bytes += static_cast<char>(values[id] >> shift);
        }
        WriteCacheBytes(m_climateCachePath, bytes);
    }
    for (int id = 0; id < m_maxProvinces; ++id) {
        CFixedPoint climate;
        // Each point away from 100 adds 150 to the raw value: 120 gives 3000 and 80 gives -3000.
        climate.SetRaw(static_cast<int>(static_cast<long long>(values[id] - kNeutralClimate) * 1000 * 150 / 1000));
        m_provinceTemplates[id]->SetClimate(climate);
    }
}

// Exactly one byte value, 0 to 255, per province, four bytes each.
bool CMap::ReadClimateCache(std::vector<int>& values) const
{
    std::string bytes;
    if (!ReadCacheBytes(m_climateCachePath, bytes))
        return false;
    // The size is checked first, so the loop cannot read past the end of bytes.
    bool fits = bytes.size() == values.size() * 4;
    for (std::size_t id = 0; fits && id < values.size(); ++id) {
        const auto* value = reinterpret_cast<const std::uint8_t*>(bytes.data()) + 4 * id;
        fits = value[1] == 0 && value[2] == 0 && value[3] == 0;
        values[id] = value[0];
    }
    if (!fits)
        LogUnfitCache(m_climateCachePath);
    return fits;
}
