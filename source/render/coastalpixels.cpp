/*
 * Matches the water around one land pixel against tables of offsets and turns the matches into
 * shore records and wave records. ClassifyCoastalPixel sends its matches through
 * CoastalPixelList::Add, which keeps the vertex and index totals in step with the records.
 * ClassifyWavePixels appends directly, and its waves lie on the neighbouring water pixel, not on
 * the land pixel. Neither function tests the pixel itself, so the caller must pass land.
 */
#include "source/render/coastalpixels.h"

#include <cmath>

namespace
{
// Add and DropRecordsBeyond tell inlets from fans by this number alone, so the inlet kinds must
// stay together at the top of the coast kinds.
constexpr int kFirstInletKind = 12;
constexpr int kLastCoastKind = 15;
// Lies far above the reach, so a search that finds no candidate fails the final test and returns
// -1.
constexpr float kNoPredecessor = 1e17f;
constexpr float kPredecessorReach = 2.0f;

// A test of the pixel's neighbourhood: each offset must be water, or land
// where it is negated.
struct CNeighbour
{
    int dx;
    int dy;
    bool water = true;
};

struct CCoastTest
{
    int kind;
    std::vector<CNeighbour> neighbours;
};

bool Matches(const CShoreMap& map, CPoint<int> pixel, const CCoastTest& test)
{
    for (const CNeighbour& neighbour : test.neighbours)
    {
        // Off the map IsWater is false, so an offset there passes as land and fails as water. This
        // matters for the two-pixel offsets: from x = 1, (-2, 0) is already outside.
        if (map.IsWater(pixel.x + neighbour.dx, pixel.y + neighbour.dy) != neighbour.water)
            return false;
    }
    return true;
}

// Each test wants three water pixels in a row along one side. All of them are tried, so a strip of
// land one pixel high can match both 3 and 4.
const std::vector<CCoastTest> kEdgeRuns = {
    {3, {{0, 1}, {-1, 1}, {1, 1}}},
    {4, {{0, -1}, {-1, -1}, {1, -1}}},
    {1, {{1, 0}, {1, -1}, {1, 1}}},
    {2, {{-1, 0}, {-1, -1}, {-1, 1}}},
};
// Water straight ahead with land on both sides of it, which rules out an edge run on that same
// side.
const std::vector<CCoastTest> kInlets = {
    {15, {{0, -1}, {-1, -1, false}, {1, -1, false}}},
    {14, {{0, 1}, {-1, 1, false}, {1, 1, false}}},
    {13, {{-1, 0}, {-1, 1, false}, {-1, -1, false}}},
    {12, {{1, 0}, {1, 1, false}, {1, -1, false}}},
};
// Only the first match of this group counts.
const std::vector<CCoastTest> kFirstDiagonals = {
    {8, {{-1, -1}, {0, -1}, {-1, 0}, {-1, 1, false}, {-2, 0}}},
    {7, {{1, -1}, {0, -1}, {1, 0}, {-1, -1, false}, {0, -2}}},
    {6, {{-1, 1}, {-1, 0}, {-1, -1, false}}},
    {5, {{1, 1}, {1, 0}, {1, -1, false}}},
};
// Every match here counts, in addition to the one from the first group.
const std::vector<CCoastTest> kSecondDiagonals = {
    {9, {{-1, -1}, {0, -1}, {1, -1, false}, {0, -2}}},
    {10, {{1, -1}, {0, -1}, {-1, -1, false}, {0, -2}}},
    {11, {{1, 1}, {0, 1}, {-1, 1, false}, {0, 2}}},
};

// One side of the land pixel: d steps to the water pixel, sa and sb step along the shore to either
// end. Each block owns the seven kinds from base to base + 6, so the four bases cover 0 to 27
// without overlap.
struct CEdgeBlock
{
    CPoint<int> d;
    CPoint<int> sa;
    CPoint<int> sb;
    int base;
};

// One corner of the land pixel, with c the diagonal step. Each block owns six kinds from its base,
// which continue the edge kinds from 28 to 51. The kind inside the two tests is not read, only
// their neighbours are.
struct CCornerBlock
{
    CPoint<int> c;
    CCoastTest first;
    CCoastTest second;
    int base;
};

const CEdgeBlock kEdgeBlocks[] = {
    {{0, 1}, {-1, 0}, {1, 0}, 7},
    {{0, -1}, {-1, 0}, {1, 0}, 0},
    {{1, 0}, {0, 1}, {0, -1}, 14},
    {{-1, 0}, {0, 1}, {0, -1}, 21},
};

const CCornerBlock kCornerBlocks[] = {
    {{-1, -1}, {0, {{0, 1}, {-1, 1}}}, {0, {{1, -1}, {1, 0}}}, 34},
    {{1, -1}, {0, {{0, 1}, {1, 1}}}, {0, {{-1, 0}, {-1, -1}}}, 28},
    {{-1, 1}, {0, {{1, 1}, {1, 0}}}, {0, {{-1, -1}, {0, -1}}}, 46},
    {{1, 1}, {0, {{-1, 1}, {-1, 0}}}, {0, {{0, -1}, {1, -1}}}, 40},
};

// Half a step from the pixel's centre ends on the border it shares with the neighbour: (0, 1)
// gives (0, 0.5).
CShorePoint Half(CPoint<int> offset)
{
    return {static_cast<float>(offset.x) * 0.5f, static_cast<float>(offset.y) * 0.5f};
}

CShorePoint operator+(CShorePoint a, CShorePoint b)
{
    return {a.x + b.x, a.y + b.y};
}

void AddWave(std::vector<WavePixel>& waves, CPoint<int> at, int kind, CShorePoint a, CShorePoint b)
{
    waves.push_back({at.x, at.y, kind, a.x, a.y, b.x, b.y});
}

void AddEdgeWave(const CShoreMap& map, CPoint<int> pixel, const CEdgeBlock& block, std::vector<WavePixel>& waves)
{
    const CPoint<int> p{pixel.x + block.d.x, pixel.y + block.d.y};
    if (!map.IsWater(p.x, p.y))
        return;
    // pa and pb are the water pixel's neighbours along the shore, sa and sb the land pixel's. For
    // d = (0, 1) with pa, pb and sa water but sb land, the wave has kind 7 + 3 = 10 and runs from
    // (-0.5, 0.5) to (0, 0.5).
    const bool pa = map.IsWater(p.x + block.sa.x, p.y + block.sa.y);
    const bool pb = map.IsWater(p.x + block.sb.x, p.y + block.sb.y);
    const bool sa = map.IsWater(pixel.x + block.sa.x, pixel.y + block.sa.y);
    const bool sb = map.IsWater(pixel.x + block.sb.x, pixel.y + block.sb.y);
    const CShorePoint h = Half(block.d);
    const CShorePoint ha = h + Half(block.sa);
    const CShorePoint hb = h + Half(block.sb);
    // With land at just one end of the water row, a wave is added only if the land pixel's
    // neighbour at the other end is land too. If pa is land and both pb and sb are water, nothing
    // is added.
    if (pa && pb)
    {
        if (sa && sb)
            AddWave(waves, p, block.base + 2, ha, hb);
        else if (sa)
            AddWave(waves, p, block.base + 3, ha, h);
        else if (sb)
            AddWave(waves, p, block.base + 4, h, hb);
        else
            AddWave(waves, p, block.base, h, h);
    }
    else if (!pa && !pb)
        AddWave(waves, p, block.base + 1, h, h);
    else if (!pa && !sb)
        AddWave(waves, p, block.base + 5, h, h);
    else if (!pb && !sa)
        AddWave(waves, p, block.base + 6, h, h);
}

void AddCornerWaves(const CShoreMap& map, CPoint<int> pixel, const CCornerBlock& block,
                    std::vector<WavePixel>& waves)
{
    const CPoint<int> q{pixel.x + block.c.x, pixel.y + block.c.y};
    if (!map.IsWater(q.x, q.y))
        return;
    const bool u = map.IsWater(pixel.x + block.c.x, pixel.y);
    const bool v = map.IsWater(pixel.x, pixel.y + block.c.y);
    const CShorePoint half = Half(block.c);
    // Land on both sides means the two pixels touch only at the corner, which takes a single wave.
    // With land on just one side no corner wave is added.
    if (!u && !v)
    {
        AddWave(waves, q, block.base + 5, half, half);
        return;
    }
    if (!u || !v)
        return;
    const bool first = Matches(map, pixel, block.first);
    const bool second = Matches(map, pixel, block.second);
    // With both sides water the corner sticks out, and the two tests choose the pair. For base 40,
    // first alone gives 41 and 44, second alone 42 and 43, both 41 and 43, and neither just 40.
    if (first)
    {
        AddWave(waves, q, block.base + 1, half, half);
        AddWave(waves, q, block.base + (second ? 3 : 4), half, half);
    }
    else if (second)
    {
        AddWave(waves, q, block.base + 2, half, half);
        AddWave(waves, q, block.base + 3, half, half);
    }
    else
        AddWave(waves, q, block.base, half, half);
}
} // namespace

