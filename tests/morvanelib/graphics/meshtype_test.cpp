/*
 * Checks how a mesh type turns an .x file into parts, textures, bounds, heights and ray hits. The
 * fixture writes its meshes and effects into a temporary folder; Load then wraps the given keys in
 * a type file, reads it and runs the start-up load, so the type it returns has already been
 * through its loading. Tests question that type directly and turn texture slots back into file
 * names through the texture handler. The last test goes further, taking an object through a drawn
 * frame, an unload and a second load.
 */
#include "morvanelib/graphics/meshtype.h"

#include <algorithm>
#include <fstream>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/camera.h"
#include "morvanelib/graphics/meshsubset.h"
#include "morvanelib/graphics/objecttype.h"
#include "morvanelib/graphics/texturehandler.h"
#include "morvanelib/log/logchanneltable.h"
#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace
{
// Two triangles of two materials, the second textured: a slope rising
// from height 0 at x 0 to height 4 at x 2, over z 0 to 2.
const char* const kSlope = "xof 0303txt 0032\n"
                           "Mesh { 4; 0;0;0;, 2;4;0;, 2;4;2;, 0;0;2;;\n"
                           " 2; 3;0,2,1;, 3;0,3,2;;\n"
                           " MeshMaterialList { 2; 2; 0, 1;;\n"
                           "  Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; }\n"
                           "  Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"tank_color.tga\"; } }\n"
                           " }\n"
                           "}\n";

// The effect text is in two pieces so that another sampler can be declared between them:
// normals.fx gets "tex1" there, plain.fx does not.
const char* const kEffectHeader = "@common\nuniform sampler2D tex0;\n";
const char* const kEffectBody = "@technique Default\n@vertex\nvoid main() {}\n@fragment\nvoid main() {}\n";

class MeshTypeTest : public NullGraphicsTest
{
protected:
    MeshTypeTest()
    {
        std::ofstream(m_folder / "slope.x") << kSlope;
        std::ofstream(m_folder / "plain.fx") << kEffectHeader << kEffectBody;
        std::ofstream(m_folder / "normals.fx") << kEffectHeader << "uniform sampler2D tex1;\n" << kEffectBody;
        Make();
    }

    // The keys are spliced as raw text into the meshType block. Each call overwrites types.gfx and
    // registers the name "slope" again, so a test that loads in a loop takes a fresh reference on
    // each pass.
    CMeshType& Load(const std::string& keys)
    {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before ReadTypeFile opens it.
        std::ofstream(m_folder / "types.gfx") << "objectTypes = {\n meshType = { name = \"slope\" " << keys << " }\n}\n";
        EXPECT_TRUE(m_graphics->ReadTypeFile((m_folder / "types.gfx").c_str()));
        m_graphics->LoadStartupTypes();
        auto* type = dynamic_cast<CMeshType*>(m_graphics->FindObjectType("slope"));
        EXPECT_NE(type, nullptr);
        return *type;
    }

    std::string XFile(const char* name = "slope.x") const { return " xFile = \"" + (m_folder / name) + "\""; }

    // A negative slot means no texture and gives an empty string, which lets a test expect "" and
    // keeps -1 away from the texture handler.
    std::string SlotName(int slot) const
    {
        return slot < 0 ? std::string() : m_graphics->GetTextureHandler().GetTextureName(slot).GetCharPtr();
    }

    CTempDirectory m_folder;
};

TEST_F(MeshTypeTest, AFileThatDoesNotReadLeavesNoPartsAndNoHeight)
{
    // The header says "bin" where kSlope says "txt". The other name in the loop, missing.x, is not
    // written at all, so both an unreadable format and an absent file are tried.
    std::ofstream(m_folder / "binary.x") << "xof 0303bin 0032 ....";
    for (const char* name : {"binary.x", "missing.x"})
    {
        CMeshType& type = Load(XFile(name));
        EXPECT_EQ(type.GetPartCount(), 0) << name;
        EXPECT_EQ(type.GetHeightAt(0.0f, 0.0f), -1.0f) << name;
        // With the slope loaded, this ray would strike height 2 after travelling 8; with no parts
        // it gives -1, the same answer as a miss.
        EXPECT_EQ(type.Intersect({1.0f, 10.0f, 1.0f}, {0.0f, -1.0f, 0.0f}, nullptr, false), -1.0f) << name;
        EXPECT_TRUE(Logged(LOG_MORVANE_ERROR, "Error opeing file: " + (m_folder / name) + " [")) << name;
    }
}

TEST_F(MeshTypeTest, PartsFollowTheMaterialsAndTheBoundsTheVertices)
{
    CMeshType& type = Load(XFile());
    ASSERT_EQ(type.GetPartCount(), 2);
    // The first material names no texture and the type no effect, so both indices are -1.
    EXPECT_EQ(type.GetPart(0).GetTexture(0), -1);
    EXPECT_EQ(type.GetPart(0).GetEffectIndex(), -1);
    // Not found as written, so beside the .x file; no effect, no normal map.
    EXPECT_EQ(SlotName(type.GetPart(1).GetTexture(0)), m_folder / "tank_color.tga");
    EXPECT_EQ(type.GetPart(1).GetTexture(1), -1);
    EXPECT_NE(type.GetPart(0).GetId(), type.GetPart(1).GetId());
    // The corners follow the vertices: x from 0 to 2, y from 0 to 4, z from 0 to 2. The fourth
    // component is 0 in both.
    EXPECT_EQ(type.GetBoxMin(), glm::vec4(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(type.GetBoxMax(), glm::vec4(2.0f, 4.0f, 2.0f, 0.0f));
}

TEST_F(MeshTypeTest, TextureFilesReplaceEachPartsFirstTextures)
{
    // The repeated key fills the slots in the order written, first.tga in 0 and second.tga in 1.
    // This holds for both parts, including the one whose material had no texture.
    CMeshType& type = Load(XFile() + " textureFile = \"first.tga\" textureFile = \"second.tga\"");
    for (int index = 0; index < type.GetPartCount(); ++index)
    {
        EXPECT_EQ(SlotName(type.GetPart(index).GetTexture(0)), "first.tga") << index;
        EXPECT_EQ(SlotName(type.GetPart(index).GetTexture(1)), "second.tga") << index;
        EXPECT_EQ(type.GetPart(index).GetTexture(2), -1) << index;
    }
    // The replaced material texture is let go.
    EXPECT_LT(m_graphics->GetTextureHandler().GetTextureIndex((m_folder / "tank_color.tga").c_str()), 0);
}

TEST_F(MeshTypeTest, AnEffectFileWithoutEffectNameIsRegisteredUnderItsForwardSlashedPath)
{
    const std::string path = m_folder / "plain.fx";
    // The type file gets the path with backslashes, while the expected name is the path with
    // forward slashes.
    std::string backslashed = path;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    CMeshType& type = Load(XFile() + " effectFile = \"" + backslashed + "\"");
    EXPECT_EQ(type.GetEffectName(), CString(path.c_str()));
    ASSERT_EQ(type.GetPartCount(), 2);
    // An index above 0 tells a found effect from the -1 of a part without one, and both parts must
    // share it.
    EXPECT_GT(type.GetPart(0).GetEffectIndex(), 0);
    EXPECT_EQ(type.GetPart(0).GetEffectIndex(), type.GetPart(1).GetEffectIndex());
}

// Beside the .x file the normal map comes only for an effect reading
// "tex1"; a texture found as written brings it for any effect.
TEST_F(MeshTypeTest, NormalMapsFollowTheEffectAndWhereTheTextureWasFound)
{
    // The material in found.x names this file by its path, so the file has to exist for the
    // texture to be found as written. The normal maps are not created; only the names in the slots
    // are compared.
    const std::string found = m_folder / "found_color.tga";
    std::ofstream(found) << "not read";
    const std::string foundMaterial = std::string(kSlope).replace(std::string(kSlope).find("tank_color.tga"),
                                                                  std::string("tank_color.tga").size(), found);
    std::ofstream(m_folder / "found.x") << foundMaterial;
    const struct Case
    {
        const char* xFile;
        const char* effect;
        std::string normalMap;
    } cases[] = {{"slope.x", "normals.fx", m_folder / "tank_normal.tga"},
                 {"slope.x", "plain.fx", ""},
                 {"found.x", "plain.fx", m_folder / "found_normal.tga"}};
    for (const Case& c : cases)
    {
        CMeshType& type = Load(XFile(c.xFile) + " effectFile = \"" + (m_folder / c.effect) + "\"");
        ASSERT_EQ(type.GetPartCount(), 2) << c.xFile;
        EXPECT_EQ(SlotName(type.GetPart(1).GetTexture(1)), c.normalMap) << c.xFile << " " << c.effect;
        // Lets go of this case's mesh and textures before the next pass registers "slope" again.
        m_graphics->UnloadTypes(kLoadPhaseStartup);
    }
}

TEST_F(MeshTypeTest, NormalMapNamesKeepTheRuleAndShortNamesHaveNone)
{
    // The results fit a rule that cuts the last nine characters and appends "normal" and the
    // extension. "tank_color.dds" loses "color.dds"; "a/b_diffuse.tga" loses only "ffuse.tga" and
    // so keeps "di"; "abcd.dds" has eight characters, too few to cut, and gives an empty name.
    EXPECT_EQ(GetNormalMapName("tank_color.dds"), "tank_normal.dds");
    EXPECT_EQ(GetNormalMapName("a/b_color.tga"), "a/b_normal.tga");
    EXPECT_EQ(GetNormalMapName("a/b_diffuse.tga"), "a/b_dinormal.tga");
    EXPECT_EQ(GetNormalMapName("abcd.dds"), "");
}

TEST_F(MeshTypeTest, TheHeightIsThatOfTheNearestVertexTheLastOfEquals)
{
    CMeshType& type = Load(XFile());
    // No height is interpolated: the slope itself is at 3.8 here, but the nearest vertex, (2,4,0),
    // gives 4. On the next line the slope is at 0.2 and the vertex (0,0,2) gives 0.
    EXPECT_EQ(type.GetHeightAt(1.9f, 0.1f), 4.0f);
    EXPECT_EQ(type.GetHeightAt(0.1f, 1.9f), 0.0f);
    // Equally near (0,0,0) and (2,4,0); the second is visited later.
    EXPECT_EQ(type.GetHeightAt(1.0f, 0.0f), 4.0f);
}

TEST_F(MeshTypeTest, ARayHitsTheNearestTriangleOrMisses)
{
    CMeshType& type = Load(XFile());
    // The slope rises 2 for each 1 along x, so at x 1.5 it is 3 high and a ray from 10 travels 7.
    // At x 5 there is no triangle below.
    EXPECT_FLOAT_EQ(type.Intersect({1.5f, 10.0f, 0.5f}, {0.0f, -1.0f, 0.0f}, nullptr, false), 7.0f);
    EXPECT_EQ(type.Intersect({5.0f, 10.0f, 0.5f}, {0.0f, -1.0f, 0.0f}, nullptr, false), -1.0f);
}

TEST_F(MeshTypeTest, AnObjectIsInViewUntilItsBoundsLeaveTheFrustum)
{
    CMeshType& type = Load(XFile());
    CCamera camera(false, 0.785f, 1.0f, 1.0f, 100.0f);
    // The eye stands 20 before the mesh and looks along positive z. Moving the mesh by -40 in z
    // puts it behind the eye; the other places are far to the side, far above and far out along
    // the line of sight.
    camera.SetEye({1.0f, 2.0f, -20.0f});
    camera.SetTarget({1.0f, 2.0f, 0.0f});
    camera.UpdateView();
    const struct Case
    {
        glm::vec3 place;
        bool inView;
    } cases[] = {{{0.0f, 0.0f, 0.0f}, true},    {{0.0f, 0.0f, -40.0f}, false}, {{500.0f, 0.0f, 0.0f}, false},
                 {{0.0f, 500.0f, 0.0f}, false}, {{0.0f, 0.0f, 5000.0f}, false}};
    for (const Case& c : cases)
    {
        const glm::mat4 world = glm::translate(glm::mat4(1.0f), c.place);
        EXPECT_EQ(type.IsInView(&camera, world), c.inView) << c.place.x << " " << c.place.y << " " << c.place.z;
    }
}

TEST_F(MeshTypeTest, EachPartDrawsItsTrianglesOnceAndReloadsKeepTheMaterials)
{
    CMeshType& type = Load(XFile());
    // Counted after the first load, so the comparison at the end shows that a reload adds no
    // materials.
    const std::size_t materials = m_graphics->GetMaterials().size();
    C3dObjectGroup scene;
    C3dObject* object = m_graphics->CreateObjectOfType("slope", scene);
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->GetMeshPartCount(), 2);
    EXPECT_EQ(object->GetMeshParts()[1].materialIndex, type.GetPart(1).GetMaterialIndex());
    object->Show();
    scene.AddToDrawList(object);
    m_graphics->RenderFrame(*m_graphics->GetMainCamera(), scene.GetRoot(), true);
    // Each part holds one triangle, so draws of exactly one primitive are taken as the mesh's own
    // and draws of other sizes in the frame are left out.
    int indexedTriangles = 0;
    for (const CNullGraphicsDevice::CDraw& draw : Device().GetDraws())
        indexedTriangles += draw.primitives == 1 ? 1 : 0;
    EXPECT_EQ(indexedTriangles, 2);
    m_graphics->UnloadTypes(kLoadPhaseStartup);
    // Unloading empties the type but leaves it registered, so the same reference is used again
    // after the reload.
    EXPECT_EQ(type.GetPartCount(), 0);
    EXPECT_LT(m_graphics->GetTextureHandler().GetTextureIndex((m_folder / "tank_color.tga").c_str()), 0);
    m_graphics->LoadStartupTypes();
    EXPECT_EQ(type.GetPartCount(), 2);
    EXPECT_EQ(m_graphics->GetMaterials().size(), materials);
}
} // namespace
