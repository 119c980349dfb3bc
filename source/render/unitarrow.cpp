/*
 * Turns a route on the map into a flat ribbon that follows the ground, and draws it as a triangle
 * strip. The constructor does the building once: CollectArrowPoints gathers the path nodes,
 * BuildArrowGeometry runs a curve along them and BuildBuffers uploads the result for Draw. The
 * first and last points of a list only bend the curve, which runs between the inner ones.
 * SplitArrowPath makes lists of that shape from stops, adding the outer points and cutting the
 * route where it crosses the map's side seam.
 */
#include "source/render/unitarrow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <glm/geometric.hpp>

#include "morvanelib/graphics/arrowtype.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/shadereffect.h"
#include "source/render/graphicalmap.h"

namespace
{
constexpr int kStepsPerSpan = 200;
constexpr float kHalfWidth = 2.0f;
constexpr float kHeadLength = 4.0f;
constexpr int kHeadSteps = 120;
// Compared with a squared distance, so corners closer than about 0.03 are merged; kPointMerge is a
// plain distance along each axis.
constexpr float kVertexMerge = 0.001f;
constexpr float kPointMerge = 0.1f;
constexpr float kHeight = 0.05f;
constexpr float kRaisedHeight = 0.62f;
constexpr float kBody = 0.5f;
constexpr float kRightEdge = 0.5f;
constexpr CVertexLayout kArrowLayout{sizeof(CArrowVertex), kVertexPosition | kVertexTexture2};

// The curve is at p1 for t = 0 and at p2 for t = 1; p0 and p3 only set the direction in which it
// passes them.
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

bool IsNear(const glm::vec3& a, const glm::vec3& b)
{
    return std::abs(a.x - b.x) < kPointMerge && std::abs(a.y - b.y) < kPointMerge && std::abs(a.z - b.z) < kPointMerge;
}

// One edge of the ribbon: a point close to the edge's last vertex reuses it.
struct CEdge
{
    int last = -1;

    std::uint32_t Add(CArrowGeometry& geometry, const glm::vec3& point, float head, float edge)
    {
        if (last >= 0)
        {
            const CArrowVertex& previous = geometry.vertices[last];
            const glm::vec3 offset = point - glm::vec3(previous.x, previous.y, previous.z);
            // The repeated index gives the strip a triangle without area, which draws nothing, and
            // keeps left and right corners alternating.
            if (glm::dot(offset, offset) < kVertexMerge)
                return static_cast<std::uint32_t>(last);
        }
        last = static_cast<int>(geometry.vertices.size());
        geometry.vertices.push_back({point.x, point.y, point.z, 0.0f, 0.0f, head, edge});
        return static_cast<std::uint32_t>(last);
    }
};

// Stays at 0.5 along the body and rises to 1 at the tip over the last 4 units: at distance 1 it is
// 0.5 + 0.5 * 0.75 = 0.875. The step test comes first so that an earlier part of the route passing
// close to the tip is not taken for the head.
float GetHeadCoordinate(const glm::vec3& position, const glm::vec3& tip, int step, int lastStep)
{
    if (step <= lastStep - kHeadSteps)
        return kBody;
    const float distance = glm::length(position - tip);
    if (distance > kHeadLength)
        return kBody;
    return kBody + kBody * std::clamp(1.0f - distance / kHeadLength, 0.0f, 1.0f);
}
} // namespace

std::vector<glm::vec3> CollectArrowPoints(const CArrowPathNode* first)
{
    std::vector<glm::vec3> points;
    for (const CArrowPathNode* node = first; node;)
    {
        // An inner node that nearly coincides with the next is dropped together with it: A, B, B',
        // C gives A, C. The first node has no predecessor and is therefore kept.
        if (node->previous && node->next && IsNear(node->position, node->next->position))
        {
            node = node->next->next;
            continue;
        }
        points.push_back(node->position);
        node = node->next;
    }
    return points;
}

