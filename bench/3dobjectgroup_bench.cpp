#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include "morvanelib/graphics/3dobjectgroup.h"

namespace {

// Ten thousand objects in a group: a hundred parents with ninety-nine
// children each, as the map's objects hang under their provinces.
void BM_3dObjectGroupUpdate(benchmark::State& state)
{
    C3dObjectGroup group;
    for (int parentIndex = 0; parentIndex < 100; ++parentIndex) {
        auto* parent = new C3dObject();
        parent->SetLocalMatrix(glm::translate(glm::mat4(1.0f), glm::vec3(static_cast<float>(parentIndex), 0, 0)));
        group.AddObject(parent);
        for (int childIndex = 0; childIndex < 99; ++childIndex) {
            auto* child = new C3dObject();
            child->SetLocalMatrix(glm::translate(glm::mat4(1.0f), glm::vec3(0, static_cast<float>(childIndex), 0)));
            group.AddObject(child);
            child->DetachFromParent();
            child->AttachToParent(parent);
        }
    }
    for (auto _ : state) {
        group.Update();
        benchmark::DoNotOptimize(group.GetRoot().GetFirstChild()->GetWorldMatrix());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_3dObjectGroupUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
