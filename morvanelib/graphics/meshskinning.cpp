/*
 * Poses a mesh on the CPU by blending bone matrices. ComputeBoneMatrices first fills one matrix
 * per bone from the frames' combined matrices, which must be up to date; SkinMeshContainer then
 * writes the weighted vertices into the container's mesh.
 */
#include "morvanelib/graphics/meshskinning.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "morvanelib/graphics/allocatehierarchy.h"

void ComputeBoneMatrices(const CMeshContainer& container, const std::vector<CMeshFrame>& frames,
                         std::vector<glm::mat4>& boneMatrices)
{
    boneMatrices.resize(container.boneFrames.size());
    // GLM applies the right factor first: the offset, then the frame. The bone's frame and offset
    // share one index.
    for (std::size_t bone = 0; bone < container.boneFrames.size(); ++bone)
        boneMatrices[bone] = frames[container.boneFrames[bone]].combined * container.boneOffsets[bone];
}

void SkinMeshContainer(CMeshContainer& container, const std::vector<CMeshFrame>& frames,
                       std::vector<glm::mat4>& boneMatrices)
{
    ComputeBoneMatrices(container, frames, boneMatrices);
    for (std::size_t vertex = 0; vertex < container.source.size(); ++vertex)
    {
        const CXFileVertex& source = container.source[vertex];
        const glm::vec4 position(glm::make_vec3(source.position), 1.0f);
        const glm::vec3 normal = glm::make_vec3(source.normal);
        glm::vec3 posed(0.0f);
        glm::vec3 turned(0.0f);
        // The starts need one entry more than there are vertices: with 0, 2, 3, vertex 0 takes
        // influences 0 and 1, and vertex 1 takes 2. A vertex without influences ends at the
        // origin.
        for (std::uint32_t entry = container.influenceStart[vertex]; entry < container.influenceStart[vertex + 1];
             ++entry)
        {
            const CVertexInfluence& influence = container.influences[entry];
            const glm::mat4& bone = boneMatrices[influence.bone];
            // Weights are used as given, so they should sum to 1.
            posed += glm::vec3(bone * position) * influence.weight;
            turned += glm::mat3(bone) * normal * influence.weight;
        }
        // Reading from source and writing elsewhere keeps poses from piling up over calls.
        CXFileVertex& drawn = container.mesh.vertices[vertex];
        std::copy_n(glm::value_ptr(posed), 3, drawn.position);
        std::copy_n(glm::value_ptr(turned), 3, drawn.normal);
    }
}
