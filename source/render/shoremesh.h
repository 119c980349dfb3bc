#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "morvanelib/core/point.h"
#include "source/render/coastalpixels.h"
#include "source/render/terrainquad.h"

// The octave weights of the fractal noise, filled by its first evaluation
// and kept for every later one.
using CNoiseExponentCache = std::vector<double>;

// Fractional Brownian motion over the gradient noise; the point is scaled
// by the lacunarity after each whole octave.
double FractalNoise(const float point[3], double h, double lacunarity, double octaves, CNoiseExponentCache& cache);
// How far the shore reaches out at a point of the quad frame: 0 to 0.5.
float ShoreNoise(CShorePoint point, CNoiseExponentCache& cache);

// The shore mesh of a quad: province vertices and the indices of index
// list 0.
struct CShoreMeshData
{
    std::vector<CProvinceVertex> vertices;
    std::vector<std::uint16_t> indices;
};

// Turns every record into its fan or inlet fill and its joining triangle,
// writing the join indices and points back into the records. The centre is
// the quad centre; provinceIdAt colours each record's vertices.
CShoreMeshData BuildShoreGeometry(CoastalPixelList& list, CPoint<int> centre,
                                  const std::function<int(int, int)>& provinceIdAt, CNoiseExponentCache& cache);

// The colour of a province's vertices: the id's low byte as red, its high
// byte as green.
inline std::uint32_t GetProvinceColour(int provinceId)
{
    return static_cast<std::uint32_t>(provinceId & 0xFF) << 16 | static_cast<std::uint32_t>(provinceId & 0xFF00);
}
