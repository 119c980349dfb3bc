/*
 * Turns rivers drawn as pixels into ribbons of vertices. TraceRivers walks from each source
 * through neighbouring river pixels and records points with a width, ending at water, a junction,
 * a loop or a dead end. BuildRiverGeometry then lays a spline through the points, puts a pair of
 * vertices on either side of it at each sample, and adds a quad at the mouth where the river has
 * one. The traced rivers share one set of seen pixels, so the order of the sources can change the
 * result.
 */
#include "source/render/rivergeometry.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "morvanelib/core/random.h"

namespace
{
constexpr int kJunctionValue = 1;
constexpr int kFirstRiverValue = 2;
constexpr int kLastRiverValue = 22;
// Mouth values are river values too: 12 to 22 continue the river and also give exit index 0 to 10.
constexpr int kFirstMouthValue = 12;
// A cardinal spline of tension -0.4.
constexpr float kSplineScale = 0.7f;
constexpr float kRiverLift = 0.4f;
constexpr float kExitReach = 3.0f;

// The order is shared with kSteps and the table in Opposite, and it is the order in which
// directions are tried. kMoveNone must stay last, as the loops end at it and it has no step.
enum EMove
{
    kMoveRight,
    kMoveLeft,
    kMoveDown,
    kMoveUp,
    kMoveNone,
};

constexpr std::array<CPoint<int>, 4> kSteps = {CPoint<int>{1, 0}, CPoint<int>{-1, 0}, CPoint<int>{0, 1},
                                               CPoint<int>{0, -1}};

EMove Opposite(EMove move)
{
    constexpr std::array<EMove, 5> opposites = {kMoveLeft, kMoveRight, kMoveUp, kMoveDown, kMoveNone};
    return opposites[move];
}

bool IsVertical(EMove move)
{
    return move == kMoveDown || move == kMoveUp;
}

bool IsHorizontal(EMove move)
{
    return move == kMoveRight || move == kMoveLeft;
}

bool IsRiverValue(int value)
{
    return value >= kFirstRiverValue && value <= kLastRiverValue;
}

using CPixelSet = std::set<std::pair<int, int>>;

// Traces a single river: Trace moves the result out, so a new tracer is needed for the next. The
// pixels of the river itself are kept apart from the shared set, as only they reveal a loop.
class CRiverTracer
{
public:
    CRiverTracer(const CRiverRaster& raster, CPixelSet& junctionsSeen) : m_raster(raster), m_visited(junctionsSeen) {}

    CTracedRiver Trace(CPoint<int> source)
    {
        m_river.points.push_back({source.x, source.y, 1, 1});
        m_ownPixels.insert({source.x, source.y});
        CPoint<int> current = source;
        while (Step(current))
        {
        }
        // A river with an exit gives up its last two points, and the next step adds one back: ten
        // points become eight, then nine.
        if (m_river.points.size() > 2 && m_river.exitIndex >= 0)
            m_river.points.resize(m_river.points.size() - 2);
        // No move is left when the river joined a junction or never got away from its source;
        // neither is drawn any further.
        if (m_lastMove != kMoveNone)
            AppendBeyond(m_river.points.back(), m_lastMove);
        return std::move(m_river);
    }

private:
    // False once the river ends.
    bool Step(CPoint<int>& current)
    {
        for (int move = kMoveRight; move < kMoveNone; ++move)
        {
            // Keeps the walk from turning straight back. Before the first step the opposite of
            // kMoveNone is kMoveNone, so no direction is ruled out.
            if (move == Opposite(m_lastMove))
                continue;
            const CPoint<int> next{current.x + kSteps[move].x, current.y + kSteps[move].y};
            const int value = m_raster.value(next.x, next.y);
            if (!IsRiverValue(value))
                continue;
            // A loop of river pixels would run for ever.
            if (!m_ownPixels.insert({next.x, next.y}).second)
                return false;
            current = next;
            // The first fitting direction is taken and the others are not looked at again.
            return !Advance(next, value, static_cast<EMove>(move));
        }
        // A river flowing into another ends there; any other dead end is
        // drawn one pixel on.
        if (JoinJunctions(current))
            m_lastMove = kMoveNone;
        return false;
    }

