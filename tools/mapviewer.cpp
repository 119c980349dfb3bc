/*
 * Sets up graphics and a world map without the rest of the game, and draws single frames of it for
 * tools to read back. The constructor builds the graphics, the map and the camera in that order,
 * and the destructor takes them down in reverse. Callers choose colours, ground, shadows or decals
 * first, then draw a frame and read its pixels. DrawFrame shows the map through the camera, while
 * DrawQuadMeshes bypasses the map's own rendering and draws one quad's meshes flat, in their
 * vertex colours.
 */
#include "tools/mapviewer.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <utility>

#include <glm/ext/matrix_clip_space.hpp>

#include "morvanelib/graphics/3dobject.h"
#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/framepng.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "source/app/kovgraphics.h"
#include "source/app/mapmodetable.h"
#include "source/common/datafile.h"
#include "source/config/settings.h"
#include "source/map/map.h"
#include "source/map/maprenderingoptions.h"
#include "source/map/provincetemplate.h"
#include "source/render/graphicalmap.h"
#include "source/render/projectionobject.h"
#include "source/render/provincegraphics.h"
#include "source/render/provincemanager.h"
#include "source/render/provinceobjects.h"

namespace
{
// A quarter of pi, 45 degrees in radians.
constexpr float kFieldOfView = 0.7853982f;
constexpr int kCrateLayers[] = {9, 11, 17};
// Paired with kCrateLayers by index: a crate on layer 11 is scaled by 12.
constexpr float kCrateScales[] = {2.0f, 12.0f, 6.0f};
} // namespace

CMapViewer::CMapViewer(SDL_Window* window, int width, int height) : m_width(width), m_height(height)
{
    // The settings have to be complete here, since CKovGraphics is created from them.
    m_settings.SetFullScreen(false);
    m_settings.m_multisampling = 0;
    m_settings.m_videoMemory = 256;
    m_settings.SetWindowResolution(width, height);
    m_graphics = std::make_unique<CKovGraphics>(window, m_settings);
    for (const auto& entry : std::filesystem::directory_iterator("interface"))
    {
        if (entry.path().extension() == ".gfx")
            m_graphics->ReadTypeFile(entry.path().string().c_str());
    }
    m_graphics->LoadStartupTypes();
    // TakeMap may create the map with m_graphics, so this cannot move above the graphics.
    m_graphicalMap = std::make_unique<CGraphicalMap>(*m_graphics, TakeMap());
    m_view = m_graphics->AddCamera({0, 0}, {width, height}, glm::vec3(0.0f, 100.0f, 50.0f), glm::vec3(0.0f),
                                   glm::vec3(0.0f, 1.0f, 0.0f), false, kFieldOfView,
                                   static_cast<float>(width) / static_cast<float>(height), 1.0f, 3000.0f, 0);
    // The map is given the address of m_camera, which AimAt later changes in place; the viewer
    // must therefore not be moved while the map uses it.
    m_graphicalMap->SetCamera(&m_camera);
    m_graphicalMap->SetActiveView(m_view);
    PlaceCrates();
}

CMapViewer::~CMapViewer()
{
    // Decals and the graphical map were made with m_graphics, and the graphical map also refers to
    // the map, so both go before what they stand on.
    if (m_decals)
        m_decals->DeleteAll();
    m_decals.reset();
    m_graphicalMap.reset();
    if (m_ownsMap)
        DestroyMap();
    m_graphics.reset();
}

// A world loaded beforehand keeps its map, with the owners and countries its
// history gave the provinces; otherwise the bare map is read for the viewer.
CMap& CMapViewer::TakeMap()
{
    if (CMap* loaded = GetMap())
        return *loaded;
    // Tells the destructor that the map is the viewer's to destroy; one that was already loaded is
    // left to its loader.
    m_ownsMap = true;
    return *CreateMap(m_graphics.get());
}

