/*
 * Checks what a loaded map answers about places and names: heights, tree density, the map position
 * under the mouse, refreshes posted to the idler, and lookups by name. Each test makes its own map
 * with CreateMap on the fixture's copied folder, so changes to the files must be written before
 * that call. Picking goes through the idler set on the map, whose camera turns a screen point into
 * a ray that is met with the plane y = 0.
 */
#include <gtest/gtest.h>

#include <deque>
#include <numeric>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/vec3.hpp>

#include "source/app/kovidler.h"
#include "source/map/map.h"
#include "source/map/mapcamera.h"
#include "source/map/province.h"
#include "source/map/terrain.h"
#include "source/map/tree.h"
#include "tests/source/map/mapfixture.h"

namespace {

// A camera 10 pixels above the map pixel (5, 5), looking straight down with
// a field of view of 90 degrees over a 100 x 100 viewport: each screen pixel
// spans a fifth of a map pixel, and the screen's right and bottom are the
// map's +x and +y.
class CTopDownIdler : public CKovIdler
{
public:
    CTopDownIdler()
    {
        // The up vector is -z because the view runs along -y, and an up vector of +y would be
        // parallel to it and give no valid matrix.
        camera.view = glm::lookAt(glm::vec3(5.0f, 10.0f, 5.0f), glm::vec3(5.0f, 0.0f, 5.0f), glm::vec3(0, 0, -1));
        // At 90 degrees the half width seen equals the height: 10 map pixels each way, 20 over 100
        // screen pixels.
        camera.projection = glm::perspectiveZO(glm::radians(90.0f), 1.0f, 1.0f, 100.0f);
        camera.viewport = glm::vec4(0.0f, 0.0f, 100.0f, 100.0f);
        // The offset is added to the point met: screen (50, 50) meets (5, 5) and becomes (5.5,
        // 5.5). Half a pixel keeps a small rounding error from cutting 5 down to 4.
        camera.offsetX = 0.5f;
        camera.offsetY = 0.5f;
    }

    // Hands out the member itself, so a test can change the camera in place between two picks.
    const CMapCamera* GetCamera() const override { return &camera; }

