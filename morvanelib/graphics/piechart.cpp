/*
 * Draws percent shares as one triangle fan a slice and finds the slice under a point. Drawing
 * walks the circle in 100 steps, so one step is one percent; the slice search turns a point into
 * the same percent and adds up shares until they pass it. Screen points have y down while the
 * chart's position has y up, so GetCentre and the slice search flip y.
 */
#include "morvanelib/graphics/piechart.h"

#include <cmath>

#include <glm/ext/scalar_constants.hpp>

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/vertexcolourstage.h"
#include "morvanelib/settings/graphicssettings.h"

namespace
{
struct CPieVertex
{
    float x, y, z;
    std::uint32_t color;
};

constexpr CVertexLayout kPieLayout{sizeof(CPieVertex), kVertexPosition | kVertexDiffuse};
constexpr int kSteps = 100;
constexpr float kStep = 2.0f * glm::pi<float>() / kSteps;

// A fan of n vertices holds n - 2 triangles: a chart of one slice has 102 vertices and 100
// triangles.
void DrawFan(CGraphicsDevice& device, const std::vector<CPieVertex>& fan)
{
    device.DrawPrimitiveUP(EPrimitiveType::kTriangleFan, static_cast<int>(fan.size()) - 2, fan.data(), kPieLayout);
}
} // namespace

CPieChart::CPieChart(std::pair<int, int> screenSize, CGraphics& graphics, CObjectType* type)
    : C2dObject(screenSize), m_graphics(&graphics)
{
    SetObjectType(type);
}

void CPieChart::SetRadius(int xRadius, int yRadius)
{
    m_xRadius = static_cast<short>(xRadius);
    m_yRadius = static_cast<short>(yRadius);
}

// A segment ends when the steps pass its share; an empty one is skipped,
// and the last one takes whatever of the turn remains.
void CPieChart::Draw(CGraphics&, CGraphicsDevice& device, const glm::mat4&, float, short, int)
{
    if (m_segments.empty())
        return;
    const CVertexColourStage stage(device);
    const auto xRadius = static_cast<float>(m_xRadius);
    const auto yRadius = static_cast<float>(m_yRadius);
    std::size_t current = 0;
    int finished = 0;
    std::uint32_t color = m_segments[0].color.ToARGB();
    std::vector<CPieVertex> fan{{0.0f, 0.0f, 1.0f, color}, {xRadius, 0.0f, 1.0f, color}};
    for (int step = 1; step < kSteps; ++step)
    {
        const float angle = static_cast<float>(step) * kStep;
        // With shares 25 and 75 the first slice ends at step 26, when 25 < 26; its fan already
        // reaches step 25, so it covers exactly a quarter. The last slice never ends here, which
        // keeps current in range.
        if (finished + m_segments[current].share < step && current + 1 < m_segments.size())
        {
            DrawFan(device, fan);
            finished += m_segments[current].share;
            ++current;
            if (m_segments[current].share < 1 && current + 1 < m_segments.size())
                ++current;
            color = m_segments[current].color.ToARGB();
            // The new fan starts at the old rim point, so no gap opens between slices; the colour
            // sits in the vertices, so centre and rim are written again.
            const CPieVertex rim = fan.back();
            fan = {{0.0f, 0.0f, 1.0f, color}, {rim.x, rim.y, rim.z, color}};
        }
        fan.push_back({std::cos(angle) * xRadius, std::sin(angle) * yRadius, 1.0f, color});
    }
    // Closes on the exact starting point, not on a rounded cosine and sine.
    fan.push_back({xRadius, 0.0f, 1.0f, color});
    DrawFan(device, fan);
}

std::pair<float, float> CPieChart::GetCentre() const
{
    // An 800 by 600 screen and a position of (10, 20) give (410, 280).
    const CGraphicsSettings& settings = m_graphics->GetSettings();
    const glm::mat4& local = GetLocalMatrix();
    return {static_cast<float>(settings.m_width / 2) + local[3][0],
            static_cast<float>(settings.m_height / 2) - local[3][1]};
}

bool CPieChart::ContainsPoint(CPoint<std::uint16_t> centre, CPoint<short> point) const
{
    const float dx = static_cast<float>(centre.x) - static_cast<float>(point.x);
    const float dy = static_cast<float>(centre.y) - static_cast<float>(point.y);
    return std::sqrt(dx * dx + dy * dy) < static_cast<float>(m_xRadius);
}

float CPieChart::IsInside(float x, float y) const
{
    const auto [centreX, centreY] = GetCentre();
    // Fractions are dropped here, so this test works in whole pixels; the slice search keeps them.
    const CPoint<std::uint16_t> centre{static_cast<std::uint16_t>(centreX), static_cast<std::uint16_t>(centreY)};
    return ContainsPoint(centre, {static_cast<short>(x), static_cast<short>(y)}) ? 1.0f : 0.0f;
}

float CPieChart::HitTest(float x, float y, const glm::mat4&, const glm::vec3&, void*, bool) const
{
    const auto [width, height] = GetScreenSize();
    return IsInside(x + static_cast<float>(width) * 0.5f, y + static_cast<float>(height) * 0.5f);
}

bool CPieChart::HitTest(float x, float y, int& index, int& share) const
{
    const auto [centreX, centreY] = GetCentre();
    const float dy = centreY - y;
    const float dx = centreX - x;
    if (!(std::sqrt(dx * dx + dy * dy) < static_cast<float>(m_xRadius)))
        return false;
    const float ex = x - centreX;
    const float turn = 2.0f * glm::pi<float>();
    const float t = std::atan2(std::fabs(dy), std::fabs(ex));
    float angle = 0.0f;
    // t is the angle to the horizontal, at most a quarter turn, and the signs choose the quadrant.
    // Up and left at 45 degrees, t is an eighth of a turn and the angle three eighths, 37.5
    // percent, which falls in slice 1 of shares 25 and 75.
    if (ex >= 0.0f)
        angle = dy > 0.0f ? t : turn - t;
    else
        angle = dy >= 0.0f ? glm::pi<float>() - t : glm::pi<float>() + t;
    const float percent = angle / turn * 100.0f;
    float sum = 0.0f;
    for (std::size_t slice = 0; slice < m_segments.size(); ++slice)
    {
        sum += static_cast<float>(m_segments[slice].share);
        // Strict, so a slice of share 0 is never returned; index and share stay untouched when no
        // slice is found.
        if (percent < sum)
        {
            index = static_cast<int>(slice);
            share = m_segments[slice].share;
            return true;
        }
    }
    return false;
}
