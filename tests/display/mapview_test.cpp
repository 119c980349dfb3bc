#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "morvanelib/graphics/3dobject.h"
#include "morvanelib/graphics/actormanager.h"
#include "morvanelib/graphics/spritetype.h"
#include "morvanelib/graphics/arrowtype.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/app/brelavatar.h"
#include "source/app/kovgraphics.h"
#include "source/app/unitmapobject.h"
#include "source/common/datafile.h"
#include "source/config/directorysettings.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/kovdate.h"
#include "source/map/building.h"
#include "source/map/map.h"
#include "source/map/maprenderingoptions.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/map/weather.h"
#include "source/modifiers/modifiertype.h"
#include "source/render/actorupdatecallback.h"
#include "source/render/counterobject.h"
#include "source/render/emfxactorobject.h"
#include "source/render/emfxactortype.h"
#include "source/map/unitmarkers.h"
#include "source/render/counterobject.h"
#include "source/render/counterstack.h"
#include "source/render/graphicalmap.h"
#include "source/render/mapmodecolors.h"
#include "source/render/provincegraphics.h"
#include "source/render/provincemanager.h"
#include "source/render/unitarrow.h"
#include "source/render/provinceobjects.h"
#include "source/units/unit.h"
#include "tests/display/displaywindow.h"
#include "tests/display/yearsave.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/source/app/playeridler.h"
#include "tests/source/game/loadedworld.h"
#include "tests/source/game/samplegamecopy.h"
#include "tools/mapviewer.h"
#include "tests/support/fixturepath.h"

namespace
{
constexpr int kWidth = 320;
constexpr int kHeight = 200;
// The water's and the surf's clock, stopped.
constexpr double kClock = 12.5;
// Over a river of the sample.
constexpr float kRiverX = 686.0f;
constexpr float kRiverY = 300.0f;
// On one of the sample's widest rivers, where it turns.
constexpr float kWideRiverX = 692.0f;
constexpr float kWideRiverY = 334.0f;
// Kent, beside the Channel and the Dover Strait.
constexpr int kKent = 2;
constexpr float kKentX = 231.0f;
constexpr float kKentY = 293.0f;
constexpr int kParis = 28;
constexpr int kEnglishChannel = 363;
constexpr int kBrno = 219;
constexpr float kBrnoX = 532.0f;
constexpr float kBrnoY = 257.0f;

// A copy of the sample game as the working folder, with the platform, for as
// long as the test runs.
class SampleGameDisplayTest : public DisplayTest
{
protected:
    SampleGameDisplayTest() : m_previousFolder(std::filesystem::current_path())
    {
        CopySampleGame(m_folder / "game");
        std::filesystem::current_path(m_folder / "game");
        SetSystemInterface(new CSystem());
    }
    ~SampleGameDisplayTest() override
    {
        ReleaseSystemInterface();
        std::filesystem::current_path(m_previousFolder);
    }

    CTempDirectory m_folder;
    std::filesystem::path m_previousFolder;
};

// The viewer on the bare map of the sample game.
class MapViewTest : public SampleGameDisplayTest
{
protected:
    MapViewTest()
    {
        CreateDirectorySettings();
        RegisterModifierTypes();
        GetBuildingDataBase().Load(OpenDataFile("common/buildings.txt"));
    }
    ~MapViewTest() override
    {
        DestroyBuildingDataBase();
        DestroyModifierTypes();
        DestroyDirectorySettings();
    }
};

// The viewer on the shore's world of the renderer's fixtures in place of the
// sample game's map.
class ShoreWorldViewTest : public MapViewTest
{
protected:
    ShoreWorldViewTest()
    {
        std::filesystem::remove_all("map");
        std::filesystem::copy(FixturePath("/render/shore/map"), "map", std::filesystem::copy_options::recursive);
    }
};

// Its one quad from above: the province and shore meshes in their id
// colours, 8 pixels a map pixel, with the straight coast, the staircase,
// the four inlets, the cut pixel and the comb's corners.
TEST_F(ShoreWorldViewTest, CoastQuadMatchesItsReference)
{
    constexpr int kScale = 8;
    ASSERT_NE(MakeWindow(40 * kScale, 30 * kScale), nullptr) << SDL_GetError();
    CMapViewer viewer(m_window, 40 * kScale, 30 * kScale);
    ASSERT_TRUE(viewer.DrawQuadMeshes(0, kScale));
    CFrameImage frame;
    ASSERT_TRUE(viewer.ReadFrame(frame));
    EXPECT_TRUE(MatchesReference(frame, FixturePath("/graphics/shore_quad.png"), {8, 0.01}));
}

// One frame pixel a map pixel: each land pixel reads back opaque in its own
// id, or, on a border where a diagonal may cut it, in a neighbour's.
TEST_F(ShoreWorldViewTest, TheQuadPassReadsEachLandPixelsIdBack)
{
    ASSERT_NE(MakeWindow(64, 48), nullptr) << SDL_GetError();
    CMapViewer viewer(m_window, 64, 48);
    ASSERT_TRUE(viewer.DrawQuadMeshes(0, 1));
    CFrameImage frame;
    ASSERT_TRUE(viewer.ReadFrame(frame));
    const CMap& map = viewer.GetGraphicalMap().GetProvinceManager().GetMap();
    ASSERT_LE(map.GetMapWidth(), frame.width);
    ASSERT_LE(map.GetMapHeight(), frame.height);
    const auto idAt = [&map](int x, int y) {
        const bool inside = x >= 0 && y >= 0 && x < map.GetMapWidth() && y < map.GetMapHeight();
        return inside ? map.GetProvinceIdAt(x, y) : 0;
    };
    int land = 0;
    for (int y = 0; y < map.GetMapHeight(); ++y)
    {
        for (int x = 0; x < map.GetMapWidth(); ++x)
        {
            const int id = idAt(x, y);
            if (id <= 0 || map.IsSeaProvinceId(id))
                continue;
            ++land;
            const std::uint8_t* pixel = frame.GetPixel(x, y);
            const int read = pixel[0] | pixel[1] << 8;
            std::vector<int> allowed{id};
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    allowed.push_back(idAt(x + dx, y + dy));
            const bool inner = std::all_of(allowed.begin(), allowed.end(), [id](int other) { return other == id; });
            EXPECT_EQ(pixel[3], 255) << x << "," << y;
            if (inner)
                EXPECT_EQ(read, id) << x << "," << y;
            else
                EXPECT_NE(std::find(allowed.begin(), allowed.end(), read), allowed.end())
                    << x << "," << y << " reads " << read << " in " << id;
        }
    }
    EXPECT_GT(land, 0);
}

// Near the seam from three heights: at 50 the crates of layers 9, 11 and 17
// show, at 200 those of 11 and 17, at 600 those of layer 11 alone.
TEST_F(MapViewTest, CratesInSampleProvincesShowByTheirLayersAcrossTheSeam)
{
    ASSERT_NE(MakeWindow(kWidth, kHeight), nullptr) << SDL_GetError();
    CMapViewer viewer(m_window, kWidth, kHeight);
    // The water moves with the clock: a stopped one keeps the frames alike.
    const CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
    viewer.SetGround(options.GetTerrainStyle(), options.GetSimpleWater(), kClock);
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
        EXPECT_TRUE(MatchesReference(frame, std::string(FixturePath("/graphics/")) + test.reference, {8, 0.01}));
    }
}

