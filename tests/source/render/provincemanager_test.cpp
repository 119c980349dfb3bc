/*
 * Drives the province manager through a loaded world and checks what one call leaves behind: the
 * passes of a frame, the links between quads, the matrices of objects and the list of visible
 * quads. Tests set the camera or the height first, then make the call, because the results are
 * read back from the manager's state. The first fixture loads a small world, and the one derived
 * from it loads the sample world, whose grid gives the quad numbers in the later tests. Quads are
 * addressed by one running index, row after row.
 */
#include "source/render/provincemanager.h"

#include <algorithm>
#include <deque>

#include <gtest/gtest.h>

#include "source/map/provincetemplate.h"
#include "source/render/bordermanager.h"
#include "source/render/provincegraphics.h"
#include "source/render/provinceobjects.h"
#include "tests/source/render/rendermapfixture.h"
#include "tests/support/fixturepath.h"

namespace
{
using Passes = std::vector<EMapPass>;

class ProvinceManagerTest : public RenderMapTest
{
protected:
    // The world directory is a parameter so that a derived fixture can load a larger map through
    // the same set-up.
    explicit ProvinceManagerTest(std::string world = std::string(FixturesDir()) + "/world")
        : RenderMapTest(std::move(world))
    {
    }

    // Mask and height must be set before Draw, which records the passes it runs. The list is
    // returned by value, so a later call cannot change a result the test still holds.
    Passes DrawAt(float height, int layers)
    {
        Options().SetLayerMask(layers);
        SetHeight(height);
        Manager().Draw(m_camera, *m_view);
        return Manager().GetFramePasses();
    }

