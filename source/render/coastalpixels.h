#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "morvanelib/core/point.h"
#include "source/render/beachmanager.h"

// A point of the shore mesh in the quad frame: map pixels from the quad
// centre.
struct CShorePoint
{
    float x = 0.0f;
    float y = 0.0f;
};

inline float GetShoreDistance(CShorePoint a, CShorePoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// One piece of shore geometry of a land pixel: an edge facing open water,
// a diagonal across a staircase corner, or a one-pixel inlet to fill. The
// shore mesh builder fills the indices and points.
struct CoastalPixelRecord
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t coastKind = 0;
    // The shore vertices take the province id of pixel (x + dx, y + dy).
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::int32_t joinStartIndex = -1;
    std::int32_t joinEndIndex = -1;
    std::int32_t anchorIndex = 0;
    CShorePoint joinStart;
    CShorePoint joinEnd;
    CShorePoint anchor;
    CShorePoint reference;
    std::int32_t indexList = 0;
};

// The coastal pixel records of one quad build, with the vertices and the
// indices per index list that the shore mesh will need for them.
struct CoastalPixelList
{
    static constexpr int kFanVertices = 7;
    static constexpr int kFanIndices = 18;
    static constexpr int kInletVertices = 8;
    static constexpr int kInletIndices = 21;

    void Add(const CoastalPixelRecord& record);
    // The position of the record the given one joins on to: the nearest by
    // reference point to its anchor, within 2; -1 for none.
    int FindPredecessor(const CoastalPixelRecord& record) const;
    // Keeps the leading records whose vertices stay within the limit; false
    // when none had to go.
    bool DropRecordsBeyond(int vertexLimit);

    std::int32_t vertexCount = 0;
    std::vector<std::int32_t> indexCounts;
    std::vector<CoastalPixelRecord> records;
};

// What the shore classification reads of the map: its size and the water
// of its terrain bitmap.
class CShoreMap
{
public:
    CShoreMap(int width, int height, std::function<bool(int, int)> isWater)
        : m_width(width), m_height(height), m_isWater(std::move(isWater))
    {
    }

    // False outside the bitmap.
    bool IsWater(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < m_width && y < m_height && m_isWater(x, y);
    }
    // Pixels of the first and last rows and columns take no shore.
    bool IsOnEdge(CPoint<int> pixel) const
    {
        return pixel.x < 1 || pixel.x > m_width - 2 || pixel.y < 1 || pixel.y > m_height - 2;
    }

private:
    int m_width;
    int m_height;
    std::function<bool(int, int)> m_isWater;
};

// The coastal pixel records of the land pixel, appended to the list; true
// when it added any.
bool ClassifyCoastalPixel(const CShoreMap& map, CPoint<int> pixel, CPoint<int> colourOffset, CoastalPixelList& list);
// The wave pixel records of the land pixel, up to two per water neighbour.
void ClassifyWavePixels(const CShoreMap& map, CPoint<int> pixel, std::vector<WavePixel>& waves);