// Over a coast from three heights, in the terrain style and a colour style,
// with either water, under a stopped clock.
TEST_F(MapViewTest, SampleGroundMatchesItsReferences)
{
    ASSERT_NE(MakeWindow(kWidth, kHeight), nullptr) << SDL_GetError();
    CMapViewer viewer(m_window, kWidth, kHeight);
    const struct
    {
        int style;
        bool simpleWater;
        CMapViewStop stop;
        const char* reference;
    } cases[] = {{0, false, {300.0f, 330.0f, 50.0f}, "mapground_style0_50.png"},
                 {0, false, {300.0f, 330.0f, 200.0f}, "mapground_style0_200.png"},
                 {0, true, {300.0f, 330.0f, 600.0f}, "mapground_style0_600_simple.png"},
                 {1, false, {300.0f, 330.0f, 50.0f}, "mapground_style1_50.png"},
                 {1, true, {300.0f, 330.0f, 200.0f}, "mapground_style1_200_simple.png"},
                 {1, false, {300.0f, 330.0f, 600.0f}, "mapground_style1_600.png"}};
    for (const auto& test : cases)
    {
        viewer.SetGround(test.style, test.simpleWater, kClock);
        ASSERT_TRUE(viewer.DrawFrame(test.stop));
        CFrameImage frame;
        ASSERT_TRUE(viewer.ReadFrame(frame));
        EXPECT_TRUE(MatchesReference(frame, std::string(FixturePath("/graphics/")) + test.reference, {8, 0.01})) << test.reference;
    }
    viewer.SetGround(0, false, 0.0);
}

// The sample's rivers and forest near the camera, from low and from high up:
// each layer changes the frame where it shows (trees only below height
// 100), and the frames match their references.
TEST_F(MapViewTest, SampleRiversAndTreesShowAndMatchTheirReferences)
{
    ASSERT_NE(MakeWindow(kWidth, kHeight), nullptr) << SDL_GetError();
    CMapViewer viewer(m_window, kWidth, kHeight);
    viewer.SetGround(0, false, kClock);
    CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
    const struct
    {
        float height;
        std::vector<int> shownLayers;
        const char* reference;
    } cases[] = {{50.0f, {CProvinceManager::kBitRivers, CMapRenderingOptions::kLayerTrees}, "mapview_rivers_50.png"},
                 {200.0f, {CProvinceManager::kBitRivers}, "mapview_rivers_200.png"}};
    for (const auto& test : cases)
    {
        const CMapViewStop stop{kWideRiverX, kWideRiverY, test.height};
        CFrameImage frame;
        ASSERT_TRUE(viewer.DrawFrame(stop));
        ASSERT_TRUE(viewer.ReadFrame(frame));
        for (int layer : test.shownLayers)
        {
            options.ToggleLayers(layer);
            CFrameImage without;
            ASSERT_TRUE(viewer.DrawFrame(stop));
            ASSERT_TRUE(viewer.ReadFrame(without));
            options.ToggleLayers(layer);
            EXPECT_GT(CompareFrames(frame, without, {8, 0.0}).differingShare, 0.002) << test.reference << layer;
        }
        EXPECT_TRUE(MatchesReference(frame, std::string(FixturePath("/graphics/")) + test.reference, {8, 0.01}))
            << test.reference;
    }
    viewer.SetGround(0, false, 0.0);
}

// Near Kent and the Channel from low: the borders on land and over the
// water each change the frame, which matches its reference.
TEST_F(MapViewTest, SampleBordersOnLandAndWaterShowAndMatchTheirReferences)
{
    ASSERT_NE(MakeWindow(kWidth, kHeight), nullptr) << SDL_GetError();
    CMapViewer viewer(m_window, kWidth, kHeight);
    viewer.SetGround(0, false, kClock);
    viewer.ShowMapMode(-1);
    CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
    const struct
    {
        float height;
        const char* reference;
    } cases[] = {{60.0f, "mapview_borders_60.png"}, {90.0f, "mapview_borders_90.png"}};
    for (const auto& test : cases)
    {
        const CMapViewStop stop{kKentX, kKentY, test.height};
        CFrameImage frame;
        ASSERT_TRUE(viewer.DrawFrame(stop));
        ASSERT_TRUE(viewer.ReadFrame(frame));
        for (int layer : {CProvinceManager::kBitTerrainBorders, CProvinceManager::kBitWaterBorders})
        {
            options.ToggleLayers(layer);
            CFrameImage without;
            ASSERT_TRUE(viewer.DrawFrame(stop));
            ASSERT_TRUE(viewer.ReadFrame(without));
            options.ToggleLayers(layer);
            EXPECT_GT(CompareFrames(frame, without, {8, 0.0}).differingShare, 0.002) << test.reference << layer;
        }
        EXPECT_TRUE(MatchesReference(frame, std::string(FixturePath("/graphics/")) + test.reference, {8, 0.01}))
            << test.reference;
    }
    viewer.SetGround(0, false, 0.0);
}

// The share of the pixels two frames differ in that have no differing pixel
// beside them: a line broken into dots is mostly such pixels.
double IsolatedShareOfDifference(const CFrameImage& first, const CFrameImage& second)
{
    const auto differs = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= first.width || y >= first.height)
            return false;
        const std::size_t at = (static_cast<std::size_t>(y) * first.width + x) * 4;
        for (std::size_t channel = 0; channel < 3; ++channel)
        {
            if (std::abs(first.pixels[at + channel] - second.pixels[at + channel]) > 8)
                return true;
        }
        return false;
    };
    int changed = 0;
    int isolated = 0;
    for (int y = 0; y < first.height; ++y)
    {
        for (int x = 0; x < first.width; ++x)
        {
            if (!differs(x, y))
                continue;
            ++changed;
            bool alone = true;
            for (int dy = -1; dy <= 1 && alone; ++dy)
            {
                for (int dx = -1; dx <= 1 && alone; ++dx)
                    alone = (dx == 0 && dy == 0) || !differs(x + dx, y + dy);
            }
            isolated += alone;
        }
    }
    return changed == 0 ? 1.0 : static_cast<double>(isolated) / changed;
}

// From high over the Channel and the North Sea, where a map pixel is smaller
// than a screen pixel, the sea borders still run as lines, not dots.
TEST_F(MapViewTest, WaterBordersFromHighUpRunUnbroken)
{
    ASSERT_NE(MakeWindow(kWidth, kHeight), nullptr) << SDL_GetError();
    CMapViewer viewer(m_window, kWidth, kHeight);
    viewer.SetGround(0, false, kClock);
    viewer.ShowMapMode(-1);
    CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
    const CMapViewStop stop{kKentX + 40.0f, kKentY - 60.0f, 600.0f};
    CFrameImage frame;
    ASSERT_TRUE(viewer.DrawFrame(stop));
    ASSERT_TRUE(viewer.ReadFrame(frame));
    options.ToggleLayers(CProvinceManager::kBitWaterBorders);
    CFrameImage without;
    ASSERT_TRUE(viewer.DrawFrame(stop));
    ASSERT_TRUE(viewer.ReadFrame(without));
    options.ToggleLayers(CProvinceManager::kBitWaterBorders);
    EXPECT_GT(CompareFrames(frame, without, {8, 0.0}).differingShare, 0.002);
    EXPECT_LT(IsolatedShareOfDifference(frame, without), 0.1);
    EXPECT_TRUE(MatchesReference(frame, FixturePath("/graphics/mapview_water_borders_600.png"), {8, 0.01}));
    viewer.SetGround(0, false, 0.0);
}

