#pragma once

#include <glm/fwd.hpp>

#include "morvanelib/core/point.h"
#include "morvanelib/tokens/persistent.h"

class CTokenWriter;

// A point on the map in map pixels, written as { x = <float> y = <float> }.
class CMapPoint : public CPersistent
{
public:
    CMapPoint() = default;
    CMapPoint(float xValue, float yValue) : x(xValue), y(yValue) {}
    explicit CMapPoint(const CPoint<int>& point) { FromIntPoint(point); }
    CMapPoint(const CMapPoint& other) = default;
    CMapPoint& operator=(const CMapPoint& other) = default;

    void FromIntPoint(const CPoint<int>& point);
    // Both coordinates cut toward zero.
    CPoint<int> ToIntPoint() const;
    // On the map's plane at its fixed height: (x, 0.52, y).
    glm::vec3 ToVector3() const;

    friend bool operator==(const CMapPoint& a, const CMapPoint& b) { return a.x == b.x && a.y == b.y; }

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    float x = 0;
    float y = 0;
};
