/*
 * Loads small models written as text into a temporary folder and checks the type built from them:
 * its frames and bones, skinning in software and by the device, cross fades, sets borrowed from
 * other files, picking and textures. A type file entry names the model, loading it fills the
 * containers and the controller, an object's Update poses the frames, and Draw skins the mesh and
 * sends it to the device. File name helpers and the registry that shares controllers between types
 * are checked on their own at the end.
 */
#include "morvanelib/graphics/animatedmeshtype.h"

#include <array>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "morvanelib/graphics/animatedmeshobject.h"
#include "morvanelib/graphics/animationcontroller.h"
#include "morvanelib/graphics/animationregistry.h"
#include "morvanelib/graphics/texturehandler.h"
#include "morvanelib/graphics/vertexdeclaration.h"
#include "morvanelib/log/logchanneltable.h"
#include "tests/morvanelib/graphics/animatedmodels.h"
#include "tests/morvanelib/graphics/texturebytes.h"

namespace
{
using AnimatedMeshTypeTest = AnimatedModelsTest;

// Keeps the corners of every triangle list drawn, posed as the fixed
// program poses skinned vertices by the palette set at the draw.
class CPosingDevice : public CNullGraphicsDevice
{
public:
    // The number is what the device claims to blend: with 0 the type must skin in software, with 4
    // it may hand over a palette.
    explicit CPosingDevice(int blendMatrices) : CNullGraphicsDevice(CPresentParameters{}), m_blend(blendMatrices) {}

    int GetMaxVertexBlendMatrices() const override { return m_blend; }
    void DrawPrimitiveUP(EPrimitiveType type, int primitives, const void* vertices,
                         const CVertexLayout& layout) override
    {
        // The base class records the draw that GetDraws later returns, so it has to be called as
        // well.
        CNullGraphicsDevice::DrawPrimitiveUP(type, primitives, vertices, layout);
        // Three corners for each primitive holds for triangle lists; a strip or fan would read
        // past its vertices.
        for (int corner = 0; corner < primitives * 3; ++corner)
        {
            // The format tells which vertex struct the untyped pointer holds. Corners are posed
            // here, during the draw, because the palette is emptied afterwards.
            if (layout.format & kVertexSkinned)
                m_corners.push_back(Blend(static_cast<const CSkinnedVertex*>(vertices)[corner]));
            else
                m_corners.push_back(glm::make_vec3(static_cast<const CXFileVertex*>(vertices)[corner].position));
        }
    }

    std::vector<glm::vec3> m_corners;

private:
    // Sums the vertex as moved by four matrices, each times its weight. A slot with weight 0 is
    // still looked up, and at() throws if its index lies outside the palette.
    glm::vec3 Blend(const CSkinnedVertex& vertex) const
    {
        glm::vec3 posed(0.0f);
        for (int bone = 0; bone < 4; ++bone)
        {
            const glm::mat4& matrix = GetVertexBlendMatrices().at(static_cast<std::size_t>(vertex.blendIndices[bone]));
            // With w at 1 the matrix's translation counts; a w of 0 would leave the bones'
            // movement out.
            posed += glm::vec3(matrix * glm::vec4(glm::make_vec3(vertex.position), 1.0f)) * vertex.blendWeights[bone];
        }
        return posed;
    }

