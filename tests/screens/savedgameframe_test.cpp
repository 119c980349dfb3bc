// A game saved through the in-game menu and loaded by a new screen shows
// the frame it was saved from.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "morvanelib/graphics/frameimage.h"
#include "source/app/ingameidler.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/screens/savemenuscreen.h"
#include "tests/screens/screendriver.h"

namespace
{

const char kSaveName[] = "Germany1936_01_01_00";
const CFrameTolerance kTolerance{16, 0.01};

std::filesystem::path SaveFileIn(const std::filesystem::path& folder)
{
    return folder / "save games" / (std::string(kSaveName) + ".brel");
}

// The save page opened and the menu closed again, from the save page back
// to its main page first; then the pointer rests on the menu bar's button.
// The pointer goes the same way in every game, never resting on the map.
CFrameImage SettledFrame(CScreenDriver& driver)
{
    EXPECT_TRUE(OpenSavePage(driver));
    for (int page = 0; page < 2; ++page) {
        driver.GetIdler().CloseMenu();
        driver.Frames(1);
    }
    EXPECT_TRUE(driver.Hover(FindWidget(driver.GetIdler().GetMenuBar(), {"menu_button"})));
    driver.Frames(3);
    return driver.ReadFrame();
}

TEST(SavedGameFrameTest, AGameSavedThroughTheMenuLoadsIntoTheSameFrame)
{
    const CTempDirectory kept;
    CFrameImage saved;
    {
        CScreenDriver driver("GER", nullptr, {});
        ASSERT_TRUE(driver.IsReady());
        driver.Frames(3);
        ASSERT_TRUE(SaveUnderTheOfferedName(driver));
        driver.GetIdler().CloseMenu();
        driver.Frames(2);
        ASSERT_TRUE(OpenSavePage(driver));
        const std::vector<std::string> listed = ListedGames(driver);
        EXPECT_NE(std::find(listed.begin(), listed.end(), kSaveName), listed.end()) << "the save page lists it";
        driver.GetIdler().CloseMenu();
        driver.GetIdler().CloseMenu();
        driver.Frames(2);
        saved = SettledFrame(driver);
        std::filesystem::create_directories(kept / "save games");
        std::filesystem::copy_file(SaveFileIn("."), SaveFileIn(kept / ""));
    }
    CFrameImage loaded;
    {
        CScreenDriver driver("GER", kSaveName, [&kept](const std::filesystem::path& folder) {
            std::filesystem::create_directories(folder / "save games");
            std::filesystem::copy_file(SaveFileIn(kept / ""), SaveFileIn(folder));
        });
        ASSERT_TRUE(driver.IsReady());
        driver.Frames(3);
        loaded = SettledFrame(driver);
    }
    const CFrameComparison comparison = CompareFrames(loaded, saved, kTolerance);
    EXPECT_TRUE(comparison.IsWithin(kTolerance)) << comparison.differingPixels << " pixels differ";
    if (!comparison.IsWithin(kTolerance)) {
        WritePng(saved, "saved_game_frame.saved.png");
        WritePng(loaded, "saved_game_frame.loaded.png");
    }
}

} // namespace
