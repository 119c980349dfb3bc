/*
 * Checks what the graphical map draws and what it finds under a screen point. The layers of a
 * frame follow from camera height, layer mask and counter option, and are compared in drawing
 * order. Picking needs a camera to have been set, and picking a unit also uses the active view.
 * The last tests cover objects hung on provinces, which make the next visibility update necessary,
 * and the global pointer to the current map.
 */
#include "source/render/graphicalmap.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "source/render/provincegraphics.h"
#include "source/render/provinceobjects.h"
#include "tests/source/render/rendermapfixture.h"

namespace
{
using Layers = std::vector<int>;

// Sets the options and the height before rendering, since the layer list of the frame depends on
// them.
class GraphicalMapTest : public RenderMapTest
{
protected:
    Layers RenderAt(float height, int layers, bool alwaysCounters)
    {
        Options().SetLayerMask(layers);
        Options().SetAlwaysCounters(alwaysCounters);
        SetHeight(height);
        m_graphicalMap->Render(m_camera, *m_view);
        return m_graphicalMap->GetFrameLayers();
    }
};

TEST_F(GraphicalMapTest, RenderDrawsTheLayersOfTheCameraHeight)
{
    // The bounds are strict: at 100 the far set still applies, with layer 0 added, and at 99 the
    // near set takes over. Near the ground the counter option replaces layers 6, 12 and 1 by 7 and
    // 3. With a mask of 0 the height 300 loses just layer 2, while 99 keeps only 11, 0 and 17.
    const struct
    {
        float height;
        int layers;
        bool alwaysCounters;
        Layers drawn;
    } cases[] = {
        {300.0f, 0xffff, false, {11, 6, 2, 8, 17}},
        {100.0f, 0xffff, false, {11, 0, 6, 2, 8, 17}},
        {300.0f, 0, false, {11, 6, 8, 17}},
        {99.0f, 0xffff, false, {11, 0, 6, 12, 1, 9, 13, 17, 18}},
        {99.0f, 0xffff, true, {11, 0, 7, 3, 9, 13, 17, 18}},
        {99.0f, 0, false, {11, 0, 17}},
        {500.0f, 0xffff, false, {11}},
    };
    for (const auto& test : cases)
        EXPECT_EQ(RenderAt(test.height, test.layers, test.alwaysCounters), test.drawn) << test.height;
}

// Layers 6 and 7 are drawn whole, in the order their members came.
TEST_F(GraphicalMapTest, LayersDrawnWholeKeepTheOrderOfTheirMembers)
{
    CMapLayer& layer = m_graphicalMap->GetLayer(6);
    std::vector<C3dObject*> objects;
    for (int index = 0; index < 8; ++index)
    {
        objects.push_back(new C3dObject());
        layer.AddObject(objects.back());
    }
    RenderAt(300.0f, 0xffff, false);
    EXPECT_EQ(std::vector<C3dObject*>(layer.GetDrawList().begin(), layer.GetDrawList().end()), objects);
    // The object leaves the layer before it is deleted, or the layer would keep a pointer to freed
    // memory. Taking one from the middle shows that the rest close up in order and the last is not
    // swapped into the gap.
    layer.RemoveObject(objects[3]);
    delete objects[3];
    objects.erase(objects.begin() + 3);
    RenderAt(300.0f, 0xffff, false);
    EXPECT_EQ(std::vector<C3dObject*>(layer.GetDrawList().begin(), layer.GetDrawList().end()), objects);
}

// The view looks straight down on the camera's point: the middle of the
// viewport is the camera's pixel. Beyond either edge the pick wraps to the
// other; above the map it finds nothing.
TEST_F(GraphicalMapTest, PickingWrapsAcrossTheSeamAndStopsAboveTheMap)
{
    const glm::vec2 middle(50.0f, 50.0f);
    // Until a camera is set the pick has nothing to work from and gives null.
    EXPECT_EQ(m_graphicalMap->PickProvince(middle, *m_view), nullptr);
    m_graphicalMap->SetCamera(&m_camera);
    const int width = m_map->GetMapWidth();
    const int row = 20;
    // A column of -1 marks a pick that must find nothing, for rows beyond the top and the bottom.
    // Sideways, -1.5 lands in the last column and width + 0.5 in column 0.
    const struct
    {
        float cameraX;
        float cameraY;
        int column;
    } cases[] = {{-1.5f, row + 0.5f, width - 1}, {width + 0.5f, row + 0.5f, 0}, {10.5f, row + 0.5f, 10},
                 {10.5f, -1.5f, -1}, {10.5f, m_map->GetMapHeight() + 0.5f, -1}};
    for (const auto& test : cases)
    {
        m_camera.offsetX = test.cameraX;
        m_camera.offsetY = test.cameraY;
        const CProvinceGraphics* picked = m_graphicalMap->PickProvince(middle, *m_view);
        if (test.column < 0)
        {
            EXPECT_EQ(picked, nullptr) << test.cameraY;
            continue;
        }
        ASSERT_NE(picked, nullptr) << test.cameraX;
        // The pick gives the province's graphics while the map's pixels give an id, so the two are
        // compared by id.
        EXPECT_EQ(picked->GetTemplate()->GetId(), m_map->GetProvinceIdAt(test.column, row)) << test.cameraX;
    }
}

// Without units switched on the pick gives the province itself.
TEST_F(GraphicalMapTest, PickingAUnitWithUnitsOffGivesTheProvince)
{
    m_graphicalMap->SetCamera(&m_camera);
    // PickUnit takes no view of its own and uses the one set here.
    m_graphicalMap->SetActiveView(m_view.get());
    m_camera.offsetX = 10.5f;
    m_camera.offsetY = 20.5f;
    Options().SetLayerMask(0);
    const int id = m_map->GetProvinceIdAt(10, 20);
    EXPECT_EQ(m_graphicalMap->PickUnit(glm::vec2(50.0f, 50.0f)), m_map->GetProvince(id));
    m_camera.offsetY = -3.0f;
    EXPECT_EQ(m_graphicalMap->PickUnit(glm::vec2(50.0f, 50.0f)), nullptr);
}

TEST_F(GraphicalMapTest, ObjectsPlacedInAProvinceForceTheNextVisibilityUpdate)
{
    auto* object = new C3dObject();
    m_graphicalMap->GetLayer(17).AddObject(object);
    EXPECT_FALSE(m_graphicalMap->IsVisibilityUpdateForced());
    // An id without a province changes nothing and does not force an update.
    m_graphicalMap->AttachObjectToProvince(9999, *object, false);
    EXPECT_FALSE(m_graphicalMap->IsVisibilityUpdateForced());
    m_graphicalMap->AttachObjectToProvince(1, *object, false);
    EXPECT_TRUE(m_graphicalMap->IsVisibilityUpdateForced());
    // Attaching moves the object from its layer to the province's mesh object; the update below
    // then clears the forced flag.
    EXPECT_EQ(object->FindParent(), m_graphicalMap->GetProvinceObject(1)->GetMeshObject());
    m_graphicalMap->UpdateVisibility(m_camera, *m_view);
    EXPECT_FALSE(m_graphicalMap->IsVisibilityUpdateForced());
}

TEST_F(GraphicalMapTest, TheMapIsReachableWhileItLives)
{
    // The constructor sets the global pointer and the destructor clears it, so it must be checked
    // for null once the map may be gone.
    EXPECT_EQ(GetCurrentGraphicalMap(), m_graphicalMap.get());
    EXPECT_EQ(m_graphicalMap->GetMapWidth(), m_map->GetMapWidth());
    m_graphicalMap.reset();
    EXPECT_EQ(GetCurrentGraphicalMap(), nullptr);
}
} // namespace
