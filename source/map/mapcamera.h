#pragma once

#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "morvanelib/graphics/camera.h"

class CCursorDevice;
struct CCameraView;
class CGraphics;
class CKeyboardDevice;
struct CInputEvent;

// The camera of every screen that shows the world map: it hovers over a
// point of the map plane (x east, wrapping; z north) at a height and looks
// down at a fixed tilt. Arrow keys, the screen edges and the wheel move it,
// scaled by the player's scroll and zoom speeds.
//
// Map picking and the renderer read the hover point (offsetX, offsetY), the
// height, and the render view the idler copies into view, projection and
// viewport (x, y, width, height in pixels, y growing downwards as the mouse
// reports it) each frame.
class CMapCamera : public CCamera
{
public:
    static constexpr float kInitialHeight = 330.0f;

    // Screen and map of a run without graphics.
    CMapCamera();
    // The screen's size in pixels, the map's in map units.
    CMapCamera(int screenWidth, int screenHeight, int mapWidth, int mapHeight);
    // The back buffer's size and the world map's.
    explicit CMapCamera(const CGraphics& graphics);

    // One frame: the queued keyboard poll events move the camera by the
    // arrow keys and the pointer at the screen edges, the wheel zooms.
    void Update(const CKeyboardDevice& keyboard, const CCursorDevice& pointer, int mapWidth,
                std::vector<CInputEvent>& events, float elapsedSeconds);

    void SetMapPosition(const glm::vec2& point) { offsetX = point.x, offsetY = point.y; }
    // The point comes to lie a little above the middle of the view.
    void LookAt(const glm::vec3& point);

    float GetHeight() const { return height; }
    int GetMinHeight() const { return m_minHeight; }
    int GetMaxHeight() const { return m_maxHeight; }
    // Not clamped.
    void SetHeight(float newHeight);
    void ZoomIn();
    void ZoomOut();
    // Ignored unless positive.
    void SetMinZoom(float limit);
    // An active camera ignores the wheel; deactivating it arms the wheel.
    // (This hides the engine camera's picking switch, which the map camera
    // never uses.)
    void SetActive(bool active);
    bool IsActive() const { return m_active; }
    void MarkDirtyIfIdle();
    void SetScrollLock(bool on) { m_scrollLock = on; }
    bool IsScrollLocked() const { return m_scrollLock; }
    // The map units the view spans at this height.
    int GetViewWidth() const;
    int GetViewHeight() const;
    const glm::vec3& GetLookVector() const { return m_look; }

    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec4 viewport{0.0f};
    float offsetX = 400.0f;
    float offsetY = 200.0f;
    float height = kInitialHeight;

private:
    // Moves by the keys and the edges; true when x or z changed.
    bool Scroll(const CKeyboardDevice& keyboard, const CCursorDevice& pointer, std::vector<CInputEvent>& events,
                float step);
    // Zooms by the wheel once armed; true when it zoomed.
    bool ZoomByWheel(const CCursorDevice& pointer, float zoomStep);
    void ApplyEyeOffset(bool withLookVector);

    glm::vec3 m_look{0.0f, -8.0f, 30.0f};
    float m_maxZ = 0.0f;
    float m_minZ = 0.0f;
    int m_screenLeft = 0;
    int m_screenTop = 0;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    int m_minHeight = 50;
    int m_maxHeight = 1000;
    bool m_wheelCheck = false;
    bool m_active = false;
    bool m_scrollLock = false;
    float m_zoomLimit = 40.0f;
};

// The point of the map plane y = 0 under the screen point, relative to the
// camera: the ray from the near to the far plane meets it. Empty for a ray
// parallel to the plane.
std::optional<glm::vec2> PickCameraPlane(const glm::mat4& view, const glm::mat4& projection, const glm::vec4& viewport,
                                         glm::vec2 screen);

// The view looks down on the camera's point from the south at its height;
// the camera takes the view's matrices and viewport for picking.
void AimViewAtCamera(CMapCamera& camera, CCameraView& view);