    // True when the pixel is water, where the river ends.
    bool Advance(CPoint<int> next, int value, EMove move)
    {
        // Value 15 gives exit 3; a later mouth pixel replaces an earlier one.
        if (value >= kFirstMouthValue)
            m_river.exitIndex = value - kFirstMouthValue;
        const bool water = m_raster.isWater(next.x, next.y);
        // A turn from level to upright on land drops the corner: (4, 4), (5, 4), (5, 5) becomes
        // (4, 4), (5, 5). The last move was level, so the dropped point is never the source.
        if (IsVertical(move) && IsHorizontal(m_lastMove) && !water)
            m_river.points.pop_back();
        m_river.points.push_back({next.x, next.y, value - kFirstRiverValue, 0});
        m_visited.insert({next.x, next.y});
        m_lastMove = move;
        return water;
    }

    // True when the river joined one or more junctions.
    bool JoinJunctions(CPoint<int> current)
    {
        bool joined = false;
        for (int move = kMoveRight; move < kMoveNone; ++move)
        {
            const CPoint<int> junction{current.x + kSteps[move].x, current.y + kSteps[move].y};
            // The insert both tests and marks the junction. One that an earlier river has taken is
            // passed over, and if no other is found the river counts as a dead end.
            if (m_raster.value(junction.x, junction.y) != kJunctionValue ||
                !m_visited.insert({junction.x, junction.y}).second)
                continue;
            const SRiverPoint last = m_river.points.back();
            m_river.points.push_back({junction.x, junction.y, last.width, last.source});
            // One point past the junction carries the ribbon on into the other river.
            AppendBeyond(m_river.points.back(), static_cast<EMove>(move));
            joined = true;
        }
        return joined;
    }

    void AppendBeyond(const SRiverPoint& last, EMove move)
    {
        m_river.points.push_back({last.x + kSteps[move].x, last.y + kSteps[move].y, last.width, last.source});
    }

    const CRiverRaster& m_raster;
    CPixelSet& m_visited;
    CPixelSet m_ownPixels;
    CTracedRiver m_river;
    EMove m_lastMove = kMoveNone;
};

struct CSplineWeights
{
    float before, from, to, after;
};

// The four weights add up to 1. At t = 0 only from counts and at t = 1 only to, so the curve
// passes through the points; at 0.5 they are -0.0875, 0.5875, 0.5875 and -0.0875.
CSplineWeights GetSplineWeights(float t)
{
    const float a = kSplineScale;
    const float t2 = t * t;
    const float t3 = t2 * t;
    return {2 * a * t2 - a * t3 - a * t, (2 - a) * t3 + (a - 3) * t2 + 1, (a - 2) * t3 + (3 - 2 * a) * t2 + a * t,
            a * t3 - a * t2};
}

template <typename T>
T Blend(const CSplineWeights& weights, const std::array<T, 4>& values)
{
    return values[0] * weights.before + values[1] * weights.from + values[2] * weights.to + values[3] * weights.after;
}

glm::vec3 NormalizeOrZero(const glm::vec3& vector)
{
    const float length = glm::length(vector);
    // Points that coincide have no direction, and dividing by their zero length would spoil the
    // vertices.
    return length > 0.0f ? vector / length : glm::vec3(0.0f);
}

glm::vec3 ToVector(const SRiverPoint& point)
{
    return {static_cast<float>(point.x), 0.0f, static_cast<float>(point.y)};
}

CRiverVertex MakeVertex(const glm::vec3& position, float u0, float v0, float u1, float v1)
{
    return {position.x, position.y, position.z, u0, v0, u1, v1};
}

glm::vec3 PositionOf(const CRiverVertex& vertex)
{
    return {vertex.x, vertex.y, vertex.z};
}

// Needs at least one point. For x values 5, 8, 3 the start and extent go from 5 and 1 to 5 and 3,
// then to 3 and 5. The extent never falls below 1, even for a straight river.
CRiverRectangle GetBoundingRectangle(const std::deque<SRiverPoint>& points)
{
    CRiverRectangle rectangle{points.front().x, points.front().y, 1, 1};
    const auto grow = [](int value, int& start, int& extent) {
        if (value < start)
        {
            extent += start - value;
            start = value;
        }
        if (start + extent < value)
            extent = value - start;
    };
    for (std::size_t index = 1; index < points.size(); ++index)
    {
        grow(points[index].x, rectangle.left, rectangle.width);
        grow(points[index].y, rectangle.top, rectangle.height);
    }
    return rectangle;
}

// Holds references to the points, the random numbers and the height function, so these must
// outlive it. BuildStrip moves the strip out and is meant for one call.
class CRiverBuilder
{
public:
    CRiverBuilder(const CTracedRiver& river, CSimpleRandom& random, const std::function<float(int, int)>& heightAt)
        : m_points(river.points), m_random(random), m_heightAt(heightAt)
    {
    }