// The province names by Kent from low. A label takes its slot one a frame and
// fades in on the label clock: slotted, it does not show yet; half faded in,
// it shows less than opaque; opaque, the frame matches its reference.
TEST_F(MapViewTest, ProvinceLabelsFadeInOnTheirClockAndMatchTheirReferences)
{
    ASSERT_NE(MakeWindow(kWidth, kHeight), nullptr) << SDL_GetError();
    CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
    ASSERT_TRUE(options.GetActiveLayers() & CProvinceManager::kBitLabels);
    const struct
    {
        float height;
        const char* reference;
    } cases[] = {{60.0f, "mapview_labels_60.png"}, {90.0f, "mapview_labels_90.png"}};
    for (const auto& test : cases)
    {
        // A viewer of its own: labels slotted for one height keep their slots.
        double labelSeconds = 0.0;
        CMapViewer viewer(m_window, kWidth, kHeight);
        viewer.SetGround(0, false, kClock);
        viewer.GetGraphicalMap().GetProvinceManager().SetLabelClock([&labelSeconds] { return labelSeconds; });
        const auto drawAt = [&viewer](const CMapViewStop& stop, int frames) {
            CFrameImage frame;
            for (int drawn = 0; drawn < frames; ++drawn)
                EXPECT_TRUE(viewer.DrawFrame(stop));
            EXPECT_TRUE(viewer.ReadFrame(frame));
            return frame;
        };
        const CMapViewStop stop{kKentX, kKentY, test.height};
        options.ToggleLayers(CProvinceManager::kBitLabels);
        const CFrameImage without = drawAt(stop, 1);
        options.ToggleLayers(CProvinceManager::kBitLabels);
        const CFrameImage slotted = drawAt(stop, CProvinceManager::kLabelSlots);
        labelSeconds += 0.75;
        const CFrameImage half = drawAt(stop, 1);
        labelSeconds += 1.0;
        const CFrameImage opaque = drawAt(stop, 1);
        EXPECT_LT(CompareFrames(slotted, without, {8, 0.0}).differingShare, 0.0005) << test.reference;
        const double halfShare = CompareFrames(half, without, {8, 0.0}).differingShare;
        EXPECT_GT(halfShare, 0.002) << test.reference;
        EXPECT_GT(CompareFrames(opaque, half, {8, 0.0}).differingShare, 0.002) << test.reference;
        EXPECT_TRUE(MatchesReference(opaque, std::string(FixturePath("/graphics/")) + test.reference, {8, 0.01}))
            << test.reference;
        viewer.SetGround(0, false, 0.0);
    }
}

// A decal of a sample projection's picture on Paris, which follows the
// province's shape, and one on the English Channel, a flat square, seen from
// between them. The test's types neither grow, pulse nor spin, so the frame
// does not depend on the clock.
TEST_F(MapViewTest, DecalFrameOnLandAndSeaMatchesItsReferences)
{
    std::ofstream("interface/testdecals.gfx")
        << "objectTypes = {\n"
           " projectionType = { name = \"land_decal\" textureFile = \"gfx\\interface\\selection_projection.tga\" "
           "size = 40 }\n"
           " projectionType = { name = \"sea_decal\" textureFile = "
           "\"gfx\\interface\\illegal_selection_projection.tga\" size = 24 additative = yes }\n"
           "}\n";
    ASSERT_NE(MakeWindow(kWidth, kHeight), nullptr) << SDL_GetError();
    CMapViewer viewer(m_window, kWidth, kHeight);
    viewer.SetGround(0, false, kClock);
    viewer.ShowMapMode(-1);
    const CPoint<int> paris = viewer.GetGraphicalMap().GetProvinceObject(kParis)->GetMeshObject()->GetAnchor();
    const CPoint<int> channel =
        viewer.GetGraphicalMap().GetProvinceObject(kEnglishChannel)->GetMeshObject()->GetAnchor();
    const CMapViewStop stop{static_cast<float>(paris.x + channel.x) / 2.0f,
                            static_cast<float>(paris.y + channel.y) / 2.0f, 150.0f};
    CFrameImage plain;
    ASSERT_TRUE(viewer.DrawFrame(stop));
    ASSERT_TRUE(viewer.ReadFrame(plain));
    ASSERT_TRUE(viewer.AddDecal(CString("land_decal"), kParis));
    ASSERT_TRUE(viewer.AddDecal(CString("sea_decal"), kEnglishChannel));
    EXPECT_FALSE(viewer.AddDecal(CString("no_such_decal"), kParis));
    CFrameImage frame;
    ASSERT_TRUE(viewer.DrawFrame(stop));
    ASSERT_TRUE(viewer.ReadFrame(frame));
    EXPECT_GT(CompareFrames(frame, plain, {8, 0.0}).differingShare, 0.01);
    EXPECT_TRUE(MatchesReference(frame, FixturePath("/graphics/mapview_decals.png"), {8, 0.01}));
    viewer.SetGround(0, false, 0.0);
}

// A shown model of the type on the layer, standing in Kent at the offset
// from the test's point by it, at the scale; null for an unknown type.
C3dObject* StandModelInKent(CGraphicalMap& map, const char* type, int layer, glm::vec2 offset, float scale)
{
    C3dObject* model = map.GetGraphics().CreateObjectOfType(CString(type), map.GetLayer(layer));
    if (!model)
        return nullptr;
    const CPoint<int> anchor = map.GetProvinceObject(kKent)->GetMeshObject()->GetAnchor();
    model->SetScale(scale);
    model->SetPosition3d(glm::vec3(kKentX + offset.x - static_cast<float>(anchor.x), 0.0f,
                                   kKentY + offset.y - static_cast<float>(anchor.y)));
    model->Show();
    map.AttachObjectToProvince(kKent, *model, true);
    return model;
}

// The sample's province models (`.x` meshes, some drawn through an effect)
// in three rows by Kent from low: each one is drawn, and the frame matches
// its reference.
TEST_F(MapViewTest, SampleProvinceModelFrameMatchesItsReferences)
{
    const char* const models[] = {"capital",         "building_industry",      "building_land_fort",
                                  "building_coastal_fort", "building_air_base", "building_naval_base",
                                  "building_radar_station", "supply_depot",     "resource_oil",
                                  "resource_metal",  "resource_energy",        "resource_raremat",
                                  "icon_objective_strip"};
    constexpr int kPerRow = 5;
    constexpr float kSpacing = 7.0f;
    ASSERT_NE(MakeWindow(kWidth, kHeight), nullptr) << SDL_GetError();
    CMapViewer viewer(m_window, kWidth, kHeight);
    viewer.SetGround(0, false, kClock);
    CGraphicalMap& map = viewer.GetGraphicalMap();
    const CMapViewStop stop{kKentX, kKentY, 50.0f};
    CFrameImage bare;
    ASSERT_TRUE(viewer.DrawFrame(stop));
    ASSERT_TRUE(viewer.ReadFrame(bare));
    for (int index = 0; index < static_cast<int>(std::size(models)); ++index)
    {
        const float column = static_cast<float>(index % kPerRow - kPerRow / 2);
        const float row = static_cast<float>(index / kPerRow - 1);
        EXPECT_NE(StandModelInKent(map, models[index], 11, {column * kSpacing, row * kSpacing}, 2.0f), nullptr)
            << models[index];
    }
    CFrameImage frame;
    ASSERT_TRUE(viewer.DrawFrame(stop));
    ASSERT_TRUE(viewer.ReadFrame(frame));
    EXPECT_GT(CompareFrames(frame, bare, {8, 0.0}).differingShare, 0.01);
    EXPECT_TRUE(MatchesReference(frame, FixturePath("/graphics/mapview_province_models.png"), {8, 0.01}));
    viewer.SetGround(0, false, 0.0);
}

