// The map camera's view volume against 10,000 boxes of a 100 x 100 grid of
// terrain blocks, some inside, some cut and some outside; goal under 0.2 ms.
#include <vector>

#include <benchmark/benchmark.h>

#include <glm/vec3.hpp>

#include "morvanelib/graphics/camera.h"

namespace
{

void BM_CameraTestBox(benchmark::State& state)
{
    CCamera camera(false, 0.7853982f, 4.0f / 3.0f, 1.0f, 500.0f);
    camera.SetEye(glm::vec3(500.0f, 120.0f, 300.0f));
    camera.SetTarget(glm::vec3(500.0f, 0.0f, 450.0f));
    camera.UpdateFrustum();
    std::vector<glm::vec3> corners;
    for (int row = 0; row < 100; ++row)
    {
        for (int column = 0; column < 100; ++column)
            corners.emplace_back(column * 10.0f, 0.0f, row * 10.0f);
    }
    for (auto _ : state)
    {
        int seen = 0;
        for (const glm::vec3& corner : corners)
            seen += camera.IsBoxOutsideFrustum(corner, corner + glm::vec3(10.0f, 5.0f, 10.0f)) != 1;
        benchmark::DoNotOptimize(seen);
    }
}
BENCHMARK(BM_CameraTestBox)->Unit(benchmark::kMicrosecond);

} // namespace
