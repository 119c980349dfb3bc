/*
 * Draws a text in the world square to the camera, by handing the font the right and up axes of the
 * current view.
 */
#include "morvanelib/graphics/facingtext.h"

#include <glm/geometric.hpp>

#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/font.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"

void DrawFacingText(CGraphics& graphics, CGraphicsDevice& device, CFont& font, const glm::mat4& world,
                    const CFacingText& text)
{
    const CCameraView* view = graphics.GetCurrentCameraView();
    if (!view)
        return;
    const glm::mat4& viewMatrix = *view->camera.GetViewMatrix();
    // glm indexes the column first, so these read rows 0 and 1, which hold the camera's axes in
    // world space.
    const glm::vec3 right = glm::normalize(glm::vec3(viewMatrix[0][0], viewMatrix[1][0], viewMatrix[2][0]));
    const glm::vec3 up = glm::normalize(glm::vec3(viewMatrix[0][1], viewMatrix[1][1], viewMatrix[2][1]));
    device.SetTransform(kTransformWorld, world);
    font.DrawText3d(text.text, text.alignment, text.lineWidth, text.offset, up, right, text.size, text.alpha);
}