    std::vector<CRiverVertex> BuildStrip()
    {
        const int count = static_cast<int>(m_points.size());
        for (int segment = 0; segment + 1 < count; ++segment)
            BuildSegment(segment);
        return std::move(m_strip);
    }

    // Counts only newly computed vertices, not the copies at the joints: three points give 12
    // vertices, of which 10 are computed.
    int GetComputedCount() const { return m_computed; }

private:
    glm::vec3 Position(int index) const
    {
        // The point before the first mirrors the second: (4, 4) and (5, 4) give (3, 4). This needs
        // two points, which BuildRiverGeometry checks.
        return index < 0 ? 2.0f * ToVector(m_points[0]) - ToVector(m_points[1]) : ToVector(m_points[index]);
    }

    float Width(int index) const { return index < 0 ? 1.0f : static_cast<float>(m_points[index].width); }

    void BuildSegment(int segment)
    {
        const int count = static_cast<int>(m_points.size());
        std::array<glm::vec3, 4> positions = {Position(segment - 1), Position(segment), Position(segment + 1), {}};
        std::array<float, 4> widths = {Width(segment - 1), Width(segment), Width(segment + 1), 0.0f};
        if (segment + 2 >= count)
        {
            positions[3] = positions[2] + (positions[1] - positions[0]);
            // The width goes on changing as it did over the last segment: after 3 and 4 comes 5.
            widths[3] = widths[2] + (widths[2] - widths[1]);
        }
        else
        {
            positions[3] = Position(segment + 2);
            widths[3] = Width(segment + 2);
        }
        const float flag = static_cast<float>(m_points[segment].source);
        for (int sample = 0; sample < 3; ++sample)
            EmitSample(segment, sample, positions, widths, flag);
    }

    void EmitSample(int segment, int sample, const std::array<glm::vec3, 4>& positions,
                    const std::array<float, 4>& widths, float flag)
    {
        const float t = 0.5f * static_cast<float>(sample);
        const CSplineWeights weights = GetSplineWeights(t);
        const glm::vec3 centre = Blend(weights, positions);
        const glm::vec3 flow = NormalizeOrZero(Blend(GetSplineWeights(t + 0.5f), positions) - centre);
        // Level and at right angles to the flow: a flow along x gives a side along z.
        const glm::vec3 side = NormalizeOrZero(glm::vec3(-flow.z, 0.0f, flow.x));
        // Width 5 gives 0.7, and a random number from 0 to 1 shifts that by -0.05 to 0.05. The
        // number is drawn even when the pair is then copied, so returning earlier would change the
        // rest of the sequence.
        const float ribbon = Blend(weights, widths) * 0.1f + 0.2f + m_random.GetNumber() * 0.1f - 0.05f;
        const glm::vec3 half = side * ribbon / 2.0f;
        const float centreHeight = Height(centre);
        glm::vec3 first = centre + half;
        glm::vec3 second = centre - half;
        // An edge is never lower than the middle, which keeps a slope from cutting through the
        // ribbon's side.
        first.y = std::max(Height(first), centreHeight);
        second.y = std::max(Height(second), centreHeight);
        const float raise = segment == 0 ? 0.0f : 0.25f + 0.25f * flag;
        // The end of one segment is the start of the next. Copying the pair keeps the joint closed
        // despite the random width, while v0 starts afresh: segment 0 runs from 0 to 0.25, later
        // ones without the source flag from 0.25 to 0.5.
        if (sample == 0 && m_strip.size() >= 3)
        {
            CopyLastPair(raise);
            return;
        }
        const float v0 = 0.125f * static_cast<float>(sample) + raise;
        m_strip.push_back(MakeVertex(first, 1.0f, v0, 1.0f, static_cast<float>(m_computed++) / 3.0f));
        m_strip.push_back(MakeVertex(second, 0.0f, v0, 0.0f, static_cast<float>(m_computed++) / 3.0f));
    }