// The land provinces nearest the seam, each with a crate raised above its
// anchor, so that a view across the seam sees crates on both sides.
void CMapViewer::PlaceCrates()
{
    CGraphicalMap& map = *m_graphicalMap;
    const std::vector<CProvinceGraphics*>& records = map.GetProvinceManager().GetAllProvinceGraphics();
    const int width = map.GetMapWidth();
    std::vector<std::pair<int, int>> land;
    for (std::size_t id = 1; id < records.size(); ++id)
    {
        if (!records[id] || !records[id]->GetTemplate()->IsLand())
            continue;
        const int x = records[id]->GetMeshObject()->GetAnchor().x;
        // The distance to the seam counts from either edge: on a map 1000 wide, x 990 gives 10 and
        // x 30 gives 30. It comes first in the pair, so sorting goes by distance and then by id.
        land.emplace_back(std::min(x, width - x), static_cast<int>(id));
    }
    std::sort(land.begin(), land.end());
    land.resize(std::min<std::size_t>(kSampleProvinces, land.size()));
    for (std::size_t index = 0; index < land.size(); ++index)
    {
        // Layers and scales take turns along the sorted provinces: the first, fourth and seventh
        // get layer 9 and scale 2.
        const int layer = kCrateLayers[index % 3];
        C3dObject* crate = m_graphics->CreateObjectOfType("crate", map.GetLayer(layer));
        if (!crate)
            continue;
        crate->SetScale(kCrateScales[index % 3]);
        crate->Show();
        map.AttachObjectToProvince(land[index].second, *crate, true);
        // Recorded only for crates that were created, so there may be fewer anchors than sampled
        // provinces.
        m_crateAnchors.push_back(map.GetProvinceObject(land[index].second)->GetMeshObject()->GetAnchor());
    }
}

// The view looks down on the camera's point from the south at its height.
void CMapViewer::AimAt(const CMapViewStop& stop)
{
    m_camera.offsetX = stop.x;
    m_camera.offsetY = stop.y;
    m_camera.height = stop.height;
    AimViewAtCamera(m_camera, *m_view);
}

// False means that the device was not ready and nothing was drawn; the camera and the last submit
// time are then unchanged.
bool CMapViewer::DrawFrame(const CMapViewStop& stop)
{
    if (!m_graphics->TestDevice())
        return false;
    AimAt(stop);
    const auto start = std::chrono::steady_clock::now();
    m_graphicalMap->UpdateVisibility(m_camera, *m_view);
    // The shadow map is rendered before the frame's own scene begins.
    m_graphicalMap->RenderShadowMap(m_camera, *m_view);
    m_graphics->BeginScene(false);
    m_graphics->ClearToColor(24, 40, 72);
    m_graphicalMap->Render(m_camera, *m_view);
    DrawDecals();
    // Taken before EndScene and Present, so the figure covers visibility, shadows and drawing
    // calls but no waiting in those two.
    m_submitMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    m_graphics->EndScene();
    m_graphics->Present();
    return true;
}

void CMapViewer::SetMarkedProvince(int provinceId)
{
    m_graphicalMap->SetMarkedProvince(provinceId);
}

// False when the province has no mesh object to project on or the type yields no decal. The group
// is made on first use and may stay empty, which DrawDecals allows for.
bool CMapViewer::AddDecal(const CString& typeName, int provinceId)
{
    CProvinceGraphics* province = m_graphicalMap->GetProvinceObject(provinceId);
    if (!province || !province->GetMeshObject())
        return false;
    if (!m_decals)
        m_decals = std::make_unique<C3dObjectGroup>();
    CProjectionObject* decal = CreateProjectionObject(*m_graphics, *m_decals, typeName, *province->GetMeshObject());
    if (!decal)
        return false;
    decal->Show();
    // DrawDecals skips the whole group while this list is empty, so a decal that is only shown
    // would not be enough to have it drawn.
    m_decals->AddToDrawList(decal);
    return true;
}

void CMapViewer::DrawDecals()
{
    if (m_decals && !m_decals->GetDrawList().empty())
        m_graphics->RenderFrame(*m_view, m_decals->GetRoot(), false);
}

// The political colours are set first in every case and a mode of 0 or more goes on top. A
// negative mode keeps them and takes the political row of the table for the rendering options.
void CMapViewer::ShowMapMode(int mode)
{
    m_graphicalMap->SetPoliticalColors();
    if (mode >= 0)
        m_graphicalMap->ShowMapMode(mode);
    ApplyMapModeRow(FindMapModeRow(mode < 0 ? kPoliticalMapMode : mode), GetSettings()->GetMapRenderingOptions());
    m_graphicalMap->ApplyMapModeColors();
}

void CMapViewer::SetGround(int terrainStyle, bool simpleWater, double clockSeconds)
{
    CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
    options.SetTerrainStyle(terrainStyle);
    options.SetSimpleWater(simpleWater);
    // The clock returns the same captured number at each call, so water and surf stand still and
    // frames can be compared.
    m_graphicalMap->GetProvinceManager().SetClock([clockSeconds] { return clockSeconds; });
}