    static bool Has(const Passes& passes, EMapPass pass)
    {
        return std::find(passes.begin(), passes.end(), pass) != passes.end();
    }
};

TEST_F(ProvinceManagerTest, WithEveryBitOffOnlyTheGroundPassesRun)
{
    // The vectors are compared whole, so the order of the passes is checked along with their
    // presence. A height of 50 is under both thresholds, which leaves the empty mask as the reason
    // the other passes are missing.
    EXPECT_EQ(DrawAt(50.0f, 0), (Passes{EMapPass::kLandTerrain, EMapPass::kTerrainBeaches, EMapPass::kPti,
                                        EMapPass::kShore}));
}

// The near steps need a height below 100, the middle ones below 500.
TEST_F(ProvinceManagerTest, HeightThresholdsAreStrict)
{
    Options().SetMapModeFlag(true);
    // The rows at exactly 100 and 500 are the ones that matter: 100.0 already misses the near
    // passes and 500.0 the middle ones, while 99.9 and 499.9 still get them.
    const struct
    {
        float height;
        bool near;
        bool middle;
    } cases[] = {{99.9f, true, true}, {100.0f, false, true}, {499.9f, false, true}, {500.0f, false, false}};
    for (const auto& test : cases)
    {
        const Passes passes = DrawAt(test.height, 0xffff);
        for (EMapPass pass : {EMapPass::kLayer5, EMapPass::kLabels, EMapPass::kMapObjects})
            EXPECT_EQ(Has(passes, pass), test.near) << test.height << " " << static_cast<int>(pass);
        for (EMapPass pass : {EMapPass::kLayer14, EMapPass::kLayer16})
            EXPECT_EQ(Has(passes, pass), test.middle) << test.height << " " << static_cast<int>(pass);
        // These two are expected in each row, 500 included, so neither may be tied to the
        // thresholds above.
        EXPECT_TRUE(Has(passes, EMapPass::kLayer4));
        EXPECT_TRUE(Has(passes, EMapPass::kWater));
    }
}

TEST_F(ProvinceManagerTest, BorderPassesNeedABorderManagerAndTheCutoff)
{
    // Height and mask stay the same before and after a manager is set, so its presence is the one
    // difference between the two pairs of checks.
    Manager().SetBorderManager(nullptr);
    EXPECT_FALSE(Has(DrawAt(200.0f, 0xffff), EMapPass::kTerrainBorders));
    EXPECT_FALSE(Has(DrawAt(200.0f, 0xffff), EMapPass::kWaterBorders));
    Manager().SetBorderManager(std::make_unique<CBorderManager>());
    EXPECT_TRUE(Has(DrawAt(200.0f, 0xffff), EMapPass::kTerrainBorders));
    EXPECT_TRUE(Has(DrawAt(200.0f, 0xffff), EMapPass::kWaterBorders));
    // The cutoff itself is used as the height: the borders must be gone at that value, not just
    // above it.
    EXPECT_FALSE(Has(DrawAt(m_map->GetBorderCutoff(), 0xffff), EMapPass::kTerrainBorders));
    EXPECT_FALSE(Has(DrawAt(200.0f, 0xffff & ~CProvinceManager::kBitTerrainBorders), EMapPass::kTerrainBorders));
}

// Quads of 32 pixels: a land province anchored at (40, 10) with the box
// (35, 5, 70, 10) lies in quad 1 and reaches quads 2 and 3 to its right (the
// walk runs on into the next row), not quad 0.
TEST_F(ProvinceManagerTest, ALandProvinceLinksItsQuadIntoTheQuadsItsBoxReaches)
{
    Manager().CreateQuadGrid(32, 32);
    // The quad numbers below hold for three quads across. The anchor (40, 10) gives column 40 / 32
    // = 1 and row 10 / 32 = 0, hence quad 1.
    ASSERT_EQ(Manager().GetQuadsAcross(), 3);
    CProvinceTemplate provinceTemplate(1, 0, true);
    // Both corners count as part of the box: x from 35 to 104 is 104 - 35 + 1 = 70 wide, and y
    // from 5 to 14 is 10 high.
    provinceTemplate.AddToBounds(35, 5);
    provinceTemplate.AddToBounds(104, 14);
    ASSERT_EQ(provinceTemplate.GetBounds().width, 70);
    CProvinceGraphics record(&provinceTemplate, nullptr,
                             std::make_unique<CProvinceObject>(nullptr, *m_graphics, CPoint<int>{40, 10}, 1));
    Manager().AssignProvinceToQuad(record);
    std::vector<CTerrainQuad>& quads = Manager().GetQuads();
    EXPECT_EQ(quads[1].provinces, std::vector<CProvinceGraphics*>{&record});
    EXPECT_EQ(quads[1].x, 35);
    EXPECT_EQ(quads[1].width, 70);
    EXPECT_TRUE(quads[0].linkedQuads.empty());
    // The link points from the reached quad back to the one holding the province, so that seeing
    // quad 2 also brings in quad 1. The box spans columns 35 / 32 = 1 to 104 / 32 = 3, and with
    // three columns index 3 is the first quad of the next row.
    EXPECT_EQ(quads[2].linkedQuads, std::vector<int>{1});
    EXPECT_EQ(quads[3].linkedQuads, std::vector<int>{1});
    EXPECT_TRUE(quads[4].linkedQuads.empty());
    // The quads hold plain pointers to the local record, which is destroyed when the test body
    // ends, before the fixture. They have to be emptied first.
    for (CTerrainQuad& quad : quads)
        quad.provinces.clear();
}

// Every province keeps its record at its id; one without mesh data keeps a
// null one in its place.
TEST_F(ProvinceManagerTest, RecordsStayIndexedByIdWhenAProvinceHasNoMesh)
{
    const int provinces = m_map->GetNumProvinces();
    ASSERT_GT(provinces, 3);
    Manager().ClearProvinceGraphics();
    // The anchor is taken away between clearing and creating, since the new records are made from
    // the anchors present at that moment.
    Manager().SetMeshAnchor(2, std::nullopt);
    Manager().CreateProvinceObjects();
    ASSERT_EQ(static_cast<int>(Manager().GetAllProvinceGraphics().size()), provinces);
    EXPECT_EQ(Manager().GetProvinceGraphics(0), nullptr);
    EXPECT_EQ(Manager().GetProvinceGraphics(2), nullptr);
    for (int id : {1, 3})
        EXPECT_EQ(Manager().GetProvinceGraphics(id)->GetTemplate()->GetId(), id);
    // An id outside the list gives null at both ends: the count itself is the first id too high,
    // and -1 the first too low.
    EXPECT_EQ(Manager().GetProvinceGraphics(provinces), nullptr);
    EXPECT_EQ(Manager().GetProvinceGraphics(-1), nullptr);
}

// Objects come out around the camera, wrapped into the window around it.
TEST_F(ProvinceManagerTest, ObjectsArePlacedAroundTheCameraAcrossTheSeam)
{
    // Expected values are object minus camera, moved by one map width when that lies outside the
    // window. In the first row 10 - 980 = -970, and -970 + 1000 = 30; in the second 990 - 10 =
    // 980, and 980 - 1000 = -20. The third needs no shift, and in the last 10 - 60 = -50 becomes
    // 14 on a map 64 wide.
    const struct
    {
        float cameraX;
        float objectX;
        int mapWidth;
        int window;
        float dx;
    } cases[] = {{980.0f, 10.0f, 1000, 800, 30.0f},
                 {10.0f, 990.0f, 1000, 800, -20.0f},
                 {500.0f, 700.0f, 1000, 800, 200.0f},
                 {60.0f, 10.0f, 64, 64, 14.0f}};
    for (const auto& test : cases)
    {
        C3dObject object;
        object.SetPosition3d(glm::vec3(test.objectX, 2.0f, 30.0f));
        Manager().UpdateObjectTransforms(glm::vec3(test.cameraX, 0.0f, 10.0f), object, test.mapWidth, test.window, ~0u);
        EXPECT_FLOAT_EQ(object.GetWorldMatrix()[3][0], test.dx) << test.cameraX << " " << test.objectX;
        EXPECT_FLOAT_EQ(object.GetWorldMatrix()[3][1], 2.0f);
        // Depth is relative to the camera but not wrapped: 30 - 10 = 20 in each row.
        EXPECT_FLOAT_EQ(object.GetWorldMatrix()[3][2], 20.0f);
    }
}

// The test world is narrower than the window of 800: its objects still
// stand on both sides of the camera.
TEST_F(ProvinceManagerTest, OnANarrowMapObjectsStayWithinTheMapAroundTheCamera)
{
    m_camera.offsetX = 32.0f;
    m_camera.offsetY = 16.0f;
    Manager().UpdateVisibleQuads(m_camera, *m_view, true);
    const int width = m_map->GetMapWidth();
    for (CProvinceGraphics* record : Manager().GetAllProvinceGraphics())
    {
        // Provinces without a mesh have a null record in the list.
        if (!record)
            continue;
        const float dx = record->GetMeshObject()->GetWorldMatrix()[3][0];
        // The range is half open: an object exactly half a map away belongs on the left side,
        // never on both.
        EXPECT_GE(dx, -width / 2.0f);
        EXPECT_LT(dx, width / 2.0f);
    }
}

// A child of kind 1 shows dimmed in a fogged province; one without that bit
// stays off the draw lists.
class CKindObject : public C3dObject
{
public:
    explicit CKindObject(std::uint32_t kinds) : m_kinds(kinds) {}
    std::uint32_t GetKindMask() const override { return m_kinds; }

private:
    std::uint32_t m_kinds;
};

TEST_F(ProvinceManagerTest, FogLetsOnlyObjectsOfKindOneThroughDimmed)
{
    CProvinceGraphics& province = *Manager().GetProvinceGraphics(1);
    CMapLayer& layer = m_graphicalMap->GetLayer(9);
    // The test hands both objects to the layer and does not delete them itself.
    auto* unit = new CKindObject(2);
    auto* marker = new CKindObject(1);
    layer.AddObject(unit);
    layer.AddObject(marker);
    m_graphicalMap->PlaceObjectInProvince(province, *unit, false);
    m_graphicalMap->PlaceObjectInProvince(province, *marker, true);
    EXPECT_FLOAT_EQ(marker->GetLocalMatrix()[3][1], 1.0f);
    province.m_fogged = true;
    const glm::mat4 world(1.0f);
    // The mask 1 is matched against each child's kinds: 2 & 1 is 0, so the unit is left out, and 1
    // & 1 lets the marker through.
    Manager().UpdateChildTransforms(*province.GetMeshObject(), world, true, 1u);
    EXPECT_EQ(layer.GetDrawList(), std::deque<C3dObject*>{marker});
    EXPECT_FLOAT_EQ(marker->GetColor().GetRed(), 0.6f);
    // The draw list keeps growing from call to call, so it is emptied before the next one;
    // otherwise the marker of the first call would still be in it.
    layer.ClearDrawList();
    // The province is still flagged as fogged, yet with the full mask both objects return and the
    // marker has its full colour again. The dimming follows the mask handed in.
    Manager().UpdateChildTransforms(*province.GetMeshObject(), world, true, ~0u);
    EXPECT_EQ(layer.GetDrawList(), (std::deque<C3dObject*>{unit, marker}));
    EXPECT_FLOAT_EQ(marker->GetColor().GetRed(), 1.0f);
    layer.ClearDrawList();
    // With the third argument false no child is listed, and the children are marked as out of view
    // too.
    Manager().UpdateChildTransforms(*province.GetMeshObject(), world, false, ~0u);
    EXPECT_TRUE(layer.GetDrawList().empty());
    EXPECT_FALSE(unit->IsInView(nullptr));
}

// The sample world: 1024 x 640 pixels, 21 x 13 quads of 50, ids up to 421.
class SampleProvinceManagerTest : public ProvinceManagerTest
{
protected:
    SampleProvinceManagerTest() : ProvinceManagerTest(std::string(FixturesDir()) + "/../../game") {}