// Counts the pixels the second frame changes, and among them those it
// makes no lighter in any channel.
std::pair<int, int> CountDarkenedPixels(const CFrameImage& before, const CFrameImage& after)
{
    int changed = 0;
    int darkened = 0;
    for (std::size_t at = 0; at + 3 < before.pixels.size() && at + 3 < after.pixels.size(); at += 4)
    {
        bool differs = false;
        bool darker = true;
        for (std::size_t channel = 0; channel < 3; ++channel)
        {
            differs = differs || after.pixels[at + channel] != before.pixels[at + channel];
            darker = darker && after.pixels[at + channel] <= before.pixels[at + channel];
        }
        changed += differs;
        darkened += differs && darker;
    }
    return {changed, darkened};
}

// Models of layer 0 in Kent from low: with shadows on the ground beside
// them darkens, nothing lightens, and the frame matches its reference; off
// again, the frame is the plain one.
TEST_F(MapViewTest, ModelShadowsShowOnlyWhileOnAndTheFrameMatchesItsReferences)
{
    const char* const models[] = {"capital", "building_industry", "building_land_fort", "building_radar_station"};
    ASSERT_NE(MakeWindow(kWidth, kHeight), nullptr) << SDL_GetError();
    CMapViewer viewer(m_window, kWidth, kHeight);
    viewer.SetGround(0, false, kClock);
    CGraphicalMap& map = viewer.GetGraphicalMap();
    for (int index = 0; index < static_cast<int>(std::size(models)); ++index)
    {
        const float column = static_cast<float>(index - 1) * 8.0f - 4.0f;
        EXPECT_NE(StandModelInKent(map, models[index], 0, {column, 0.0f}, 3.0f), nullptr) << models[index];
    }
    const CMapViewStop stop{kKentX, kKentY, 40.0f};
    CFrameImage plain;
    ASSERT_TRUE(viewer.DrawFrame(stop));
    ASSERT_TRUE(viewer.ReadFrame(plain));
    ASSERT_TRUE(viewer.SetShadows(true));
    CFrameImage shadowed;
    ASSERT_TRUE(viewer.DrawFrame(stop));
    ASSERT_TRUE(viewer.ReadFrame(shadowed));
    ASSERT_TRUE(viewer.SetShadows(false));
    CFrameImage plainAgain;
    ASSERT_TRUE(viewer.DrawFrame(stop));
    ASSERT_TRUE(viewer.ReadFrame(plainAgain));
    const auto [changed, darkened] = CountDarkenedPixels(plain, shadowed);
    EXPECT_GT(changed, kWidth * kHeight / 400);
    EXPECT_EQ(darkened, changed);
    EXPECT_EQ(CountDarkenedPixels(plain, plainAgain).first, 0);
    EXPECT_TRUE(MatchesReference(shadowed, FixturePath("/graphics/mapview_model_shadows.png"), {8, 0.01}));
    viewer.SetGround(0, false, 0.0);
}

// The marked province adds 24 to each colour channel of its pixels, read
// back from the frame, and changes nothing else.
TEST_F(MapViewTest, TheMarkedProvinceAddsItsShadeToItsPixels)
{
    ASSERT_NE(MakeWindow(kWidth, kHeight), nullptr) << SDL_GetError();
    CMapViewer viewer(m_window, kWidth, kHeight);
    viewer.SetGround(0, false, kClock);
    const CMapViewStop stop{kKentX, kKentY, 60.0f};
    CFrameImage plain;
    ASSERT_TRUE(viewer.DrawFrame(stop));
    ASSERT_TRUE(viewer.ReadFrame(plain));
    viewer.SetMarkedProvince(kKent);
    CFrameImage lit;
    ASSERT_TRUE(viewer.DrawFrame(stop));
    ASSERT_TRUE(viewer.ReadFrame(lit));
    viewer.SetMarkedProvince(0);
    int changed = 0;
    int shaded = 0;
    for (std::size_t at = 0; at + 3 < plain.pixels.size(); at += 4)
    {
        bool differs = false;
        bool byShade = true;
        for (std::size_t channel = 0; channel < 3; ++channel)
        {
            const int before = plain.pixels[at + channel];
            const int after = lit.pixels[at + channel];
            differs = differs || after != before;
            byShade = byShade && after == std::min(before + 24, 255);
        }
        changed += differs;
        shaded += differs && byShade;
    }
    EXPECT_GT(changed, kWidth * kHeight / 50);
    // A few pixels along the outline are only partly covered.
    EXPECT_GE(shaded * 100, changed * 99) << shaded << " of " << changed;
    EXPECT_TRUE(MatchesReference(lit, FixturePath("/graphics/mapview_marked_kent.png"), {8, 0.01}));
    viewer.SetGround(0, false, 0.0);
}

// An edited water effect shows in the frame after the reload.
TEST_F(MapViewTest, ReloadedWaterEffectChangesTheNextFrame)
{
    ASSERT_NE(MakeWindow(kWidth, kHeight), nullptr) << SDL_GetError();
    CMapViewer viewer(m_window, kWidth, kHeight);
    viewer.SetGround(0, false, kClock);
    const CMapViewStop stop{300.0f, 330.0f, 200.0f};
    CFrameImage before;
    ASSERT_TRUE(viewer.DrawFrame(stop));
    ASSERT_TRUE(viewer.ReadFrame(before));

    std::stringstream text;
    text << std::ifstream("gfx/FX/water.fx").rdbuf();
    std::string effect = text.str();
    const std::string output = "outColor = vec4(colour, water.a * vAlpha);";
    const std::size_t at = effect.find(output);
    ASSERT_NE(at, std::string::npos);
    effect.replace(at, output.size(), "outColor = vec4(1.0, 0.0, 0.0, water.a);");
    std::ofstream("gfx/FX/water.fx") << effect;
    viewer.GetGraphicalMap().GetProvinceManager().ReloadEffects();

    CFrameImage after;
    ASSERT_TRUE(viewer.DrawFrame(stop));
    ASSERT_TRUE(viewer.ReadFrame(after));
    EXPECT_GT(CompareFrames(after, before, {8, 0.0}).differingShare, 0.05);
    viewer.SetGround(0, false, 0.0);
}

// The viewer on the sample game started on its first day, seen by Italy at
// war with Albania: the provinces have owners, controllers, buildings,
// units, supplies and intel.
class MapModeViewTest : public SampleGameDisplayTest
{
protected:
    MapModeViewTest()
    {
        m_world.emplace();
        m_game.emplace();
        m_game->StartNewGame();
        m_game->SetUp(1936);
        GetMap()->SetViewTag(LookupCountryTag("ITA"));
    }
    ~MapModeViewTest() override
    {
        m_game.reset();
        m_world.reset();
    }

    std::optional<CLoadedWorld> m_world;
    std::optional<CHeadlessGame> m_game;
};

