/*
 * Checks the camera's matrices and the six planes of its view volume against values worked out by
 * hand or by glm. View space is left-handed with +z ahead, and depth runs from 0 at the near plane
 * to 1 at the far one. The tests first store eye, target and up through the setters, then call
 * UpdateView or UpdateFrustum before they look at the matrix or planes. A camera view keeps planes
 * of its own, which UpdateFrustumPlanes refreshes separately.
 */
#include "morvanelib/graphics/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/ext/scalar_constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "morvanelib/graphics/cameraview.h"

namespace
{
void ExpectNear(const glm::mat4& actual, const glm::mat4& expected)
{
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 4; ++row)
            EXPECT_NEAR(actual[column][row], expected[column][row], 1e-5f) << column << " " << row;
    }
}

// Signed distance of a point from a plane.
float Distance(const glm::vec4& plane, const glm::vec3& point)
{
    return plane.x * point.x + plane.y * point.y + plane.z * point.z + plane.w;
}

TEST(CameraTest, AnOrthographicCameraHasItsPlanesAt40AndMinus40)
{
    CCamera camera(true, 0.785f, 1.0f, 8.0f, 250.0f);
    camera.SetProjection(true, 1024.0f, 768.0f);
    // The matrix of a right-handed orthographic projection of that size.
    glm::mat4 expected(1.0f);
    // Depth is z / 80 + 0.5, so z = -40 gives 0 and z = 40 gives 1. The 8 and 250 passed to the
    // constructor play no part.
    expected[0][0] = 2.0f / 1024.0f;
    expected[1][1] = 2.0f / 768.0f;
    expected[2][2] = 1.0f / (40.0f - -40.0f);
    expected[3][2] = 40.0f / (40.0f - -40.0f);
    ExpectNear(*camera.GetProjectionMatrix(), expected);
    EXPECT_TRUE(camera.IsOrthographic());
}

TEST(CameraTest, APerspectiveCameraIsLeftHandedWithDepthFromZeroToOne)
{
    CCamera camera(false, 0.7853982f, 1.0f, 0.1f, 1000.0f);
    // The sizes of 0 show that a perspective projection takes nothing from them; its scale follows
    // from the angle and the aspect.
    camera.SetProjection(false, 0.0f, 0.0f);
    const glm::mat4& projection = *camera.GetProjectionMatrix();
    const glm::vec4 nearPoint = projection * glm::vec4(0.0f, 0.0f, 0.1f, 1.0f);
    const glm::vec4 farPoint = projection * glm::vec4(0.0f, 0.0f, 1000.0f, 1.0f);
    EXPECT_NEAR(nearPoint.z / nearPoint.w, 0.0f, 1e-5f);
    EXPECT_NEAR(farPoint.z / farPoint.w, 1.0f, 1e-5f);
    EXPECT_NEAR(projection[0][0], 1.0f / std::tan(0.7853982f / 2.0f), 1e-5f);
}

