/*
 * Checks the box a player drags on the map: its outline on the screen and the distance at which a
 * drag begins. The outline is tested by a round trip, projecting the map corners to pixels and
 * picking each pixel back to the map plane.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "source/app/dragoutline.h"
#include "source/map/mapcamera.h"

namespace
{

// A camera above the map, scrolled, looking down at an angle.
void AimCamera(CMapCamera& camera)
{
    camera.view = glm::lookAt(glm::vec3(0.0f, 30.0f, -20.0f), glm::vec3(0.0f, 0.0f, 0.0f), glm::vec3(0, 1, 0));
    camera.projection = glm::perspectiveZO(glm::radians(60.0f), 4.0f / 3.0f, 1.0f, 500.0f);
    camera.viewport = glm::vec4(0.0f, 0.0f, 800.0f, 600.0f);
    camera.SetMapPosition({300.0f, 200.0f});
}

TEST(DragOutlineTest, TheCornersOnTheScreenPickBackToTheBoxOnTheMap)
{
    CMapCamera camera;
    AimCamera(camera);
    const glm::vec3 start(295.0f, 0.0f, 198.0f);
    const glm::vec3 end(306.0f, 0.0f, 207.0f);
    const std::array<CPoint<int>, 5> outline = ProjectDragOutline(camera, start, end);
    // Five points for four corners: the last repeats the first, which closes the outline.
    EXPECT_EQ(outline.front(), outline.back());
    const glm::vec2 corners[] = {{start.x, start.z}, {end.x, start.z}, {end.x, end.z}, {start.x, end.z}};
    for (int index = 0; index < 4; ++index) {
        // The pick knows nothing of the scroll position, so the camera's offsets are added before
        // comparing.
        const std::optional<glm::vec2> picked =
            PickCameraPlane(camera.view, camera.projection, camera.viewport,
                            glm::vec2(static_cast<float>(outline[index].x), static_cast<float>(outline[index].y)));
        ASSERT_TRUE(picked) << index;
        // The screen points are whole pixels, and the rounding costs a fraction of a map unit,
        // hence the tolerance.
        EXPECT_NEAR(picked->x + camera.offsetX, corners[index].x, 0.25f) << index;
        EXPECT_NEAR(picked->y + camera.offsetY, corners[index].y, 0.25f) << index;
    }
}

TEST(DragOutlineTest, ABoxStartsTwoMapUnitsFromThePressOverAllThreeCoordinates)
{
    const glm::vec3 start(100.0f, 0.5f, 40.0f);
    struct Case
    {
        glm::vec3 offset;
        bool box;
    };
    // A length of exactly 2 already counts. 1.1 on two axes gives about 1.56 and is too short; 1.2
    // on all three gives about 2.08, though x and z alone would give only 1.70.
    const Case cases[] = {
        {{1.9f, 0.0f, 0.0f}, false},
        {{2.0f, 0.0f, 0.0f}, true},
        {{0.0f, 0.0f, -2.0f}, true},
        {{1.1f, 0.0f, 1.1f}, false},
        // The height counts too.
        {{1.2f, 1.2f, 1.2f}, true},
    };
    for (const Case& test : cases)
        EXPECT_EQ(IsDragPastThreshold(start, start + test.offset), test.box)
            << test.offset.x << " " << test.offset.y << " " << test.offset.z;
}

} // namespace
