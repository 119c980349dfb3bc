#pragma once

#include <array>

#include "morvanelib/core/point.h"
#include "morvanelib/graphics/2dobject.h"

class CGraphics;

// A polyline of up to kMaxPoints screen points in the object's colour: a
// line strip one pixel wide, wider lines as a quad per segment. Further
// points are refused, logged once per strip.
class CLineStrip : public C2dObject
{
public:
    static constexpr int kMaxPoints = 500;
    static constexpr float kDefaultWidth = 3.0f;

    CLineStrip(std::pair<int, int> screenSize, CGraphics& graphics);

    void SetLineWidth(float width) { m_width = width; }
    float GetLineWidth() const { return m_width; }
    // Screen pixels from the top left; false when the strip is full.
    bool AddPoint(int x, int y);
    void ClearPoints() { m_count = 0; }
    int GetPointCount() const { return m_count; }
    // The index must be below the count.
    CPoint<float> GetPoint(int index) const { return m_points[index]; }

    void Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float time, short frame,
              int extra) override;

private:
    void DrawThin(CGraphicsDevice& device) const;
    void DrawWide(CGraphicsDevice& device) const;

    std::array<CPoint<float>, kMaxPoints> m_points;
    int m_count = 0;
    float m_width = kDefaultWidth;
    bool m_overflowLogged = false;
};