TEST(CameraTest, TheViewLooksFromThePositionMovedByTheWorldTowardsTheTarget)
{
    CCamera camera(false, 0.785f, 1.0f, 1.0f, 100.0f);
    camera.SetEye({0.0f, 5.0f, -3.0f});
    camera.SetTarget({0.0f, 0.0f, 0.0f});
    camera.SetUp({0.0f, 1.0f, 0.0f});
    // The world matrix moves eye and target alike, so the camera shifts by 10 along x without
    // turning.
    camera.SetWorldMatrix(glm::translate(glm::mat4(1.0f), glm::vec3(10.0f, 0.0f, 0.0f)));
    camera.UpdateView();
    ExpectNear(*camera.GetViewMatrix(), glm::lookAtLH(glm::vec3(10.0f, 5.0f, -3.0f), glm::vec3(10.0f, 0.0f, 0.0f),
                                                      glm::vec3(0.0f, 1.0f, 0.0f)));
    const glm::vec4 target = *camera.GetViewMatrix() * glm::vec4(10.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(target.x, 0.0f, 1e-5f);
    EXPECT_GT(target.z, 0.0f);
}

TEST(CameraTest, AnUpVectorAlongTheViewIsReplaced)
{
    // With an up vector along the view, or of length 0, the cross product that gives the camera's
    // x axis would be zero and could not be normalised. The y axis takes its place, or z when the
    // view itself runs along y.
    struct Case
    {
        glm::vec3 position;
        glm::vec3 up;
        glm::vec3 used;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, -3.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}},
        {{0.0f, 0.0f, -3.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
        {{0.0f, -3.0f, 0.0f}, {0.0f, 2.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        CCamera camera(false, 0.785f, 1.0f, 1.0f, 100.0f);
        camera.SetEye(c.position);
        camera.SetTarget(glm::vec3(0.0f));
        camera.SetUp(c.up);
        camera.UpdateView();
        ExpectNear(*camera.GetViewMatrix(), glm::lookAtLH(c.position, glm::vec3(0.0f), c.used));
    }
}

TEST(CameraTest, NormalizePlaneDividesByTheLengthOfTheNormal)
{
    glm::vec4 plane(0.0f, 0.0f, 2.0f, 4.0f);
    NormalizePlane(plane);
    EXPECT_EQ(plane, glm::vec4(0.0f, 0.0f, 1.0f, 2.0f));
    // The fourth component is divided as well, or the plane would move: the normal (3, 4, 0) has
    // length 5, so 10 becomes 2.
    glm::vec4 slanted(3.0f, 4.0f, 0.0f, 10.0f);
    NormalizePlane(slanted);
    EXPECT_EQ(slanted, glm::vec4(0.6f, 0.8f, 0.0f, 2.0f));
}

TEST(CameraViewTest, TheFrustumPlanesBoundWhatTheCameraSees)
{
    const CViewport viewport{0, 0, 800, 600, 0.0f, 1.0f};
    CCameraView view(viewport, 1, false, 0.785f, 800.0f / 600.0f, 8.0f, 250.0f, glm::vec3(0.0f, 0.0f, -10.0f),
                     glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    // The eye looks along +z: the near plane lies at z = -2, the far one at 240.
    const glm::vec4& nearPlane = view.frustumPlanes[CCameraView::kNear];
    EXPECT_NEAR(std::abs(Distance(nearPlane, {0.0f, 0.0f, -2.0f})), 0.0f, 1e-3f);
    EXPECT_NEAR(std::abs(Distance(view.frustumPlanes[CCameraView::kFar], {0.0f, 0.0f, 240.0f})), 0.0f, 1e-2f);

    const glm::vec3 inside(0.0f, 0.0f, 50.0f);
    // The points follow the order of the plane indices, each beyond its own plane. At z = 50 the
    // eye is 60 away, where the view reaches 60 x tan(0.3925), about 25, up and down and about 33
    // to the sides, so 100 is outside.
    const glm::vec3 outside[CCameraView::kPlaneCount] = {
        {0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 300.0f}, {-100.0f, 0.0f, 50.0f},
        {100.0f, 0.0f, 50.0f}, {0.0f, 100.0f, 50.0f}, {0.0f, -100.0f, 50.0f}};
    for (int plane = 0; plane < CCameraView::kPlaneCount; ++plane)
    {
        const float insideDistance = Distance(view.frustumPlanes[plane], inside);
        const float outsideDistance = Distance(view.frustumPlanes[plane], outside[plane]);
        // A negative product puts the two points on opposite sides, whichever way the normal
        // points.
        EXPECT_LT(insideDistance * outsideDistance, 0.0f) << plane;
        EXPECT_NEAR(glm::length(glm::vec3(view.frustumPlanes[plane])), 1.0f, 1e-5f) << plane;
    }

    // From z = 1000 the point lies beyond the far plane, still before the near one.
    const float nearBefore = Distance(view.frustumPlanes[CCameraView::kNear], inside);
    const float farBefore = Distance(view.frustumPlanes[CCameraView::kFar], inside);
    // The target stays at the origin, so the camera now looks along -z, with its near plane at z =
    // 992 and its far plane at z = 750. The view is updated before the planes, which depend on it.
    view.camera.SetEye({0.0f, 0.0f, 1000.0f});
    view.camera.UpdateView();
    UpdateFrustumPlanes(view);
    EXPECT_GT(Distance(view.frustumPlanes[CCameraView::kNear], inside) * nearBefore, 0.0f);
    EXPECT_LT(Distance(view.frustumPlanes[CCameraView::kFar], inside) * farBefore, 0.0f);
}
} // namespace

namespace
{
const glm::vec3 kOrigin(0.0f);

glm::mat4 ViewFrom(const glm::vec3& eye, const glm::vec3& target)
{
    return glm::lookAtLH(eye, target, glm::vec3(0.0f, 1.0f, 0.0f));
}

TEST(CameraTest, ANewCameraLooksFromItsBaseEyeAtTheOrigin)
{
    CCamera camera(false, 0.7853982f, 1.0f, 0.1f, 1000.0f);
    EXPECT_EQ(camera.GetEye(), glm::vec3(5.0f, 0.0f, 5.0f));
    EXPECT_EQ(camera.GetTarget(), kOrigin);
    EXPECT_EQ(camera.GetUp(), glm::vec3(0.0f, 1.0f, 0.0f));
    ExpectNear(*camera.GetViewMatrix(), ViewFrom({5.0f, 0.0f, 5.0f}, kOrigin));
}

TEST(CameraTest, MovesStartFromTheBaseEyeAndTarget)
{
    CCamera camera(false, 0.7853982f, 1.0f, 0.1f, 1000.0f);
    camera.Translate({1.0f, 2.0f, 0.0f});
    // The second move does not add to the first: both start from the base eye (5, 0, 5), so y ends
    // at 2 and not at 4.
    camera.Translate({1.0f, 2.0f, 0.0f});
    EXPECT_EQ(camera.GetEye(), glm::vec3(6.0f, 2.0f, 5.0f));
    EXPECT_EQ(camera.GetTarget(), glm::vec3(1.0f, 2.0f, 0.0f));

    struct Case
    {
        float factor;
        glm::vec3 eye;
    };
    // Zoom also starts from the base and drops the moves above: factor 2 takes (5, 0, 5) to (10,
    // 0, 10), and factor 0 puts the eye on the origin.
    const Case zooms[] = {{1.0f, {5.0f, 0.0f, 5.0f}}, {0.0f, kOrigin}, {2.0f, {10.0f, 0.0f, 10.0f}}};
    for (const Case& c : zooms)
    {
        camera.Zoom(c.factor);
        EXPECT_EQ(camera.GetEye(), c.eye) << c.factor;
    }

    // The base direction +z, turned by a quarter yaw as a column.
    camera.SetEye({0.0f, 0.0f, 0.0f});
    // Setting eye and target renews the base, so the turn starts from these values and not from
    // the last zoom.
    camera.SetTarget({0.0f, 0.0f, 1.0f});
    camera.LookAround({glm::half_pi<float>(), 0.0f});
    EXPECT_NEAR(camera.GetTarget().x, -1.0f, 1e-5f);
    EXPECT_NEAR(camera.GetTarget().z, 0.0f, 1e-5f);

    // The eye stays; the base direction (-5, 0, -5) turns to (5, 0, -5).
    camera.SetEye({5.0f, 0.0f, 5.0f});
    camera.SetTarget(kOrigin);
    camera.LookAround({glm::half_pi<float>(), 0.0f});
    EXPECT_EQ(camera.GetEye(), glm::vec3(5.0f, 0.0f, 5.0f));
    EXPECT_NEAR(camera.GetTarget().x, 10.0f, 1e-5f);
    EXPECT_NEAR(camera.GetTarget().y, 0.0f, 1e-5f);
    EXPECT_NEAR(camera.GetTarget().z, 0.0f, 1e-5f);
}

TEST(CameraTest, ProjectionChangesOnlyThroughSetProjection)
{
    CCamera camera(false, 0.7853982f, 1.0f, 0.1f, 1000.0f);
    const glm::mat4 perspective = *camera.GetProjectionMatrix();
    // The new aspect has no effect until SetProjection rebuilds the matrix, where doubling the
    // aspect halves the x scale.
    camera.SetAspect(2.0f);
    EXPECT_EQ(*camera.GetProjectionMatrix(), perspective);
    camera.SetProjection(false, 1.0f, 1.0f);
    EXPECT_NEAR((*camera.GetProjectionMatrix())[0][0], perspective[0][0] / 2.0f, 1e-6f);
    camera.SetProjection(true, 800.0f, 600.0f);
    EXPECT_FLOAT_EQ((*camera.GetProjectionMatrix())[2][2], 1.0f / 80.0f);
    EXPECT_FLOAT_EQ((*camera.GetProjectionMatrix())[3][2], 0.5f);

    CCamera copy(true, 10.0f, 10.0f, 1.0f, 2.0f);
    copy.CopyFrom(camera);
    EXPECT_EQ(*copy.GetProjectionMatrix(), *camera.GetProjectionMatrix());
    EXPECT_EQ(*copy.GetViewMatrix(), *camera.GetViewMatrix());
    EXPECT_TRUE(copy.IsOrthographic());
}
// A camera at (0, 0, -10) looking along +z with a quarter turn of view over
// a square, seeing from 1 to 100.
TEST(CameraTest, BoxesAreInsideOutsideOrCutByTheViewVolume)
{
    CCamera camera(false, glm::half_pi<float>(), 1.0f, 1.0f, 100.0f);
    camera.SetEye(glm::vec3(0.0f, 0.0f, -10.0f));
    camera.SetTarget(glm::vec3(0.0f));
    camera.UpdateFrustum();
    // The result is 0 for inside, 1 for outside and 2 for cut. The near and far planes lie at z =
    // -9 and z = 90, and the half width equals the distance from the eye: the box from x = 30 is
    // outside, as the view reaches 11 at z = 1.
    const struct
    {
        glm::vec3 minimum;
        glm::vec3 maximum;
        int result;
    } cases[] = {
        {{-1, -1, -1}, {1, 1, 1}, 0},        {{-1, -1, -20}, {1, 1, -15}, 1}, {{-1, -1, -12}, {1, 1, 1}, 2},
        {{30, -1, -1}, {40, 1, 1}, 1},       {{5, -1, -1}, {40, 1, 1}, 2},     {{-1, -1, 95}, {1, 1, 120}, 1},
        {{-1, -1, 85}, {1, 1, 95}, 2},
        // Behind the eye.
        {{-1, -1, -40}, {1, 1, -30}, 1},
    };
    for (const auto& test : cases)
        EXPECT_EQ(camera.IsBoxOutsideFrustum(test.minimum, test.maximum), test.result) << test.minimum.x << " "
                                                                                        << test.minimum.z;
    // These normals point outwards, so a point inside has a negative distance from all six planes.
    for (int plane = 0; plane < 6; ++plane)
        EXPECT_LT(Distance(camera.GetFrustumPlane(plane), glm::vec3(0.0f)), 0.0f) << plane;
}

// Seeing along +z from the origin between 1 and 2, where the near plane is
// exact: touching it from inside or lying on it both count as cut.
TEST(CameraTest, ABoxOnAPlaneIsCutAndOneBehindTheEyeOutside)
{
    CCamera camera(false, glm::half_pi<float>(), 1.0f, 1.0f, 2.0f);
    camera.SetEye(glm::vec3(0.0f));
    camera.SetTarget(glm::vec3(0.0f, 0.0f, 1.0f));
    camera.UpdateFrustum();
    // With the near plane at z = 1, the box from 0.5 to 1.0 just touches it and still counts as
    // cut, while the one from 0.25 to 0.75 stops short and is outside.
    const struct
    {
        float nearZ;
        float farZ;
        int result;
    } cases[] = {{1.2f, 1.5f, 0}, {0.5f, 1.0f, 2}, {1.0f, 1.5f, 2}, {-5.0f, -3.0f, 1}, {0.25f, 0.75f, 1}};
    for (const auto& test : cases)
        EXPECT_EQ(camera.IsBoxOutsideFrustum({-0.1f, -0.1f, test.nearZ}, {0.1f, 0.1f, test.farZ}), test.result)
            << test.nearZ << " " << test.farZ;
}
} // namespace
