/*
 * Builds the shore geometry of a quad in two passes over its coastal records. The first turns
 * coast kinds 1 to 11 into a seven-vertex fan and kinds 12 to 15 into an eight-vertex inlet fill,
 * shifts their rims by noise, and notes in the record where its rim starts and ends. The second
 * adds a triangle per record towards its predecessor's rim, so the predecessor's join fields must
 * already be written by then.
 */
#include "source/render/shoremesh.h"

#include <cmath>

#include "morvanelib/graphics/noise3.h"

namespace
{
constexpr float kThird = 0.33333334f;
constexpr float kJoinReach = 1.0f;
constexpr int kLastFanKind = 11;
constexpr int kLastCoastKind = 15;

struct CFanRule
{
    CPoint<int> p1;
    CPoint<int> p2;
    // Kinds 1 to 4 put the apex halfway along the edge; the others on this
    // pixel's corner point.
    bool midpoint;
    // Read only when midpoint is false, so the first four rows leave it empty.
    CPoint<int> apex;
};

// By coast kind 1 to 11, offsets from the record's pixel.
const CFanRule kFanRules[] = {
    {{0, -1}, {0, 0}, true, {}},
    {{-1, 0}, {-1, -1}, true, {}},
    {{0, 0}, {-1, 0}, true, {}},
    {{-1, -1}, {0, -1}, true, {}},
    {{1, -1}, {0, 0}, false, {0, -1}},
    {{-1, 0}, {-2, -1}, false, {-1, -1}},
    {{-1, -2}, {0, -1}, false, {-1, -1}},
    {{-2, 0}, {-1, -1}, false, {-1, 0}},
    {{-1, -1}, {0, -2}, false, {0, -1}},
    {{-1, -2}, {0, -1}, false, {-1, -1}},
    {{0, 0}, {-1, 1}, false, {-1, 0}},
};

// By coast kind 12 to 15: the inlet pixel's corners V0 to V3, open side
// first.
const CPoint<int> kInletCorners[4][4] = {
    {{1, 0}, {1, -1}, {0, 0}, {0, -1}},
    {{-2, -1}, {-2, 0}, {-1, -1}, {-1, 0}},
    {{-1, 1}, {0, 1}, {-1, 0}, {0, 0}},
    {{0, -2}, {-1, -2}, {0, -1}, {-1, -1}},
};

CShorePoint Add(CShorePoint a, CShorePoint b, float scale)
{
    return {a.x + b.x * scale, a.y + b.y * scale};
}

// The points must differ, as their distance is the divisor. The pairs in both rule tables lie at
// least one pixel apart.
CShorePoint UnitVector(CShorePoint from, CShorePoint to)
{
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float inverse = 1.0f / std::sqrt(dx * dx + dy * dy);
    return {dx * inverse, dy * inverse};
}

class CShoreBuilder
{
public:
    CShoreBuilder(CPoint<int> centre, CNoiseExponentCache& cache, CShoreMeshData& mesh)
        : m_centre(centre), m_cache(cache), m_mesh(mesh)
    {
    }

    void AddFan(CoastalPixelRecord& record, std::uint32_t colour)
    {
        const CFanRule& rule = kFanRules[record.coastKind - 1];
        const CShorePoint a = Corner(record, rule.p1);
        const CShorePoint b = Corner(record, rule.p2);
        const CShorePoint d = UnitVector(a, b);
        // The edge direction after a quarter turn. Kind 1 on pixel (10, 10) with centre (8, 8)
        // runs from (2.5, 1.5) to (2.5, 2.5), so d is (0, 1), n is (1, 0) and the rim grows
        // towards larger x.
        const CShorePoint n{d.y, -d.x};
        const CShorePoint c = rule.midpoint ? Add(a, d, 0.5f) : Corner(record, rule.apex);
        const int i = Base();
        for (CShorePoint point : {a, b, c})
            Vertex(point, colour);
        CShorePoint q[4];
        for (int w = 0; w < 4; ++w)
        {
            // d has length 1, so the rim points start 0, 1/3, 2/3 and 1 pixel from a. For kinds 1
            // to 4 that ends at b; the other edges are diagonals of about 1.41, and the last
            // triangle spans the rest.
            const CShorePoint base = Add(a, d, static_cast<float>(w) * kThird);
            q[w] = Add(base, n, ShoreNoise(base, m_cache));
            Vertex(q[w], colour);
        }
        Triangles(i, {2, 0, 3, 3, 4, 2, 4, 5, 2, 5, 6, 2, 6, 1, 2});
        record.joinStartIndex = i + 3;
        record.joinStart = q[0];
        record.joinEndIndex = i + 6;
        record.joinEnd = q[3];
        record.anchorIndex = i;
        record.anchor = a;
        record.reference = c;
    }

