// The actor kit on 200 instances of an actor of 30 nodes and 2,000 vertices,
// each playing a motion with keys on every node: posing them all, and their
// bone palettes; goal under 2 ms for both together.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "morvanelib/graphics/actor.h"
#include "morvanelib/graphics/actorinstance.h"
#include "morvanelib/graphics/actormanager.h"
#include "morvanelib/graphics/motion.h"

namespace
{
// MakeChainActor and MakeSwayMotion both build from this count, so the motion has a track for each
// node of the actor.
constexpr int kNodes = 30;
constexpr int kVertices = 2000;
constexpr int kInstances = 200;

// A chain of nodes, each a step above its parent, with the vertices spread
// along it and skinned by the nearest four.
std::unique_ptr<CActor> MakeChainActor()
{
    std::vector<CActorNode> nodes(kNodes);
    // Node 0 gets parent -1 and stays at the origin as the root. Each later node sits one unit
    // above its parent, so node n stands at height n in the bind pose.
    for (int node = 0; node < kNodes; ++node) {
        nodes[node].name = "node" + CString::FromInt(node);
        nodes[node].parent = node - 1;
        nodes[node].bindPose.position = {0.0f, node == 0 ? 0.0f : 1.0f, 0.0f};
    }
    CActorMesh mesh;
    mesh.vertexCount = kVertices;
    for (int vertex = 0; vertex < kVertices; ++vertex) {
        // Spreads the vertices over heights from 0 to just under 30: vertex 1000 lies at 1000 * 30
        // / 2000 = 15.
        const float height = static_cast<float>(vertex) * kNodes / kVertices;
        mesh.positions.emplace_back(static_cast<float>(vertex % 7) * 0.1f, height, 0.0f);
        mesh.normals.emplace_back(0.0f, 0.0f, 1.0f);
        mesh.tangents.emplace_back(1.0f, 0.0f, 0.0f, 1.0f);
        mesh.uvs.emplace_back(0.0f, 0.0f);
        mesh.originals.push_back(vertex);
        std::vector<CActorInfluence>& influences = mesh.skin.emplace_back();
        // The influences start at the node at or below the vertex and go up, with weights that add
        // up to 1. Vertex 1000 takes nodes 15 to 18. Near the top the index is held at the last
        // node, so vertex 1900, at height 28.5, takes node 28 once and node 29 three times.
        for (int k = 0; k < 4; ++k)
            influences.push_back({std::min(static_cast<int>(height) + k, kNodes - 1), 0.25f});
    }
    CActorSubMesh subMesh{0, kVertices, 0, 0, 0, {}};
    for (int node = 0; node < kNodes; ++node)
        subMesh.nodes.push_back(node);
    mesh.subMeshes.push_back(subMesh);
    return std::make_unique<CActor>(std::move(nodes), std::vector<CActorMesh>{std::move(mesh)},
                                    std::vector<CActorMaterial>(1));
}

std::unique_ptr<CMotion> MakeSwayMotion()
{
    std::vector<CMotionTrack> tracks(kNodes);
    for (int node = 0; node < kNodes; ++node) {
        // A track names its node by text, so this spelling has to stay the same as in
        // MakeChainActor.
        tracks[node].node = "node" + CString::FromInt(node);
        // Nine keys a quarter of a second apart cover 0 to 2 seconds.
        for (int key = 0; key <= 8; ++key) {
            CMotionKey motionKey;
            motionKey.time = key * 0.25f;
            motionKey.pose.position = {0.0f, node == 0 ? 0.0f : 1.0f, 0.0f};
            // The angle is in radians and steps through 0, 0.05 and 0.1. The last key, 8, has 0.1
            // where key 0 has 0, so the two ends of the motion differ.
            motionKey.pose.rotation = glm::angleAxis(0.05f * static_cast<float>(key % 3), glm::vec3(0.0f, 0.0f, 1.0f));
            tracks[node].keys.push_back(motionKey);
        }
    }
    return std::make_unique<CMotion>(std::move(tracks));
}

void BM_ActorKitUpdateAndPalettes(benchmark::State& state)
{
    // The actor and the motion are declared before the manager and the instances that refer to
    // them, and so are destroyed after them.
    const std::unique_ptr<CActor> actor = MakeChainActor();
    const std::unique_ptr<CMotion> motion = MakeSwayMotion();
    CActorManager manager;
    std::vector<std::unique_ptr<CActorInstance>> instances;
    for (int index = 0; index < kInstances; ++index) {
        instances.push_back(manager.CreateInstance(*actor));
        instances.back()->SetLocalPosition({static_cast<float>(index), 0.0f, 0.0f});
        instances.back()->PlayMotion(*motion);
    }
    const std::vector<int>& palette = actor->GetMeshes()[0].subMeshes[0].nodes;
    // One buffer serves all the instances, each overwriting the last one's matrices.
    // ComputePalette gets a bare pointer, so the buffer must hold a matrix for each node in the
    // palette.
    std::vector<glm::mat4> matrices(palette.size());
    for (auto _ : state) {
        manager.Update(1.0f / 60.0f);
        for (const std::unique_ptr<CActorInstance>& instance : instances)
            instance->ComputePalette(palette, matrices.data());
        benchmark::DoNotOptimize(matrices.data());
    }
}
BENCHMARK(BM_ActorKitUpdateAndPalettes)->Unit(benchmark::kMillisecond);

} // namespace
