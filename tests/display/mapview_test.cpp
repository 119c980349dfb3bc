#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/config/directorysettings.h"
#include "source/map/building.h"
#include "source/modifiers/modifiertype.h"
#include "tests/display/displaywindow.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/source/game/samplegamecopy.h"
#include "tools/mapviewer.h"

namespace
{
constexpr int kWidth = 320;
constexpr int kHeight = 200;

// The viewer on a copy of the sample game, which is the working folder
// meanwhile.
class MapViewTest : public DisplayTest
{
protected:
    MapViewTest() : m_previousFolder(std::filesystem::current_path())
    {
        CopySampleGame(m_folder / "game");
        std::filesystem::current_path(m_folder / "game");
        SetSystemInterface(new CSystem());
        CreateDirectorySettings();
        RegisterModifierTypes();
        GetBuildingDataBase().Load(OpenDataFile("common/buildings.txt"));
    }
    ~MapViewTest() override
    {
        DestroyBuildingDataBase();
        DestroyModifierTypes();
        DestroyDirectorySettings();
        ReleaseSystemInterface();
        std::filesystem::current_path(m_previousFolder);
    }

    CTempDirectory m_folder;
    std::filesystem::path m_previousFolder;
};

// Near the seam from three heights: at 50 the crates of layers 9, 11 and 17
// show, at 200 those of 11 and 17, at 600 those of layer 11 alone.
TEST_F(MapViewTest, CratesInSampleProvincesShowByTheirLayersAcrossTheSeam)
{
    ASSERT_NE(MakeWindow(kWidth, kHeight), nullptr) << SDL_GetError();
    CMapViewer viewer(m_window, kWidth, kHeight);
    const struct
    {
        CMapViewStop stop;
        const char* reference;
    } cases[] = {{{1010.0f, 320.0f, 50.0f}, "mapview_50.png"},
                 {{10.0f, 320.0f, 200.0f}, "mapview_200.png"},
                 {{1000.0f, 300.0f, 600.0f}, "mapview_600.png"}};
    for (const auto& test : cases)
    {
        ASSERT_TRUE(viewer.DrawFrame(test.stop));
        CFrameImage frame;
        ASSERT_TRUE(viewer.ReadFrame(frame));
        EXPECT_TRUE(MatchesReference(frame, std::string(MORVANE_FIXTURES "/graphics/") + test.reference, {8, 0.01}));
    }
}
} // namespace