// Every map mode and the political colours over the middle of the world from
// high up, in the colour style that shows them. Each mode starts from the
// political colours, which mode 13 keeps without a selected object.
TEST_F(MapModeViewTest, SampleWorldInEachMapModeMatchesItsReference)
{
    ASSERT_NE(MakeWindow(kWidth, kHeight), nullptr) << SDL_GetError();
    CMapViewer viewer(m_window, kWidth, kHeight);
    viewer.SetGround(1, false, kClock);
    CGraphicalMap& map = viewer.GetGraphicalMap();
    const CMapViewStop stop{static_cast<float>(map.GetMapWidth()) / 2.0f,
                            static_cast<float>(map.GetMapHeight()) / 2.0f, 600.0f};
    for (int mode = -1; mode < kMapModeCount; ++mode)
    {
        viewer.ShowMapMode(mode);
        ASSERT_TRUE(viewer.DrawFrame(stop));
        CFrameImage frame;
        ASSERT_TRUE(viewer.ReadFrame(frame));
        const std::string reference =
            mode < 0 ? "mapmode_political.png" : "mapmode_" + std::to_string(mode) + ".png";
        EXPECT_TRUE(MatchesReference(frame, std::string(FixturePath("/graphics/")) + reference, {8, 0.01}))
            << reference;
    }
    viewer.SetGround(0, false, 0.0);
}
// The weather symbols of the fourth day by the Channel from low, at a
// stopped clock of 15.5 seconds, past the wait before a storm's first flash.
TEST_F(MapModeViewTest, WeatherSymbolFrameMatchesItsReferences)
{
    ASSERT_TRUE(m_game->RunUntil(CKovDate(1936, 1, 4)));
    ASSERT_NE(MakeWindow(kWidth, kHeight), nullptr) << SDL_GetError();
    CMapViewer viewer(m_window, kWidth, kHeight);
    viewer.SetGround(1, false, 15.5);
    // The game's map mode, which the idler keeps, decides the symbols' layer.
    const int gameMapMode = GetMap()->GetMapMode();
    GetMap()->SetMapMode(11);
    viewer.ShowMapMode(11);
    const CMapViewStop stop{kKentX + 40.0f, kKentY - 10.0f, 60.0f};
    CFrameImage frame;
    for (int drawn = 0; drawn < 2; ++drawn)
        ASSERT_TRUE(viewer.DrawFrame(stop));
    ASSERT_TRUE(viewer.ReadFrame(frame));
    EXPECT_FALSE(viewer.GetGraphicalMap().GetLayer(15).GetMembers().empty());
    EXPECT_TRUE(MatchesReference(frame, FixturePath("/graphics/mapmode_11_weather.png"), {8, 0.01}));
    // Big enough to be read: in the same colours without their layer, a
    // share of the view changes.
    GetMap()->SetMapMode(gameMapMode);
    CFrameImage without;
    ASSERT_TRUE(viewer.DrawFrame(stop));
    ASSERT_TRUE(viewer.ReadFrame(without));
    EXPECT_GT(CompareFrames(frame, without, {8, 0.0}).differingShare, 0.02);
    viewer.SetGround(0, false, 0.0);
}

// Kuopio's forest from low in the weather mode on the first January day
// from the fourth on when the province freezes: its trees take their winter
// picture, and the frame matches its reference.
TEST_F(MapModeViewTest, FreezingProvincesShowWinterTreesInTheWeatherMode)
{
    constexpr int kKuopio = 188;
    const auto isFreezing = [&] { return GetMap()->GetProvince(kKuopio)->GetWeather().IsFreezing(); };
    int day = 4;
    ASSERT_TRUE(m_game->RunUntil(CKovDate(1936, 1, day)));
    while (!isFreezing() && day < 31)
        ASSERT_TRUE(m_game->RunUntil(CKovDate(1936, 1, ++day)));
    ASSERT_TRUE(isFreezing());
    ASSERT_NE(MakeWindow(kWidth, kHeight), nullptr) << SDL_GetError();
    CMapViewer viewer(m_window, kWidth, kHeight);
    viewer.SetGround(1, false, kClock);
    const CMapViewStop stop{761.0f, 495.0f, 50.0f};
    ASSERT_EQ(GetMap()->GetProvinceIdAt(static_cast<int>(stop.x), static_cast<int>(stop.y)), kKuopio);
    CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
    const int gameMapMode = GetMap()->GetMapMode();
    const auto drawInMode = [&](int mode) {
        GetMap()->SetMapMode(mode);
        viewer.ShowMapMode(mode);
        CFrameImage frame;
        EXPECT_TRUE(viewer.DrawFrame(stop));
        EXPECT_TRUE(viewer.ReadFrame(frame));
        return frame;
    };
    const CFrameImage winter = drawInMode(11);
    options.ToggleLayers(CMapRenderingOptions::kLayerTrees);
    const CFrameImage bare = drawInMode(11);
    options.ToggleLayers(CMapRenderingOptions::kLayerTrees);
    EXPECT_GT(CompareFrames(winter, bare, {8, 0.0}).differingShare, 0.002);
    EXPECT_TRUE(MatchesReference(winter, FixturePath("/graphics/mapmode_11_winter_trees.png"), {8, 0.01}));
    GetMap()->SetMapMode(gameMapMode);
    viewer.SetGround(0, false, 0.0);
}

// The political colours with the province under the camera selected.
TEST_F(MapModeViewTest, ASelectedProvinceInThePoliticalColoursMatchesItsReference)
{
    ASSERT_NE(MakeWindow(kWidth, kHeight), nullptr) << SDL_GetError();
    CMapViewer viewer(m_window, kWidth, kHeight);
    viewer.SetGround(1, false, kClock);
    const CMapViewStop stop{kRiverX, kRiverY, 200.0f};
    CProvince* selected = GetMap()->GetProvince(GetMap()->GetProvinceIdAt(static_cast<int>(stop.x),
                                                                           static_cast<int>(stop.y)));
    ASSERT_NE(selected, nullptr);
    selected->SetSelected(true);
    viewer.ShowMapMode(-1);
    ASSERT_TRUE(viewer.DrawFrame(stop));
    CFrameImage frame;
    ASSERT_TRUE(viewer.ReadFrame(frame));
    selected->SetSelected(false);
    EXPECT_TRUE(MatchesReference(frame, FixturePath("/graphics/mapmode_political_selected.png"), {8, 0.01}));
    viewer.SetGround(0, false, 0.0);
}

// Brno taken by Hungary: once the renderer hears of it (bit 0) a country
// border runs around the province, on the terrain's own colours, which a
// change of controller leaves as they were.
TEST_F(MapModeViewTest, AnOccupiedProvinceGetsACountryBorderAroundIt)
{
    ASSERT_NE(MakeWindow(kWidth, kHeight), nullptr) << SDL_GetError();
    CMapViewer viewer(m_window, kWidth, kHeight);
    viewer.SetGround(0, false, kClock);
    viewer.ShowMapMode(0);
    const CMapViewStop stop{kBrnoX, kBrnoY, 60.0f};
    CFrameImage before;
    ASSERT_TRUE(viewer.DrawFrame(stop));
    ASSERT_TRUE(viewer.DrawFrame(stop));
    ASSERT_TRUE(viewer.ReadFrame(before));
    CProvince* brno = GetMap()->GetProvince(kBrno);
    ASSERT_NE(brno, nullptr);
    brno->SetController(LookupCountryTag("HUN"), GetCurrentGameState().GetDate(), false, false);
    viewer.GetGraphicalMap().RefreshChangedProvinces(1, {kBrno});
    CFrameImage after;
    ASSERT_TRUE(viewer.DrawFrame(stop));
    ASSERT_TRUE(viewer.ReadFrame(after));
    EXPECT_GT(CompareFrames(after, before, {8, 0.0}).differingShare, 0.002);
    EXPECT_TRUE(MatchesReference(after, FixturePath("/graphics/mapview_occupied_brno.png"), {8, 0.01}));
    viewer.SetGround(0, false, 0.0);
}

int SquaredDistance(const CProvince& province, const CPoint<int>& point)
{
    const CPoint<int>& centre = province.GetTemplate()->GetCentre();
    return (centre.x - point.x) * (centre.x - point.x) + (centre.y - point.y) * (centre.y - point.y);
}