    void AddInlet(CoastalPixelRecord& record, std::uint32_t colour)
    {
        const CPoint<int>* corners = kInletCorners[record.coastKind - 12];
        CShorePoint v[8];
        for (int k = 0; k < 4; ++k)
            v[k] = Corner(record, corners[k]);
        const CShorePoint e = UnitVector(v[0], v[1]);
        const CShorePoint f = UnitVector(v[0], v[2]);
        // V4 and V5 move towards each other along the open side, each by at most half its length
        // of 1, so they cannot cross. V6 and V7 then step inwards from them.
        v[4] = Add(v[0], e, ShoreNoise(v[0], m_cache));
        v[5] = Add(v[1], e, -ShoreNoise(v[1], m_cache));
        v[6] = Add(v[4], f, ShoreNoise(v[4], m_cache));
        v[7] = Add(v[5], f, ShoreNoise(v[5], m_cache));
        const int i = Base();
        for (CShorePoint point : v)
            Vertex(point, colour);
        Triangles(i, {0, 4, 2, 4, 2, 6, 6, 2, 7, 7, 2, 3, 5, 7, 3, 1, 5, 3});
        record.joinStartIndex = i + 5;
        record.joinStart = v[5];
        record.joinEndIndex = i + 4;
        record.joinEnd = v[4];
        record.anchorIndex = i + 1;
        record.anchor = v[1];
        record.reference = v[0];
    }

private:
    // K(i, j): the corner pixel (i, j) shares with (i + 1, j + 1).
    CShorePoint Corner(const CoastalPixelRecord& record, CPoint<int> offset) const
    {
        return {static_cast<float>(record.x + offset.x - m_centre.x) + 0.5f,
                static_cast<float>(record.y + offset.y - m_centre.y) + 0.5f};
    }
    int Base() const { return static_cast<int>(m_mesh.vertices.size()); }
    void Vertex(CShorePoint point, std::uint32_t colour) { m_mesh.vertices.push_back({point.x, point.y, colour}); }
    void Triangles(int base, std::initializer_list<int> offsets)
    {
        // Indices are cut to 16 bits, so base plus offset has to stay below 65536.
        for (int offset : offsets)
            m_mesh.indices.push_back(static_cast<std::uint16_t>(base + offset));
    }

    CPoint<int> m_centre;
    CNoiseExponentCache& m_cache;
    CShoreMeshData& m_mesh;
};
} // namespace

double FractalNoise(const float point[3], double h, double lacunarity, double octaves, CNoiseExponentCache& cache)
{
    const int whole = static_cast<int>(std::floor(octaves));
    if (cache.empty())
    {
        cache.assign(static_cast<std::size_t>((octaves + 1.0) * 8.0), 0.0);
        double frequency = 1.0;
        for (int k = 0; k <= whole; ++k)
        {
            // With the 0.3 and 0.4 of ShoreNoise the weights are about 1, 1.32, 1.73 and rising:
            // each octave is coarser and counts for more. A filled cache is reused whatever the
            // arguments, so other parameters need a cache of their own.
            cache[k] = std::pow(frequency, -h);
            frequency *= lacunarity;
        }
    }
    float scaled[3] = {point[0], point[1], point[2]};
    double value = 0.0;
    for (int k = 0; k < whole; ++k)
    {
        value += Noise3(scaled) * cache[k];
        for (float& component : scaled)
            component *= static_cast<float>(lacunarity);
    }
    // The fractional octave is weighted by entry whole, which is why the fill loop includes that
    // index.
    const double remainder = octaves - whole;
    if (remainder != 0.0)
        value += remainder * Noise3(scaled) * cache[whole];
    return value < -5.0 ? 0.0 : value;
}

float ShoreNoise(CShorePoint point, CNoiseExponentCache& cache)
{
    const float at[3] = {point.x, point.y, 0.0f};
    float value = static_cast<float>(FractalNoise(at, 0.3f, 0.4f, 5.0, cache)) * 1.0f;
    if (value < 0.0f)
        value = -value;
    // Halving instead of clamping spreads larger values between 0.25 and 0.5: 1.3 becomes 0.65,
    // then 0.325.
    while (value > 0.5f)
        value *= 0.5f;
    return value;
}

CShoreMeshData BuildShoreGeometry(CoastalPixelList& list, CPoint<int> centre,
                                  const std::function<int(int, int)>& provinceIdAt, CNoiseExponentCache& cache)
{
    CShoreMeshData mesh;
    mesh.vertices.reserve(list.vertexCount);
    mesh.indices.reserve(list.indexCounts.empty() ? 0 : list.indexCounts.front());
    CShoreBuilder builder(centre, cache, mesh);
    for (CoastalPixelRecord& record : list.records)
    {
        const std::uint32_t colour = GetProvinceColour(provinceIdAt(record.x + record.dx, record.y + record.dy));
        if (record.coastKind >= 1 && record.coastKind <= kLastFanKind)
            builder.AddFan(record, colour);
        else if (record.coastKind > kLastFanKind && record.coastKind <= kLastCoastKind)
            builder.AddInlet(record, colour);
    }
    for (const CoastalPixelRecord& record : list.records)
    {
        if (record.coastKind > kLastCoastKind)
            continue;
        const int predecessor = list.FindPredecessor(record);
        const bool joins = predecessor >= 0 &&
                           GetShoreDistance(list.records[predecessor].joinEnd, record.joinStart) < kJoinReach;
        // Without a join the start index is repeated, which gives a triangle of no area and still
        // three indices for the record.
        for (int index : {record.anchorIndex, record.joinStartIndex,
                          joins ? list.records[predecessor].joinEndIndex : record.joinStartIndex})
            mesh.indices.push_back(static_cast<std::uint16_t>(index));
    }
    return mesh;
}
