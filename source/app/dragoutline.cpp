/*
 * Projects the corners of a dragged map box to screen points and decides when a drag has become a
 * box.
 */
#include "source/app/dragoutline.h"

#include <cmath>

#include <glm/ext/matrix_projection.hpp>
#include <glm/geometric.hpp>

#include "source/app/ingameidler.h"
#include "source/map/mapcamera.h"

namespace
{

// The inverse of the map's picking: camera-relative, window y upwards.
CPoint<int> ProjectMapPoint(const CMapCamera& camera, float x, float y)
{
    // The camera's offset is taken off first because its view matrix works on camera-relative
    // points. Height is fixed at 0, the map plane.
    const glm::vec3 window = glm::projectZO(glm::vec3(x - camera.offsetX, 0.0f, y - camera.offsetY), camera.view,
                                            camera.projection, camera.viewport);
    // Flips y within the viewport: with y 0 and height 600, a window y of 150 becomes 450.
    const float screenY = 2.0f * camera.viewport.y + camera.viewport.w - window.y;
    return {static_cast<int>(std::lround(window.x)), static_cast<int>(std::lround(screenY))};
}

} // namespace

std::array<CPoint<int>, 5> ProjectDragOutline(const CMapCamera& camera, const glm::vec3& start, const glm::vec3& end)
{
    // The corners go round the box, changing one coordinate at a time, so joined points never
    // cross it diagonally.
    return {ProjectMapPoint(camera, start.x, start.z), ProjectMapPoint(camera, end.x, start.z),
            ProjectMapPoint(camera, end.x, end.z), ProjectMapPoint(camera, start.x, end.z),
            ProjectMapPoint(camera, start.x, start.z)};
}

bool IsDragPastThreshold(const glm::vec3& start, const glm::vec3& now)
{
    // A distance exactly at the threshold already counts as a box.
    return glm::distance(now, start) >= CInGameIdler::kBoxThreshold;
}
