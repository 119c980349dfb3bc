/*
 * Turns held keys, the pointer at the screen's edge and the mouse wheel into a map position and a
 * camera height. Update is the per-frame step: it derives step sizes from the settings and the
 * height, scrolls, zooms, and wraps x around the map. The position lives in offsetX and offsetY
 * alone, while the eye stays above the origin and only its height changes. ApplyEyeOffset passes
 * height and look target to the base camera, so a change to either has no effect there until it is
 * called.
 */
#include "source/map/mapcamera.h"

#include <algorithm>

#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/input/inputevent.h"
#include "morvanelib/platform/cursordevice.h"
#include "morvanelib/platform/keyboard.h"
#include "source/config/settings.h"
#include "source/map/map.h"
#include "source/map/mapcameraview.h"

namespace
{

constexpr float kFieldOfView = 0.785f;
constexpr float kNearPlane = 8.0f;
constexpr float kFarPlane = 1200.0f;
constexpr int kDefaultScreenWidth = 1024;
constexpr int kDefaultScreenHeight = 768;
// The top of the map is out of reach by this much.
constexpr int kNorthMargin = 80;
constexpr int kEdgeWidth = 6;
constexpr int kEdgeSteps = 10;
constexpr float kZoomFactor = 0.2f;
constexpr float kWheelZoomSteps = 20.0f;
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;

// The per-frame event that asks the screens to read the held keys.
bool IsKeyboardPoll(const CInputEvent& event)
{
    return event.m_kind == CInputEvent::KIND_KEYBOARD && event.m_keyStroke.IsEmpty();
}

} // namespace

CMapCamera::CMapCamera() : CMapCamera(kDefaultScreenWidth, kDefaultScreenHeight, 0, 0)
{
}

// The map height is read at this point, so a camera made before there is a map gets an upper
// scroll limit of -80.
CMapCamera::CMapCamera(const CGraphics& graphics)
    : CMapCamera(graphics.GetScreenSize().first, graphics.GetScreenSize().second,
                 GetMap() ? GetMap()->GetMapWidth() : 0, GetMap() ? GetMap()->GetMapHeight() : 0)
{
}

// x has no bounds of its own: it wraps around the map.
CMapCamera::CMapCamera(int screenWidth, int screenHeight, int, int mapHeight)
    : CCamera(false, kFieldOfView, static_cast<float>(screenWidth) / static_cast<float>(std::max(screenHeight, 1)),
              kNearPlane, kFarPlane),
      m_maxZ(static_cast<float>(mapHeight - kNorthMargin)),
      m_screenWidth(screenWidth),
      m_screenHeight(screenHeight)
{
    // The camera can look straight down, along the y axis, so y cannot serve as the up direction;
    // z does.
    SetUp(glm::vec3(0.0f, 0.0f, 1.0f));
    ApplyEyeOffset(true);
}

void CMapCamera::LookAt(const glm::vec3& point)
{
    constexpr float kAboveMiddle = 10.0f;
    offsetX = point.x;
    // The view centre lies m_look.z ahead of the offset, so that much is taken off: a point at z
    // 500 with a look z of 30 gives 480. The scroll limits are not applied.
    offsetY = point.z - m_look.z + kAboveMiddle;
}

// Sets the height as given, without the limits that zooming keeps to.
void CMapCamera::SetHeight(float newHeight)
{
    height = newHeight;
    ApplyEyeOffset(true);
}

// Spelled as the zoom has always been computed, so that heights repeat.
void CMapCamera::ZoomIn()
{
    // Takes off a fifth of the height. As ZoomOut adds a fifth of the lower height, the two do not
    // cancel out: 100 goes to 80 and back to 96.
    height = std::max(height - kZoomFactor * (20.0f * (height / 20.0f)), static_cast<float>(m_minHeight));
    ApplyEyeOffset(!m_active);
}

void CMapCamera::ZoomOut()
{
    height = std::min(height + kZoomFactor * (20.0f * (height / 20.0f)), static_cast<float>(m_maxHeight));
    ApplyEyeOffset(!m_active);
}

// A limit of 0 or less is ignored. A new one counts from the next Update, which cuts it to a whole
// number.
void CMapCamera::SetMinZoom(float limit)
{
    if (limit > 0.0f)
        m_zoomLimit = limit;
}

void CMapCamera::SetActive(bool active)
{
    m_active = active;
    // Lets the next Update look at the wheel once; ZoomByWheel clears the flag again.
    if (!active)
        m_wheelCheck = true;
}

void CMapCamera::MarkDirtyIfIdle()
{
    if (!m_active)
        m_wheelCheck = true;
}

int CMapCamera::GetViewWidth() const
{
    // Grows in a straight line with the height, from 70 at height 0 to 1300 at a height equal to
    // the zoom range. The two height limits must differ.
    return static_cast<int>(height / static_cast<float>(m_maxHeight - m_minHeight) * 1230.0f + 70.0f);
}

int CMapCamera::GetViewHeight() const
{
    return static_cast<int>(height / static_cast<float>(m_maxHeight - m_minHeight) * 820.0f + 80.0f);
}