// Needs at least four points; fewer give an empty geometry. Each inner span adds 200 steps of two
// corners, so five points make two spans and 800 indices.
CArrowGeometry BuildArrowGeometry(const std::vector<glm::vec3>& points, bool raised, const CArrowHeight& height)
{
    CArrowGeometry geometry;
    const int count = static_cast<int>(points.size());
    const int lastStep = kStepsPerSpan * (count - 2);
    // Two corners a step: reserved at once, the lists are never moved.
    const std::size_t corners = 2 * static_cast<std::size_t>(std::max(0, count - 3)) * kStepsPerSpan;
    geometry.vertices.reserve(corners);
    geometry.indices.reserve(corners);
    CEdge left;
    CEdge right;
    glm::vec3 previousSide(0.0f);
    for (int span = 1; span <= count - 3; ++span)
    {
        for (int step = 0; step < kStepsPerSpan; ++step)
        {
            const float t = static_cast<float>(step) / kStepsPerSpan;
            const glm::vec3& p0 = points[span - 1];
            const glm::vec3& p1 = points[span];
            const glm::vec3& p2 = points[span + 1];
            const glm::vec3& p3 = points[span + 2];
            const glm::vec3 position = CatmullRom(p0, p1, p2, p3, t);
            // The direction is taken from the next sample; at the last step that is t = 1, still
            // within the span.
            const glm::vec3 along = CatmullRom(p0, p1, p2, p3, t + 1.0f / kStepsPerSpan) - position;
            // Perpendicular to the direction in the ground plane, so the ribbon has no sideways
            // tilt. From the second span on it is averaged with the side before, which softens the
            // turn where spans meet.
            glm::vec3 side = glm::normalize(glm::vec3(-along.z, 0.0f, along.x));
            if (span > 1)
                side = glm::normalize((side + previousSide) / 2.0f);
            previousSide = side;
            const float head =
                GetHeadCoordinate(position, points[count - 2], kStepsPerSpan * span + step, lastStep);
            // Left before right at each step: the strip depends on this alternation, and so does
            // the pairing of indices below.
            geometry.indices.push_back(left.Add(geometry, position + kHalfWidth * side, head, 0.0f));
            geometry.indices.push_back(right.Add(geometry, position - kHalfWidth * side, head, kRightEdge));
        }
    }
    const auto pairs = static_cast<float>(geometry.indices.size() / 2);
    // Progress can only be set now that the number of pairs is known. Halving the entry gives both
    // corners of a step the same value: with 200 pairs it runs from 0 to 0.995. A merged vertex
    // keeps the value of the last step that used it.
    for (std::size_t entry = 0; entry < geometry.indices.size(); ++entry)
        geometry.vertices[geometry.indices[entry]].progress = static_cast<float>(entry / 2) / pairs;
    const float lift = raised ? kRaisedHeight : kHeight;
    // Replaces the curve's own height with that of the ground under each corner. It has to follow
    // the loop above, as CEdge compares new points with vertices that are not lifted yet.
    for (CArrowVertex& vertex : geometry.vertices)
        vertex.y = height(vertex.x + 1.0f, vertex.z + 0.5f) + lift;
    return geometry;
}

namespace
{

// A control point a quarter step beyond the point, away from the other;
// quarters truncate towards zero.
glm::ivec2 Beyond(glm::ivec2 point, glm::ivec2 other)
{
    return point + (point - other) / 4;
}

// The point moved by one map width towards the other.
glm::ivec2 ImageTowards(glm::ivec2 point, glm::ivec2 other, int mapWidth)
{
    return {point.x + (point.x < other.x ? mapWidth : -mapWidth), point.y};
}

} // namespace

