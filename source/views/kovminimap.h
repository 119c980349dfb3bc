#pragma once

#include <array>

#include "morvanelib/core/point.h"
#include "morvanelib/gui/icon.h"

class CIconType;
class CLineStrip;
class CMapCamera;

// Where a minimap lies on the screen and what it pictures, in the units the
// pointer and the map speak.
struct CMinimapArea
{
    CPoint<int> position;
    CPoint<int> size;
    CPoint<float> mapSize;
};

// The map point under a pointer that is strictly inside the area; false
// on its edges and outside.
bool MinimapPointToMap(const CMinimapArea& area, CPoint<int> pointer, CPoint<float>& mapPoint);
// The closed rectangle of the camera's view over the picture, in screen
// pixels: the camera's map point and its view's extent in map units.
std::array<CPoint<int>, 5> MinimapCameraFrame(const CMinimapArea& area, CPoint<float> camera,
                                              CPoint<int> viewExtent);

// A picture of the whole world map: a left press moves the camera to the
// pressed point, and a rectangle over the picture shows where the camera
// looks, redrawn only when the camera or the picture moved.
class CKovMinimap : public CIcon
{
public:
    CKovMinimap(const CIconType* type, CGraphics* graphics, CGui* gui, const CIconSettings& settings);
    ~CKovMinimap() override;

    // The camera it shows and moves over a map of that size in map units;
    // not owned.
    void SetCamera(CMapCamera* camera, CPoint<float> mapSize);

    void HandleInput(CInputEvent& event, CCursorDevice* pointer) override;
    void Update(CCursorDevice* pointer) override;
    void Show() override;
    void Hide() override;
    // The picture's top left on the screen.
    CPoint<int> GetPosition() const override;
    const char* GetKind() const override { return "minimap"; }

    const CLineStrip* GetFrameLine() const { return m_frameLine; }

private:
    CMinimapArea GetArea() const;

    CMapCamera* m_camera = nullptr;
    CPoint<float> m_mapSize;
    CLineStrip* m_frameLine = nullptr;
    // The camera (x, y, height) and picture position of the last drawn frame.
    std::array<float, 3> m_shownCamera{-1.0f, -1.0f, -1.0f};
    CPoint<int> m_shownPosition{-1, -1};
};
