#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "morvanelib/graphics/2dobject.h"
#include "morvanelib/graphics/lostdeviceinterface.h"
#include "morvanelib/tokens/color.h"

class CGraphics;
class CObjectType;

// A chart of coloured slices, drawn as triangle fans round its centre.
// Shares are percent of the full turn.
class CPieChart : public C2dObject, public CLostDeviceInterface
{
public:
    struct CSegment
    {
        int share = 0;
        CColor color;
    };

    // The type is not owned and may be null.
    CPieChart(std::pair<int, int> screenSize, CGraphics& graphics, CObjectType* type);

    void SetSegments(std::vector<CSegment> segments) { m_segments = std::move(segments); }
    const std::vector<CSegment>& GetSegments() const { return m_segments; }
    void SetRadius(int xRadius, int yRadius);
    // A circle; hit tests use the low 16 bits of the radius, signed.
    void SetRadius(int radius) { SetRadius(radius, radius); }
    int GetRadius() const { return m_xRadius; }

    void Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float time, short frame,
              int extra) override;
    // 1 when the screen point (pixels from the top left) lies within the
    // radius of the centre, else 0.
    float IsInside(float x, float y) const;
    // The point in pixels from the screen's centre, y down, as the 2D walk
    // gives it.
    float HitTest(float x, float y, const glm::mat4& pick = glm::mat4(1.0f),
                  const glm::vec3& vector = glm::vec3(0.0f), void* passed = nullptr,
                  bool flag = false) const override;
    // Strictly within the radius of the centre.
    bool ContainsPoint(CPoint<std::uint16_t> centre, CPoint<short> point) const;
    // The slice under the screen point, with its share: the angle turns
    // counter-clockwise from the right, a point on the line to the right
    // counting as the full turn. False outside the chart or past the last
    // slice.
    bool HitTest(float x, float y, int& index, int& share) const;

private:
    // Halves of the screen rounded toward zero, moved by the position.
    std::pair<float, float> GetCentre() const;

    short m_xRadius = 0;
    short m_yRadius = 0;
    std::vector<CSegment> m_segments;
    CGraphics* m_graphics;
};