    int m_blend;
};

// Half way into the wave, drawn by a device that blends and by one that
// does not: the same corners; the blending device's palette is let go after.
TEST_F(AnimatedMeshTypeTest, ADeviceThatBlendsPosesTheSkinAsTheSoftwareDoes)
{
    CAnimatedMeshType& type = Load("strip", XFile("strip.x"));
    std::unique_ptr<C3dObject> object(type.CreateInstance(*m_graphics));
    object->SetAnimationTime(0.0f);
    // The first time set merely starts the clock, so this call moves the set to 1 s, half of its 2
    // s period, where Bone2 is at x 2.
    object->SetAnimationTime(1.0f);
    object->Update();
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), glm::vec3(3.0f, 0.0f, 1.0f));
    // Both draws below use the frames posed here, so a difference in the corners can come from the
    // skinning alone.
    type.UpdateFrames(world);
    CPosingDevice software(0);
    CPosingDevice blending(4);
    type.Draw(*m_graphics, software, world, 0.0f, 0, 0);
    type.Draw(*m_graphics, blending, world, 0.0f, 0, 0);
    ASSERT_EQ(blending.GetDraws().size(), 1u);
    EXPECT_EQ(blending.GetDraws()[0].layout.format, kVertexSkinned);
    EXPECT_NE(software.GetDraws()[0].layout.format, kVertexSkinned);
    EXPECT_TRUE(blending.GetVertexBlendMatrices().empty());
    // The strip's two triangles give six corners.
    ASSERT_EQ(blending.m_corners.size(), 6u);
    ASSERT_EQ(software.m_corners.size(), 6u);
    for (std::size_t corner = 0; corner < 6; ++corner)
    {
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(blending.m_corners[corner][axis], software.m_corners[corner][axis], 1e-5f) << corner;
    }
    // The second bone has moved 2 along x by then, and the world 3 more.
    EXPECT_NEAR(blending.m_corners[2].x, 5.0f, 1e-5f);
}

TEST_F(AnimatedMeshTypeTest, TheSkinFollowsItsBonesAsTheObjectPlays)
{
    CAnimatedMeshType& type = Load("strip", XFile("strip.x"));
    // Root, Bone1 and Bone2 come from the file; the fourth is a frame above them, at index 0.
    ASSERT_EQ(type.GetFrames().size(), 4u);
    std::unique_ptr<C3dObject> object(type.CreateInstance(*m_graphics));
    EXPECT_EQ(type.GetInstanceCount(), 1);
    object->SetAnimationTime(0.0f);
    object->SetAnimationTime(1.0f);
    object->Update();
    type.Draw(*m_graphics, Device(), glm::mat4(1.0f), 0.0f, 0, 0);
    // Software skinning writes the posed vertices into the container's mesh, so the result can be
    // read there after the draw.
    const CXFileMesh& drawn = type.GetContainer(0).mesh;
    // Vertex 2 hangs on Bone2 and moves from x 0 to 2 while its y stays 2; vertex 1 hangs on
    // Bone1, which no key moves, and keeps x 1.
    EXPECT_NEAR(drawn.vertices[2].position[0], 2.0f, 1e-5f);
    EXPECT_NEAR(drawn.vertices[2].position[1], 2.0f, 1e-5f);
    EXPECT_NEAR(drawn.vertices[1].position[0], 1.0f, 1e-5f);
    object.reset();
    EXPECT_EQ(type.GetInstanceCount(), 0);
    // One release more than there were instances must leave the count at 0, not below.
    type.ReleaseInstance();
    EXPECT_EQ(type.GetInstanceCount(), 0);
}

// The first play of set 1 fades it in by t + 1; a second play half way
// swaps the tracks back from then.
TEST_F(AnimatedMeshTypeTest, PlayAnimationCrossFadesOverASecondAndSwapsBackMidFade)
{
    // The second set, Rest, gets index 1 and gives PlayAnimation something to fade to.
    Write("two.x", std::string(kWavingStrip) + "AnimationSet Rest { Animation { { Bone2 } AnimationKey { 2; 1; "
                                               "0;3;0,2,0;;; } } }\n");
    CAnimatedMeshType& type = Load("two", XFile("two.x"));
    CAnimationController& controller = *type.GetController();
    // Starts at 5 s so that a fade timed from 0 instead of from the controller's present time
    // would show.
    controller.AdvanceTime(5.0);
    type.PlayAnimation(1);
    controller.AdvanceTime(0.5);
    // At 5.5 s set 1 is half faded in on track 1; playing it again puts it on track 0, with a new
    // fade that ends at 6.5 s.
    type.PlayAnimation(1);
    EXPECT_EQ(controller.GetTrack(0).set, 1);
    controller.AdvanceTime(1.0);
    // At 6.5 s the second fade is complete: track 1 is off, and track 0 has full weight and normal
    // speed.
    EXPECT_FALSE(controller.GetTrack(1).enabled);
    EXPECT_TRUE(controller.GetTrack(0).enabled);
    EXPECT_FLOAT_EQ(controller.GetTrack(0).weight, 1.0f);
    EXPECT_FLOAT_EQ(controller.GetTrack(0).speed, 1.0f);
    // The sets are 0 and 1, so 2 and -1 lie just outside on either side.
    for (int missing : {2, -1})
        type.PlayAnimation(missing);
    // Zero shows both that the missing sets queued no events and that those of the earlier fades
    // are used up.
    EXPECT_EQ(controller.GetEventCount(), 0);
}

