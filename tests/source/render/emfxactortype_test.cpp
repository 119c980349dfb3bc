/*
 * Checks how an actor type turns its keys into motions, effect names and drawable mesh parts, and
 * what is left when the actor is absent or unloaded. Most tests read a type from a line of keys
 * and then query it. The vertex and index builders are static, so they are called directly on a
 * mesh of the loaded actor, without going through the buffers.
 */
#include "source/render/emfxactortype.h"

#include <memory>

#include <gtest/gtest.h>

#include "morvanelib/graphics/actor.h"
#include "morvanelib/graphics/effecthandler.h"
#include "morvanelib/graphics/shadereffect.h"
#include "morvanelib/graphics/vertexdeclaration.h"
#include "morvanelib/log/logchanneltable.h"
#include "source/render/emfxactorobject.h"
#include "tests/source/render/actortypefixture.h"

namespace
{
// The plain keys give a speed of 1, and the later block of the same name raises idle to 1.5. A
// motion whose file cannot be opened, like a name in another case, is found with a null motion, so
// callers must check the pointer.
TEST_F(ActorTypeTest, TheMotionKeysNameTheirMotionsAndALaterAnimationBlockReplacesOne)
{
    const std::string reach = Path("reach.txt");
    CEMFXActorType& type = Read("idle = \"" + reach + "\" move = \"" + reach + "\" attack = \"" + reach +
                                "\" animation = { name = \"idle\" file = \"" + reach +
                                "\" defaultAnimationTime = 1.5 } animation = { name = \"wave\" file = \"missing.txt\" }");
    ASSERT_NE(type.GetActor(), nullptr);
    for (const char* name : {"move", "attack"})
        EXPECT_FLOAT_EQ(type.FindMotion(name).speed, 1.0f) << name;
    EXPECT_FLOAT_EQ(type.FindMotion("idle").speed, 1.5f);
    EXPECT_EQ(type.FindMotion("wave").motion, nullptr);
    EXPECT_EQ(type.FindMotion("Idle").motion, nullptr);
    EXPECT_TRUE(Logged(LOG_MORVANE_ERROR, "Motion file missing.txt: cannot be opened"));
}

// Without any key both defaults apply. An effect file alone also serves as the effect's name,
// while a name alone keeps the default file.
TEST_F(ActorTypeTest, TheEffectDefaultsFollowWhatWasGiven)
{
    const struct
    {
        std::string keys;
        const char* file;
        const char* name;
    } cases[] = {{"", "gfx\\FX\\avatar.fx", "avatar"},
                 {"effectFile = \"gfx\\FX\\m.fx\"", "gfx\\FX\\m.fx", "gfx\\FX\\m.fx"},
                 {"effect = \"mine\"", "gfx\\FX\\avatar.fx", "mine"}};
    for (const auto& test : cases) {
        const CEMFXActorType& type = Read(test.keys);
        EXPECT_EQ(type.GetEffectFile(), CString(test.file)) << test.keys;
        EXPECT_EQ(type.GetEffectName(), CString(test.name)) << test.keys;
    }
}

TEST_F(ActorTypeTest, EachSubMeshIsAPartWithItsPaletteTexturesAndTheMaterialsTechnique)
{
    const CEMFXActorType& type = ReadWithEffect();
    ASSERT_EQ(type.GetMeshParts().size(), 1u);
    const CActorMeshPart& part = *type.GetMeshParts()[0];
    // The part's palette lists actor nodes: its single entry is node 1, so that node has palette
    // place 0.
    EXPECT_EQ(part.nodes, std::vector<int>{1});
    EXPECT_EQ(part.technique, CString("Skin"));
    EXPECT_GE(part.textures[0], 0);
    // A texture slot without a texture holds -1; loaded ones hold a handle from 0 up.
    EXPECT_EQ(part.textures[1], -1);
    EXPECT_GE(part.textures[2], 0);
    EXPECT_EQ(part.buffers.m_vertexCount, 4);
    EXPECT_EQ(part.buffers.m_primitiveCount, 2);
    EXPECT_EQ(part.buffers.m_layout.stride, 80);
}

TEST_F(ActorTypeTest, InfluencesTakeTheirPlaceInThePaletteOr255AndAStaticTypeNone)
{
    const CEMFXActorType& type = Read("");
    const CActorMesh& mesh = type.GetActor()->GetMeshes()[0];
    const std::vector<CSkinnedVertex> skinned = CEMFXActorType::BuildVertices(mesh, mesh.subMeshes[0], false);
    // Blend indices are places in the part's palette, not node numbers. An influence that has no
    // place there gets 255 but keeps its weight, 1 here and 0.75 for the second influence of
    // vertex 2.
    EXPECT_EQ(skinned[0].blendIndices[0], 255.0f);
    EXPECT_EQ(skinned[0].blendWeights[0], 1.0f);
    EXPECT_EQ(skinned[1].blendIndices[0], 0.0f);
    EXPECT_EQ(skinned[2].blendIndices[1], 255.0f);
    EXPECT_EQ(skinned[2].blendWeights[1], 0.75f);
    EXPECT_EQ(skinned[2].blendWeights[2], 0.0f);
    EXPECT_EQ(skinned[3].uv[0], 1.0f);
    EXPECT_EQ(skinned[3].tangent[3], 1.0f);
    // For a static type every weight is zero.
    for (const CSkinnedVertex& vertex : CEMFXActorType::BuildVertices(mesh, mesh.subMeshes[0], true)) {
        for (const float weight : vertex.blendWeights)
            EXPECT_EQ(weight, 0.0f);
    }
    EXPECT_EQ(CEMFXActorType::BuildIndices(mesh, mesh.subMeshes[0]), (std::vector<std::uint16_t>{0, 1, 2, 1, 3, 2}));
}

TEST_F(ActorTypeTest, ATypeWithoutItsActorMakesNoInstances)
{
    // A file that cannot be read leaves the type in place with a null actor, and CreateInstance
    // then returns null, so callers must check for it.
    CEMFXActorType& missing = Read("actorfile = \"no/actor.txt\"", false);
    EXPECT_EQ(missing.GetActor(), nullptr);
    EXPECT_TRUE(Logged(LOG_KERNEL_DEBUG, "Failed to read actor file: no/actor.txt."));
    EXPECT_EQ(missing.CreateInstance(*m_graphics), nullptr);
    EXPECT_EQ(Read("", false).CreateInstance(*m_graphics), nullptr);
    EXPECT_TRUE(Logged(LOG_MORVANE_ERROR, "No actor to make an instance of: actor2"));
}

TEST_F(ActorTypeTest, UnloadingDropsTheActorAndLoadingBringsItBack)
{
    CEMFXActorType& type = ReadWithEffect();
    // Unload empties the actor and the parts but keeps the type itself; Load then restores actor,
    // parts and motions without the type file being read again.
    type.Unload(*m_graphics);
    EXPECT_EQ(type.GetActor(), nullptr);
    EXPECT_TRUE(type.GetMeshParts().empty());
    type.Load(*m_graphics);
    EXPECT_NE(type.GetActor(), nullptr);
    EXPECT_EQ(type.GetMeshParts().size(), 1u);
    EXPECT_NE(type.FindMotion("idle").motion, nullptr);
}
} // namespace