void CoastalPixelList::Add(const CoastalPixelRecord& record)
{
    if (record.coastKind <= kLastCoastKind)
    {
        const bool inlet = record.coastKind >= kFirstInletKind;
        // The counts grow to fit the record's list number, which must not be negative.
        if (static_cast<int>(indexCounts.size()) <= record.indexList)
            indexCounts.resize(record.indexList + 1, 0);
        vertexCount += inlet ? kInletVertices : kFanVertices;
        indexCounts[record.indexList] += inlet ? kInletIndices : kFanIndices;
    }
    records.push_back(record);
}

int CoastalPixelList::FindPredecessor(const CoastalPixelRecord& record) const
{
    float best = kNoPredecessor;
    int found = -1;
    for (int position = 0; position < static_cast<int>(records.size()); ++position)
    {
        const CoastalPixelRecord& other = records[position];
        // Skips the record itself when it is already in the list, along with others of the same
        // pixel and kind.
        if (other.x == record.x && other.y == record.y && other.coastKind == record.coastKind)
            continue;
        const float distance = GetShoreDistance(other.reference, record.anchor);
        // The strict comparison lets the earliest of equally near records win.
        if (distance < best)
        {
            best = distance;
            found = position;
        }
    }
    return best < kPredecessorReach ? found : -1;
}

