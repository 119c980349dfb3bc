/*
 * Collects screen points and draws them as one coloured line. AddPoint fills a fixed array, and
 * Draw builds fresh vertices from it on each call, choosing the thin or the wide form by the line
 * width. Both forms pass their vertices to the device straight from memory, so only the points,
 * the width and the colour carry over between draws.
 */
#include "morvanelib/graphics/linestrip.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/vertexcolourstage.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"

namespace
{
// The member order and size must match kLineLayout: three floats of position, then the packed
// diffuse colour.
struct CLineVertex
{
    float x, y, z;
    std::uint32_t color;
};

constexpr CVertexLayout kLineLayout{sizeof(CLineVertex), kVertexPosition | kVertexDiffuse};
} // namespace

// The strip draws with the device as it is: no resource of its own is lost
// with it.
CLineStrip::CLineStrip(std::pair<int, int> screenSize, CGraphics&) : C2dObject(screenSize)
{
}

bool CLineStrip::AddPoint(int x, int y)
{
    if (m_count == kMaxPoints)
    {
        // ClearPoints leaves this flag set, so a strip that is refilled and overflows again stays
        // silent.
        if (!m_overflowLogged)
            CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR)
                << "Line strip full: points past " << kMaxPoints << " are dropped\n";
        m_overflowLogged = true;
        return false;
    }
    m_points[m_count++] = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

void CLineStrip::Draw(CGraphics&, CGraphicsDevice& device, const glm::mat4&, float, short, int)
{
    if (m_count == 0)
        return;
    // A named object, so that it lives until Draw returns and spans whichever draw call follows.
    const CVertexColourStage stage(device);
    if (m_width <= 1.0f)
        DrawThin(device);
    else
        DrawWide(device);
}

// Screen points become the 2D space's: centred, y up.
void CLineStrip::DrawThin(CGraphicsDevice& device) const
{
    const auto [width, height] = GetScreenSize();
    const std::uint32_t color = GetColor().ToARGB();
    std::vector<CLineVertex> vertices;
    // On an 800 by 600 screen the point (0, 0) becomes (-400, 300) and (400, 300) becomes (0, 0).
    // The halves are whole numbers, so an odd size rounds down.
    for (int index = 0; index < m_count; ++index)
        vertices.push_back({m_points[index].x - static_cast<float>(width / 2),
                            static_cast<float>(height / 2) - m_points[index].y, 0.0f, color});
    // A lone point is doubled, since a strip of one vertex would give a primitive count of 0.
    if (m_count == 1)
        vertices.push_back(vertices.front());
    device.DrawPrimitiveUP(EPrimitiveType::kLineStrip, static_cast<int>(vertices.size()) - 1, vertices.data(),
                           kLineLayout);
}

// Each segment is a quad of the width across it, as two triangles.
void CLineStrip::DrawWide(CGraphicsDevice& device) const
{
    if (m_count < 2)
        return;
    const auto [width, height] = GetScreenSize();
    const std::uint32_t color = GetColor().ToARGB();
    const float half = m_width * 0.5f;
    std::vector<CLineVertex> vertices;
    for (int index = 1; index < m_count; ++index)
    {
        const float x0 = m_points[index - 1].x - static_cast<float>(width / 2);
        const float y0 = static_cast<float>(height / 2) - m_points[index - 1].y;
        const float x1 = m_points[index].x - static_cast<float>(width / 2);
        const float y1 = static_cast<float>(height / 2) - m_points[index].y;
        const float length = std::hypot(x1 - x0, y1 - y0);
        // Repeated points have no direction, and the normal below would divide by zero.
        if (length == 0.0f)
            continue;
        // The segment's direction turned a quarter and scaled to half the width. From (0, 0) to
        // (10, 0) at width 3 this gives (0, 1.5), so the quad runs from y = -1.5 to 1.5.
        const float nx = -(y1 - y0) / length * half;
        const float ny = (x1 - x0) / length * half;
        const CLineVertex a{x0 + nx, y0 + ny, 0.0f, color};
        const CLineVertex b{x0 - nx, y0 - ny, 0.0f, color};
        const CLineVertex c{x1 + nx, y1 + ny, 0.0f, color};
        const CLineVertex d{x1 - nx, y1 - ny, 0.0f, color};
        // Both triangles share the edge b-c and wind the same way.
        vertices.insert(vertices.end(), {a, b, c, c, b, d});
    }
    if (!vertices.empty())
        device.DrawPrimitiveUP(EPrimitiveType::kTriangleList, static_cast<int>(vertices.size()) / 3,
                               vertices.data(), kLineLayout);
}
