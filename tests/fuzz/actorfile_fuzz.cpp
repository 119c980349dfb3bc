// Reads arbitrary bytes as an actor file and as a motion file: an actor that
// is accepted must pose, skin and give its parts' vertices and indices with
// every index in range; nothing may crash or read out of bounds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "morvanelib/graphics/actor.h"
#include "morvanelib/graphics/actorinstance.h"
#include "morvanelib/graphics/actormanager.h"
#include "morvanelib/graphics/motion.h"
#include "morvanelib/graphics/vertexdeclaration.h"
#include "source/render/emfxactortype.h"
#include "tests/morvanelib/tokens/readertestsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    CString fault;
    const std::unique_ptr<CActor> actor = CActor::Read(*MakeTextReader(input), fault);
    const std::unique_ptr<CMotion> motion = CMotion::Read(*MakeTextReader(input), fault);
    if (!actor)
        return 0;
    CActorManager manager;
    const std::unique_ptr<CActorInstance> instance = manager.CreateInstance(*actor);
    if (motion)
        instance->PlayMotion(*motion);
    manager.Update(0.1f);
    for (const CActorMesh& mesh : actor->GetMeshes()) {
        if (!mesh.HasAllLayers())
            continue;
        for (const CActorSubMesh& subMesh : mesh.subMeshes) {
            std::vector<glm::mat4> palette(subMesh.nodes.size());
            instance->ComputePalette(subMesh.nodes, palette.data());
            for (const CSkinnedVertex& vertex : CEMFXActorType::BuildVertices(mesh, subMesh, false)) {
                for (const float index : vertex.blendIndices) {
                    if (index != CEMFXActorType::kIndexOutsidePalette && index >= palette.size())
                        std::abort();
                }
            }
            for (const std::uint16_t index : CEMFXActorType::BuildIndices(mesh, subMesh)) {
                if (index >= subMesh.vertexCount)
                    std::abort();
            }
        }
    }
    return 0;
}