// Land provinces in a chain from the start, each the land neighbour of the
// one before nearest the start, so that the chain stays in one view.
std::vector<const CProvince*> FindLandChain(const CProvince& start, std::size_t length)
{
    const CPoint<int>& origin = start.GetTemplate()->GetCentre();
    std::vector<const CProvince*> chain{&start};
    while (chain.size() < length)
    {
        const CProvince* next = nullptr;
        for (const CAdjacency& adjacency : chain.back()->GetTemplate()->GetAdjacencies())
        {
            const CProvince* neighbour = GetCurrentGameState().GetProvince(adjacency.province);
            if (neighbour && neighbour->IsLand() && neighbour->GetTemplate() &&
                std::find(chain.begin(), chain.end(), neighbour) == chain.end() &&
                (!next || SquaredDistance(*neighbour, origin) < SquaredDistance(*next, origin)))
                next = neighbour;
        }
        if (!next)
            break;
        chain.push_back(next);
    }
    return chain;
}

CArrowStop ToUnitPointStop(const CProvince& province)
{
    const CPoint<int>& point = province.GetTemplate()->GetUnitPosition();
    return {province.GetId(), {point.x, point.y}};
}

// The arrows of the type along the provinces, in both arrow sets, the first
// of each filled up to the progress.
std::vector<std::unique_ptr<CUnitArrow>> DrawArrowsAlong(CGraphicalMap& map, const char* type,
                                                         const std::vector<const CProvince*>& provinces, float progress)
{
    std::vector<CArrowStop> path;
    for (std::size_t index = 1; index < provinces.size(); ++index)
        path.push_back(ToUnitPointStop(*provinces[index]));
    auto* arrowType = dynamic_cast<CArrowType*>(map.GetGraphics().FindObjectType(type));
    std::vector<std::unique_ptr<CUnitArrow>> arrows;
    if (!arrowType)
        return arrows;
    for (const int layer : kArrowLayers)
    {
        for (const CArrowPiece& piece : SplitArrowPath(ToUnitPointStop(*provinces.front()), path, map.GetMapWidth()))
        {
            std::unique_ptr<CUnitArrow> arrow = CreatePieceArrow(map, *arrowType, piece, true, -0.52f, layer);
            if (!arrow)
                continue;
            arrow->SetProgress(progress);
            arrow->Show();
            arrows.push_back(std::move(arrow));
        }
    }
    return arrows;
}

CPoint<int> GetMeanCentre(const std::vector<const CProvince*>& provinces)
{
    CPoint<int> sum;
    for (const CProvince* province : provinces)
    {
        sum.x += province->GetTemplate()->GetCentre().x;
        sum.y += province->GetTemplate()->GetCentre().y;
    }
    const int count = std::max(1, static_cast<int>(provinces.size()));
    return {sum.x / count, sum.y / count};
}

// The top counters of the stacks nearest the point, nearest first, with
// their provinces.
// Each unit's map object refreshed, as a frame that shows it does: its
// avatar, and with it the close counter on its stack, exists from then.
void RefreshUnitMapObjects()
{
    for (int id = 1; id < GetCurrentGameState().GetNumProvinces(); ++id)
    {
        const CProvince* province = GetCurrentGameState().GetProvince(id);
        for (const auto* node = province ? province->GetUnits().GetHead() : nullptr; node; node = node->next)
        {
            if (CUnitMapObject* object = GetUnitMapObject(*node->value))
                object->Refresh(0.0f, false, 0);
        }
    }
}

std::vector<std::pair<const CProvince*, CCounterObject*>> FindTopCountersNear(const CPoint<int>& point,
                                                                               std::size_t count)
{
    std::vector<std::pair<int, const CProvince*>> provinces;
    for (int id = 1; id < GetCurrentGameState().GetNumProvinces(); ++id)
    {
        const CProvince* province = GetCurrentGameState().GetProvince(id);
        if (province && province->GetTemplate())
            provinces.emplace_back(SquaredDistance(*province, point), province);
    }
    std::sort(provinces.begin(), provinces.end());
    std::vector<std::pair<const CProvince*, CCounterObject*>> counters;
    for (const auto& [distance, province] : provinces)
    {
        for (int category = 0; category < CUnitMarkers::kCategoryCount && counters.size() < count; ++category)
        {
            const CCounterStack* stack = province->GetTemplate()->GetCounterStack(category);
            if (!stack)
                continue;
            for (CCounterObject* counter : stack->GetCounters())
            {
                if (stack->IsTopCounter(counter))
                    counters.emplace_back(province, counter);
            }
        }
    }
    return counters;
}

// The first day on the screens of Germany and of France with the actor kit
// started: their units' avatars, the models of their cultures, stand idle
// at a stopped clock.
class UnitModelViewTest : public MapModeViewTest
{
protected:
    UnitModelViewTest() { StartGameActorKit(); }
    ~UnitModelViewTest() override
    {
        BindScreen(nullptr);
        ShutdownGameActorKit();
    }

    void BindScreen(CKovIdler* screen)
    {
        for (int index = 0; index < GetCurrentGameState().GetNumCountries(); ++index)
        {
            if (CCountry* country = GetCurrentGameState().GetCountryByIndex(index))
                country->SetIdler(screen);
        }
    }

    // The country's first infantry that heads its province's list, so that
    // its model is the one the province shows; its player's screen bound.
    CUnit* PlayInfantryOf(const char* tag)
    {
        BindScreen(nullptr);
        m_screen.emplace(LookupCountryTag(tag));
        GetCurrentGameState().SetPlayerCountry(LookupCountryTag(tag));
        BindScreen(&*m_screen);
        for (const auto* node = LookupCountryTag(tag).GetCountry()->GetUnits().GetHead(); node; node = node->next)
        {
            const CProvince* place = node->value->GetLocationProvince();
            if (place && place->GetUnits().GetHeadData() == node->value &&
                node->value->GetAvatarTypeName() == CString("Infantry"))
                return node->value;
        }
        return nullptr;
    }

    std::optional<CPlayerIdler> m_screen;
};

TEST_F(UnitModelViewTest, InfantryOfTwoCulturesStandsOnTheMapAndMatchesItsReferences)
{
    const struct
    {
        const char* tag;
        const char* model;
        const char* reference;
    } cases[] = {{"GER", "CentralGfxInfantry", "/graphics/mapview_units_central.png"},
                 {"FRA", "WesternGfxInfantry", "/graphics/mapview_units_western.png"}};
    ASSERT_NE(MakeWindow(kWidth, kHeight), nullptr) << SDL_GetError();
    CMapViewer viewer(m_window, kWidth, kHeight);
    viewer.SetGround(0, false, kClock);
    viewer.ShowMapMode(-1);
    for (const auto& entry : cases)
    {
        CUnit* infantry = PlayInfantryOf(entry.tag);
        ASSERT_NE(infantry, nullptr) << entry.tag;
        const CPoint<int> place = infantry->GetLocationProvince()->GetTemplate()->GetUnitPosition();
        const CMapViewStop stop{static_cast<float>(place.x), static_cast<float>(place.y) + 4.0f, 15.0f};
        CFrameImage frame;
        for (int drawn = 0; drawn < 2; ++drawn)
            ASSERT_TRUE(viewer.DrawFrame(stop));
        ASSERT_TRUE(viewer.ReadFrame(frame));
        ASSERT_NE(infantry->GetMapObject(), nullptr);
        const auto* model = dynamic_cast<const CEMFXActorObject*>(infantry->GetMapObject()->GetModel());
        ASSERT_NE(model, nullptr) << entry.tag;
        EXPECT_EQ(model->GetActorType().GetName(), CString(entry.model));
        EXPECT_TRUE(model->IsShown()) << entry.tag;
        EXPECT_TRUE(MatchesReference(frame, FixturePath(entry.reference), {8, 0.01})) << entry.reference;
    }
    viewer.SetGround(0, false, 0.0);
}

