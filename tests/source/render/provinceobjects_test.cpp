/*
 * Checks picking, view tests, drawing and live counts of the land and sea objects without a loaded
 * map. Each test builds its objects directly and sets by hand the matrix, mesh or flag it needs.
 * The fixture provides the graphics the objects are made with, on top of a recording device.
 */
#include "source/render/provinceobjects.h"

#include <memory>

#include <gtest/gtest.h>

#include <glm/ext/matrix_transform.hpp>

#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/app/kovgraphics.h"
#include "tests/morvanelib/graphics/nullgraphics.h"

namespace
{
class ProvinceObjectsTest : public NullGraphicsTest
{
protected:
    // The owned system is moved into the game's graphics object, so the fixture's own pointer to
    // it is empty from here on.
    ProvinceObjectsTest() { m_graphics = std::make_unique<CKovGraphics>(std::move(m_ownedSystem), m_settings); }
};

// A triangle of the province mesh at the anchor, hit by a ray from 10
// above it.
TEST_F(ProvinceObjectsTest, ALandObjectIsPickedOnlyWhileInView)
{
    CProvinceObject object(nullptr, *m_graphics, {40, 10}, 7);
    EXPECT_FLOAT_EQ(object.GetLocalMatrix()[3][0], 40.0f);
    EXPECT_FLOAT_EQ(object.GetLocalMatrix()[3][2], 10.0f);
    // No map update runs here, so the world matrix has to be filled in before the hit test can use
    // it.
    object.SetWorldMatrix(object.GetLocalMatrix());
    auto mesh = std::make_unique<CProvinceMesh>();
    mesh->positions = {{-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 5.0f}};
    mesh->indices = {0, 1, 2};
    object.SetMesh(std::move(mesh), glm::vec3(0.0f), 8.0f);
    // Moves the world so that the ray starts at the origin: the anchor (40, 0, 10) becomes (0,
    // -10, 0). Straight down, the triangle is therefore hit at distance 10; straight up it is
    // missed, which gives -1.
    const glm::mat4 pick = glm::translate(glm::mat4(1.0f), glm::vec3(-40.0f, -10.0f, -10.0f));
    EXPECT_FLOAT_EQ(object.HitTest(0, 0, pick, glm::vec3(0.0f, -1.0f, 0.0f)), 10.0f);
    EXPECT_FLOAT_EQ(object.HitTest(0, 0, pick, glm::vec3(0.0f, 1.0f, 0.0f)), -1.0f);
    object.SetInView(false);
    EXPECT_FLOAT_EQ(object.HitTest(0, 0, pick, glm::vec3(0.0f, -1.0f, 0.0f)), -1.0f);
    EXPECT_TRUE(object.IsLand());
}

// The view sees ground around the origin from 100 up: a sphere in the
// middle is in view, one far off is not, one just reaching in is.
TEST_F(ProvinceObjectsTest, ALandObjectIsInViewWhileItsSphereReachesTheViewVolume)
{
    CCameraView view(CViewport{0, 0, 100, 100}, 0, false, 1.5707964f, 1.0f, 1.0f, 1000.0f, glm::vec3(0, 100, 0),
                     glm::vec3(0.0f), glm::vec3(0, 0, -1));
    view.camera.UpdateFrustum();
    // With a right-angled view from 100 up, the edge of the view meets the ground 100 from the
    // middle. A centre at 300 lies (300 - 100) / 1.414, about 141, outside that edge plane: a
    // radius of 1 falls short and one of 150 reaches in.
    const struct
    {
        float x;
        float radius;
        bool inView;
    } cases[] = {{0.0f, 1.0f, true}, {300.0f, 1.0f, false}, {300.0f, 150.0f, true}};
    for (const auto& test : cases)
    {
        CProvinceObject object(nullptr, *m_graphics, {0, 0}, 1);
        // The mesh may be null here, because the view test needs just the centre and the radius.
        object.SetMesh(nullptr, glm::vec3(test.x, 0.0f, 0.0f), test.radius);
        EXPECT_EQ(object.IsInView(&view.camera), test.inView) << test.x;
    }
}

TEST_F(ProvinceObjectsTest, ASeaObjectDrawsTheSquareOfItsTypeAndKeepsItsViewFlag)
{
    std::unique_ptr<CObjectType> type(CreateProvinceObjectType(kKeywordProvinceWaterType));
    // Casting to a reference throws when the keyword made another type, which fails the test at
    // this point.
    auto& water = dynamic_cast<CProvinceWaterType&>(*type);
    water.Load(*m_graphics);
    CProvinceWaterObject object(&water, *m_graphics, {3, 4}, 2);
    EXPECT_FALSE(object.IsLand());
    object.SetInView(false);
    // The flag alone decides here, so no camera is needed.
    EXPECT_FALSE(object.IsInView(nullptr));
    Device().BeginScene();
    object.DrawProvinceMesh(Device());
    ASSERT_EQ(Device().GetDraws().size(), 1u);
    EXPECT_EQ(Device().GetDraws()[0].primitives, 2);
    water.Unload(*m_graphics);
}

TEST_F(ProvinceObjectsTest, LiveObjectsAreCountedByKind)
{
    // The counts are shared by all objects of a kind, so the test compares with the numbers found
    // at its start. Leaving the inner block destroys both objects and must bring the counts back.
    const int land = CProvinceObject::GetLiveCount();
    const int sea = CProvinceWaterObject::GetLiveCount();
    {
        CProvinceObject a(nullptr, *m_graphics, {0, 0}, 1);
        CProvinceWaterObject b(nullptr, *m_graphics, {0, 0}, 2);
        EXPECT_EQ(CProvinceObject::GetLiveCount(), land + 1);
        EXPECT_EQ(CProvinceWaterObject::GetLiveCount(), sea + 1);
    }
    EXPECT_EQ(CProvinceObject::GetLiveCount(), land);
    EXPECT_EQ(CProvinceWaterObject::GetLiveCount(), sea);
    EXPECT_EQ(CreateProvinceObjectType(kKeywordProvinceWaterType + 1000), nullptr);
}
} // namespace
