/*
 * Exercises the OpenGL device by drawing simple shapes into small windows and reading the pixels
 * back. The tests cover clears and viewports, effect textures, rewritten vertex buffers, the alpha
 * test, skinned vertices, loss and reset of the device, and the screen modes. Most call Make for a
 * window and its graphics, draw one scene, and measure rectangles of the frame with
 * GetLargestDifference. The expected colours are chosen so that a wrong result differs clearly
 * from the right one, and a difference of 1 per channel is allowed for rounding.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "morvanelib/graphics/frameimage.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/openglsystem.h"
#include "morvanelib/graphics/screenvertex.h"
#include "morvanelib/graphics/shadereffect.h"
#include "morvanelib/graphics/textureimage.h"
#include "morvanelib/graphics/vertexdeclaration.h"
#include "morvanelib/graphics/vertexindexbuffer.h"
#include "morvanelib/settings/graphicssettings.h"
#include "tests/display/displaywindow.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/support/fixturepath.h"

namespace
{
const std::string kReferences = FixturePath("/graphics/");

// Stands in for the graphics' sleep function, so that waiting costs the tests no time.
void WaitForNothing(int) {}

// Draws the vertices' colours.
constexpr const char* kVertexColourEffect =
    "@common\n@technique Show\n@vertex\nin vec3 inPosition;\nin vec4 inColor;\nout vec4 colour;\n"
    "void main() { gl_Position = vec4(inPosition, 1.0); colour = inColor; }\n@fragment\n"
    "in vec4 colour;\nout vec4 outColor;\nvoid main() { outColor = colour; }\n";

// A windowed device in a window of that size, without samples unless asked.
class OpenGLDeviceTest : public DisplayTest
{
protected:
    // Only the settings are prepared here; a test may still change them, as the viewport test does
    // with the samples, as long as it does so before Make.
    OpenGLDeviceTest()
    {
        m_settings.SetFullScreen(false);
        m_settings.m_multisampling = 0;
        m_settings.m_videoMemory = 256;
    }

    void Make(int width, int height)
    {
        // The window must exist first, because the graphics are created on it. A failure leaves
        // m_graphics null.
        ASSERT_NE(MakeWindow(width, height), nullptr) << SDL_GetError();
        m_settings.SetWindowResolution(width, height);
        m_graphics = std::make_unique<CGraphics>(m_window, m_settings);
        m_graphics->SetSleepFunction(WaitForNothing);
    }

    void DrawCleared(int red, int green, int blue)
    {
        m_graphics->BeginScene(false);
        m_graphics->ClearToColor(red, green, blue);
        m_graphics->EndScene();
        EXPECT_EQ(m_graphics->Present(), kDeviceOk);
    }

    // An effect of the GLSL sections; null, with the compiler's text told,
    // when it fails.
    std::unique_ptr<CShaderEffect> MakeEffect(const char* source) const
    {
        // Create reports failure through a null result and this text. The check here does not stop
        // the test, so callers assert the pointer before they use it.
        CString error;
        std::unique_ptr<CShaderEffect> effect =
            CShaderEffect::Create(source, "test.fx", *m_graphics->GetDevice(), error);
        EXPECT_NE(effect, nullptr) << error.GetCharPtr();
        return effect;
    }

    // A scene cleared to the colour that draws both faces over everything.
    void BeginFlatScene(int red, int green, int blue)
    {
        // The scene is left open: the caller draws into it and must call EndScene itself. Without
        // culling, the winding of a strip's triangles does not matter.
        m_graphics->BeginScene(false);
        m_graphics->ClearToColor(red, green, blue);
        m_graphics->GetDevice()->SetRenderState(kStateCullMode, kCullNone);
        m_graphics->GetDevice()->SetRenderState(kStateZEnable, 0);
    }

    CFrameImage ReadFrame() const
    {
        CFrameImage frame;
        EXPECT_TRUE(m_graphics->GetDevice()->ReadFrame(frame));
        return frame;
    }

    // The largest channel difference of a rectangle from the colour.
    static int GetLargestDifference(const CFrameImage& frame, int left, int top, int right, int bottom,
                                    std::initializer_list<int> color)
    {
        // Right and bottom are exclusive, and an empty rectangle gives 0, which passes any limit.
        // Only as many channels are compared as the colour has values: a pixel 250, 0, 0, 4
        // against 255, 0, 0 gives 5, and its alpha is ignored.
        int largest = 0;
        for (int y = top; y < bottom; ++y)
        {
            for (int x = left; x < right; ++x)
            {
                const std::uint8_t* pixel = frame.GetPixel(x, y);
                int channel = 0;
                for (int value : color)
                    largest = std::max(largest, std::abs(pixel[channel++] - value));
            }
        }
        return largest;
    }

    CGraphicsSettings m_settings;
    // As a member of the derived class this is destroyed before the base class, which holds the
    // window.
    std::unique_ptr<CGraphics> m_graphics;
};

TEST_F(OpenGLDeviceTest, AClearedFrameReadsBackAsItsColour)
{
    Make(320, 240);
    EXPECT_LE(GetLargestDifference(ReadFrame(), 0, 0, 320, 240, {0, 0, 0, 255}), 1) << "creation shows black";
    DrawCleared(64, 128, 191);
    const CFrameImage frame = ReadFrame();
    // The size is asserted because the comparison below reads pixels up to 320 x 240 whatever the
    // frame holds.
    ASSERT_EQ(frame.width, 320);
    ASSERT_EQ(frame.height, 240);
    EXPECT_LE(GetLargestDifference(frame, 0, 0, 320, 240, {64, 128, 191, 255}), 1);
    EXPECT_TRUE(MatchesReference(frame, kReferences + "clear_320x240.png"));
}

TEST_F(OpenGLDeviceTest, AClearTouchesOnlyTheViewportCountedFromTheTop)
{
    for (int samples : {0, 4})
    {
        // Entry 0 stands for 2 samples, so entry 2 stands for 4. In the round with 0 samples no
        // entry matches and all 15 are marked unsupported.
        for (int index = 0; index < 15; ++index)
            CGraphicsSettings::GetMultisampleEntry(index).supported = index + 2 == samples;
        m_settings.m_multisampling = samples;
        Make(320, 240);
        DrawCleared(0, 0, 255);
        // OpenGL counts a viewport from the bottom, the device from the top. Were the two mixed
        // up, the red would appear in the lowest 60 rows instead of the uppermost.
        m_graphics->GetDevice()->SetViewport({0, 0, 160, 60, 0.0f, 1.0f});
        m_graphics->ClearToColor(255, 0, 0);
        m_graphics->Present();
        const CFrameImage frame = ReadFrame();
        EXPECT_LE(GetLargestDifference(frame, 0, 0, 160, 60, {255, 0, 0, 255}), 1) << samples;
        // This rectangle and the next cover everything outside the viewport: the right half at
        // full height, and the left half from row 60 down.
        EXPECT_LE(GetLargestDifference(frame, 160, 0, 320, 240, {0, 0, 255, 255}), 1) << samples;
        EXPECT_LE(GetLargestDifference(frame, 0, 60, 160, 240, {0, 0, 255, 255}), 1) << samples;
        // Each round makes a new window, so the old device goes first and its window after it. The
        // pointer is cleared so that nothing uses the destroyed window.
        m_graphics.reset();
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
}

// An effect's texture set to none must not read the texture that stage 0
// holds from an earlier draw: the screen shows the empty unit's black.
TEST_F(OpenGLDeviceTest, AnEffectTextureSetToNoneDoesNotReadStageZero)
{
    Make(64, 64);
    CGraphicsDevice& device = *m_graphics->GetDevice();
    std::unique_ptr<CShaderEffect> effect =
        MakeEffect("@common\nuniform sampler2D Picture;\n@technique Show\n@vertex\nin vec3 inPosition;\n"
                   "void main() { gl_Position = vec4(inPosition, 1.0); }\n@fragment\nout vec4 outColor;\n"
                   "void main() { outColor = vec4(texture(Picture, vec2(0.5)).rgb, 1.0); }\n");
    ASSERT_NE(effect, nullptr);
    CTextureImage white;
    // A single white pixel makes a leak from stage 0 visible as a white screen.
    white.levels.push_back({1, 1, 1, {255, 255, 255, 255}});
    std::unique_ptr<CTexture> stageTexture = device.CreateTexture(white);
    ASSERT_NE(stageTexture, nullptr);
    const CTexturedVertex screen[4] = {{-1.0f, -1.0f, 0.5f, 0.0f, 1.0f},
                                       {-1.0f, 1.0f, 0.5f, 0.0f, 0.0f},
                                       {1.0f, -1.0f, 0.5f, 1.0f, 1.0f},
                                       {1.0f, 1.0f, 0.5f, 1.0f, 0.0f}};
    // The blue background separates the outcomes: blue means the strip was not drawn, white that
    // stage 0 was read, black that the unit was empty.
    BeginFlatScene(0, 0, 255);
    device.SetTexture(0, stageTexture.get());
    effect->SetTexture("Picture", nullptr);
    effect->Begin(0);
    effect->BeginPass(0);
    device.DrawPrimitiveUP(EPrimitiveType::kTriangleStrip, 2, screen, kTexturedVertexLayout);
    effect->End();
    // The device must not keep the pointer, since the texture is destroyed when the test ends.
    device.SetTexture(0, nullptr);
    m_graphics->EndScene();
    EXPECT_LE(GetLargestDifference(ReadFrame(), 0, 0, 64, 64, {0, 0, 0, 255}), 1);
}

// Fills the holder with a screen-covering strip of the packed ARGB colour.
void FillScreen(CVertexIndexBuffer& holder, CGraphicsDevice& device, std::uint32_t color)
{
    // The corners are in clip space, where -1 to 1 spans the whole screen. The holder must have
    // room for these four vertices.
    const CScreenVertex screen[4] = {{-1.0f, -1.0f, 0.5f, color, 0.0f, 0.0f},
                                     {-1.0f, 1.0f, 0.5f, color, 0.0f, 0.0f},
                                     {1.0f, -1.0f, 0.5f, color, 0.0f, 0.0f},
                                     {1.0f, 1.0f, 0.5f, color, 0.0f, 0.0f}};
    std::uint8_t* bytes = holder.LockVertices();
    // A failed lock ends this helper only; the caller would go on and draw what the holder held
    // before.
    ASSERT_NE(bytes, nullptr);
    std::memcpy(bytes, screen, sizeof(screen));
    holder.UnlockVertices(device);
}

// A dynamic strip written again with discarding draws what was written last,
// its colours read in the layout's byte order.
TEST_F(OpenGLDeviceTest, ARewrittenDynamicHolderDrawsItsNewColours)
{
    Make(64, 64);
    CGraphicsDevice& device = *m_graphics->GetDevice();
    std::unique_ptr<CShaderEffect> effect = MakeEffect(kVertexColourEffect);
    ASSERT_NE(effect, nullptr);
    CVertexIndexBuffer holder(false, true);
    ASSERT_TRUE(holder.CreateVertexBuffer(device, 4, kScreenVertexLayout.stride, kScreenVertexLayout.format, true,
                                          false));
    // One complete frame from the holder's present contents, so both fills are drawn in the same
    // way.
    const auto drawHolder = [&] {
        BeginFlatScene(0, 0, 0);
        effect->Begin(0);
        effect->BeginPass(0);
        holder.Draw(device);
        effect->End();
        m_graphics->EndScene();
        return ReadFrame();
    };
    // Packed as alpha, red, green, blue: FF, FF, 20, 10 reads as red 255, green 32, blue 16. Red
    // and blue differ in both fills, so swapping them would fail the check.
    FillScreen(holder, device, 0xFFFF2010);
    EXPECT_LE(GetLargestDifference(drawHolder(), 0, 0, 64, 64, {255, 32, 16, 255}), 1);
    FillScreen(holder, device, 0xFF10C020);
    EXPECT_LE(GetLargestDifference(drawHolder(), 0, 0, 64, 64, {16, 192, 32, 255}), 1);
}

// A rectangle of the packed ARGB colour between two x of the screen.
void DrawRectangle(CGraphicsDevice& device, float left, float right, float depth, std::uint32_t color)
{
    // Left and right are clip-space x, from -1 to 1, and the height is always the full screen. The
    // program and render states in force at the call apply, which the alpha test below relies on.
    const CScreenVertex strip[4] = {{left, -1.0f, depth, color, 0.0f, 0.0f},
                                    {left, 1.0f, depth, color, 0.0f, 0.0f},
                                    {right, -1.0f, depth, color, 0.0f, 0.0f},
                                    {right, 1.0f, depth, color, 0.0f, 0.0f}};
    device.DrawPrimitiveUP(EPrimitiveType::kTriangleStrip, 2, strip, kScreenVertexLayout);
}

// Near red, alpha 4 on the left half and 255 on the right, then a farther
// opaque green over all: where the test cut the red, no depth was written
// and the green shows.
TEST_F(OpenGLDeviceTest, EveryProgramCutsPixelsByTheAlphaTestAndACutPixelWritesNoDepth)
{
    Make(64, 64);
    CGraphicsDevice& device = *m_graphics->GetDevice();
    std::unique_ptr<CShaderEffect> effect = MakeEffect(kVertexColourEffect);
    ASSERT_NE(effect, nullptr);
    struct CCase
    {
        const char* name;
        // Null selects the device's fixed program instead of an effect.
        CShaderEffect* program;
        std::uint32_t testEnabled;
        std::uint32_t function;
        std::uint32_t reference;
        std::initializer_list<int> left;
        std::initializer_list<int> right;
    };
    // The device's number of the "less" comparison.
    constexpr std::uint32_t kCompareLess = 2;
    // Copying an initializer_list does not copy its values. The cases refer to the arrays behind
    // these two names, which live until the test ends.
    const std::initializer_list<int> red = {255, 0, 0};
    const std::initializer_list<int> green = {0, 255, 0};
    // With "at least 8" the left half's alpha 4 fails and green shows, while 255 passes and stays
    // red. With "below 128" it is the other way round. With the test off both halves keep the red,
    // whose depth of 0.2 hides the green at 0.5.
    const CCase cases[] = {
        {"an effect, at least 8", effect.get(), 1, kCompareGreaterEqual, 8, green, red},
        {"the fixed program, at least 8", nullptr, 1, kCompareGreaterEqual, 8, green, red},
        {"an effect, below 128", effect.get(), 1, kCompareLess, 128, red, green},
        {"an effect, the test off", effect.get(), 0, kCompareGreaterEqual, 8, red, red},
    };
    for (const CCase& test : cases)
    {
        m_graphics->BeginScene(false);
        m_graphics->ClearToColor(0, 0, 255);
        device.SetTexture(0, nullptr);
        device.SetRenderState(kStateCullMode, kCullNone);
        // With blending on, a surviving red of alpha 4 could be mixed with the background instead
        // of replacing it.
        device.SetRenderState(kStateAlphaBlendEnable, 0);
        device.SetRenderState(kStateZEnable, 1);
        device.SetRenderState(kStateZWriteEnable, 1);
        device.SetRenderState(kStateAlphaTestEnable, test.testEnabled);
        device.SetRenderState(kStateAlphaFunc, test.function);
        device.SetRenderState(kStateAlphaRef, test.reference);
        if (test.program)
        {
            test.program->Begin(0);
            test.program->BeginPass(0);
        }
        DrawRectangle(device, -1.0f, 0.0f, 0.2f, 0x04FF0000);
        DrawRectangle(device, 0.0f, 1.0f, 0.2f, 0xFFFF0000);
        if (test.program)
            test.program->End();
        // The green must be held back by depth alone, so the alpha test is off for it. The effect
        // has ended as well, and the green is drawn by the fixed program in every case.
        device.SetRenderState(kStateAlphaTestEnable, 0);
        DrawRectangle(device, -1.0f, 1.0f, 0.5f, 0xFF00FF00);
        m_graphics->EndScene();
        const CFrameImage frame = ReadFrame();
        // The expected colours have three values, so the alpha left in the frame by the red of
        // alpha 4 is not compared. Column 32 is the middle of the 64 pixels.
        EXPECT_LE(GetLargestDifference(frame, 0, 0, 32, 64, test.left), 1) << test.name;
        EXPECT_LE(GetLargestDifference(frame, 32, 0, 64, 64, test.right), 1) << test.name;
    }
}

// A white strip of skinned vertices over the left half, each half on bone 0
// (where it stands) and half on bone 1 (one to the right): blended, it
// covers the middle; without a palette it stays where it stands.
TEST_F(OpenGLDeviceTest, TheFixedProgramBlendsSkinnedVerticesByTheirBones)
{
    Make(64, 64);
    CGraphicsDevice& device = *m_graphics->GetDevice();
    EXPECT_EQ(device.GetMaxVertexBlendMatrices(), 4);
    // The strip is given in clip space: the main camera's perspective
    // would widen it.
    device.SetTransform(kTransformProjection, glm::mat4(1.0f));
    // The empty braces zero the rest, so the first blend index is bone 0 and the second is set to
    // bone 1. The two weights add up to 1.
    const auto corner = [](float x, float y) {
        CSkinnedVertex vertex{};
        vertex.position[0] = x;
        vertex.position[1] = y;
        vertex.position[2] = 0.5f;
        vertex.normal[2] = -1.0f;
        vertex.blendIndices[1] = 1.0f;
        vertex.blendWeights[0] = 0.5f;
        vertex.blendWeights[1] = 0.5f;
        return vertex;
    };
    const CSkinnedVertex strip[4] = {corner(-1.0f, -1.0f), corner(-1.0f, 1.0f), corner(0.0f, -1.0f),
                                     corner(0.0f, 1.0f)};
    const glm::mat4 bones[2] = {glm::mat4(1.0f), glm::translate(glm::mat4(1.0f), glm::vec3(1.0f, 0.0f, 0.0f))};
    struct CCase
    {
        const char* name;
        int bones;
        int left;
        int right;
    };
    // Blending gives 0.5 * x + 0.5 * (x + 1) = x + 0.5, so the strip from -1 to 0 moves to -0.5 to
    // 0.5. On 64 pixels that is columns 16 to 48. Unblended it covers columns 0 to 32.
    const CCase cases[] = {{"blended", 2, 16, 48}, {"no palette", 0, 0, 32}};
    const std::initializer_list<int> white = {255, 255, 255, 255};
    const std::initializer_list<int> blue = {0, 0, 255, 255};
    for (const CCase& test : cases)
    {
        BeginFlatScene(0, 0, 255);
        device.SetTexture(0, nullptr);
        // The case without a palette still passes the array, but with a count of 0.
        device.SetVertexBlendMatrices(bones, test.bones);
        device.DrawPrimitiveUP(EPrimitiveType::kTriangleStrip, 2, strip, {sizeof(CSkinnedVertex), kVertexSkinned});
        // The palette is device state and is taken back so that it does not reach later draws.
        device.SetVertexBlendMatrices(nullptr, 0);
        m_graphics->EndScene();
        const CFrameImage frame = ReadFrame();
        // Two pixels are left out at the edges of the white to allow for their rasterisation. In
        // the case without a palette the left blue rectangle is empty and passes with a difference
        // of 0.
        EXPECT_LE(GetLargestDifference(frame, test.left + 2, 0, test.right - 2, 64, white), 1) << test.name;
        EXPECT_LE(GetLargestDifference(frame, 0, 0, test.left, 64, blue), 1) << test.name;
        EXPECT_LE(GetLargestDifference(frame, test.right + 2, 0, 64, 64, blue), 1) << test.name;
    }
}

TEST_F(OpenGLDeviceTest, ALostDeviceIsResetAndDrawsAgain)
{
    Make(320, 240);
    DrawCleared(10, 20, 30);
    // The order of the answers is part of the check. After the loss TestDevice says false twice,
    // with a Present returning 0 between, then WasDeviceReset reports the reset, and the third
    // TestDevice says true. A frame may be drawn again only from that point.
    m_graphics->GetDevice()->SimulateLoss();
    EXPECT_FALSE(m_graphics->TestDevice());
    EXPECT_EQ(m_graphics->Present(), 0);
    EXPECT_FALSE(m_graphics->TestDevice());
    EXPECT_TRUE(m_graphics->WasDeviceReset());
    ASSERT_TRUE(m_graphics->TestDevice());
    DrawCleared(200, 100, 50);
    EXPECT_LE(GetLargestDifference(ReadFrame(), 0, 0, 320, 240, {200, 100, 50, 255}), 1);
}

TEST_F(OpenGLDeviceTest, AWindowedResetTakesTheWindowsNewSize)
{
    Make(320, 240);
    SDL_SetWindowSize(m_window, 200, 100);
    // The size passed in is deliberately not the window's: a windowed reset has to ignore 1024 x
    // 768 and follow the window.
    m_graphics->ResetDevice({1024, 768}, 60, false);
    ASSERT_TRUE(m_graphics->TestDevice());
    DrawCleared(1, 2, 3);
    const CFrameImage frame = ReadFrame();
    int width = 0;
    int height = 0;
    // SDL is asked for the drawable size because it can differ from the 200 x 100 requested, for
    // example on a high-density display.
    SDL_GL_GetDrawableSize(m_window, &width, &height);
    ASSERT_EQ(frame.width, width);
    ASSERT_EQ(frame.height, height);
    EXPECT_LE(GetLargestDifference(frame, 0, 0, width, height, {1, 2, 3, 255}), 1);
    // The screen size still reports the resolution from the settings, neither the window's new
    // size nor the one passed to the reset.
    EXPECT_EQ(m_graphics->GetScreenSize(), std::make_pair(320, 240));
}

TEST_F(OpenGLDeviceTest, TheScreenOffersItsModesWithAnUntoldRateAs60)
{
    // A window is enough here; no graphics are created. The test needs a display whose desktop is
    // 1280 x 1024.
    ASSERT_NE(MakeWindow(64, 64), nullptr);
    COpenGLSystem system(m_window);
    const std::vector<CScreenMode> modes = system.GetScreenModes();
    ASSERT_FALSE(modes.empty());
    // SDL gives 0 for a refresh rate it does not know, so a lower limit of 50 fails unless such a
    // rate has been replaced.
    EXPECT_TRUE(std::any_of(modes.begin(), modes.end(), [](const CScreenMode& mode) {
        return mode.width == 1280 && mode.height == 1024 && mode.refreshRate >= 50;
    }));
    const CScreenMode desktop = system.GetDesktopMode();
    EXPECT_EQ(std::make_pair(desktop.width, desktop.height), std::make_pair(1280, 1024));
    EXPECT_GE(desktop.refreshRate, 50);
    int result = 0;
    // A refused device comes back as null, with the reason in result.
    EXPECT_EQ(system.CreateDevice(1, 0x40, {}, result), nullptr);
    EXPECT_EQ(result, kDeviceInvalidCall);
}
} // namespace
