/*
 * Screenshots and map looks are requested by key events, made during the idler's update, and read
 * back from disc to be compared pixel by pixel. Both kinds share the numbering of files in the
 * Screenshots folder and a cool-down counted in updates, so the fixtures run ten idle updates
 * before each test. Results are seen in the idler's done and requested flags, in the log channels
 * and in the files. The map look tests also need a started sample game, since the colours come
 * from the controllers of its provinces.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "morvanelib/graphics/frameimage.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/nullgraphicsdevice.h"
#include "morvanelib/input/inputevent.h"
#include "morvanelib/io/bitmap.h"
#include "morvanelib/io/discfile.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/platform/keyboard.h"
#include "morvanelib/settings/graphicssettings.h"
#include "morvanelib/tokens/color.h"
#include "morvanelib/window/windowmessage.h"
#include "source/app/ingameidler.h"
#include "source/app/maplook.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/map/map.h"
#include "source/map/province.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/app/framedgraphics.h"
#include "tests/source/game/gamefolder.h"
#include "tests/source/game/samplegame.h"

namespace
{

// A 3 x 2 frame: red, green, blue over white, grey, black.
CFrameImage MakeSmallFrame()
{
    CFrameImage frame;
    frame.width = 3;
    frame.height = 2;
    // Four bytes a pixel, in the order red, green, blue, alpha, with the top row first.
    frame.pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                    255, 255, 255, 255, 128, 128, 128, 255, 0, 0, 0, 255};
    return frame;
}

class CShiftKeyboard : public CNullKeyboard
{
public:
    bool IsShiftDown() const override { return true; }
};

// The message decides whether the code is a key or a typed character: the same number sent as
// WM_CHAR is another input.
CInputEvent KeyDown(int key, int message = WM_KEYDOWN)
{
    return CInputEvent::CInputEventFromKey(CKeyStroke(key, message));
}

std::unique_ptr<CBitmap> LoadBitmap(const std::string& path)
{
    CDiscFile file(CString(path.c_str()), 0, false);
    return CBitmap::Load(file);
}

// The cool-downs belong to the process: every test starts with both run out.
void RunOutCoolDowns(CInGameIdler& idler)
{
    // Ten updates without a key are enough, as a new image is allowed after ten frames.
    for (int frame = 0; frame < 10; ++frame)
        idler.Update();
}

class ScreenshotTest : public CGameFolderTest
{
protected:
    void SetUp() override
    {
        CGameFolderTest::SetUp();
        RunOutCoolDowns(m_idler);
    }

    // The lines of the channel since the first of them was counted.
    std::vector<std::string> NewLines(unsigned int channel, std::size_t counted) const
    {
        const std::vector<std::string> lines = m_log.GetLines(channel);
        // The log is cumulative, so a test notes its size first and sees just what came later. The
        // count must be taken from the same channel, or the start may lie past the end.
        return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(counted), lines.end());
    }

    // One call is exactly one frame, which lets the tests count the cool-down in calls.
    void PressAndUpdate(int key)
    {
        m_idler.QueueInputEvent(KeyDown(key));
        m_idler.Update();
    }

    // Declared before the idler, the recorder already listens when the idler is built and outlives
    // it.
    CLogRecorder m_log;
    CInGameIdler m_idler;
};

TEST_F(ScreenshotTest, TheFrameGoesToTheSmallestFreeNumberAsA24BitBitmap)
{
    CGraphicsSettings settings;
    // The graphics object is handed to nobody: that it exists during the update is enough for the
    // screenshot to read its frame.
    CGraphics graphics(std::make_unique<CFramedSystem>(MakeSmallFrame()), settings);
    // Empty files suffice, as a number is taken by the mere existence of its file. With 1 and 3
    // taken, the gap at 2 is used, not 4.
    WriteGameFile("Screenshots/Brel_1.bmp", "");
    WriteGameFile("Screenshots/Brel_3.bmp", "");
    const std::size_t counted = m_log.GetLines(LOG_KERNEL_RELEASE).size();
    PressAndUpdate(CInGameIdler::kScreenshotKey);
    EXPECT_TRUE(m_idler.IsScreenshotDone());
    EXPECT_FALSE(m_idler.IsScreenshotRequested());
    EXPECT_EQ(NewLines(LOG_KERNEL_RELEASE, counted),
              std::vector<std::string>{"Screenshot taken: Screenshots\\Brel_2.bmp\n"});
    const auto bitmap = LoadBitmap("Screenshots/Brel_2.bmp");
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(bitmap->GetBitDepth(), 24);
    ASSERT_EQ(bitmap->GetWidth(), 3);
    ASSERT_EQ(bitmap->GetHeight(), 2);
    // A 24-bit bitmap stores blue, green, red and drops alpha: the red pixel 255, 0, 0, 255
    // becomes 0, 0, 255.
    const std::uint8_t top[] = {0, 0, 255, 0, 255, 0, 255, 0, 0};
    const std::uint8_t bottom[] = {255, 255, 255, 128, 128, 128, 0, 0, 0};
    // Nine bytes are three pixels; any padding that fills the bitmap row up is not compared.
    EXPECT_TRUE(std::equal(top, top + 9, bitmap->GetRow(0)));
    EXPECT_TRUE(std::equal(bottom, bottom + 9, bitmap->GetRow(1)));
}

// At least ten frames lie between two images of a kind; a request made
// sooner is dropped, not kept for later. A typed 'z', whose code F11
// shares, asks for nothing.
TEST_F(ScreenshotTest, ARequestWithinTenFramesOfAnImageIsDropped)
{
    CGraphicsSettings settings;
    CGraphics graphics(std::make_unique<CFramedSystem>(MakeSmallFrame()), settings);
    PressAndUpdate(CInGameIdler::kScreenshotKey);
    // Updates 1 to 9 after the image; the one at 5 repeats the request too early, the others send
    // key 0 and just let time pass.
    for (int frame = 1; frame < 10; ++frame)
        PressAndUpdate(frame == 5 ? CInGameIdler::kScreenshotKey : 0);
    EXPECT_FALSE(m_idler.IsScreenshotRequested());
    // This is update 10 and the real key follows in update 11, so a character wrongly taken for
    // the key would show as a second image right here.
    m_idler.QueueInputEvent(KeyDown(CInGameIdler::kScreenshotKey, WM_CHAR));
    m_idler.Update();
    EXPECT_FALSE(std::filesystem::exists("Screenshots/Brel_2.bmp"));
    PressAndUpdate(CInGameIdler::kScreenshotKey);
    EXPECT_TRUE(std::filesystem::exists("Screenshots/Brel_1.bmp"));
    EXPECT_TRUE(std::filesystem::exists("Screenshots/Brel_2.bmp"));
    // A third file would mean that the early request had been kept.
    EXPECT_FALSE(std::filesystem::exists("Screenshots/Brel_3.bmp"));
}

// A device without a frame to read is logged; the request is used up and
// the cool-down runs as after an image.
TEST_F(ScreenshotTest, AFrameThatCannotBeReadIsLoggedAndCoolsDown)
{
    CGraphicsSettings settings;
    CGraphics graphics(std::make_unique<CNullGraphicsSystem>(), settings);
    const std::size_t counted = m_log.GetLines(LOG_KERNEL_RELEASE).size();
    const std::size_t countedErrors = m_log.GetLines(LOG_MORVANE_ERROR).size();
    PressAndUpdate(CInGameIdler::kScreenshotKey);
    // Done means that the request was dealt with, not that a file exists.
    EXPECT_TRUE(m_idler.IsScreenshotDone());
    // The folder is made before the frame is read, so it is there even though no image is.
    EXPECT_TRUE(std::filesystem::is_directory("Screenshots"));
    EXPECT_FALSE(std::filesystem::exists("Screenshots/Brel_1.bmp"));
    // One failure gives one line on each of two channels, with different wording.
    const std::vector<std::string> reports = NewLines(LOG_KERNEL_RELEASE, counted);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].rfind("Failed taking screenshot: ", 0), 0u);
    const std::vector<std::string> errors = NewLines(LOG_MORVANE_ERROR, countedErrors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Screenshot error.  Reading the frame failed: ", 0), 0u);
    PressAndUpdate(CInGameIdler::kScreenshotKey);
    // The second press falls within the cool-down, so no second report is added.
    EXPECT_EQ(NewLines(LOG_KERNEL_RELEASE, counted).size(), 1u);
}

// Ids past the province table, as a damaged cache may hold, are white.
TEST(MapLookTest, EachPixelTakesItsIdsColourAndUnknownIdsAreWhite)
{
    CBitmap ids(4, 1, 16);
    const int row[] = {0, 1, 2, 5000};
    for (int x = 0; x < 4; ++x) {
        // Ids take two bytes, the low one first: 5000 is 0x1388 and is stored as 0x88, 0x13.
        ids.GetRow(0)[2 * x] = static_cast<std::uint8_t>(row[x]);
        ids.GetRow(0)[2 * x + 1] = static_cast<std::uint8_t>(row[x] >> 8);
    }
    // The table covers ids 0 to 2, so 5000 has no entry. The colours are packed as 0xRRGGBB, and
    // 0x123456 comes out as the bytes 0x56, 0x34, 0x12.
    const auto image = PaintMapLook(ids, {0xFFFFFF, 0x123456, 0xABCDEF});
    ASSERT_EQ(image->GetBitDepth(), 24);
    const std::uint8_t expected[] = {0xFF, 0xFF, 0xFF, 0x56, 0x34, 0x12, 0xEF, 0xCD, 0xAB, 0xFF, 0xFF, 0xFF};
    EXPECT_TRUE(std::equal(expected, expected + 12, image->GetRow(0)));
}

class MapLookSampleTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        // The game is started on the sample that the base class has just set up, and the teardown
        // undoes both in reverse order.
        m_game = std::make_unique<CHeadlessGame>();
        m_game->StartNewGame();
        RunOutCoolDowns(m_idler);
    }

    void TearDown() override
    {
        m_game.reset();
        CSampleGameTest::TearDown();
    }

    std::unique_ptr<CBitmap> SaveMapLook(const std::string& expectedName)
    {
        m_idler.QueueInputEvent(KeyDown(CInGameIdler::kMapLookKey));
        m_idler.Update();
        // The extra updates give the image time to be finished after the request, and they run out
        // its cool-down as well.
        RunOutCoolDowns(m_idler);
        EXPECT_TRUE(m_idler.IsMapLookDone());
        EXPECT_EQ(m_log.GetLines(LOG_KERNEL_RELEASE).back(), "Map look saved: " + expectedName + "\n");
        std::string path = expectedName;
        // The logged name has backslashes; the path is turned to forward slashes for loading.
        std::replace(path.begin(), path.end(), '\\', '/');
        return LoadBitmap(path);
    }

    static std::uint32_t PixelAt(const CBitmap& image, int x, int row)
    {
        const std::uint8_t* pixel = image.GetRow(row) + 3 * x;
        // This packs the stored blue, green, red back into 0xRRGGBB, the form that Packed gives,
        // so the two can be compared directly.
        return pixel[2] << 16 | pixel[1] << 8 | pixel[0];
    }

    // The mask drops alpha, which a 24-bit image cannot hold.
    static std::uint32_t Packed(const CColor& colour) { return colour.ToARGB() & 0xFFFFFF; }

    std::unique_ptr<CHeadlessGame> m_game;
    CLogRecorder m_log;
    CInGameIdler m_idler;
};

// With Shift held only the countries that players lead keep their colour,
// and their subjects take it darker; the rest of the land is black.
TEST_F(MapLookSampleTest, ShiftShowsOnlyPlayersAndTheirSubjects)
{
    CCurrentGameState& game = GetCurrentGameState();
    const CCountryTag england = LookupCountryTag("ENG");
    const CCountryTag ireland = LookupCountryTag("IRE");
    game.SetPlayerCountry(england);
    game.SetController(england, CGameState::kLocalController);
    // Ireland is given no player of its own, so its colour can come only from its overlord.
    ireland.GetCountry()->SetOverlord(england);
    CShiftKeyboard keyboard;
    m_idler.SetContext(nullptr, &keyboard);

    const CString name = "Screenshots\\Brel_MAP_ENG_" + game.GetDate().ToString() + "_1.bmp";
    const auto image = SaveMapLook(name.GetString());
    ASSERT_NE(image, nullptr);
    const CMap& map = *GetMap();
    const CBitmap& ids = *map.GetProvinceIdImage();
    ASSERT_EQ(image->GetWidth(), ids.GetWidth());
    ASSERT_EQ(image->GetHeight(), ids.GetHeight());

    const std::uint32_t english = Packed(england.GetCountry()->GetColor(0));
    const CColor& englishColour = england.GetCountry()->GetColor(0);
    // The colour is darkened before it is packed, so a channel of 0.8 becomes 0.6 and is rounded
    // just as any other colour.
    const std::uint32_t irish = Packed(CColor(englishColour.GetRed() * 0.75f, englishColour.GetGreen() * 0.75f,
                                              englishColour.GetBlue() * 0.75f, 1.0f));
    // Pixels by kind: 0 is no land and stays white, 1 is England, 2 is Ireland, 3 is the remaining
    // land in black.
    int counts[4] = {};
    for (int row = 0; row < ids.GetHeight(); ++row) {
        for (int x = 0; x < ids.GetWidth(); ++x) {
            // The image counts rows from the top and the map from the bottom: at a height of 100,
            // row 0 is y 99.
            const CProvince* province = map.GetProvince(map.GetProvinceIdAt(x, ids.GetHeight() - 1 - row));
            std::uint32_t expected = 0xFFFFFF;
            int kind = 0;
            if (province != nullptr && province->GetId() > 0 && province->IsLand()) {
                const CCountryTag& controller = province->GetController();
                kind = controller == england ? 1 : controller == ireland ? 2 : 3;
                expected = kind == 1 ? english : kind == 2 ? irish : 0;
            }
            ++counts[kind];
            // ASSERT stops at the first wrong pixel instead of reporting thousands.
            ASSERT_EQ(PixelAt(*image, x, row), expected) << x << " " << row;
        }
    }
    // A kind that never occurred would have passed the loop untested.
    for (int kind = 0; kind < 4; ++kind)
        EXPECT_GT(counts[kind], 0) << kind;
}

// Without Shift each land province shows its controller; the name of a
// multiplayer game's image says "mp" for the player's tag.
TEST_F(MapLookSampleTest, PlainLookShowsControllersAndAMultiplayerNameSaysMp)
{
    CCurrentGameState& game = GetCurrentGameState();
    game.SetMultiplayer(true);
    game.SetPlayerCountry(LookupCountryTag("GER"));
    // Number 1 is taken beforehand, so the expected name ends in 2; this shows that map looks skip
    // used numbers too.
    WriteGameFile("Screenshots/Brel_MAP_mp_" + game.GetDate().ToString().GetString() + "_1.bmp", "");
    const CString name = "Screenshots\\Brel_MAP_mp_" + game.GetDate().ToString() + "_2.bmp";
    const auto image = SaveMapLook(name.GetString());
    ASSERT_NE(image, nullptr);
    const CMap& map = *GetMap();
    const int height = image->GetHeight();
    int controlled = 0;
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < image->GetWidth(); ++x) {
            const CProvince* province = map.GetProvince(map.GetProvinceIdAt(x, height - 1 - row));
            // Pixels without a land province are not compared in this test.
            if (province == nullptr || province->GetId() == 0 || !province->IsLand())
                continue;
            const CCountryTag& controller = province->GetController();
            // Index 0 stands for no controller, and such land is black.
            const std::uint32_t expected = controller.GetIndex() != 0 ? Packed(controller.GetCountry()->GetColor(0)) : 0;
            ASSERT_EQ(PixelAt(*image, x, row), expected) << x << " " << row;
            controlled += controller.GetIndex() != 0;
        }
    }
    // Without this, a map where nobody controls anything would pass on black alone.
    EXPECT_GT(controlled, 0);
}

} // namespace