bool CoastalPixelList::DropRecordsBeyond(int vertexLimit)
{
    if (vertexCount <= vertexLimit)
        return false;
    std::vector<CoastalPixelRecord> kept;
    kept.swap(records);
    // The totals start from zero because Add counts the kept records again.
    vertexCount = 0;
    indexCounts.clear();
    for (const CoastalPixelRecord& record : kept)
    {
        const int vertices = record.coastKind >= kFirstInletKind ? kInletVertices : kFanVertices;
        // Stops at the first record that doesn't fit, even if a smaller one follows, so the kept
        // records hold their positions. With a limit of 20 and records of 7, 7 and 8 vertices, the
        // first two stay.
        if (vertexCount + vertices > vertexLimit)
            break;
        Add(record);
    }
    return true;
}

bool ClassifyCoastalPixel(const CShoreMap& map, CPoint<int> pixel, CPoint<int> colourOffset, CoastalPixelList& list)
{
    if (map.IsOnEdge(pixel))
        return false;
    // The list may already hold other pixels' records, so the result compares sizes instead of
    // testing for empty.
    const std::size_t before = list.records.size();
    // The index list stays at its default, so everything added here is counted under list 0.
    const auto add = [&](int kind) {
        CoastalPixelRecord record;
        record.x = pixel.x;
        record.y = pixel.y;
        record.coastKind = kind;
        record.dx = colourOffset.x;
        record.dy = colourOffset.y;
        list.Add(record);
    };
    for (const CCoastTest& test : kEdgeRuns)
    {
        if (Matches(map, pixel, test))
            add(test.kind);
    }
    // An inlet to the right ends the call at once; any inlet ends it after
    // the inlet tests.
    bool inlet = false;
    for (const CCoastTest& test : kInlets)
    {
        if (!Matches(map, pixel, test))
            continue;
        add(test.kind);
        inlet = true;
    }
    if (!inlet)
    {
        for (const CCoastTest& test : kFirstDiagonals)
        {
            if (!Matches(map, pixel, test))
                continue;
            add(test.kind);
            break;
        }
        for (const CCoastTest& test : kSecondDiagonals)
        {
            if (Matches(map, pixel, test))
                add(test.kind);
        }
    }
    return list.records.size() > before;
}

void ClassifyWavePixels(const CShoreMap& map, CPoint<int> pixel, std::vector<WavePixel>& waves)
{
    if (map.IsOnEdge(pixel))
        return;
    for (const CEdgeBlock& block : kEdgeBlocks)
        AddEdgeWave(map, pixel, block, waves);
    for (const CCornerBlock& block : kCornerBlocks)
        AddCornerWaves(map, pixel, block, waves);
}