// The registry names a file's controller by its lower-case path.
TEST_F(AnimatedMeshTypeTest, AnAnimationFileAddsTheSetsOfTheTypeThatLoadedIt)
{
    // Has to come first: the animation file named below is looked up among the files that types
    // have loaded.
    Load("strip", XFile("strip.x"));
    std::string path = m_folder / "STRIP.x";
    CAnimatedMeshType& type = Load("dancer", XFile("dance.x") + " xAnimationFile = \"" + path + "\"");
    EXPECT_EQ(type.GetAnimationFileCount(), 1);
    const CAnimationController& controller = *type.GetController();
    // One set of its own from dance.x and one taken over from strip.x; the added set, index 1, is
    // put on track 1.
    EXPECT_EQ(controller.GetSetCount(), 2);
    EXPECT_EQ(controller.GetTrack(1).set, 1);
    // No type has loaded this file, so nothing is added and the type keeps its own set.
    CAnimatedMeshType& lonely = Load("lonely", XFile("strip.x") + " xAnimationFile = \"nowhere.x\"");
    EXPECT_EQ(lonely.GetAnimationFileCount(), 0);
    EXPECT_EQ(lonely.GetController()->GetSetCount(), 1);
}

TEST_F(AnimatedMeshTypeTest, ABoneWithoutFrameLeavesItsMeshAndTheLaterOnesWithoutBones)
{
    // Makes a mesh of one triangle whose first vertex is bound to the named bone, so that the
    // three meshes differ in that name alone.
    const auto mesh = [](const char* bone) {
        return std::string("Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n SkinWeights { \"") + bone +
               "\"; 1; 0; 1; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; } }\n";
    };
    Write("broken.x", std::string("xof 0303txt 0032\nFrame Bone {\n") + mesh("Bone") + mesh("Nowhere") +
                          mesh("Bone") + "}\n");
    CAnimatedMeshType& type = Load("broken", XFile("broken.x"));
    // The bone's own frame has index 1 because index 0 is the frame above the file's.
    EXPECT_EQ(type.GetContainer(0).boneFrames, std::vector<int>{1});
    EXPECT_TRUE(type.GetContainer(1).boneFrames.empty());
    // This mesh names a frame that exists, yet it has no bones either: the search ends at the
    // first name not found.
    EXPECT_TRUE(type.GetContainer(2).boneFrames.empty());
    // Drawing must cope with meshes that list bones but have no frames for them.
    type.Draw(*m_graphics, Device(), glm::mat4(1.0f), 0.0f, 0, 0);
}

