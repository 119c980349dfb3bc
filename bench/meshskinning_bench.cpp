// Skinning an .x model's mesh of 2,000 vertices, each pulled by four of 30
// bones, on the CPU; goal under 0.3 ms.
#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include "morvanelib/graphics/allocatehierarchy.h"
#include "morvanelib/graphics/meshskinning.h"

namespace
{
constexpr int kBones = 30;
constexpr int kVertices = 2000;
// Each influence weighs 0.25, so a vertex's four add up to 1.
constexpr int kInfluences = 4;

// A chain of bones a step apart, each turned a little, with the vertices
// spread along it.
std::vector<CMeshFrame> MakeChain()
{
    std::vector<CMeshFrame> frames(kBones);
    for (int bone = 0; bone < kBones; ++bone)
    {
        // The turn is applied before the shift, so each bone turns about its own place on the
        // chain. The angle grows with the index, up to 1.45 radians at bone 29.
        frames[bone].combined = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, bone, 0.0f)),
                                            0.05f * static_cast<float>(bone), glm::vec3(0.0f, 0.0f, 1.0f));
    }
    return frames;
}

// The influences of all vertices lie in one list. Those of vertex v run from influenceStart[v] up
// to influenceStart[v + 1], hence the leading 0 and one entry more than there are vertices: 0, 4,
// 8 and so on to 8000.
CMeshContainer MakeContainer()
{
    CMeshContainer container;
    container.influenceStart.push_back(0);
    for (int vertex = 0; vertex < kVertices; ++vertex)
    {
        // Computed in floats, from 0 to 29.985, so that the whole part is a valid bone index.
        const float height = static_cast<float>(vertex) * kBones / kVertices;
        CXFileVertex made{{static_cast<float>(vertex % 7) * 0.1f, height, 0.0f}, {0.0f, 0.0f, 1.0f}, 0.0f, 0.0f};
        container.source.push_back(made);
        // Near the end the index stops at the last bone: height 28.5 gives bones 28, 29, 29 and
        // 29, still four influences.
        for (int k = 0; k < kInfluences; ++k)
            container.influences.push_back({std::min(static_cast<int>(height) + k, kBones - 1), 0.25f});
        container.influenceStart.push_back(static_cast<std::uint32_t>(container.influences.size()));
    }
    container.mesh.vertices = container.source;
    for (int bone = 0; bone < kBones; ++bone)
    {
        container.boneNames.push_back("bone" + CString::FromInt(bone));
        // Undoes the bone's shift along the chain: for bone 12, a vertex at height 12.4 comes to
        // 0.4.
        container.boneOffsets.push_back(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, -bone, 0.0f)));
        container.boneFrames.push_back(bone);
    }
    return container;
}

void BM_SoftwareSkinningOf2000Vertices(benchmark::State& state)
{
    const std::vector<CMeshFrame> frames = MakeChain();
    CMeshContainer container = MakeContainer();
    // Kept outside the loop, so that its storage can be reused between iterations.
    std::vector<glm::mat4> bones;
    for (auto _ : state)
    {
        SkinMeshContainer(container, frames, bones);
        benchmark::DoNotOptimize(container.mesh.vertices.data());
    }
}
BENCHMARK(BM_SoftwareSkinningOf2000Vertices)->Unit(benchmark::kMicrosecond);
} // namespace
