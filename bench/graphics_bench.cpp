/*
 * Times frames, vertex uploads, sprite drawing and sprite hit tests, on an OpenGL device and on
 * the null device. The OpenGL benchmarks take their CGraphics from COpenGLFrame and return before
 * their loop when it has none; the others build a CGraphics over CNullGraphicsSystem. CSpriteScene
 * fills either kind with the same 1,000 sprites, so the two sprite benchmarks draw the same
 * content. Reading sprite files needs a system interface, which is set before the files are read
 * and released at the end.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "bench/openglframe.h"
#include "morvanelib/graphics/frameimage.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/nullgraphicsdevice.h"
#include "morvanelib/graphics/screenvertex.h"
#include "morvanelib/graphics/spritetype.h"
#include "morvanelib/graphics/vertexindexbuffer.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/settings/graphicssettings.h"
#include "tests/morvanelib/graphics/texturebytes.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/support/fixturepath.h"

namespace
{
void DrawEmptyFrame(CGraphics& graphics)
{
    // When the device test fails the whole frame is skipped, so BeginScene, EndScene and Present
    // run either all together or not at all.
    if (graphics.TestDevice())
    {
        graphics.BeginScene(true);
        graphics.EndScene();
        graphics.Present();
    }
}

// Goal: under 2 ms on llvmpipe.
void BM_OpenGLEmptyFrame(benchmark::State& state)
{
    COpenGLFrame frame(state);
    if (!frame.Get())
        return;
    for (auto _ : state)
        DrawEmptyFrame(*frame.Get());
}
BENCHMARK(BM_OpenGLEmptyFrame)->Unit(benchmark::kMillisecond);

// Goal: under 2 ms on llvmpipe.
void BM_OpenGLFrameReadBack(benchmark::State& state)
{
    COpenGLFrame frame(state);
    if (!frame.Get())
        return;
    // One frame is drawn before timing starts, so that the loop measures only the reading back.
    DrawEmptyFrame(*frame.Get());
    CFrameImage image;
    for (auto _ : state)
    {
        frame.Get()->GetDevice()->ReadFrame(image);
        benchmark::DoNotOptimize(image.pixels.data());
    }
}
BENCHMARK(BM_OpenGLFrameReadBack)->Unit(benchmark::kMillisecond);

// A dynamic buffer of 4096 screen vertices (96 KiB) written whole each frame
// through a discarding lock, as per-frame geometry is. Goal: under 0.2 ms on
// llvmpipe.
void BM_OpenGLDynamicVertexRewrite(benchmark::State& state)
{
    COpenGLFrame frame(state);
    if (!frame.Get())
        return;
    CGraphicsDevice& device = *frame.Get()->GetDevice();
    constexpr int kVertices = 4096;
    const std::vector<CScreenVertex> vertices(kVertices, CScreenVertex{0.0f, 0.0f, 0.5f, 0xFFFFFFFF, 0.0f, 0.0f});
    CVertexIndexBuffer holder(false, false);
    if (!holder.CreateVertexBuffer(device, kVertices, kScreenVertexLayout.stride, kScreenVertexLayout.format, true,
                                   false))
    {
        state.SkipWithError("no vertex buffer");
        return;
    }
    for (auto _ : state)
    {
        // The copy counts sizeof(CScreenVertex) for each vertex while the buffer was created with
        // the layout's stride, so the two must agree: 4096 vertices of 24 bytes make 98,304 bytes.
        std::memcpy(holder.LockVertices(), vertices.data(), vertices.size() * sizeof(CScreenVertex));
        holder.UnlockVertices(device);
    }
}
BENCHMARK(BM_OpenGLDynamicVertexRewrite)->Unit(benchmark::kMicrosecond);

// 1,000 sprites of 32 x 32 pixels from four textures, all through the
// sample's sprite effect; the Linux platform finds the files.
class CSpriteScene
{
public:
    explicit CSpriteScene(CGraphics& graphics)
    {
        SetSystemInterface(new CSystem());
        std::string types = "spriteTypes = {\n";
        const std::string effect = FixturePath("/../../game/gfx/FX/default2d.fx");
        for (int index = 0; index < 4; ++index)
        {
            // The first channel takes 0, 60, 120 and 180, so the four textures differ and each
            // value fits a byte.
            const std::uint8_t color[4] = {static_cast<std::uint8_t>(60 * index), 128, 200, 255};
            const std::string texture = m_folder / ("sprite" + std::to_string(index) + ".tga");
            std::ofstream(texture, std::ios::binary) << MakeTga(32, 32, color);
            types += "spriteType = { name = \"sprite" + std::to_string(index) + "\" textureFile = \"" + texture +
                     "\" effectFile = \"" + effect + "\" }\n";
        }
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete on disc before ReadTypeFile opens it.
        std::ofstream(m_folder / "sprites.gfx") << types << "}\n";
        // The types must be read and loaded before the loop below, which creates its sprites by
        // type name.
        graphics.ReadTypeFile((m_folder / "sprites.gfx").c_str());
        graphics.LoadStartupTypes();
        for (int index = 0; index < 1000; ++index)
        {
            // Consecutive sprites use different textures, since the type changes with each index:
            // sprite 0, 1, 2, 3, then 0 again.
            C2dObject* sprite = graphics.CreateScreenObject(("sprite" + std::to_string(index % 4)).c_str(), nullptr,
                                                            false, "");
            // The sprites form 40 columns and 25 rows; sprite 999 gets x = 39 * 30 + 40 = 1210 and
            // y = 24 * 28 + 10 = 682. The steps of 30 and 28 are smaller than the 32-pixel
            // sprites, so neighbours overlap slightly.
            sprite->SetLocalPosition({index % 40 * 30 + 40, index / 40 * 28 + 10});
            sprite->Show();
        }
    }

    ~CSpriteScene() { ReleaseSystemInterface(); }

private:
    CTempDirectory m_folder;
};

// Goal: under 16 ms on llvmpipe.
void BM_OpenGLSpriteFrame(benchmark::State& state)
{
    COpenGLFrame frame(state);
    if (!frame.Get())
        return;
    CGraphics& graphics = *frame.Get();
    // Declared after the frame, the scene is destroyed first, while the graphics still exist.
    CSpriteScene scene(graphics);
    for (auto _ : state)
    {
        graphics.BeginScene(true);
        graphics.DrawAll(false);
        graphics.EndScene();
        graphics.Present();
    }
}
BENCHMARK(BM_OpenGLSpriteFrame)->Unit(benchmark::kMillisecond);

// Goal: under 0.4 ms.
void BM_NullDeviceSpritePass(benchmark::State& state)
{
    CGraphicsSettings settings;
    settings.SetFullScreen(false);
    settings.SetWindowResolution(1280, 720);
    CGraphics graphics(std::make_unique<CNullGraphicsSystem>(), settings);
    CSpriteScene scene(graphics);
    // Only DrawAll is timed here; the scene calls and Present that BM_OpenGLSpriteFrame includes
    // are left out.
    for (auto _ : state)
        graphics.DrawAll(true);
}
BENCHMARK(BM_NullDeviceSpritePass)->Unit(benchmark::kMillisecond);

// Goal: under 5 microseconds.
void BM_NullDeviceFrame(benchmark::State& state)
{
    CGraphicsSettings settings;
    settings.SetFullScreen(false);
    CGraphics graphics(std::make_unique<CNullGraphicsSystem>(), settings);
    for (auto _ : state)
        DrawEmptyFrame(graphics);
}
BENCHMARK(BM_NullDeviceFrame)->Unit(benchmark::kMicrosecond);

// 100,000 point tests of a four-frame sprite that checks its texels.
// Goal: under 5 ms.
void BM_SpriteTransparency(benchmark::State& state)
{
    CGraphicsSettings settings;
    settings.SetFullScreen(false);
    SetSystemInterface(new CSystem());
    CGraphics graphics(std::make_unique<CNullGraphicsSystem>(), settings);
    CTempDirectory folder;
    const std::uint8_t color[4] = {90, 90, 90, 255};
    // The image is 128 pixels wide for four frames, which gives 32 pixels to a frame, the range of
    // x tested below.
    std::ofstream(folder / "frames.tga", std::ios::binary) << MakeTga(128, 32, color);
    std::ofstream(folder / "frames.gfx") << "spriteTypes = { spriteType = { name = \"frames\" noOfFrames = 4 "
                                            "transparencecheck = yes textureFile = \""
                                         << folder / "frames.tga" << "\" } }\n";
    graphics.ReadTypeFile((folder / "frames.gfx").c_str());
    auto* type = dynamic_cast<CSpriteType*>(graphics.FindSpriteType("frames"));
    std::unique_ptr<C2dObject> sprite(type->CreateInstance(graphics, graphics.GetScreenSize()));
    sprite->Show();
    for (auto _ : state)
    {
        int transparent = 0;
        for (int index = 0; index < 100000; ++index)
            transparent += type->IsTransparentAt({index % 32, index / 32 % 32}, index % 4 + 1) ? 1 : 0;
        benchmark::DoNotOptimize(transparent);
    }
    // Deleted by hand because the sprite would otherwise live until the end of the function, past
    // the release of the system interface.
    sprite.reset();
    ReleaseSystemInterface();
}
BENCHMARK(BM_SpriteTransparency)->Unit(benchmark::kMillisecond);
} // namespace