bool CMapViewer::SetShadows(bool on)
{
    constexpr int kPixelShader3 = 0x300;
    m_settings.m_pixelShaderVersion = kPixelShader3;
    m_settings.SetShadows(on);
    // Switching off needs no shadow map and cannot fail; switching on succeeds only if the map
    // just created is usable.
    if (!on)
        return true;
    m_graphics->CreateShadowMap();
    return m_graphics->IsShadowMapUsable();
}

bool CMapViewer::DrawQuadMeshes(int quadIndex, int scale)
{
    CProvinceManager& manager = m_graphicalMap->GetProvinceManager();
    // The device is tested first, then the index and scale, before either is used to pick a quad
    // or to divide.
    if (!m_graphics->TestDevice() || quadIndex < 0 || quadIndex >= static_cast<int>(manager.GetQuads().size()) ||
        scale <= 0)
        return false;
    const CTerrainQuad& quad = manager.GetQuads()[quadIndex];
    // Vertices lie on pixel centres: half a pixel further out, each map
    // pixel fills one frame pixel (at scale 1) instead of straddling two.
    const float left = static_cast<float>(-manager.GetQuadWidth() / 2) - 0.5f;
    // The view starts at the quad's corner and spans the frame size divided by the scale: 640
    // frame pixels at scale 8 show 80 map pixels, and a larger quad is cut off.
    const float top = static_cast<float>(-manager.GetQuadHeight() / 2) - 0.5f;
    CGraphicsDevice& device = *m_graphics->GetDevice();
    m_graphics->BeginScene(false);
    m_graphics->ClearToColor(0, 0, 0);
    device.UseProgram(nullptr, nullptr);
    device.SetTexture(0, nullptr);
    device.SetTexture(1, nullptr);
    // With the depth test off, drawing order decides what is on top: the shore mesh, drawn last,
    // covers the provinces.
    for (ERenderState state : {kStateLighting, kStateAlphaBlendEnable, kStateAlphaTestEnable, kStateZEnable})
        device.SetRenderState(state, 0);
    // The projection below has its bottom larger than its top, which reverses the triangles'
    // winding; with culling off they are drawn either way round.
    device.SetRenderState(kStateCullMode, kCullNone);
    // The vertex colour as it is: the id, unlit and untextured. Its alpha is
    // 0, which image viewers show as white: the frame is made opaque.
    device.SetTextureStageState(0, kStageColorOp, kStageOpSelectArg1);
    device.SetTextureStageState(0, kStageColorArg1, kStageArgCurrent);
    device.SetRenderState(kStateTextureFactor, 0xFFFFFFFF);
    device.SetTextureStageState(0, kStageAlphaOp, kStageOpSelectArg1);
    device.SetTextureStageState(0, kStageAlphaArg1, kStageArgTextureFactor);
    device.SetTextureStageState(1, kStageColorOp, kStageOpDisable);
    device.SetTransform(kTransformWorld, glm::mat4(1.0f));
    // The ground seen from straight above: its z, the map's rows, going up
    // the view.
    const glm::mat4 fromAbove(glm::vec4(1.0f, 0.0f, 0.0f, 0.0f), glm::vec4(0.0f, 0.0f, -1.0f, 0.0f),
                              glm::vec4(0.0f, 1.0f, 0.0f, 0.0f), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    device.SetTransform(kTransformView, fromAbove);
    // Passing the larger value as the bottom puts the smallest z, the quad's first rows, at the
    // top of the frame.
    device.SetTransform(kTransformProjection,
                        glm::ortho(left, left + static_cast<float>(m_width) / static_cast<float>(scale),
                                   top + static_cast<float>(m_height) / static_cast<float>(scale), top));
    // Just the first index list of each mesh is drawn, and a quad without shore or terrain lists
    // simply leaves that part black.
    if (!quad.terrainIndexLists.empty())
        quad.provinceMesh.DrawIndexed(device, quad.terrainIndexLists.front());
    if (!quad.shoreIndexLists.empty())
        quad.shoreMesh.DrawIndexed(device, quad.shoreIndexLists.front());
    m_graphics->EndScene();
    m_graphics->Present();
    return true;
}

bool CMapViewer::ReadFrame(CFrameImage& frame) const
{
    return m_graphics->GetDevice()->ReadFrame(frame);
}

bool WriteFramePng(const CFrameImage& frame, const std::string& path)
{
    // The C string selects the other overload; passing the std::string itself would call this
    // function again without end.
    return WriteFramePng(frame, path.c_str());
}