    CMapCamera camera;
};

class MapGeometryTest : public CMapTest
{
};

TEST_F(MapGeometryTest, HeightsFollowLandAndSea)
{
    const CMap& map = *CreateMap(nullptr);
    EXPECT_FLOAT_EQ(map.GetHeightAt(2, 28), 0.02f);
    EXPECT_FLOAT_EQ(map.GetHeightAt(30, 15), 0.0f);
    EXPECT_FLOAT_EQ(map.GetHeightAt(2, 2), 0.02f);
    // Both fractions stay within pixel (30, 15); rounding would move on to (31, 16).
    EXPECT_FLOAT_EQ(map.GetHeightAtPoint(30.9f, 15.9f), 0.0f);
    EXPECT_FLOAT_EQ(GetMapHeightAtF(2.5f, 28.5f), 0.02f);
    EXPECT_FLOAT_EQ(GetMapHeightAtI(30, 15), 0.0f);
}

// Plains show the second and desert the sixth colour of their entries,
// forest has a density of its own.
TEST_F(MapGeometryTest, TreeDensityComesFromTheTerrainColour)
{
    std::string terrain = ReadGameFile("map/terrain.txt");
    // The old text is 13 characters long. Were it missing from the file, find would return npos
    // and replace would throw, so a changed fixture cannot pass unnoticed.
    terrain.replace(terrain.find("color = { 0 }"), 13, "color = { 9 0 }");
    terrain.replace(terrain.find("color = { 4 }"), 13, "color = { 20 21 22 23 24 4 }");
    WriteGameFile("map/terrain.txt", terrain);
    const CMap& map = *CreateMap(nullptr);
    const struct Case
    {
        int x;
        int y;
        int density;
    } cases[] = {{2, 28, 3}, {50, 5, 0}, {60, 28, 2}, {15, 15, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(map.GetTreeDensityAt(c.x, c.y), c.density) << c.x << "," << c.y;
}

TEST_F(MapGeometryTest, PickingMeetsTheMapPlaneUnderTheMouse)
{
    CMap& map = *CreateMap(nullptr);
    // With no idler set there is no camera to pick with, and the answer is (0, 0).
    EXPECT_EQ(map.PickMapPosition({50, 50}), (CPoint<int>{0, 0}));
    CTopDownIdler idler;
    map.SetIdler(&idler);
    const struct Case
    {
        CPoint<int> screen;
        CPoint<int> picked;
    } cases[] = {
        {{50, 50}, {5, 5}},
        {{75, 25}, {10, 0}},
        // (-4.5, 15.5) is cut to -4 and wraps to the map's east end.
        {{0, 100}, {60, 15}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(map.PickMapPosition(c.screen), c.picked) << c.screen.x << "," << c.screen.y;
    // The mouse position wraps without being cut first: -4.5 + 64 is 59.5, where the pick above
    // gives -4 + 64 = 60.
    const glm::vec3 mouse = map.GetMouseMapPosition({0, 100});
    EXPECT_NEAR(mouse.x, 59.5f, 1e-4f);
    EXPECT_FLOAT_EQ(mouse.y, 0.0f);
    EXPECT_NEAR(mouse.z, 15.5f, 1e-4f);

    // Now the point lies at x = 205, more than a map width past the east end, and is answered with
    // zero instead of being wrapped.
    idler.camera.offsetX = 200.0f;
    EXPECT_EQ(map.PickMapPosition({50, 50}), (CPoint<int>{0, 0}));
    EXPECT_EQ(map.GetMouseMapPosition({50, 50}), glm::vec3(0.0f));
    // Looking level along +x, the centre ray runs parallel to the map plane and never meets it.
    idler.camera.view = glm::lookAt(glm::vec3(5.0f, 10.0f, 5.0f), glm::vec3(6.0f, 10.0f, 5.0f), glm::vec3(0, 1, 0));
    EXPECT_EQ(map.PickMapPosition({50, 50}), (CPoint<int>{0, 0}));
}

TEST_F(MapGeometryTest, IdlerReachesEveryProvince)
{
    CMap& map = *CreateMap(nullptr);
    CKovIdler refreshes;
    map.SetIdler(&refreshes);
    for (int id = 0; id < map.GetNumProvinces(); ++id)
        map.GetProvince(id)->SetVisible(true);
    EXPECT_EQ(refreshes.GetPostedRefreshMask(), 4);
    // The loop above starts at province 0 but the ids expected start at 1, so province 0 must post
    // none. The others come in the order of the calls.
    std::deque<int> everyProvince(14);
    std::iota(everyProvince.begin(), everyProvince.end(), 1);
    EXPECT_EQ(refreshes.GetPostedRefreshIds(), everyProvince);
}

TEST_F(MapGeometryTest, FindersCompareNamesExactly)
{
    const CMap& map = *CreateMap(nullptr);
    EXPECT_EQ(map.FindTree("birch")->GetName(), "birch");
    EXPECT_EQ(map.FindTree("Birch"), nullptr);
    // Compares addresses: the finder must return the map's own object, not a copy.
    EXPECT_EQ(map.FindContinent("north"), map.GetContinents()[0].get());
    EXPECT_EQ(map.FindContinent("North"), nullptr);
    EXPECT_EQ(map.GetTerrainCount(), 9);
    EXPECT_EQ(map.GetTerrainGraphicalCount(), 9);
    const std::vector<CTerrainGraphical*> entries = map.GetDistinctTerrainGraphicals();
    // Stops the test here on a wrong size, since entries[8] below would read out of bounds.
    ASSERT_EQ(entries.size(), 9u);
    EXPECT_EQ(entries[0]->GetName(), "t_plains");
    EXPECT_EQ(entries[8]->GetName(), "t_lake");
}

} // namespace
