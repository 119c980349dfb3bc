/*
 * Presents a frame of one plain colour, sends the in-game idler the screenshot key and checks the
 * bitmap file that results. The fixture makes a temporary folder the current directory, so the
 * relative screenshot path leads there. The key is only queued at first; the idler's update
 * handles it, after which the file is loaded and compared pixel by pixel with the colour.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/io/bitmap.h"
#include "morvanelib/io/discfile.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/settings/graphicssettings.h"
#include "morvanelib/window/windowmessage.h"
#include "source/app/ingameidler.h"
#include "tests/display/displaywindow.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace
{

// Takes the place of the graphics object's sleep function, so a requested wait returns at once.
void WaitForNothing(int) {}

class ScreenshotDisplayTest : public DisplayTest
{
protected:
    ScreenshotDisplayTest()
    {
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_folder / "");
        SetSystemInterface(new CSystem());
    }
    ~ScreenshotDisplayTest() override
    {
        ReleaseSystemInterface();
        // Leaves the temporary folder before m_folder is destroyed, which happens after this body.
        std::filesystem::current_path(m_previousFolder);
    }

    CTempDirectory m_folder;
    std::filesystem::path m_previousFolder;
};

// The screenshot reads back the frame last presented.
TEST_F(ScreenshotDisplayTest, AScreenshotHoldsThePresentedFrame)
{
    ASSERT_NE(MakeWindow(320, 240), nullptr) << SDL_GetError();
    CGraphicsSettings settings;
    settings.SetFullScreen(false);
    settings.m_multisampling = 0;
    settings.m_videoMemory = 256;
    settings.SetWindowResolution(320, 240);
    CGraphics graphics(m_window, settings);
    graphics.SetSleepFunction(WaitForNothing);
    graphics.BeginScene(false);
    // Three different channel values, so that swapped channels would show up in the comparison.
    graphics.ClearToColor(64, 128, 191);
    graphics.EndScene();
    ASSERT_EQ(graphics.Present(), kDeviceOk);

    CInGameIdler idler;
    idler.QueueInputEvent(CInputEvent::CInputEventFromKey(CKeyStroke(CInGameIdler::kScreenshotKey, WM_KEYDOWN)));
    idler.Update();

    CDiscFile file("Screenshots\\Brel_1.bmp", 0, false);
    const auto bitmap = CBitmap::Load(file);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(bitmap->GetBitDepth(), 24);
    ASSERT_EQ(bitmap->GetWidth(), 320);
    ASSERT_EQ(bitmap->GetHeight(), 240);
    int largest = 0;
    for (int row = 0; row < 240; ++row) {
        const std::uint8_t* pixel = bitmap->GetRow(row);
        for (int x = 0; x < 320; ++x, pixel += 3) {
            // A 24-bit row stores blue, green, red, so byte 0 is held against 191 and byte 2
            // against 64. The largest difference over the whole picture is kept: a pixel of (190,
            // 128, 64) gives 1 and passes, (189, 128, 64) gives 2 and fails.
            largest = std::max({largest, std::abs(pixel[0] - 191), std::abs(pixel[1] - 128), std::abs(pixel[2] - 64)});
        }
    }
    EXPECT_LE(largest, 1);
}

} // namespace
