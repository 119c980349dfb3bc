/*
 * Loads billboard types from files written into a temporary folder, then checks their settings,
 * drawing and hit tests on a null device. Drawing is judged by the technique and uniform values
 * left in the effect. The strip's two frames are opaque exactly where the other is clear, so using
 * the wrong frame turns a hit into a miss. Tests that draw or hit-test render one frame first,
 * which sets the view those calls work with.
 */
#include "morvanelib/graphics/billboardtype.h"

#include <array>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/billboardobject.h"
#include "morvanelib/graphics/camerafacing.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/shadereffect.h"
#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/morvanelib/graphics/texturebytes.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace
{
using CTexel = std::array<std::uint8_t, 4>;

// Two frames of 4 x 4 texels: the first is clear in its top left quarter
// only, the second opaque there only.
CTexel TwoFrames(int x, int y)
{
    // The modulo gives the column inside the frame, so both frames share one rule: x = 5, y = 1 is
    // column 1 of the second frame and lies in its top left quarter.
    const bool topLeft = x % 4 < 2 && y < 2;
    const bool opaque = x < 4 ? !topLeft : topLeft;
    return {200, 40, 40, static_cast<std::uint8_t>(opaque ? 255 : 0)};
}

class BillboardTypeTest : public NullGraphicsTest
{
protected:
    BillboardTypeTest()
    {
        // Each stream is a temporary that closes at the end of its statement, so all three files
        // are complete before ReadTypeFile and the startup load need them.
        std::ofstream(m_folder / "frames.tga", std::ios::binary) << MakeTgaOf(8, 4, TwoFrames);
        // The shaders do nothing. The techniques and uniforms need to exist by name, so that a
        // draw can set them and a test read them back.
        std::ofstream(m_folder / "board.fx") << "@common\nuniform mat4 ViewProjectionMatrix;\nuniform mat4 WorldMatrix;\n"
                                                "uniform float vXOffset;\nuniform float vFlip;\nuniform sampler2D tex0;\n"
                                                "@technique standard\n@vertex\nvoid main() {}\n@fragment\nvoid main() {}\n"
                                                "@technique selected\n@vertex\nvoid main() {}\n@fragment\nvoid main() {}\n";
        std::ofstream(m_folder / "boards.gfx")
            << "objectTypes = {\n"
            << " billboardType = { name = \"plain\" }\n"
            << " billboardType = { name = \"strip\" textureFile = \"" << m_folder / "frames.tga"
            << "\" noOfFrames = 2 scale = 10 offset = 2 effect = \"Board\" effectFile = \"" << m_folder / "board.fx"
            << "\" font_size = 3 offset2 = { 1 2 3 } }\n"
            << "}\n";
        Make();
        EXPECT_TRUE(m_graphics->ReadTypeFile((m_folder / "boards.gfx").c_str()));
        m_graphics->LoadStartupTypes();
        m_view = m_graphics->AddCamera({0, 0}, {1024, 768}, glm::vec3(0.0f, 0.0f, -100.0f), glm::vec3(0.0f),
                                       glm::vec3(0.0f, 1.0f, 0.0f), false, 0.8f, 1024.0f / 768.0f, 1.0f, 1000.0f, 1);
    }

    CBillboardType& Find(const char* name) { return *dynamic_cast<CBillboardType*>(m_graphics->FindObjectType(name)); }

    // Makes the camera the current view, as a frame's pass does.
    void RenderWith(C3dObject& object)
    {
        C3dObjectGroup scene;
        scene.AddToDrawList(&object);
        m_graphics->RenderFrame(*m_view, scene.GetRoot(), true);
        scene.ClearDrawList();
    }

    CShaderEffect& Effect() { return *m_graphics->GetEffectHandler().FindEffect("Board"); }

    std::vector<float> Value(const char* name) { return Effect().GetValues().at(name).floats; }

    CTempDirectory m_folder;
    CCameraView* m_view = nullptr;
};

TEST_F(BillboardTypeTest, WithoutKeysItIsASquareOfTwoByTwoDrawnByTheBillboardEffect)
{
    const CBillboardType& plain = Find("plain");
    EXPECT_EQ(plain.GetEffectName(), CString("Billboard"));
    EXPECT_EQ(plain.GetEffectFile(), CString("gfx/FX/billboard.fx"));
    EXPECT_EQ(plain.GetFrameCount(), 1);
    EXPECT_EQ(plain.GetFont(), nullptr);
    const CVertexIndexBuffer& quad = plain.GetQuad();
    ASSERT_EQ(quad.m_vertexBytes.size(), 4 * 5 * sizeof(float));
    std::array<float, 20> vertices;
    std::memcpy(vertices.data(), quad.m_vertexBytes.data(), sizeof(vertices));
    // Each vertex is a position and a texture coordinate, in the order bottom left, top left,
    // bottom right, top right. v is 1 at the bottom, and u stays 0 on the right because the frame
    // has no width.
    EXPECT_EQ(vertices, (std::array<float, 20>{-1, -1, 0, 0, 1, -1, 1, 0, 0, 0, 1, -1, 0, 0, 1, 1, 1, 0, 0, 0}))
        << "no texture: the frame is 0 wide";
    EXPECT_EQ(quad.m_primitiveCount, 2);

    const CBillboardType& strip = Find("strip");
    EXPECT_FLOAT_EQ(strip.GetFrameWidth(), 0.5f);
    EXPECT_FLOAT_EQ(strip.GetFontSize(), 3.0f);
    EXPECT_EQ(strip.GetCaptionOffset(), glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST_F(BillboardTypeTest, TheStateChoosesTheTechniqueAndTheFrameTheStripOffset)
{
    CBillboardType& strip = Find("strip");
    std::unique_ptr<C3dObject> object(strip.CreateInstance(*m_graphics));
    object->Show();
    RenderWith(*object);
    // Bit 0 of the state tells these cases apart: 1 and 0x10001 have it and give selected, 0 and 2
    // lack it and give standard. The offset is the frame times the frame width, 1 x 0.5 = 0.5,
    // while frame -1 gives 0.
    const struct
    {
        int state;
        int frame;
        bool flip;
        const char* technique;
        float xOffset;
    } cases[] = {
        {0, 0, false, "standard", 0.0f},
        {1, 1, false, "selected", 0.5f},
        {0x10001, -1, true, "selected", 0.0f},
        {2, 1, true, "standard", 0.5f},
    };
    for (const auto& c : cases)
    {
        CBillboardLook look;
        look.state = c.state;
        look.frame = c.frame;
        look.flip = c.flip;
        strip.DrawBillboard(*m_graphics, Device(), glm::mat4(1.0f), look);
        EXPECT_EQ(Effect().GetTechnique(), CString(c.technique)) << c.state;
        EXPECT_EQ(Value("vXOffset"), std::vector<float>{c.xOffset}) << c.frame;
        EXPECT_EQ(Value("vFlip"), std::vector<float>{c.flip ? -1.0f : 1.0f});
    }
}

// The offset moves the square along its own x axis, which the angle turns:
// a quarter turn takes it up.
TEST_F(BillboardTypeTest, TheOffsetIsTurnedWithTheSquareAndFacesTheCamera)
{
    CBillboardType& strip = Find("strip");
    std::unique_ptr<C3dObject> object(strip.CreateInstance(*m_graphics));
    object->Show();
    RenderWith(*object);
    CBillboardLook look;
    // A quarter turn carries the type's offset from (2, 0) to (0, 2), so the world position (5, 6,
    // 7) ends up at (5, 8, 7).
    look.angle = 1.5707964f;
    glm::mat4 world(1.0f);
    world[3] = glm::vec4(5.0f, 6.0f, 7.0f, 1.0f);
    strip.DrawBillboard(*m_graphics, Device(), world, look);
    const std::vector<float> matrix = Value("WorldMatrix");
    ASSERT_EQ(matrix.size(), 16u);
    EXPECT_NEAR(matrix[12], 5.0f, 1e-5f);
    EXPECT_NEAR(matrix[13], 8.0f, 1e-5f);
    EXPECT_NEAR(matrix[14], 7.0f, 1e-5f);
}

// The square of the strip's frame (4 x 4 texels, so as wide as high) spans
// 20 units in the middle of the screen.
TEST_F(BillboardTypeTest, AHitNeedsAnOpaqueTexelOfTheDrawnFrameStrictlyInsideTheSquare)
{
    CBillboardType& strip = Find("strip");
    std::unique_ptr<C3dObject> object(strip.CreateInstance(*m_graphics));
    object->Show();
    RenderWith(*object);
    // Scale 10 stretches the square that runs from -1 to 1, hence the half sizes of 10 for the
    // plate.
    const std::optional<CScreenRect> square = ProjectCameraFacingPlate(
        *m_view->camera.GetViewMatrix(), *m_view->camera.GetProjectionMatrix(), glm::vec3(0.0f), 10.0f, 10.0f,
        {1024, 768});
    ASSERT_TRUE(square);
    const float width = square->right - square->left;
    const float height = square->bottom - square->top;
    // An eighth of a side is the middle of a texel, as four texels span the side: 4 / 8 = 0.5
    // falls in texel 0, and the bottom right point at 3.5 in texel 3.
    const float topLeftX = square->left + width / 8.0f;
    const float topLeftY = square->top + height / 8.0f;
    const float bottomRightX = square->right - width / 8.0f;
    const float bottomRightY = square->bottom - height / 8.0f;
    const glm::mat4 world(1.0f);
    EXPECT_FALSE(strip.HitTest(*m_graphics, topLeftX, topLeftY, world, 0)) << "clear in frame 0";
    EXPECT_TRUE(strip.HitTest(*m_graphics, bottomRightX, bottomRightY, world, 0));
    EXPECT_TRUE(strip.HitTest(*m_graphics, topLeftX, topLeftY, world, 1)) << "opaque in frame 1";
    EXPECT_FALSE(strip.HitTest(*m_graphics, bottomRightX, bottomRightY, world, 1));
    // Frame 0 is opaque across its whole width at this height, so these two misses come from the
    // position and not from a clear texel.
    EXPECT_FALSE(strip.HitTest(*m_graphics, square->left, bottomRightY, world, 0)) << "the border";
    EXPECT_FALSE(strip.HitTest(*m_graphics, square->left - 1.0f, bottomRightY, world, 0));

    auto* billboard = dynamic_cast<CBillboardObject*>(object.get());
    ASSERT_NE(billboard, nullptr);
    // The layer picks the frame: with layer 1 the top left point hits, which frame 0 would not
    // allow.
    billboard->SetLayer(1);
    EXPECT_EQ(billboard->HitTest(topLeftX, topLeftY), 1.0f);
    EXPECT_EQ(billboard->HitTest(bottomRightX, bottomRightY), -1.0f);
}

TEST_F(BillboardTypeTest, AClearTexelIsTransparentWhateverItsColour)
{
    const CBillboardType& strip = Find("strip");
    EXPECT_TRUE(strip.IsTransparentAt(0, 0, 0));
    EXPECT_FALSE(strip.IsTransparentAt(3, 3, 0));
    EXPECT_FALSE(strip.IsTransparentAt(0, 0, 1));
    // Frame 5 would start at column 5 x 4 = 20 of a texture 8 wide, so no texel exists there and
    // the answer is transparent.
    EXPECT_TRUE(strip.IsTransparentAt(0, 0, 5)) << "outside the texture";
    EXPECT_TRUE(Find("plain").IsTransparentAt(0, 0, 0)) << "no texture";
}
} // namespace
