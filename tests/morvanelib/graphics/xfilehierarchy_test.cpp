/*
 * Feeds text .x files to ReadXFileHierarchy and checks the tree it builds. A nameless frame at
 * index 0 tops the tree; the other frames give their parent by index, and a frame lists its meshes
 * by index into one shared list of containers. Vertices stay in the mesh's own space, with bones
 * and animation keys tied to frames by name. The last test gives the skinned model to
 * ReadXFileMesh as well, which joins it into one plain mesh.
 */
#include "morvanelib/graphics/xfilehierarchy.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/morvanelib/graphics/animatedmodels.h"

namespace
{
bool Read(const std::string& text, CXFileHierarchy& hierarchy, CString& error)
{
    return ReadXFileHierarchy(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), hierarchy, error);
}

TEST(XFileHierarchyTest, FramesMeshesInTheirOwnSpaceBonesAndKeysAreKept)
{
    CXFileHierarchy hierarchy;
    CString error;
    ASSERT_TRUE(Read(kWavingStrip, hierarchy, error)) << error.GetCharPtr();
    ASSERT_EQ(hierarchy.frames.size(), 4u);
    const char* const names[] = {"", "Root", "Bone1", "Bone2"};
    const int parents[] = {-1, 0, 1, 2};
    for (int frame = 0; frame < 4; ++frame)
    {
        EXPECT_EQ(hierarchy.frames[frame].name, names[frame]) << frame;
        EXPECT_EQ(hierarchy.frames[frame].parent, parents[frame]) << frame;
    }
    // Element 3 of a glm matrix is its fourth column, the translation: Bone2 stands 2 above its
    // parent along y.
    EXPECT_EQ(hierarchy.frames[3].transform[3], glm::vec4(0.0f, 2.0f, 0.0f, 1.0f));
    ASSERT_EQ(hierarchy.frames[1].containers, std::vector<int>{0});
    const CXFileMeshContainer& strip = hierarchy.containers[0];
    EXPECT_EQ(strip.name, "Strip");
    EXPECT_EQ(strip.mesh.vertices[2].position[1], 2.0f);
    ASSERT_EQ(strip.bones.size(), 2u);
    EXPECT_EQ(strip.bones[1].frameName, "Bone2");
    EXPECT_EQ(strip.bones[1].vertices, (std::vector<std::uint32_t>{2, 3}));
    // The offset's -2 along y is the reverse of Bone2's own +2.
    EXPECT_EQ(strip.bones[1].offset[3], glm::vec4(0.0f, -2.0f, 0.0f, 1.0f));
    EXPECT_EQ(hierarchy.ticksPerSecond, 10.0f);
    ASSERT_EQ(hierarchy.animationSets.size(), 1u);
    const CXFileAnimation& animation = hierarchy.animationSets[0].animations[0];
    EXPECT_EQ(animation.frameName, "Bone2");
    ASSERT_EQ(animation.positions.size(), 2u);
    // At 10 ticks per second, time 20 is second 2.
    EXPECT_EQ(animation.positions[1].time, 20.0f);
    EXPECT_EQ(animation.positions[1].value, glm::vec3(4.0f, 2.0f, 0.0f));
}

