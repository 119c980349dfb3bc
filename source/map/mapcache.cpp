/*
 * Works out which provinces touch and how far apart they lie, and keeps the adjacencies in a cache
 * file. Without a usable cache, BuildBoundingBoxes has to collect pixels first,
 * BuildPixelAdjacencies then links provinces whose pixels meet, and ApplyAdjacenciesFile retypes
 * or adds links on top. WriteAdjacencyCache stores the result in the layout that
 * ReadAdjacencyCache expects. BuildNavalDistances comes last, since its edges are the finished
 * adjacencies weighted by the distance between province centres. All these steps share the
 * province templates, which are indexed by province id.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>

#include "morvanelib/core/exception.h"
#include "morvanelib/io/bitmap.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/csvreader.h"
#include "morvanelib/io/discfile.h"
#include "morvanelib/io/filetime.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/map/map.h"
#include "source/map/navaldistances.h"
#include "source/map/provinceidpixels.h"
#include "source/map/provincetemplate.h"

namespace {

// Pixels kept per province for finding its neighbours.
const std::size_t kMostPixels = 10000;
// Only pixels that share a side count as neighbours; provinces meeting at a corner are not linked.
const int kNeighbourOffsets[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// Appends the pixels from start to before end of row y while the list holds
// at most kMostPixels; false when it drops one.
bool CollectPixels(std::vector<CPoint<int>>& pixels, int start, int end, int y)
{
    for (int x = start; x < end; ++x) {
        // The size is tested before each append, so a full list holds 10001 pixels. Those appended
        // before the false result stay.
        if (pixels.size() > kMostPixels)
            return false;
        pixels.push_back({x, y});
    }
    return true;
}

// Low byte first whatever the machine's own order, as GetInt reads it back: 300 becomes 44, 1, 0,
// 0.
void PutInt(std::string& bytes, int value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>(value >> shift);
}

// The caller must make sure that four bytes remain at offset.
int GetInt(const std::string& bytes, std::size_t offset)
{
    const auto* value = reinterpret_cast<const std::uint8_t*>(bytes.data()) + offset;
    // The top byte is widened to unsigned before the shift, because it can reach the sign bit of
    // an int.
    return static_cast<int>(value[0] | value[1] << 8 | value[2] << 16 | static_cast<std::uint32_t>(value[3]) << 24);
}

int GetAdjacencyKind(const CString& type)
{
    if (type == "sea")
        return kAdjacencySea;
    if (type == "river")
        return kAdjacencyRiver;
    if (type == "impassable")
        return kAdjacencyImpassable;
    // Any other text, an empty field included, counts as a plain link.
    return kAdjacencyPlain;
}

}  // namespace

void CMap::LogFileException(const CFileException& exception)
{
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "File exception:\n" << exception.GetText() << "\n";
}

// A file exception is logged and turned into false, so callers can rebuild the cache instead of
// failing. On false, bytes is left as it was.
bool CMap::ReadCacheBytes(const CString& path, std::string& bytes) const
{
    try {
        CDiscFile file(path, 0, false);
        CByteBuffer buffer;
        file.ReadIntoBuffer(buffer);
        bytes.assign(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize());
        return true;
    } catch (const CFileException& exception) {
        LogFileException(exception);
        return false;
    }
}

// A failed write is only logged: the caller already holds the values, and the cache merely saves
// work on a later load.
void CMap::WriteCacheBytes(const CString& path, const std::string& bytes) const
{
    try {
        CDiscFile file(path, 0, true);
        if (!bytes.empty())
            file.Write(bytes.data(), static_cast<int>(bytes.size()));
    } catch (const CFileException& exception) {
        LogFileException(exception);
    }
}

bool CMap::IsMapCacheStale() const
{
    return IsStaleAgainst(m_cacheTimePath, GetCacheCheckFiles());
}

// A run of equal ids in a row widens the bounds as its two ends do.
void CMap::BuildBoundingBoxes(bool collectPixels)
{
    // A set, so a province that overflows on many rows is logged once.
    std::set<int> overLarge;
    for (int y = 0; m_provinceIdMap && y < m_mapHeight; ++y) {
        const std::uint8_t* row = m_provinceIdMap->GetRowFromBottom(y);
        // Each run covers start up to, but not including, end. A row of 5 5 5 7 gives the runs 0
        // to 3 and 3 to 4, so province 5 gets x bounds 0 and 2.
        for (int start = 0, end = 0; start < m_mapWidth; start = end) {
            const int id = GetRowProvinceId(row, start);
            while (end < m_mapWidth && GetRowProvinceId(row, end) == id)
                ++end;
            if (id == 0)
                continue;
            // No range check is needed: both ways of making the id map admit only ids below
            // m_maxProvinces.
            CProvinceTemplate& provinceTemplate = *m_provinceTemplates[id];
            // A full pixel list stops only the collecting; the bounds below still grow to the
            // province's real extent.
            if (collectPixels && !CollectPixels(provinceTemplate.GetPixels(), start, end, y))
                overLarge.insert(id);
            provinceTemplate.AddToBounds(start, y);
            provinceTemplate.AddToBounds(end - 1, y);
        }
    }
    for (int id : overLarge)
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "To large province " << id << "\n";
}

// Pixel lists come from the id map: without one there are none to visit.
void CMap::BuildPixelAdjacencies()
{
    for (int id = 1; id < m_maxProvinces; ++id) {
        CProvinceTemplate& provinceTemplate = *m_provinceTemplates[id];
        // Neighbours already dealt with for this province, so that a long border is linked once
        // and not again for each pixel.
        std::vector<int> handled;
        for (const CPoint<int>& pixel : provinceTemplate.GetPixels()) {
            for (const auto& offset : kNeighbourOffsets) {
                const int y = pixel.y + offset[1];
                // The map has an edge at the top and bottom but wraps from left to right.
                if (y < 0 || y >= m_mapHeight)
                    continue;
                // Adding the width first keeps the left side of the remainder from going negative:
                // on a map 100 wide, the pixel left of x 0 is 99.
                const int x = (pixel.x + offset[0] + m_mapWidth) % m_mapWidth;
                const int neighbour = GetRowProvinceId(m_provinceIdMap->GetRowFromBottom(y), x);
                if (neighbour == 0 || neighbour == id ||
                    std::find(handled.begin(), handled.end(), neighbour) != handled.end())
                    continue;
                CProvinceTemplate& other = *m_provinceTemplates[neighbour];
                // A link is stored at both ends at once, so testing one end is enough. It may be
                // found from either side, which helps a province whose pixel list was cut short.
                if (!other.IsAdjacentTo(id)) {
                    other.AddAdjacency({kAdjacencyPlain, id, 0, 0});
                    provinceTemplate.AddAdjacency({kAdjacencyPlain, neighbour, 0, 0});
                }
                handled.push_back(neighbour);
            }
        }
    }
    LogAdjacencies();
}

void CMap::LogAdjacencies() const
{
    for (int id = 0; id < m_maxProvinces; ++id) {
        CLogStream line(__FILE__, __LINE__, LOG_SETUP);
        line << "Adjacencies for " << id << " ==> ";
        const std::vector<CAdjacency>& adjacencies = m_provinceTemplates[id]->GetAdjacencies();
        if (adjacencies.empty())
            line << "NONE";
        for (const CAdjacency& adjacency : adjacencies)
            line << adjacency.province << " ";
        line << "\n";
    }
}

// Ids outside the map and lines linking a province with itself are logged
// and skipped.
void CMap::ApplyAdjacenciesFile()
{
    std::unique_ptr<CCsvReader> table = OpenTable(m_adjacenciesFile);
    table->SkipLines(1);
    int line = 2;
    int from = -1;
    if (!table->ReadInt(from))
        return;
    // A negative first number ends the table.
    while (from >= 0) {
        if (from == 0) {
            if (!table->ReadInt(from))
                return;
            continue;
        }
        int to = -1;
        int through = 0;
        CString type;
        const bool read = table->ReadInt(to) && table->ReadString(type);
        // Read apart from the other fields, so that a row ending after its type is still handled
        // before reading stops.
        const bool complete = read && table->ReadInt(through);
        if (!read)
            return;
        if (!IsProvinceId(from) || !IsProvinceId(to) || !IsProvinceId(through) || from == to) {
            CLogStream(__FILE__, __LINE__, LOG_ERROR)
                << "Bad adjacency " << from << " - " << to << " in " << m_adjacenciesFile << " line " << line << "\n";
        } else {
            ApplyAdjacency(from, to, GetAdjacencyKind(type), through);
        }
        if (!complete)
            return;
        SkipRestOfLine(*table);
        ++line;
        if (!table->ReadInt(from))
            return;
    }
}

// The same kind and passage go to both ends, whether the link came from touching pixels or is new.
// When a pair is listed twice, the later row wins, but a passage marked by the earlier row stays
// marked. The ids must have been checked by the caller.
void CMap::ApplyAdjacency(int from, int to, int kind, int through)
{
    CProvinceTemplate& first = *m_provinceTemplates[from];
    CProvinceTemplate& second = *m_provinceTemplates[to];
    if (first.IsAdjacentTo(to)) {
        const auto retype = [&](CProvinceTemplate& provinceTemplate, int other) {
            for (int index = 0; index < provinceTemplate.GetAdjacencyCount(); ++index) {
                if (provinceTemplate.GetAdjacency(index).province == other)
                    provinceTemplate.SetAdjacencyKind(index, kind, through);
            }
        };
        retype(first, to);
        retype(second, from);
    } else {
        first.AddAdjacency({kind, to, through, 0});
        second.AddAdjacency({kind, from, through, 0});
    }
    // A through of 0 means that the link crosses no other province.
    if (through != 0)
        m_provinceTemplates[through]->SetStraitPassage(true);
}

// The whole file must fit: a count and its records for every province, ids
// inside the map and kinds of the four known ones, nothing after the last.
// The provinces that crossings pass through are marked again from the
// records, as the adjacencies file that marked them is not read.
bool CMap::ReadAdjacencyCache()
{
    std::string bytes;
    if (!ReadCacheBytes(m_adjacencyCachePath, bytes))
        return false;
    // Everything is read into these lists first, so a file that turns out not to fit leaves the
    // templates untouched for the rebuild.
    std::vector<std::vector<CAdjacency>> lists(m_provinceTemplates.size());
    std::size_t offset = 0;
    bool fits = true;
    for (std::size_t id = 0; fits && id < lists.size(); ++id) {
        fits = offset + 4 <= bytes.size();
        const int count = fits ? GetInt(bytes, offset) : 0;
        offset += 4;
        // The count is bounded before it is multiplied, since a negative one would become a huge
        // size. A province with 2 links takes 4 + 2 * 16 = 36 bytes.
        fits = fits && count >= 0 && count <= m_maxProvinces &&
               offset + 16 * static_cast<std::size_t>(count) <= bytes.size();
        for (int index = 0; fits && index < count; ++index, offset += 16) {
            const CAdjacency adjacency{GetInt(bytes, offset), GetInt(bytes, offset + 4), GetInt(bytes, offset + 8),
                                       GetInt(bytes, offset + 12)};
            // A bad record still enters its list, but the whole set is then dropped.
            fits = adjacency.kind >= kAdjacencyPlain && adjacency.kind <= kAdjacencyImpassable &&
                   IsProvinceId(adjacency.province) && IsProvinceId(adjacency.through);
            lists[id].push_back(adjacency);
        }
    }
    if (!fits || offset != bytes.size()) {
        LogUnfitCache(m_adjacencyCachePath);
        return false;
    }
    for (std::size_t id = 0; id < lists.size(); ++id) {
        for (const CAdjacency& adjacency : lists[id]) {
            m_provinceTemplates[id]->AddAdjacency(adjacency);
            if (adjacency.through != 0)
                m_provinceTemplates[adjacency.through]->SetStraitPassage(true);
        }
    }
    return true;
}

// Provinces carry no id in the file; their position gives it. Even one without links must
// therefore write its count of 0, and the field order must match ReadAdjacencyCache. Unlike in
// WriteCacheBytes, a file exception passes to the caller.
void CMap::WriteAdjacencyCache() const
{
    std::string bytes;
    for (const auto& provinceTemplate : m_provinceTemplates) {
        PutInt(bytes, provinceTemplate->GetAdjacencyCount());
        for (const CAdjacency& adjacency : provinceTemplate->GetAdjacencies()) {
            PutInt(bytes, adjacency.kind);
            PutInt(bytes, adjacency.province);
            PutInt(bytes, adjacency.through);
            PutInt(bytes, adjacency.crossingCost);
        }
    }
    CDiscFile file(m_adjacencyCachePath, 0, true);
    if (!bytes.empty())
        file.Write(bytes.data(), static_cast<int>(bytes.size()));
}

// Sources rank in template order and a search passes naval nodes only,
// over every adjacency whatever its kind.
void CMap::BuildNavalDistances()
{
    std::vector<std::vector<CNavalDistances::CEdge>> edges(m_navalNodeCount);
    std::vector<int> sources;
    for (const auto& provinceTemplate : m_provinceTemplates) {
        const int node = provinceTemplate->GetNavalIndex();
        // Provinces without a node in range take no part, neither as sources nor as steps on a
        // route.
        if (node < 0 || node >= m_navalNodeCount)
            continue;
        sources.push_back(node);
        for (const CAdjacency& adjacency : provinceTemplate->GetAdjacencies()) {
            const int other = m_provinceTemplates[adjacency.province]->GetNavalIndex();
            if (other >= 0 && other < m_navalNodeCount)
                edges[node].push_back({other, GetDistance(provinceTemplate->GetId(), adjacency.province).Get()});
        }
    }
    m_navalDistances = std::make_unique<CNavalDistances>(edges, sources);
}

// Four times the straight line between the two centres, taking the shorter way round the map. An
// unknown id gives 0, the same as two provinces with one centre.
CFixedPoint CMap::GetDistance(int a, int b) const
{
    const CProvinceTemplate* first = GetProvinceTemplate(a);
    const CProvinceTemplate* second = GetProvinceTemplate(b);
    if (!first || !second)
        return CFixedPoint();
    int dx = first->GetCentre().x - second->GetCentre().x;
    const int dy = first->GetCentre().y - second->GetCentre().y;
    // On a map 1000 wide, centres at x 50 and 950 are 900 apart directly but 100 across the seam,
    // which gives a distance of 400 when dy is 0.
    if (std::abs(dx) > m_mapWidth / 2)
        dx = m_mapWidth - std::abs(dx);
    // Past 46,341 pixels apart the square needs more than 31 bits.
    const long long squares = static_cast<long long>(dx) * dx + static_cast<long long>(dy) * dy;
    const float distance = std::sqrt(static_cast<float>(squares));
    return CFixedPoint(distance) * CFixedPoint(4);
}

// A province without its own node is measured from the sea zone of its naval base, so two bases on
// one zone share a node. Before BuildNavalDistances has run, the result is 0.
CFixedPoint CMap::GetNavalDistance(int a, int b) const
{
    const auto node = [this](int id) {
        const CProvinceTemplate* provinceTemplate = GetProvinceTemplate(id);
        if (!provinceTemplate)
            return -1;
        if (provinceTemplate->GetNavalIndex() >= 0)
            return provinceTemplate->GetNavalIndex();
        const CProvinceTemplate* seaZone = GetProvinceTemplate(provinceTemplate->GetNavalBaseSeaZone());
        return seaZone ? seaZone->GetNavalIndex() : -1;
    };
    return m_navalDistances ? CFixedPoint(m_navalDistances->GetDistance(node(a), node(b))) : CFixedPoint();
}