void CMapCamera::Update(const CKeyboardDevice& keyboard, const CCursorDevice& pointer, int mapWidth,
                        std::vector<CInputEvent>& events, float elapsedSeconds)
{
    CSettings& settings = *GetSettings();
    m_look = settings.GetMapRenderingOptions().GetAlwaysCounters()
                 ? glm::vec3(0.0f, -8.0f, 0.0f)
                 : glm::vec3(0.0f, 12.0f, 30.0f);
    m_minHeight = static_cast<int>(m_zoomLimit);
    // Proportional to the height, so zooming feels alike near and far: height 60 at speed 100
    // gives 0.8, and a wheel turn moves 20 times that, or 16.
    const float zoomStep = height / 60.0f * 0.8f * settings.m_zoomSpeed / 100.0f;
    // The cap keeps a long frame from throwing the map far: one step is at most a quarter of the
    // height.
    const float scrollFactor = std::min(settings.m_scrollSpeed / 100.0f * elapsedSeconds, 1.0f);
    const float step = scrollFactor * 10.0f * height / 40.0f;
    const bool moved = !m_scrollLock && Scroll(keyboard, pointer, events, step);
    const bool zoomed = ZoomByWheel(pointer, zoomStep);
    if (moved && mapWidth > 0) {
        // Only the whole part is wrapped and the fraction is put back, so scrolling stays smooth:
        // on a map 1000 wide, -3.25 becomes 997 - 0.25 = 996.75.
        const int whole = static_cast<int>(offsetX);
        int wrapped = whole % mapWidth;
        // The remainder of a negative number is negative in C++, so it is moved up into the map.
        if (wrapped < 0)
            wrapped += mapWidth;
        offsetX = static_cast<float>(wrapped) + (offsetX - static_cast<float>(whole));
    }
    if (zoomed)
        ApplyEyeOffset(true);
}

bool CMapCamera::Scroll(const CKeyboardDevice& keyboard, const CCursorDevice& pointer,
                        std::vector<CInputEvent>& events, float step)
{
    const glm::vec2 start(offsetX, offsetY);
    int x = 0;
    int y = 0;
    pointer.GetPosition(x, y);
    const bool top = y < m_screenTop + kEdgeWidth;
    const bool bottom = y > m_screenHeight - kEdgeWidth;
    const bool left = x < m_screenLeft + kEdgeWidth;
    const bool right = x > m_screenWidth - kEdgeWidth;
    for (CInputEvent& event : events) {
        if (!IsKeyboardPoll(event))
            continue;
        // The event counts as handled even when the limit below refuses the move. Such a step is
        // dropped whole, not shortened to reach the limit.
        if (keyboard.IsKeyDown(kKeyUp) || top) {
            event.SetHandled();
            if (offsetY + step < m_maxZ)
                offsetY += step;
        }
        if (keyboard.IsKeyDown(kKeyDown) || bottom) {
            event.SetHandled();
            if (offsetY - step > m_minZ)
                offsetY -= step;
        }
        if (keyboard.IsKeyDown(kKeyLeft) || left) {
            event.SetHandled();
            offsetX -= step;
        }
        if (keyboard.IsKeyDown(kKeyRight) || right) {
            event.SetHandled();
            offsetX += step;
        }
    }
    // The edge also scrolls without a poll event, once per call. With one poll event in the list,
    // a pointer at the left edge moves the map 11 steps.
    const float edgeStep = kEdgeSteps * step;
    if (top && offsetY + step < m_maxZ)
        offsetY += edgeStep;
    if (bottom && offsetY - step > m_minZ)
        offsetY -= edgeStep;
    if (left)
        offsetX -= edgeStep;
    if (right)
        offsetX += edgeStep;
    return offsetX != start.x || offsetY != start.y;
}

bool CMapCamera::ZoomByWheel(const CCursorDevice& pointer, float zoomStep)
{
    if (!m_wheelCheck)
        return false;
    m_wheelCheck = false;
    // While the camera is active the wheel is not read, yet the check is used up.
    const int delta = m_active ? 0 : pointer.GetWheelDelta();
    if (delta > 0)
        height = std::max(height - kWheelZoomSteps * zoomStep, static_cast<float>(m_minHeight));
    else if (delta < 0)
        height = std::min(height + kWheelZoomSteps * zoomStep, static_cast<float>(m_maxHeight));
    // True even when the height was already at its limit.
    return delta != 0;
}

void CMapCamera::ApplyEyeOffset(bool withLookVector)
{
    if (withLookVector)
        SetTarget(m_look);
    SetEye(glm::vec3(0.0f, height, 0.0f));
}

// Places the view's eye behind the origin by half its height, so height 200 gives an eye at 0,
// 200, -100. The camera's own eye and target stay as they are.
void AimViewAtCamera(CMapCamera& camera, CCameraView& view)
{
    view.camera.SetEye(glm::vec3(0.0f, camera.height, -camera.height * 0.5f));
    view.camera.SetTarget(glm::vec3(0.0f));
    // The matrices are fetched after the eye and target are set, so that they match the new aim.
    camera.view = *view.camera.GetViewMatrix();
    camera.projection = *view.camera.GetProjectionMatrix();
    camera.viewport = glm::vec4(0.0f, 0.0f, static_cast<float>(view.viewport.width),
                                static_cast<float>(view.viewport.height));
}

CCameraView* AddMapCameraView(CGraphics& graphics, const CMapCamera& camera, float farPlane)
{
    // The same values as the camera's constructor uses; change both together, or the view and the
    // camera will project differently.
    constexpr float kFieldOfView = 0.785f;
    constexpr float kNearPlane = 8.0f;
    const auto [width, height] = graphics.GetScreenSize();
    return graphics.AddCamera({0, 0}, {width, height}, camera.GetEye(), camera.GetTarget(), glm::vec3(0.0f, 0.0f, 1.0f),
                              false, kFieldOfView, static_cast<float>(width) / static_cast<float>(height), kNearPlane,
                              farPlane, 0);
}
