// Reads arbitrary bytes as a skinned .x file: a model that is accepted must
// load, play its sets and skin every mesh whose bones have frames, with
// every index in range; nothing may crash or read out of bounds.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "morvanelib/graphics/allocatehierarchy.h"
#include "morvanelib/graphics/animatedmeshtype.h"
#include "morvanelib/graphics/animationcontroller.h"
#include "morvanelib/graphics/animationregistry.h"
#include "morvanelib/graphics/meshskinning.h"
#include "morvanelib/graphics/xfilehierarchy.h"

// Model data goes from the parsed hierarchy into the type's frames first, since skinning further
// down looks its bones up there.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CXFileHierarchy hierarchy;
    CString error;
    if (!ReadXFileHierarchy(data, size, hierarchy, error))
        return 0;
    // Declared before the type that is built on it, so it is destroyed after the type.
    CAnimationRegistry registry;
    CAnimatedMeshType type(registry);
    CAllocateHierarchy allocation(nullptr, nullptr, CString());
    type.LoadHierarchy(hierarchy, allocation, "fuzz.x");
    if (CAnimationController* controller = type.GetController())
    {
        type.PlayAnimation(0);
        controller->AdvanceTime(0.5);
        type.ApplyController(*controller);
    }
    type.UpdateFrames(glm::mat4(1.0f));
    std::vector<glm::mat4> bones;
    const std::vector<CMeshFrame>& frames = type.GetFrames();
    for (const CXFileMeshContainer& read : hierarchy.containers)
    {
        const std::unique_ptr<CMeshContainer> container = allocation.CreateMeshContainer(read);
        for (const std::uint32_t vertex : container->mesh.indices)
        {
            // An index equal to the vertex count is already out of range: four vertices allow 0 to
            // 3.
            if (vertex >= container->mesh.vertices.size())
                std::abort();
        }
        for (const CString& name : container->boneNames)
        {
            const auto found = std::find_if(frames.begin(), frames.end(),
                                            [&name](const CMeshFrame& frame) { return frame.name == name; });
            // A bone without a frame adds nothing, which would shift the entries after it. With
            // three names and one missing, boneFrames holds two entries, the sizes differ, and the
            // check below keeps the mesh from being skinned with misaligned bones.
            if (found != frames.end())
                container->boneFrames.push_back(static_cast<int>(found - frames.begin()));
        }
        // Two empty lists are also equal in size, so IsSkinned is asked as well.
        if (container->IsSkinned() && container->boneFrames.size() == container->boneNames.size())
            SkinMeshContainer(*container, frames, bones);
    }
    return 0;
}