// A position split by two normals gives two vertices; its bone moves both.
TEST(XFileHierarchyTest, ABonePullsEveryVertexMadeFromItsPosition)
{
    const std::string text = "xof 0303txt 0032\n"
                             "Mesh { 4; 0;0;0;, 1;0;0;, 0;1;0;, 1;1;0;;\n"
                             " 2; 3;0,1,2;, 3;1,3,2;;\n"
                             " MeshNormals { 2; 0;0;1;, 0;1;0;; 2; 3;0,0,0;, 3;1,1,1;; }\n"
                             " SkinWeights { \"B\"; 1; 1; 0.5; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }\n"
                             "}\n";
    CXFileHierarchy hierarchy;
    CString error;
    ASSERT_TRUE(Read(text, hierarchy, error)) << error.GetCharPtr();
    const CXFileMeshContainer& mesh = hierarchy.containers.at(0);
    EXPECT_EQ(hierarchy.frames[0].containers, std::vector<int>{0});
    // The first face makes 0, 1 and 2 with normal 0, the second makes 1, 3 and 2 with normal 1.
    // Positions 1 and 2 meet both normals and count twice: six vertices from four positions.
    ASSERT_EQ(mesh.mesh.vertices.size(), 6u);
    const std::vector<std::uint32_t>& pulled = mesh.bones.at(0).vertices;
    // Without this size check an empty list would pass the loop below unnoticed. The one weight of
    // 0.5 in the file is repeated for both vertices, not shared out between them.
    ASSERT_EQ(pulled.size(), 2u);
    for (std::uint32_t vertex : pulled)
        EXPECT_EQ(mesh.mesh.vertices[vertex].position[0], 1.0f);
    EXPECT_EQ(mesh.bones[0].weights, (std::vector<float>{0.5f, 0.5f}));
}

TEST(XFileHierarchyTest, SkinsAndKeysTheFileDoesNotHoldAreRefused)
{
    // Three positions, so a bone's vertex index of 3 is the first one past the list. The mesh is
    // left open for the cases to add their SkinWeights.
    const std::string mesh = "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n";
    const std::string identity = "1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;;";
    // A key block gives its type, its number of keys, then for a key its time and number of
    // values: "2; 1; 0; 4;" is type 2 with one key at time 0 that claims four values.
    const std::string set = "xof 0303txt 0032\nAnimationSet { Animation { { F } AnimationKey { ";
    const struct Case
    {
        std::string text;
        const char* reason;
    } cases[] = {
        {mesh + "SkinWeights { \"B\"; 1; 3; 1; " + identity + " } }", "an index past its list"},
        {mesh + "SkinWeights { \"B\"; 99999; 0; 1; } }", "count past the end"},
        {mesh + "SkinWeights { B; 1; 0; 1; " + identity + " } }", "frame name expected"},
        {mesh + "SkinWeights { \"B\"; 1; 0; 1; 1,0,0; } }", "a number expected"},
        {set + "2; 1; 0; 4; 1,2,3,4;;; } } }", "another number of values"},
        {set + "3; 1; 0; 3; 1,2,3;;; } } }", "unknown type"},
        {set + "0; 99999; 0; 4; 1,0,0,0;;; } } }", "count past the end"},
        {set + "1; 1; 0; 3; 1,1,1;;;", "an animation key's } expected"},
        {"xof 0303txt 0032\nAnimTicksPerSecond { 0; }", "not above 0"},
        {"xof 0303txt 0032\nAnimationSet { Animation { { } } }", "frame's name expected"},
    };
    for (const Case& c : cases)
    {
        CXFileHierarchy hierarchy;
        CString error;
        EXPECT_FALSE(Read(c.text, hierarchy, error)) << c.text;
        EXPECT_NE(std::string(error.GetCharPtr()).find(c.reason), std::string::npos)
            << c.text << " -> " << error.GetCharPtr();
        // A refused file leaves no frames behind, not even the nameless top one.
        EXPECT_TRUE(hierarchy.frames.empty());
    }
}

// The joined form has no use for skins and keys and still reads such files.
TEST(XFileHierarchyTest, TheJoinedMeshOfASkinnedFileStandsInItsFrames)
{
    CXFileMesh mesh;
    CString error;
    ASSERT_TRUE(ReadXFileMesh(reinterpret_cast<const std::uint8_t*>(kWavingStrip),
                              std::char_traits<char>::length(kWavingStrip), mesh, error))
        << error.GetCharPtr();
    EXPECT_EQ(mesh.vertices.size(), 4u);
    EXPECT_EQ(mesh.subsets.at(0).triangleCount, 2);
}
} // namespace
