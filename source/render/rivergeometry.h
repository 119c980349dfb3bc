#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "morvanelib/core/point.h"

class CSimpleRandom;

// One point of a traced river: map column and row, width class (0 to 20)
// and whether it is the source.
struct SRiverPoint
{
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t source;

    friend bool operator==(const SRiverPoint&, const SRiverPoint&) = default;
};

struct CRiverRectangle
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Position, texture coordinates 0 (across, along a segment) and 1 (across,
// along the whole river).
struct CRiverVertex
{
    float x, y, z;
    float u0, v0;
    float u1, v1;
};

// What the trace reads of the map: the river value of a pixel (255 for no
// river, also outside the map) and whether a pixel is water.
struct CRiverRaster
{
    std::function<int(int, int)> value;
    std::function<bool(int, int)> isWater;
};

struct CTracedRiver
{
    std::deque<SRiverPoint> points;
    int exitIndex = -1;
};

struct CRiverGeometry
{
    std::vector<CRiverVertex> strip;
    std::vector<CRiverVertex> exit;
    CRiverRectangle rectangle;
};

// Every river from its source, in the order of the sources; one visited set
// serves them all, so that a pixel is never traced twice and a loop ends.
std::vector<CTracedRiver> TraceRivers(const CRiverRaster& raster, const std::vector<CPoint<int>>& sources);
// The ribbon of a river of two points or more, with three draws of the
// generator per segment; heightAt gives the drawing height at a map pixel.
CRiverGeometry BuildRiverGeometry(const CTracedRiver& river, CSimpleRandom& random,
                                  const std::function<float(int, int)>& heightAt, float exitCellWidth);
// Touching counts as visible.
bool IsRiverVisible(const CRiverRectangle& river, const CRiverRectangle& view);