// Five bones on one face is more than the device blends, in two meshes.
TEST_F(AnimatedMeshTypeTest, TooManyInfluencesSkinInSoftwareWithOneLogLine)
{
    // Five bones share the same three vertices at 0.2 each, so the weights add up to 1 and the
    // single face depends on all five.
    std::string bones;
    for (const char* bone : {"A", "B", "C", "D", "E"})
        bones += std::string(" SkinWeights { \"") + bone + "\"; 3; 0,1,2; 0.2,0.2,0.2; 1,0,0,0, 0,1,0,0, 0,0,1,0, "
                                                          "0,0,0,1;; }\n";
    const std::string mesh = "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n" + bones + "}\n";
    // The nested frames give the five bone names something to match, and the same mesh stands
    // twice to show that the log line is not repeated.
    Write("crowd.x", "xof 0303txt 0032\nFrame A { Frame B { Frame C { Frame D { Frame E {} } } } }\n" + mesh + mesh);
    CAnimatedMeshType& type = Load("crowd", XFile("crowd.x"));
    EXPECT_EQ(type.GetContainer(0).maxFaceInfluences, 5);
    EXPECT_TRUE(type.GetContainer(0).softwareSkinning);
    EXPECT_TRUE(type.GetContainer(1).softwareSkinning);
    // The strip's faces depend on two bones each, which the same device can blend.
    EXPECT_FALSE(AnimatedModelsTest::Load("strip", XFile("strip.x")).GetContainer(0).softwareSkinning);
    EXPECT_EQ(CAllocateHierarchy::GetSoftwareSkinningLogCount(), 1);
}

TEST_F(AnimatedMeshTypeTest, APickRayMeetsTheFirstMeshInFrameOrder)
{
    Write("floor.x", "xof 0303txt 0032\nFrame Up { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,5,1;; }\n"
                     " Mesh { 3; -1;-1;0;, 1;-1;0;, -1;1;0;; 1; 3;0,1,2;; } }\n");
    CAnimatedMeshType& type = Load("floor", XFile("floor.x"));
    // Picking works on the combined matrices, so the frames have to be posed first; this puts the
    // triangle at z 5.
    type.UpdateFrames(glm::mat4(1.0f));
    // The point (-0.5, -0.5) lies inside the triangle, while (5, 5) below lies outside and gives
    // -1, the answer for a miss.
    EXPECT_FLOAT_EQ(type.Pick(glm::mat4(1.0f), glm::vec3(-0.5f, -0.5f, 0.0f), glm::vec3(0.0f), true), 10.0f);
    EXPECT_EQ(type.Pick(glm::mat4(1.0f), glm::vec3(5.0f, 5.0f, 0.0f), glm::vec3(0.0f), true), -1.0f);
    EXPECT_EQ(type.Intersect(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), nullptr, false), 0.0f);
}

TEST_F(AnimatedMeshTypeTest, AFileThatDoesNotReadLeavesNoFramesAndDrawsNothing)
{
    // The type is still made and can be found by name although its model file does not exist; it
    // just stays empty.
    CAnimatedMeshType& type = Load("missing", XFile("missing.x"));
    EXPECT_TRUE(type.GetFrames().empty());
    EXPECT_EQ(type.GetController(), nullptr);
    // There is neither a frame nor a controller here, so Draw must get by without both.
    type.Draw(*m_graphics, Device(), glm::mat4(1.0f), 0.0f, 0, 0);
    EXPECT_TRUE(Logged(LOG_MORVANE_ERROR, "Error opeing file: " + (m_folder / "missing.x")));
}

