#pragma once

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/core/point.h"
#include "morvanelib/graphics/frameimage.h"
#include "morvanelib/settings/graphicssettings.h"
#include "source/map/mapcamera.h"

class C3dObjectGroup;
class CCameraView;
class CGraphicalMap;
class CKovGraphics;
class CMap;
class CString;
struct SDL_Window;

// One place of the scripted flight: the camera's map position and height.
struct CMapViewStop
{
    float x;
    float y;
    float height;
};

// The world map of the game folder in the working directory, drawn into a
// window: its graphics types, the map and the graphical map, with crates
// standing in the twenty land provinces nearest the seam, on layers 9, 11
// and 17 in turn. The map is the loaded world's where one is loaded.
class CMapViewer
{
public:
    static constexpr int kSampleProvinces = 20;

    CMapViewer(SDL_Window* window, int width, int height);
    ~CMapViewer();
    CMapViewer(const CMapViewer&) = delete;
    CMapViewer& operator=(const CMapViewer&) = delete;

    // Draws and presents one frame from the stop; false when the device
    // cannot draw.
    bool DrawFrame(const CMapViewStop& stop);
    // Draws and presents the province and shore meshes of one quad from
    // above in their id colours on black, scale window pixels a map pixel,
    // the quad's first pixel at the top left (map rows going down); false
    // when the device cannot draw or there is no such quad.
    bool DrawQuadMeshes(int quadIndex, int scale);
    // The frame last presented.
    bool ReadFrame(CFrameImage& frame) const;
    CGraphicalMap& GetGraphicalMap() { return *m_graphicalMap; }
    // Where the crates stand, in the order they were placed.
    const std::vector<CPoint<int>>& GetCrateAnchors() const { return m_crateAnchors; }
    // The ground: terrain style (0 the terrain's own colours), the simple
    // water, and a clock stopped at the seconds given.
    void SetGround(int terrainStyle, bool simpleWater, double clockSeconds);
    // As the game shows the mode: its colours, and its layers and word for
    // the renderer; a negative mode is the political colouring.
    void ShowMapMode(int mode);
    // The province the map marks in every frame; 0 for none.
    void SetMarkedProvince(int provinceId);
    // Models of layer 0 cast their shadows on the ground while on, on a
    // device taken to run pixel shaders 3.0; false when the shadow map
    // cannot be made.
    bool SetShadows(bool on);
    // Lays a decal of the projection type onto the province, drawn over the
    // map in every frame until its time is over; false for an unknown
    // province or type.
    bool AddDecal(const CString& typeName, int provinceId);
    // Milliseconds the last frame took to update and hand over its draws.
    double GetSubmitMilliseconds() const { return m_submitMilliseconds; }

private:
    CMap& TakeMap();
    void PlaceCrates();
    void AimAt(const CMapViewStop& stop);
    void DrawDecals();

    CGraphicsSettings m_settings;
    std::unique_ptr<CKovGraphics> m_graphics;
    std::unique_ptr<CGraphicalMap> m_graphicalMap;
    CCameraView* m_view = nullptr;
    CMapCamera m_camera;
    int m_width;
    int m_height;
    bool m_ownsMap = false;
    std::vector<CPoint<int>> m_crateAnchors;
    double m_submitMilliseconds = 0.0;
    std::unique_ptr<C3dObjectGroup> m_decals;
};

// Writes the frame as a PNG file; false when it cannot.
bool WriteFramePng(const CFrameImage& frame, const std::string& path);
