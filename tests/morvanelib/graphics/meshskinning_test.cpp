#include "morvanelib/graphics/meshskinning.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "morvanelib/graphics/allocatehierarchy.h"

namespace
{
// One vertex at (1, 0, 0) facing z, pulled half by a bone moved 4 up and
// half by one turned a quarter round z; the second bone's offset takes the
// mesh 1 along x first.
TEST(MeshSkinningTest, AVertexIsTheWeighedSumOfItsBonesThroughTheirOffsets)
{
    std::vector<CMeshFrame> frames(2);
    frames[0].combined = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 4.0f, 0.0f));
    frames[1].combined = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    CMeshContainer container;
    container.source.push_back({{1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.0f, 0.0f});
    container.mesh.vertices = container.source;
    container.boneNames = {"up", "turn"};
    container.boneOffsets = {glm::mat4(1.0f), glm::translate(glm::mat4(1.0f), glm::vec3(1.0f, 0.0f, 0.0f))};
    container.boneFrames = {1, 0};
    container.influences = {{0, 0.5f}, {1, 0.5f}};
    container.influenceStart = {0, 2};
    std::vector<glm::mat4> scratch;
    SkinMeshContainer(container, frames, scratch);
    const CXFileVertex& posed = container.mesh.vertices[0];
    // Turned: (0, 1, 0); moved: (2, 4, 0).
    EXPECT_NEAR(posed.position[0], 1.0f, 1e-5f);
    EXPECT_NEAR(posed.position[1], 2.5f, 1e-5f);
    EXPECT_NEAR(posed.normal[0], 0.5f, 1e-5f);
    EXPECT_NEAR(posed.normal[1], 0.5f, 1e-5f);
    EXPECT_EQ(container.source[0].position[1], 0.0f);
}
} // namespace
