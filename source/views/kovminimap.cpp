/*
 * Converts between screen pixels and map units for a minimap and outlines the camera's view on it.
 * A left press goes from HandleInput through MinimapPointToMap to the camera; in the other
 * direction Update reads the camera and rebuilds the line from MinimapCameraFrame. Both paths take
 * the picture's place, its size and the map size from GetArea, and neither does its part until
 * SetCamera has supplied a camera.
 */
#include "source/views/kovminimap.h"

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/linestrip.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/input/inputevent.h"
#include "morvanelib/platform/cursordevice.h"
#include "source/map/mapcamera.h"

namespace
{

// The picture's y axis points down, the map's up; the picture's frame
// leaves a strip at its foot.
constexpr float kFootPixels = 4.0f;
// Map units of the view to pixels of the picture.
constexpr float kViewToPixels = 0.1f * 0.25f;

} // namespace

bool MinimapPointToMap(const CMinimapArea& area, CPoint<int> pointer, CPoint<float>& mapPoint)
{
    const int rx = pointer.x - area.position.x;
    const int ry = pointer.y - area.position.y;
    if (rx <= 0 || rx >= area.size.x || ry <= 0 || ry >= area.size.y)
        return false;
    const auto w = static_cast<float>(area.size.x);
    const auto h = static_cast<float>(area.size.y);
    // The first pixel inside is 1, so taking one off maps it to x 0, and y is flipped. On a 200 by
    // 100 picture of a 2000 by 1000 map, the relative point 51, 26 gives x 500 and y 750.
    mapPoint = {(static_cast<float>(rx) - 1.0f) * area.mapSize.x / w,
                (h - (static_cast<float>(ry) - 1.0f)) * area.mapSize.y / h};
    return true;
}

std::array<CPoint<int>, 5> MinimapCameraFrame(const CMinimapArea& area, CPoint<float> camera,
                                              CPoint<int> viewExtent)
{
    const auto w = static_cast<float>(area.size.x);
    const auto h = static_cast<float>(area.size.y);
    const float x = camera.x / area.mapSize.x * w + static_cast<float>(area.position.x);
    // On a picture 100 high at screen y 0, a camera at three quarters of the map's height gives
    // 100 - (75 + 4) = 21.
    const float y = h - (camera.y / area.mapSize.y * h + kFootPixels) + static_cast<float>(area.position.y);
    // These are half sizes, measured from the centre: an extent of 1000 reaches 25 pixels to each
    // side.
    const float hw = static_cast<float>(viewExtent.x) * kViewToPixels;
    const float hh = static_cast<float>(viewExtent.y) * kViewToPixels;
    const auto at = [](float px, float py) { return CPoint<int>{static_cast<int>(px), static_cast<int>(py)}; };
    // The fifth point repeats the first, which closes the line.
    return {at(x - hw, y - hh), at(x - hw, y + hh), at(x + hw, y + hh), at(x + hw, y - hh), at(x - hw, y - hh)};
}

CKovMinimap::CKovMinimap(const CIconType* type, CGraphics* graphics, CGui* gui, const CIconSettings& settings)
    : CIcon(type, graphics, gui, settings)
{
    // Without graphics there is no line, so each later use tests m_frameLine.
    if (graphics == nullptr)
        return;
    m_frameLine = new CLineStrip(graphics->GetScreenSize(), *graphics);
    m_frameLine->SetLineWidth(1.0f);
    graphics->Add2dObject(m_frameLine, nullptr);
    // The line stays hidden until Show, which shows it together with the icon.
    m_frameLine->Hide();
}

CKovMinimap::~CKovMinimap()
{
    if (m_frameLine != nullptr)
        GetGui()->GetGraphics()->Remove2dObject(m_frameLine, false);
}

CPoint<int> CKovMinimap::GetPosition() const
{
    const CGraphicalObject* object = GetGraphicalObject();
    if (object == nullptr)
        return {};
    const CPoint<float> position = object->GetScreenPosition();
    return {static_cast<int>(position.x), static_cast<int>(position.y)};
}

CMinimapArea CKovMinimap::GetArea() const
{
    return {GetPosition(), GetSize(), m_mapSize};
}

void CKovMinimap::SetCamera(CMapCamera* camera, CPoint<float> mapSize)
{
    m_camera = camera;
    m_mapSize = mapSize;
}

void CKovMinimap::HandleInput(CInputEvent& event, CCursorDevice* pointer)
{
    if (event.IsHandled() || !IsHovered() || event.m_kind != CInputEvent::KIND_PRESSED ||
        event.m_button != CInputEvent::BUTTON_LEFT || pointer == nullptr || m_camera == nullptr)
        return;
    CPoint<int> at;
    pointer->GetPosition(at.x, at.y);
    CPoint<float> mapPoint;
    // A press on the picture's edge moves nothing and stays unhandled.
    if (!MinimapPointToMap(GetArea(), at, mapPoint))
        return;
    m_camera->SetMapPosition({mapPoint.x, mapPoint.y});
    event.SetHandled();
}

void CKovMinimap::Update(CCursorDevice* pointer)
{
    CIcon::Update(pointer);
    if (m_camera == nullptr || m_frameLine == nullptr)
        return;
    const std::array<float, 3> camera{m_camera->offsetX, m_camera->offsetY, m_camera->GetHeight()};
    const CMinimapArea area = GetArea();
    // Exact comparison of the floats is enough, since the stored values are copies of those last
    // read: an unmoved camera compares equal and the line is kept.
    if (camera == m_shownCamera && area.position == m_shownPosition)
        return;
    m_shownCamera = camera;
    m_shownPosition = area.position;
    // The old points must go first, or the new rectangle would be added to the previous one.
    m_frameLine->ClearPoints();
    const CPoint<int> view{m_camera->GetViewWidth(), m_camera->GetViewHeight()};
    for (const CPoint<int> point : MinimapCameraFrame(area, {camera[0], camera[1]}, view))
        m_frameLine->AddPoint(point.x, point.y);
}

void CKovMinimap::Show()
{
    CIcon::Show();
    if (m_frameLine != nullptr)
        m_frameLine->Show();
}

void CKovMinimap::Hide()
{
    CIcon::Hide();
    if (m_frameLine != nullptr)
        m_frameLine->Hide();
}