// A unit model of the kind test below: where it stands from the middle of
// its province, how it moves, its country and its counter's picture.
struct CUnitKindCase
{
    const char* culture;
    const char* kind;
    int echelon;
    glm::vec3 at;
    const char* motion;
    const char* country;
    const char* counter;
};

// The model of the case under the place, drawn in the map's actor layer:
// infantry with its culture's helmet and gun, every one in its country's
// colour.
std::unique_ptr<CBrelAvatar> PoseOnMap(const CUnitKindCase& entry, CGraphicalMap& map, C3dObject& place)
{
    auto avatar =
        std::make_unique<CBrelAvatar>(CString(entry.culture) + entry.kind, entry.echelon, &map.GetGraphics(), 0.0f);
    if (!avatar->GetModel())
        return nullptr;
    if (CString(entry.kind) == "Infantry")
    {
        avatar->AttachAtHelmetNode(entry.culture, "Helmet1");
        avatar->AttachAtGunNode(entry.culture, "Gun1");
    }
    dynamic_cast<CEMFXActorObject&>(*avatar->GetModel())
        .SetModelColor(0, LookupCountryTag(entry.country).GetCountry()->GetColor(0));
    avatar->SetPosition3d(entry.at);
    avatar->AttachToParent(&place);
    avatar->SetRotationY(0.6f);
    EXPECT_TRUE(avatar->PlayAnimation(entry.motion)) << entry.kind << " " << entry.motion;
    avatar->Show();
    avatar->LinkToLayer(map.GetLayer(0));
    return avatar;
}

// The close counter of the case's model, showing its kind's picture, size
// and country, alone on a stack of the province at the point.
std::unique_ptr<CCounterStack> StackCloseCounter(const CUnitKindCase& entry, CCounterObject& counter,
                                                 CGraphicalMap& map, int province, const glm::vec3& point)
{
    const CCountryTag& country = LookupCountryTag(entry.country);
    counter.SetSizeFrame(entry.echelon);
    counter.SetPicture(
        dynamic_cast<CSpriteType*>(map.GetGraphics().FindSpriteType(CString("GFX_map_counter_") + entry.counter)));
    counter.SetCountryColor(country.GetCountry()->GetColor(0));
    counter.SetShieldCountry(country);
    counter.m_strengthText = "10";
    auto stack = std::make_unique<CCounterStack>();
    stack->AddCounter(nullptr, &counter);
    stack->SetPosition3d(point);
    stack->SetGroup(&map.GetLayer(CUnitMarkers::kCounterLayer));
    map.AttachObjectToProvince(province, *stack, false);
    stack->Show();
    return stack;
}

// On Berlin's province of the map: corps of the central and the western
// culture, each with its rank above and its culture's helmet and gun,
// standing, marching and firing, in their countries' colours; armour
// firing, a destroyer under way and a fighter standing in the generic look.
// Then the same as their close counters, each on a stack of its own, laid
// out wider, as counters are, in the counters' look.
TEST_F(UnitModelViewTest, FourKindsOfTwoCulturesPosedOnTheMapThenAsCountersMatchTheirReferences)
{
    const CUnitKindCase cases[] = {
        {"CentralGfx", "Infantry", 2, {-6.0f, 0.0f, 3.0f}, "idle", "GER", "infantry_brigade"},
        {"CentralGfx", "Infantry", 2, {-2.0f, 0.0f, 3.0f}, "move", "GER", "infantry_brigade"},
        {"CentralGfx", "Infantry", 2, {2.0f, 0.0f, 3.0f}, "attack", "GER", "infantry_brigade"},
        {"WesternGfx", "Infantry", 2, {-6.0f, 0.0f, -3.0f}, "idle", "FRA", "infantry_brigade"},
        {"WesternGfx", "Infantry", 2, {-2.0f, 0.0f, -3.0f}, "move", "FRA", "infantry_brigade"},
        {"WesternGfx", "Infantry", 2, {2.0f, 0.0f, -3.0f}, "attack", "FRA", "infantry_brigade"},
        {"Generic", "Armor", 0, {7.0f, 0.0f, 3.0f}, "attack", "GER", "light_armor_brigade"},
        {"Generic", "Destroyer", 0, {7.0f, 0.0f, -3.0f}, "move", "FRA", "destroyer"},
        {"Generic", "Fighter", 0, {11.0f, 0.0f, 0.0f}, "idle", "GER", "interceptor"}};
    constexpr float kCounterSpread = 2.5f;
    ASSERT_NE(MakeWindow(kWidth, kHeight), nullptr) << SDL_GetError();
    CMapViewer viewer(m_window, kWidth, kHeight);
    viewer.SetGround(0, false, kClock);
    viewer.ShowMapMode(-1);
    CGraphicalMap& map = viewer.GetGraphicalMap();
    const CProvince* berlin = LookupCountryTag("GER").GetCountry()->GetCapitalLocation();
    ASSERT_NE(berlin, nullptr);
    const CPoint<int> centre = berlin->GetTemplate()->GetCentre();
    const CPoint<int>& anchor = map.GetProvinceObject(berlin->GetId())->GetMeshObject()->GetAnchor();
    const glm::vec3 middle(static_cast<float>(centre.x - anchor.x), 0.0f, static_cast<float>(centre.y - anchor.y));
    C3dObject place;
    place.SetPosition3d(middle);
    map.AttachObjectToProvince(berlin->GetId(), place, false);
    place.Show();
    const auto expectFrame = [&viewer, &centre](float height, const char* reference) {
        const CMapViewStop stop{static_cast<float>(centre.x) + 2.5f, static_cast<float>(centre.y) + 2.0f, height};
        CFrameImage frame;
        for (int drawn = 0; drawn < 2; ++drawn)
            ASSERT_TRUE(viewer.DrawFrame(stop));
        ASSERT_TRUE(viewer.ReadFrame(frame));
        EXPECT_TRUE(MatchesReference(frame, FixturePath(reference), {8, 0.01})) << reference;
    };

    std::vector<std::unique_ptr<CBrelAvatar>> avatars;
    for (const CUnitKindCase& entry : cases)
    {
        avatars.push_back(PoseOnMap(entry, map, place));
        ASSERT_NE(avatars.back(), nullptr) << entry.culture << entry.kind;
        EXPECT_EQ(avatars.back()->GetRankModel() != nullptr, entry.echelon == 2) << entry.culture << entry.kind;
    }
    // A fixed step into the motions, the fade from "idle" over.
    GetActorManager()->Update(0.35f);
    expectFrame(26.0f, "/graphics/mapview_unit_kinds.png");

    std::vector<std::unique_ptr<CCounterStack>> stacks;
    for (std::size_t index = 0; index < avatars.size(); ++index)
    {
        avatars[index]->UnlinkFromLayer();
        CCounterObject* counter = avatars[index]->GetCloseCounter();
        ASSERT_NE(counter, nullptr) << cases[index].kind;
        stacks.push_back(StackCloseCounter(cases[index], *counter, map, berlin->GetId(),
                                           middle + cases[index].at * kCounterSpread));
    }
    CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
    options.SetAlwaysCounters(true);
    expectFrame(50.0f, "/graphics/mapview_unit_kinds_counters.png");
    options.SetAlwaysCounters(false);
    for (const std::unique_ptr<CCounterStack>& stack : stacks)
    {
        stack->GetGroup()->RemoveObject(stack.get());
        stack->DetachFromParent();
    }
    stacks.clear();
    avatars.clear();
    place.DetachFromParent();
    viewer.SetGround(0, false, 0.0);
}