    // Row by row: QuadAt(20, 6) is 6 * 21 + 20 = 146, and the last quad, QuadAt(20, 12), is 272.
    int QuadAt(int column, int row) const { return row * 21 + column; }
    // Searches the manager's list and does not look at the quad's own visible flag, which one test
    // below changes by hand.
    bool IsVisible(int quad) const
    {
        const std::deque<int>& visible = m_graphicalMap->GetProvinceManager().GetVisibleQuads();
        return std::find(visible.begin(), visible.end(), quad) != visible.end();
    }
};

TEST_F(SampleProvinceManagerTest, EveryHundredthProvinceShowsItsIdOnTheLoadingScreen)
{
    // Drops the lines gathered so far, so that the comparison sees just those of the rebuild
    // below.
    m_graphics->m_loadingLines.clear();
    Manager().ClearProvinceGraphics();
    Manager().CreateProvinceObjects();
    ASSERT_EQ(m_map->GetNumProvinces(), 422);
    // The first line carries no number and serves as the base text, which keeps the test free of
    // its wording. With 422 provinces the numbered lines end at 400.
    const std::string text = m_graphics->m_loadingLines.at(0);
    EXPECT_EQ(m_graphics->m_loadingLines,
              (std::vector<std::string>{text, text + "100", text + "200", text + "300", text + "400"}));
}

// From the left edge the quads at the right end show one map width to the
// left; the middle of the map is out of sight.
TEST_F(SampleProvinceManagerTest, QuadsAcrossTheSeamShowShiftedByTheMapWidth)
{
    ASSERT_EQ(Manager().GetQuadsAcross(), 21);
    m_camera.offsetX = 0.0f;
    m_camera.offsetY = 320.0f;
    Manager().UpdateVisibleQuads(m_camera, *m_view, false);
    std::vector<CTerrainQuad>& quads = Manager().GetQuads();
    const int right = QuadAt(20, 6);
    EXPECT_TRUE(IsVisible(right));
    // Column 20 has its centre at 20 * 50 + 25 = 1025, just past the map's width of 1024. Moved
    // one width to the left it stands at 1, right beside the camera at 0. The inverse matrix must
    // carry the same shift with its sign turned.
    EXPECT_FLOAT_EQ(quads[right].world[3][0], 1025.0f - 1024.0f);
    EXPECT_FLOAT_EQ(quads[right].worldInverse[3][0], -1.0f);
    EXPECT_TRUE(IsVisible(QuadAt(0, 6)));
    EXPECT_FALSE(IsVisible(QuadAt(10, 6)));
    // Column 10 keeps its unshifted centre, 10 * 50 + 25 = 525.
    EXPECT_FLOAT_EQ(quads[QuadAt(10, 6)].world[3][0], 525.0f);
    EXPECT_TRUE(std::is_sorted(Manager().GetVisibleQuads().begin(), Manager().GetVisibleQuads().end()));
    EXPECT_EQ(CProvinceManager::GetComposedQuadCount(), static_cast<int>(Manager().GetVisibleQuads().size()));
}

TEST_F(SampleProvinceManagerTest, ALinkedQuadTurnsVisibleWithItsOwner)
{
    m_camera.offsetX = 500.0f;
    m_camera.offsetY = 320.0f;
    const int owner = QuadAt(10, 6);
    const int linked = QuadAt(0, 0);
    // The link is made by hand between two quads far apart, so the linked one cannot come into
    // view by itself. Its neighbour at (1, 0), without a link, shows that below.
    Manager().GetQuads()[owner].linkedQuads.push_back(linked);
    Manager().UpdateVisibleQuads(m_camera, *m_view, false);
    EXPECT_TRUE(IsVisible(owner));
    EXPECT_TRUE(IsVisible(linked));
    EXPECT_FALSE(IsVisible(QuadAt(1, 0)));
}

// A camera that did not move leaves the quads as they are; a device reset
// makes the next update count them again.
TEST_F(SampleProvinceManagerTest, AStillCameraSkipsTheRecountUntilADeviceReset)
{
    m_camera.offsetX = 500.0f;
    m_camera.offsetY = 320.0f;
    Manager().UpdateVisibleQuads(m_camera, *m_view, false);
    // A copy, because the later updates may rewrite the manager's own list.
    const std::deque<int> visible = Manager().GetVisibleQuads();
    CTerrainQuad& far = Manager().GetQuads()[QuadAt(0, 0)];
    ASSERT_FALSE(far.visible);
    // The wrong flag is a probe: an update that counts again resets it, and one that is skipped
    // leaves it standing.
    far.visible = true;
    Manager().UpdateVisibleQuads(m_camera, *m_view, false);
    EXPECT_TRUE(far.visible);
    Manager().OnDeviceReset();
    Manager().UpdateVisibleQuads(m_camera, *m_view, false);
    EXPECT_FALSE(far.visible);
    EXPECT_EQ(Manager().GetVisibleQuads(), visible);
}

// Tree buffers of the quads a changed province reaches are freed; more than
// a hundred provinces free them all, as no list does, and ids outside the
// map free none.
TEST_F(SampleProvinceManagerTest, ChangedProvincesFreeTheTreeBuffersOfTheirQuads)
{
    const CBounds& box = m_map->GetProvinceTemplate(1)->GetBounds();
    const int home = QuadAt(box.minX / 50, box.minY / 50);
    // The far quad is the last of the grid, or the first one should province 1 itself lie in the
    // last.
    const int away = home == QuadAt(20, 12) ? QuadAt(0, 0) : QuadAt(20, 12);
    const auto refresh = [this, home, away](const std::deque<int>& ids) {
        std::vector<TreePoolEntry>& pool = Manager().GetTreePool();
        // Each call starts from two fresh entries, so no result depends on the call before. A quad
        // of -1 marks a freed entry.
        pool.assign(2, TreePoolEntry());
        pool[0].quad = home;
        pool[1].quad = away;
        Manager().RefreshChangedProvinces(CProvinceManager::kChangedTrees, ids);
        return std::vector<int>{pool[0].quad, pool[1].quad};
    };
    EXPECT_EQ(refresh({1}), (std::vector<int>{-1, away}));
    EXPECT_EQ(refresh({}), (std::vector<int>{-1, -1}));
    // A lone -1 works like the empty list and frees everything, whereas -5 in the last check is
    // just an id outside the map.
    EXPECT_EQ(refresh({-1}), (std::vector<int>{-1, -1}));
    // The limit counts entries, not different provinces: 101 times the same id frees all, 100
    // times still goes by that province's quads.
    EXPECT_EQ(refresh(std::deque<int>(101, 1)), (std::vector<int>{-1, -1}));
    EXPECT_EQ(refresh(std::deque<int>(100, 1)), (std::vector<int>{-1, away}));
    EXPECT_EQ(refresh({99999, -5}), (std::vector<int>{home, away}));
}
} // namespace