    void CopyLastPair(float v0)
    {
        CRiverVertex first = m_strip[m_strip.size() - 2];
        CRiverVertex second = m_strip.back();
        first.u0 = 1.0f;
        first.v0 = v0;
        second.u0 = 0.0f;
        second.v0 = v0;
        m_strip.push_back(first);
        m_strip.push_back(second);
    }

    float Height(const glm::vec3& position) const
    {
        // The cast cuts off the fraction after one is taken away, so 5.7 reads the height of pixel
        // 4.
        return m_heightAt(static_cast<int>(position.x - 1.0f), static_cast<int>(position.z - 1.0f)) + kRiverLift;
    }

    const std::deque<SRiverPoint>& m_points;
    CSimpleRandom& m_random;
    const std::function<float(int, int)>& m_heightAt;
    std::vector<CRiverVertex> m_strip;
    int m_computed = 0;
};

// Twice as wide as the river's end, reaching three pixels downstream.
std::vector<CRiverVertex> BuildExitQuad(const std::vector<CRiverVertex>& strip, int exitIndex, float cellWidth,
                                        int computed)
{
    const glm::vec3 last = PositionOf(strip.back());
    const glm::vec3 diff = PositionOf(strip[strip.size() - 2]) - last;
    // diff spans the whole ribbon, so going the full diff to both sides of the middle doubles the
    // width.
    const glm::vec3 middle = last + diff / 2.0f;
    const glm::vec3 across = NormalizeOrZero(diff);
    const glm::vec3 forward = NormalizeOrZero(glm::vec3(across.z, 0.0f, -across.x)) * kExitReach;
    // Each exit takes one cell across the texture: index 3 with a cell width of 0.125 runs from
    // 0.375 to 0.5.
    const float u0 = static_cast<float>(exitIndex) * cellWidth;
    const float u1 = u0 + cellWidth;
    const float k = static_cast<float>(computed);
    return {MakeVertex(middle + diff, u1, 0.0f, 1.0f, k), MakeVertex(middle - diff, u0, 0.0f, 0.0f, k + 1.0f),
            MakeVertex(middle + diff + forward, u1, 1.0f, 1.0f, k + 2.0f),
            MakeVertex(middle - diff + forward, u0, 1.0f, 0.0f, k + 3.0f)};
}
} // namespace

std::vector<CTracedRiver> TraceRivers(const CRiverRaster& raster, const std::vector<CPoint<int>>& sources)
{
    CPixelSet visited;
    std::vector<CTracedRiver> rivers;
    rivers.reserve(sources.size());
    for (const CPoint<int>& source : sources)
    {
        visited.insert({source.x, source.y});
        // There is one river per source, in the same order, even when the trace holds just the
        // source.
        rivers.push_back(CRiverTracer(raster, visited).Trace(source));
    }
    return rivers;
}

CRiverGeometry BuildRiverGeometry(const CTracedRiver& river, CSimpleRandom& random,
                                  const std::function<float(int, int)>& heightAt, float exitCellWidth)
{
    CRiverGeometry geometry;
    // A lone point has no segment, and both the mirrored start and the exit quad need one.
    if (river.points.size() < 2)
        return geometry;
    geometry.rectangle = GetBoundingRectangle(river.points);
    CRiverBuilder builder(river, random, heightAt);
    geometry.strip = builder.BuildStrip();
    if (river.exitIndex >= 0 && exitCellWidth > 0.0f)
        geometry.exit = BuildExitQuad(geometry.strip, river.exitIndex, exitCellWidth, builder.GetComputedCount());
    return geometry;
}

bool IsRiverVisible(const CRiverRectangle& river, const CRiverRectangle& view)
{
    // Rectangles that only touch count as visible: a river ending at 10 is seen by a view that
    // starts at 10.
    return river.left <= view.left + view.width && view.left <= river.left + river.width &&
           river.top <= view.top + view.height && view.top <= river.top + river.height;
}