// The year of `make run` loaded and the map made over it, on Germany's
// screen: once its map object is refreshed, as a frame that shows it does,
// every army on land stands on one of its province's stacks with its
// avatar's close counter; German infantry wears the central culture's model.
TEST_F(UnitModelViewTest, OnTheYearsSaveEveryArmyOnLandStandsOnAStackAndGermanInfantryIsCentral)
{
    CTempDirectory folder;
    ASSERT_TRUE(GetCurrentGameState().LoadSaveFile(CString(PlayTheYear(folder).c_str())));
    ASSERT_NE(MakeWindow(kWidth, kHeight), nullptr) << SDL_GetError();
    CMapViewer viewer(m_window, kWidth, kHeight);
    CUnit* infantry = PlayInfantryOf("GER");
    ASSERT_NE(infantry, nullptr);
    CMap& map = *GetMap();
    int armies = 0;
    for (int id = 1; id < map.GetNumProvinces(); ++id)
    {
        const CProvince* province = map.GetProvince(id);
        const CProvinceTemplate* provinceTemplate = map.GetProvinceTemplate(id);
        if (!province || !provinceTemplate || !province->IsLand())
            continue;
        for (const auto* node = province->GetUnits().GetHead(); node; node = node->next)
        {
            CUnit& army = *node->value;
            if (!army.IsArmy())
                continue;
            ++armies;
            CUnitMapObject* object = GetUnitMapObject(army);
            ASSERT_NE(object, nullptr) << id << " " << army.GetName().GetCharPtr();
            object->Refresh(0.0f, false, 0);
            ASSERT_NE(army.GetMapObject(), nullptr) << id << " " << army.GetName().GetCharPtr();
            const CCounterObject* counter = army.GetMapObject()->GetCloseCounter();
            EXPECT_NE(counter, nullptr) << id << " " << army.GetName().GetCharPtr();
            EXPECT_EQ(provinceTemplate->GetUnitCounter(army), counter) << id << " " << army.GetName().GetCharPtr();
            bool stacked = false;
            for (int category = 0; category < CUnitMarkers::kCategoryCount && counter; ++category)
            {
                const CCounterStack* stack = provinceTemplate->GetCounterStack(category);
                stacked = stacked || (stack && stack->GetCounter(&army) == counter);
            }
            EXPECT_TRUE(stacked) << id << " " << army.GetName().GetCharPtr();
        }
    }
    EXPECT_GT(armies, 50);
    const auto* model = dynamic_cast<const CEMFXActorObject*>(infantry->GetMapObject()->GetModel());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetActorType().GetName(), CString("CentralGfxInfantry"));
}

// The real device's world creation logs its stages as the null device's
// does, and a second start reads every quad the first one wrote.
TEST_F(MapViewTest, WorldCreationLogsItsStagesAndASecondStartReadsTheQuadCaches)
{
    ASSERT_NE(MakeWindow(kWidth, kHeight), nullptr) << SDL_GetError();
    std::vector<std::string> timing;
    {
        CLogRecorder recorder;
        CMapViewer viewer(m_window, kWidth, kHeight);
        timing = recorder.GetLines(LOG_TIMING);
    }
    std::vector<std::string> stages;
    for (const std::string& line : timing)
    {
        for (const char* stage : {"CKovMapCache creation <", "Creating borders <", "Creating the world <",
                                  "Creating texts <", "Creating trees <", "Creating rivers <",
                                  "Writing timefile for map<", "Cleaning up provincemanager<"})
        {
            if (line.rfind(stage, 0) == 0 && line.find('>') != std::string::npos)
                stages.push_back(stage);
        }
    }
    EXPECT_EQ(stages.size(), 8u);
    ASSERT_TRUE(std::filesystem::exists("map/cache/quad_format.bin"));
    const auto written = std::filesystem::last_write_time("map/cache/quad_format.bin");
    CMapViewer second(m_window, kWidth, kHeight);
    EXPECT_EQ(std::filesystem::last_write_time("map/cache/quad_format.bin"), written);
}
// Around Berlin on the first day, from height 60 under a stopped clock: a
// move arrow over four provinces, half filled, and an attack arrow on over
// two more; in the look with counters the four stacks nearest Berlin show
// the four selection states, in the look with models the shields, one of
// them retreating.
TEST_F(UnitModelViewTest, MoveAndAttackArrowsOverStacksAndShieldsMatchTheirReferences)
{
    ASSERT_NE(MakeWindow(kWidth, kHeight), nullptr) << SDL_GetError();
    GetMap()->SetViewTag(LookupCountryTag("GER"));
    CMapViewer viewer(m_window, kWidth, kHeight);
    viewer.SetGround(0, false, kClock);
    viewer.ShowMapMode(-1);
    CGraphicalMap& map = viewer.GetGraphicalMap();
    ASSERT_NE(PlayInfantryOf("GER"), nullptr);
    GetCurrentGameState().RecomputeIntel();
    const CProvince* berlin = LookupCountryTag("GER").GetCountry()->GetCapitalLocation();
    ASSERT_NE(berlin, nullptr);
    const std::vector<const CProvince*> chain = FindLandChain(*berlin, 6);
    ASSERT_EQ(chain.size(), 6u);
    const std::vector<const CProvince*> moved(chain.begin(), chain.begin() + 4);
    const std::vector<const CProvince*> attacked(chain.begin() + 3, chain.end());
    const auto moveArrows = DrawArrowsAlong(map, "moveArrow", moved, 0.5f);
    const auto attackArrows = DrawArrowsAlong(map, "attackArrow", attacked, 0.0f);
    ASSERT_EQ(moveArrows.size(), 2u);
    ASSERT_EQ(attackArrows.size(), 2u);
    RefreshUnitMapObjects();
    const auto counters = FindTopCountersNear(berlin->GetTemplate()->GetCentre(), 4);
    ASSERT_EQ(counters.size(), 4u);
    std::vector<const CProvince*> stacked;
    for (short state = 0; state < 4; ++state)
    {
        counters[state].second->SetFrame(state);
        stacked.push_back(counters[state].first);
    }
    CUnit& retreating = *berlin->GetUnits().GetHeadData();
    retreating.SetRetreating(true);
    berlin->GetTemplate()->UpdateUnitModelSlot(retreating);

    const CPoint<int> middle = GetMeanCentre(stacked);
    const CMapViewStop stop{static_cast<float>(middle.x), static_cast<float>(middle.y), 60.0f};
    CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
    for (const bool counterLook : {true, false})
    {
        options.SetAlwaysCounters(counterLook);
        ASSERT_TRUE(viewer.DrawFrame(stop));
        CFrameImage frame;
        ASSERT_TRUE(viewer.ReadFrame(frame));
        const char* reference = counterLook ? "/graphics/mapview_arrows_counters.png" : "/graphics/mapview_arrows_shields.png";
        EXPECT_TRUE(MatchesReference(frame, FixturePath(reference), {8, 0.01})) << reference;
    }
    options.SetAlwaysCounters(false);
    retreating.SetRetreating(false);
    viewer.SetGround(0, false, 0.0);
}

} // namespace