// Three materials: a texture beside the model with its normal map for the
// effect's "tex1", the run-time text's stand-in, and a texture not there.
TEST_F(AnimatedMeshTypeTest, TexturesComeFromTheModelsFolderWithNormalMapsForTheEffect)
{
    // The pixels do not matter, since the checks look at names and sizes alone.
    const auto grey = [](int, int) { return std::array<int, 4>{128, 128, 128, 255}; };
    Write("cloth_color.tga", MakeTgaOf(4, 4, grey));
    Write("cloth_normal.tga", MakeTgaOf(4, 4, grey));
    Write("text.tga", MakeTgaOf(16, 8, grey));
    // Declaring the sampler "tex1" is what makes the type look for a normal map beside the colour
    // texture.
    Write("normals.fx", "@common\nuniform sampler2D tex0;\nuniform sampler2D tex1;\n@technique Default\n"
                        "@vertex\nvoid main() {}\n@fragment\nvoid main() {}\n");
    const auto material = [](const char* texture) {
        return std::string("Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"") + texture + "\"; } }\n";
    };
    // Materials name their textures without a folder, so the full paths checked below show that
    // the model's folder was put in front. The one face uses material 0; the other two are there
    // to be loaded.
    Write("banner.x", "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n MeshMaterialList { 3; 1; 0;;\n" +
                          material("cloth_color.tga") + material("text.tga") + material("gone.tga") + "} }\n");
    CAnimatedMeshType& type =
        Load("banner", XFile("banner.x") + " effectFile = \"" + (m_folder / "normals.fx") + "\" effect = \"normals\"");
    const CMeshContainer& banner = type.GetContainer(0);
    const CTextureHandler& textures = m_graphics->GetTextureHandler();
    ASSERT_EQ(banner.textures.size(), 3u);
    EXPECT_EQ(std::string(textures.GetTextureName(banner.textures[0]).GetCharPtr()), m_folder / "cloth_color.tga");
    // The file is not named in the model: its name comes from cloth_color.tga with "color"
    // replaced by "normal".
    EXPECT_GE(textures.GetTextureIndex((m_folder / "cloth_normal.tga").c_str()), 0);
    EXPECT_EQ(banner.mesh.materials[1].textureFile, (m_folder / "text.tga").c_str());
    // The size is that of text.tga, 16 by 8, chosen unequal so that swapped sides would show.
    EXPECT_EQ(type.GetTextWidth(), 16);
    EXPECT_EQ(type.GetTextHeight(), 8);
    // A texture that is not found leaves the index at -1 and the material's file name empty, and
    // the draw below must accept that.
    EXPECT_EQ(banner.textures[2], -1);
    EXPECT_TRUE(banner.mesh.materials[2].textureFile.IsEmpty());
    type.Draw(*m_graphics, Device(), glm::mat4(1.0f), 0.0f, 0, 0);
}

TEST(AnimatedMeshTypeFileNames, TheFolderEndsAtTheLastSeparatorAndIsEmptyWithoutOne)
{
    // Both kinds of slash count, whichever comes last, and the folder keeps its closing separator
    // so that a file name can be appended directly.
    EXPECT_EQ(GetXFileFolder("gfx\\models/flag.x"), "gfx\\models/");
    EXPECT_EQ(GetXFileFolder("gfx/models\\flag.x"), "gfx/models\\");
    EXPECT_EQ(GetXFileFolder("flag.x"), "");
    EXPECT_EQ(CAllocateHierarchy::GetFileName("a/b\\text.tga"), "text.tga");
    // Unlike the folder, the file name is cut after the last backslash alone, so a forward slash
    // stays part of it.
    EXPECT_EQ(CAllocateHierarchy::GetFileName("a\\b/text.tga"), "b/text.tga");
    EXPECT_EQ(CAllocateHierarchy::GetFileName("text.tga"), "text.tga");
}

TEST(AnimationRegistryTest, ANameRegisteredAgainKeepsItsPlaceAndTakesTheNewController)
{
    CAnimationRegistry registry;
    // The two controllers are made alike, so they can be told apart by address alone, which is
    // what the checks compare.
    auto first = std::make_shared<CAnimationController>(1, 1, 2, 1);
    auto second = std::make_shared<CAnimationController>(1, 1, 2, 1);
    registry.Register("a.x", first);
    EXPECT_EQ(registry.Find("a.x"), first.get());
    EXPECT_EQ(registry.Find("b.x"), nullptr);
    // Registering under a known name replaces the controller instead of leaving the first one to
    // be found.
    registry.Register("a.x", second);
    EXPECT_EQ(registry.Find("a.x"), second.get());
    registry.Clear();
    EXPECT_EQ(registry.Find("a.x"), nullptr);
}
} // namespace
