// The province name labels a frame on the generated world of 10,000
// provinces, near the ground with a wide view. Goal: fading, building one
// and drawing the labels of the visible quads on the null device under
// 0.3 ms with 2,000 labels in view.

#include <benchmark/benchmark.h>

#include "bench/benchworld.h"
#include "bench/mapframeworld.h"
#include "source/render/provincemanager.h"

namespace
{
void BM_LabelsAFrame(benchmark::State& state)
{
    CMapFrameWorld world(GetWorldFolder());
    CGraphicalMap& map = world.GetMap();
    CProvinceManager& manager = map.GetProvinceManager();
    CMapCamera camera;
    camera.height = 99.0f;
    camera.offsetX = static_cast<float>(map.GetMapWidth()) / 2.0f;
    camera.offsetY = static_cast<float>(map.GetMapHeight()) / 2.0f;
    CCameraView scene(CViewport{0, 0, 1024, 768}, 0, false, 2.6f, 1024.0f / 768.0f, 1.0f, 3000.0f,
                      glm::vec3(0.0f, 99.0f, 1.0f), glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    manager.UpdateVisibleQuads(camera, scene, true);
    double now = 0.0;
    manager.SetLabelClock([&now] { return now; });
    int labels = 0;
    for (int index : manager.GetVisibleQuads())
        labels += static_cast<int>(manager.GetQuads()[index].labels.size());
    for (auto _ : state)
    {
        now += 0.02;
        manager.UpdateLabels();
        manager.DrawLabels(false);
    }
    state.counters["labels"] = labels;
}
BENCHMARK(BM_LabelsAFrame)->Unit(benchmark::kMicrosecond);
} // namespace
