/*
 * Checks that texels prepared in memory arrive unchanged in textures of a real graphics device.
 * Each test fills a byte buffer, and ReadBack makes a texture of it, has the device save that as a
 * PNG and loads the file again. The tests then compare single texels by column and row, for
 * four-byte colours and for one-byte fog.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "morvanelib/graphics/frameimage.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/settings/graphicssettings.h"
#include "source/render/mapmodetexels.h"
#include "source/render/viewstexturemanager.h"
#include "tests/display/displaywindow.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace
{
// The staging copies uploaded to the real device and read back from it.
class ViewsTextureDisplayTest : public DisplayTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(MakeWindow(64, 64), nullptr) << SDL_GetError();
        // The settings are filled in before CGraphics is constructed from them. The 64 x 64 window
        // does not limit the textures, which are never drawn to it.
        m_settings.SetFullScreen(false);
        m_settings.m_multisampling = 0;
        m_settings.m_videoMemory = 256;
        m_settings.SetWindowResolution(64, 64);
        m_graphics = std::make_unique<CGraphics>(m_window, m_settings);
    }

    // The texture as its rows lie in memory, row 0 first.
    CFrameImage ReadBack(int width, int height, int bytesPerTexel, const std::vector<std::uint8_t>& texels)
    {
        CGraphicsDevice& device = *m_graphics->GetDevice();
        const std::unique_ptr<CTexture> texture =
            CViewsTextureManager::CreateDeviceTexture(device, width, height, bytesPerTexel, texels);
        CFrameImage image;
        // ASSERT cannot be used in a function that returns a value, so a failure is recorded and
        // the image returned as it is. Callers check its width before they read pixels.
        EXPECT_NE(texture, nullptr);
        if (!texture)
            return image;
        const std::string file = m_folder / "texture.png";
        EXPECT_TRUE(device.SaveTexture(*texture, file.c_str()));
        EXPECT_TRUE(ReadPng(file, image));
        return image;
    }

    static std::array<int, 4> Rgba(const CFrameImage& image, int x, int row)
    {
        // The picture's rows count from the opposite end: in a texture 4 rows high, row 0 is read
        // at y = 3.
        const std::uint8_t* pixel = image.GetPixel(x, image.height - 1 - row);
        return {pixel[0], pixel[1], pixel[2], pixel[3]};
    }

    CTempDirectory m_folder;
    CGraphicsSettings m_settings;
    std::unique_ptr<CGraphics> m_graphics;
};

TEST_F(ViewsTextureDisplayTest, ColourTexelsReachTheDeviceAsTheStagingCopyHoldsThem)
{
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(kColorTextureSize) * kColorTextureSize * 4, 0);
    // Cases 2 to 4 vary the flag and the last argument for one colour; the last case repeats the
    // fourth at another id, so only its place differs.
    const struct
    {
        int id;
        CTexelBytes bgra;
    } cases[] = {{1, ProcessMapModeColor(0x00F28000, true, 3)},
                 {2, ProcessMapModeColor(0x80F28000, true, 0)},
                 {3, ProcessMapModeColor(0x80F28000, false, 0)},
                 {4, ProcessMapModeColor(0x80F28000, false, 3)},
                 {256, ProcessMapModeColor(0x80F28000, false, 3)}};
    for (const auto& c : cases)
        std::memcpy(texels.data() + GetColorTexelOffset(c.id), c.bgra.data(), 4);
    const CFrameImage image = ReadBack(kColorTextureSize, kColorTextureSize, 4, texels);
    ASSERT_EQ(image.width, kColorTextureSize);
    for (const auto& c : cases)
    {
        // The staging bytes are blue first and the picture's red first, so the first and third
        // change places.
        const std::array<int, 4> rgba = {c.bgra[2], c.bgra[1], c.bgra[0], c.bgra[3]};
        EXPECT_EQ(Rgba(image, c.id % kColorTextureSize, c.id / kColorTextureSize), rgba) << c.id;
    }
    // The loop only compares with what ProcessMapModeColor returned; this pins the result itself.
    // 0xF28000 is 242, 128, 0, and each channel comes out 25 higher, with red stopping at 255.
    EXPECT_EQ(Rgba(image, 1, 0), (std::array<int, 4>{255, 153, 25, 255}));
}

TEST_F(ViewsTextureDisplayTest, TheFogIsReadAsGreyAndOpaque)
{
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(kFogTextureWidth) * kFogTextureHeight, 255);
    // Index 3 is column 3 of row 0. The expected 127 is half of 255 with the fraction dropped.
    texels[3] = BlendFogSamples(1, 0, 1, 0, 0.5f, 0.0f);
    // One full width further on is column 0 of row 1, which shows that rows are neither shifted
    // nor swapped.
    texels[kFogTextureWidth] = 0;
    const CFrameImage image = ReadBack(kFogTextureWidth, kFogTextureHeight, 1, texels);
    ASSERT_EQ(image.width, kFogTextureWidth);
    EXPECT_EQ(Rgba(image, 3, 0), (std::array<int, 4>{127, 127, 127, 255}));
    EXPECT_EQ(Rgba(image, 0, 1), (std::array<int, 4>{0, 0, 0, 255}));
    EXPECT_EQ(Rgba(image, 5, 5), (std::array<int, 4>{255, 255, 255, 255}));
}
} // namespace
