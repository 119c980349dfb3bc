#include "morvanelib/graphics/piechart.h"

#include <cmath>

#include <glm/ext/scalar_constants.hpp>

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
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
    device.SetTextureStageState(0, kStageColorOp, kStageOpSelectArg2);
    device.SetTextureStageState(0, kStageAlphaOp, kStageOpSelectArg2);
    device.SetTextureStageState(0, kStageColorArg2, kStageArgCurrent);
    device.SetTextureStageState(0, kStageAlphaArg2, kStageArgCurrent);
    const auto xRadius = static_cast<float>(m_xRadius);
    const auto yRadius = static_cast<float>(m_yRadius);
    std::size_t current = 0;
    int finished = 0;
    std::uint32_t color = m_segments[0].color.ToARGB();
    std::vector<CPieVertex> fan{{0.0f, 0.0f, 1.0f, color}, {xRadius, 0.0f, 1.0f, color}};
    for (int step = 1; step < kSteps; ++step)
    {
        const float angle = static_cast<float>(step) * kStep;
        if (finished + m_segments[current].share < step && current + 1 < m_segments.size())
        {
            DrawFan(device, fan);
            finished += m_segments[current].share;
            ++current;
            if (m_segments[current].share < 1 && current + 1 < m_segments.size())
                ++current;
            color = m_segments[current].color.ToARGB();
            const CPieVertex rim = fan.back();
            fan = {{0.0f, 0.0f, 1.0f, color}, {rim.x, rim.y, rim.z, color}};
        }
        fan.push_back({std::cos(angle) * xRadius, std::sin(angle) * yRadius, 1.0f, color});
    }
    fan.push_back({xRadius, 0.0f, 1.0f, color});
    DrawFan(device, fan);
    device.SetTextureStageState(0, kStageColorOp, kStageOpModulate);
    device.SetTextureStageState(0, kStageAlphaOp, kStageOpModulate);
    device.SetTextureStageState(0, kStageColorArg1, kStageArgTexture);
    device.SetTextureStageState(0, kStageAlphaArg1, kStageArgTexture);
}

std::pair<float, float> CPieChart::GetCentre() const
{
    const CGraphicsSettings& settings = m_graphics->GetSettings();
    const glm::mat4& local = GetLocalMatrix();
    return {static_cast<float>(settings.m_width) / 2.0f + local[3][0],
            static_cast<float>(settings.m_height) / 2.0f - local[3][1]};
}

bool CPieChart::ContainsPoint(float centreX, float centreY, float x, float y, float radius)
{
    const float dx = x - centreX;
    const float dy = y - centreY;
    return dx * dx + dy * dy <= radius * radius;
}

float CPieChart::IsInside(float x, float y) const
{
    const auto [centreX, centreY] = GetCentre();
    return ContainsPoint(centreX, centreY, x, y, static_cast<float>(m_xRadius)) ? 1.0f : 0.0f;
}

float CPieChart::HitTest(float x, float y, const glm::mat4&, const glm::vec3&, void*, bool) const
{
    const auto [width, height] = GetScreenSize();
    return IsInside(x + static_cast<float>(width) * 0.5f, y + static_cast<float>(height) * 0.5f);
}

std::pair<int, int> CPieChart::HitSlice(float x, float y) const
{
    const auto [centreX, centreY] = GetCentre();
    if (!ContainsPoint(centreX, centreY, x, y, static_cast<float>(m_xRadius)))
        return {-1, 0};
    // Screen y grows downwards; the chart turns with y up.
    float angle = std::atan2(centreY - y, x - centreX);
    if (angle < 0.0f)
        angle += 2.0f * glm::pi<float>();
    const float percent = angle / (2.0f * glm::pi<float>()) * 100.0f;
    int sum = 0;
    for (std::size_t index = 0; index < m_segments.size(); ++index)
    {
        sum += m_segments[index].share;
        if (percent < static_cast<float>(sum))
            return {static_cast<int>(index), m_segments[index].share};
    }
    return {-1, 0};
}