// Each piece gets at least four points, enough for one span. A leg across the seam appears in two
// pieces, once at each side of the map. With width 1000, going from x 950 to 20 gives 933, 950,
// 1020, 1037 and then -67, -50, 20, 37. An empty path gives no pieces.
std::vector<CArrowPiece> SplitArrowPath(const CArrowStop& start, const std::vector<CArrowStop>& path, int mapWidth)
{
    std::vector<CArrowPiece> pieces;
    if (path.empty())
        return pieces;
    CArrowPiece piece;
    CArrowStop from = start;
    glm::ivec2 lastFrom = start.point;
    for (const CArrowStop& to : path)
    {
        // A leg longer than half the map is shorter the other way round. A width of zero or less
        // turns the splitting off.
        const bool seam = mapWidth > 0 && 2 * std::abs(from.point.x - to.point.x) > mapWidth;
        const glm::ivec2 toImage = seam ? ImageTowards(to.point, from.point, mapWidth) : to.point;
        if (piece.points.empty())
            piece.points.push_back(Beyond(from.point, toImage));
        piece.points.push_back(from.point);
        // Overwritten on every leg, so a piece ends up with the province from which its last leg
        // starts.
        piece.province = from.province;
        lastFrom = from.point;
        if (seam)
        {
            piece.points.push_back(toImage);
            piece.points.push_back(Beyond(toImage, from.point));
            pieces.push_back(std::move(piece));
            piece = CArrowPiece();
            // The start's image beyond the seam, so that the closing control point is worked out
            // on the same side as the end of the route.
            lastFrom = ImageTowards(from.point, to.point, mapWidth);
            piece.points.push_back(Beyond(lastFrom, to.point));
            piece.points.push_back(lastFrom);
            piece.province = from.province;
        }
        from = to;
    }
    piece.points.push_back(from.point);
    piece.points.push_back(Beyond(from.point, lastFrom));
    pieces.push_back(std::move(piece));
    return pieces;
}

CUnitArrow::CUnitArrow(CArrowType& type, CGraphics& graphics, std::uint32_t value, std::uint32_t secondValue,
                       const CArrowPathNode* first, bool raised)
    : C3dVisibleObject(&type), m_type(type), m_graphics(graphics), m_secondValue(secondValue),
      m_points(CollectArrowPoints(first))
{
    SetUserValue(value);
    BuildBuffers(graphics.GetDevice(), raised);
}

// The indices are 32-bit: 16 bits would wrap after some 160 spans.
void CUnitArrow::BuildBuffers(CGraphicsDevice* device, bool raised)
{
    const CGraphicalMap* map = GetCurrentGraphicalMap();
    // Heights are read while the arrow is built; without a current map the ground counts as 0.
    const CArrowGeometry geometry = BuildArrowGeometry(m_points, raised, [map](float x, float z) {
        return map ? map->GetHeightAt(x, z) : 0.0f;
    });
    m_geometry = CVertexIndexBuffer();
    m_indexCount = static_cast<int>(geometry.indices.size());
    if (!device || geometry.indices.empty())
        return;
    m_geometry.m_strip = 1;
    m_geometry.CreateVertexBuffer(*device, geometry.vertices.data(), static_cast<int>(geometry.vertices.size()),
                                  kArrowLayout);
    m_geometry.CreateIndexBuffer(*device, m_indexCount, false);
    if (m_geometry.m_indexBuffer)
        device->FillIndexBuffer(*m_geometry.m_indexBuffer, geometry.indices.data(),
                                m_indexCount * static_cast<int>(sizeof(std::uint32_t)));
}

void CUnitArrow::Advance(int steps)
{
    m_frame = static_cast<short>(m_frame + steps);
}

void CUnitArrow::Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float, short, int)
{
    CShaderEffect* effect = m_type.GetArrowEffect();
    const CCameraView* view = graphics.GetCurrentCameraView();
    if (!effect || !view || !m_geometry.m_vertexBuffer || !m_geometry.m_indexBuffer)
        return;
    effect->SetTechnique("tec0");
    // Applied from right to left: world, then view, then projection.
    effect->SetMatrix("WorldViewProjectionMatrix",
                      *view->camera.GetProjectionMatrix() * *view->camera.GetViewMatrix() * world);
    effect->SetFloat("CurrentProgress", m_progress);
    effect->SetTexture("tex0", graphics.GetTextureHandler().FindTexture(m_type.GetTextureFile()));
    const int passes = effect->Begin(0);
    for (int pass = 0; pass < passes; ++pass)
    {
        effect->BeginPass(pass);
        device.DrawIndexedPrimitive(EPrimitiveType::kTriangleStrip, *m_geometry.m_vertexBuffer,
                                    *m_geometry.m_indexBuffer, kArrowLayout, 0, m_geometry.m_primitiveCount);
        effect->EndPass();
    }
    effect->End();
}

void CUnitArrow::DrawAlternate(CGraphics& graphics, int)
{
    // The vertices already hold their places on the map, so the identity leaves them there. Draw
    // ignores the last three arguments.
    if (CGraphicsDevice* device = graphics.GetDevice())
        Draw(graphics, *device, glm::mat4(1.0f), 0.0f, 0, 0);
}
