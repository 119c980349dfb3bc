/*
 * Owns the map's layers and the province manager, and turns the camera height and the active-layer
 * options into an ordered run of layer draws. The constructor builds the world from the map and
 * makes itself the current graphical map; Destroy takes the world down again. Render updates the
 * actors, lets the manager draw and then draws the layers; UpdateVisibility is a separate pass
 * that placing an object forces. Picking goes the other way, from a screen point to the ground
 * plane, then a province, then a unit standing in or near it.
 */
#include "source/render/graphicalmap.h"

#include <utility>

#include <glm/vec3.hpp>

#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/light.h"
#include "morvanelib/settings/graphicssettings.h"
#include "source/app/brelavatar.h"
#include "source/app/kovgraphics.h"
#include "source/config/selection.h"
#include "source/config/settings.h"
#include "source/game/gamestate.h"
#include "source/map/map.h"
#include "source/map/mapcamera.h"
#include "source/map/maprenderingoptions.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/map/unitmarkerlinks.h"
#include "source/render/actorupdatecallback.h"
#include "source/render/provincegraphics.h"
#include "source/render/provincemanager.h"
#include "source/render/provinceobjects.h"

namespace
{
// Follows the map constructed last; the destructor clears it only when it still points to the map
// being destroyed.
CGraphicalMap* g_graphicalMap = nullptr;

constexpr float kLayer0Height = 150.0f;
constexpr int kBitShadows = 0x4;
constexpr int kBitUnits = 0x20;
constexpr int kBitTopLayers = 0x400;
constexpr float kRaise = 1.0f;

int GetActiveLayers()
{
    return GetSettings()->GetMapRenderingOptions().GetActiveLayers();
}

// Every unit of the map gets its shield, stack and counter.
void PlaceUnitMarkers(CMap& map)
{
    for (int id = 1; id < map.GetNumProvinces(); ++id)
    {
        CProvinceTemplate* provinceTemplate = map.GetProvinceTemplate(id);
        const CProvince* province = map.GetProvince(id);
        if (!provinceTemplate || !province)
            continue;
        provinceTemplate->ComputeModelAnchors();
        for (const auto* node = province->GetUnits().GetHead(); node; node = node->next)
            provinceTemplate->PlaceUnitModel(*node->value);
    }
}
} // namespace

CGraphicalMap* GetCurrentGraphicalMap()
{
    return g_graphicalMap;
}

CGraphicalMap::CGraphicalMap(CKovGraphics& graphics) : CGraphicalMap(graphics, *GetMap()) {}

CGraphicalMap::CGraphicalMap(CKovGraphics& graphics, CMap& map) : m_graphics(graphics), m_map(map)
{
    // The manager gets pointers into m_layers in the order of its own list, so a position here is
    // not the layer number. The layers have to live as long as the manager.
    std::array<CMapLayer*, 14> managed;
    for (std::size_t index = 0; index < managed.size(); ++index)
        managed[index] = &m_layers[CProvinceManager::kManagedLayers[index]];
    m_provinceManager = std::make_unique<CProvinceManager>(graphics, map, managed);
    g_graphicalMap = this;
    m_provinceManager->SetGraphicalMap(this);
    m_loadingFont = graphics.GetFont("Loading_Font");
    for (int layer : {0, 11})
    {
        if (CLight* light = graphics.AddLight("MapSetLight", &m_layers[layer]))
            light->SetEnabled(true);
    }
    // Cleared before the world is made: an object placed in a province from here on sets it again,
    // and the first UpdateVisibility is then forced.
    m_forceVisibilityUpdate = false;
    m_provinceManager->CreateWorld();
    m_mapWidth = map.GetMapWidth();
    m_mapHeight = map.GetMapHeight();
    m_layers[0].Update();
    PlaceUnitMarkers(map);
}

CGraphicalMap::~CGraphicalMap()
{
    Destroy();
    if (g_graphicalMap == this)
        g_graphicalMap = nullptr;
}

// The layers' members hang under the province objects: they go first, so
// that no province object dies with children still attached.
void CGraphicalMap::Destroy()
{
    // The manager doubles as the mark of a live world, so a second call, such as the destructor's
    // after an explicit Destroy, does nothing.
    if (!m_provinceManager)
        return;
    ClearDrawLists();
    DisconnectAllUnitMarkers();
    ReleaseAvatarParts();
    for (CMapLayer& layer : m_layers)
        layer.DeleteAll();
    m_provinceManager.reset();
}

void CGraphicalMap::SetAnimationClock(std::function<double()> clock)
{
    if (m_provinceManager)
        m_provinceManager->SetClock(std::move(clock));
}

void CGraphicalMap::SetCamera(const CMapCamera* camera)
{
    m_camera = camera;
    m_provinceManager->SetCamera(camera);
}

void CGraphicalMap::UpdateVisibility(const CMapCamera& camera, CCameraView& view)
{
    // The flag forces one pass and is then dropped; PlaceObjectInProvince raises it again.
    m_provinceManager->UpdateVisibleQuads(camera, view, m_forceVisibilityUpdate);
    m_forceVisibilityUpdate = false;
}

void CGraphicalMap::ClearDrawLists()
{
    for (CMapLayer& layer : m_layers)
        layer.ClearDrawList();
}

void CGraphicalMap::DrawLayer(int number, CCameraView& view)
{
    m_frameLayers.push_back(number);
    m_graphics.RenderFrame(view, m_layers[number].GetRoot(), false);
}

void CGraphicalMap::Render(const CMapCamera& camera, CCameraView& view)
{
    m_frameLayers.clear();
    // The actor kit runs first and takes its time from the manager's clock, so the layers drawn
    // below use this frame's poses.
    UpdateGameActorKit(m_provinceManager->GetClockSeconds());
    m_provinceManager->Draw(camera, view);
    CGraphicsDevice& device = *m_graphics.GetDevice();
    device.SetRenderState(kStateAlphaTestEnable, 0);
    device.SetRenderState(kStateAlphaBlendEnable, 0);
    const float height = camera.GetHeight();
    const int activeLayers = GetActiveLayers();
    DrawLayer(11, view);
    if (height < kLayer0Height)
        DrawLayer(0, view);
    // Below the near height DrawNearLayers chooses the unit layers; from there up to the middle
    // height layers 6, 2 and 8 stand in for them; from the middle height up neither set is drawn.
    if (height < CProvinceManager::kNearHeight)
    {
        DrawNearLayers(activeLayers, GetSettings()->GetMapRenderingOptions().GetAlwaysCounters(), view);
    }
    else if (height < CProvinceManager::kMiddleHeight)
    {
        m_layers[6].FillDrawListWithAllMembers();
        DrawLayer(6, view);
        if (activeLayers & kBitUnits)
        {
            // With the depth test off, layer 2 shows over whatever was drawn before; the test goes
            // back on for layer 8 and the rest.
            device.SetRenderState(kStateZEnable, 0);
            DrawLayer(2, view);
            device.SetRenderState(kStateZEnable, 1);
        }
        DrawLayer(8, view);
    }
    if (AreShadowsOn(height, activeLayers))
        m_provinceManager->DrawShadowReceivers(camera, view);
    if (height < CProvinceManager::kMiddleHeight)
        DrawLayer(17, view);
    if (height < CProvinceManager::kNearHeight && (activeLayers & kBitTopLayers))
    {
        // Without this the depth of what was drawn so far could hide parts of layer 18.
        m_graphics.ClearDepth();
        DrawLayer(18, view);
    }
    if (m_markedProvince > 0)
        DrawMarkedProvince(view);
}

// Last, over the ground and what lies on it; what stands in the province
// hides it by depth.
void CGraphicalMap::DrawMarkedProvince(CCameraView& view)
{
    CGraphicsDevice& device = *m_graphics.GetDevice();
    device.SetTransform(kTransformView, *view.camera.GetViewMatrix());
    device.SetTransform(kTransformProjection, *view.camera.GetProjectionMatrix());
    m_provinceManager->DrawProvinceMesh(m_markedProvince, true);
}

void CGraphicalMap::DrawNearLayers(int activeLayers, bool alwaysCounters, CCameraView& view)
{
    CGraphicsDevice& device = *m_graphics.GetDevice();
    if (activeLayers & kBitUnits)
    {
        // The two branches exclude each other: layers 7 and 3, or 6, 12 and 1. Layer 3 neither
        // tests nor writes depth, so it lies over earlier layers and does not hide later ones.
        if (alwaysCounters)
        {
            m_layers[7].FillDrawListWithAllMembers();
            DrawLayer(7, view);
            device.SetRenderState(kStateZWriteEnable, 0);
            device.SetRenderState(kStateZEnable, 0);
            DrawLayer(3, view);
            device.SetRenderState(kStateZEnable, 1);
            device.SetRenderState(kStateZWriteEnable, 1);
        }
        else
        {
            m_layers[6].FillDrawListWithAllMembers();
            DrawLayer(6, view);
            DrawLayer(12, view);
            DrawLayer(1, view);
        }
        DrawLayer(9, view);
    }
    if (activeLayers & kBitTopLayers)
        DrawLayer(13, view);
}

bool CGraphicalMap::AreShadowsOn(float height, int activeLayers) const
{
    // Render and RenderShadowMap share this test, so receivers are drawn under the same conditions
    // in which the shadow map is made.
    return height < CProvinceManager::kNearHeight && m_graphics.GetSettings().GetShadowsFlag() &&
           (activeLayers & kBitShadows);
}

void CGraphicalMap::RenderShadowMap(const CMapCamera& camera, CCameraView& view)
{
    if (!AreShadowsOn(camera.GetHeight(), GetActiveLayers()))
        return;
    const glm::vec3 centre(camera.offsetX, 0.0f, camera.offsetY);
    // Runs from 0 at the lowest camera height to 1 at the highest: with limits 50 and 250, a
    // height of 100 gives 0.25. The limits must differ.
    const float scale =
        (camera.GetHeight() - camera.GetMinHeight()) / (camera.GetMaxHeight() - camera.GetMinHeight());
    m_graphics.RenderShadowMap(view, m_layers[0].GetRoot(), &centre, scale);
}

// The scene is drawn around the camera: the point of the ground plane is an
// offset from it.
CProvinceGraphics* CGraphicalMap::PickProvince(glm::vec2 screenPoint, const CCameraView& view) const
{
    const CMapCamera* camera = m_provinceManager->GetCamera();
    if (!camera)
        return nullptr;
    const CViewport& viewport = view.viewport;
    const std::optional<glm::vec2> point =
        PickCameraPlane(*view.camera.GetViewMatrix(), *view.camera.GetProjectionMatrix(),
                        glm::vec4(static_cast<float>(viewport.x), static_cast<float>(viewport.y),
                                  static_cast<float>(viewport.width), static_cast<float>(viewport.height)),
                        screenPoint);
    if (!point)
        return nullptr;
    // The map wraps from side to side but not from top to bottom. With a width of 1000, column
    // 1015 becomes 15 and -8 becomes 992, while a row outside the map is no hit.
    int column = static_cast<int>(camera->offsetX + point->x);
    const int row = static_cast<int>(camera->offsetY + point->y);
    if (column < 0)
        column += m_mapWidth;
    else if (column >= m_mapWidth)
        column -= m_mapWidth;
    if (row < 0 || row >= m_mapHeight || column < 0 || column >= m_mapWidth)
        return nullptr;
    const CProvinceTemplate* provinceTemplate = m_map.GetProvinceTemplate(m_map.GetProvinceIdAt(column, row));
    return provinceTemplate ? GetProvinceObject(provinceTemplate->GetId()) : nullptr;
}

// The province's own units first, then those of its neighbours, whose
// models may reach into it.
CSelectable* CGraphicalMap::PickUnit(glm::vec2 screenPoint) const
{
    CProvinceGraphics* record = m_activeView ? PickProvince(screenPoint, *m_activeView) : nullptr;
    if (!record)
        return nullptr;
    if (GetActiveLayers() & kBitUnits)
    {
        const CSelection* selection = GetInterfaceSelection();
        // The first hit ends the search, so a unit of the province under the pointer wins over a
        // neighbour's even where their models overlap.
        if (CSelectable* found = PickUnitInProvince(*record, screenPoint, selection))
            return found;
        for (const CAdjacency& adjacency : record->GetTemplate()->GetAdjacencies())
        {
            const CProvinceGraphics* neighbour = GetProvinceObject(adjacency.province);
            CSelectable* found = neighbour ? PickUnitInProvince(*neighbour, screenPoint, selection) : nullptr;
            if (found)
                return found;
        }
    }
    // With no unit hit, or with units switched off, the province itself is the pick.
    return m_map.GetProvince(record->GetTemplate()->GetId());
}

void CGraphicalMap::UpdateAllResourceModels()
{
    const std::vector<CProvinceGraphics*>& records = m_provinceManager->GetAllProvinceGraphics();
    for (std::size_t id = 1; id < records.size(); ++id)
    {
        const CProvince* province = GetCurrentGameState().GetProvince(static_cast<int>(id));
        if (records[id] && province)
            records[id]->UpdateResourceModels(*province, *this);
    }
}

void CGraphicalMap::ShowFloatingText(int provinceId, const CString& text, bool)
{
    if (CProvinceGraphics* record = GetProvinceObject(provinceId))
        record->ShowFloatingText("CombatLoss", *this, false, text);
}

CProvinceGraphics* CGraphicalMap::GetProvinceObject(int provinceId) const
{
    return m_provinceManager->GetProvinceGraphics(provinceId);
}

void CGraphicalMap::PlaceObjectInProvince(CProvinceGraphics& province, C3dObject& object, bool raise)
{
    if (raise)
    {
        // Column 3 of the matrix is the translation and its element 1 the height. The lift stays
        // in the local matrix, so placing an object again with raise adds another 1.0.
        glm::mat4 local = object.GetLocalMatrix();
        local[3][1] += kRaise;
        object.SetLocalMatrix(local);
    }
    CProvinceCollisionObject& meshObject = *province.GetMeshObject();
    // Applies the local matrix first, then the province mesh's place in the world. It has to
    // follow the raise, which changes the local matrix.
    object.SetWorldMatrix(meshObject.GetWorldMatrix() * object.GetLocalMatrix());
    object.DetachFromParent();
    object.AttachToParent(&meshObject);
    object.UpdateWorldTransform();
    m_forceVisibilityUpdate = true;
}

void CGraphicalMap::AttachObjectToProvince(int provinceId, C3dObject& object, bool raise)
{
    if (CProvinceGraphics* province = GetProvinceObject(provinceId))
        PlaceObjectInProvince(*province, object, raise);
}

float CGraphicalMap::GetHeightAt(float x, float y) const
{
    // Adding a half rounds to the nearest map point for positions of zero or more: 10.6 reads
    // point 11, where the truncated form reads 10.
    return m_map.GetHeightAt(static_cast<int>(x + 0.5f), static_cast<int>(y + 0.5f));
}

float CGraphicalMap::GetHeightAtTruncated(float x, float y) const
{
    return m_map.GetHeightAt(static_cast<int>(x), static_cast<int>(y));
}

void CGraphicalMap::RefreshChangedProvinces(int changed, const std::deque<int>& provinceIds)
{
    m_provinceManager->RefreshChangedProvinces(changed, provinceIds);
}

// The icons themselves come with the province records' refresh.
void CGraphicalMap::RefreshProvinceIcons()
{
    // Takes the camera from the manager alone; m_camera keeps its pointer.
    m_provinceManager->SetCamera(nullptr);
}

void CGraphicalMap::RefreshProvinceText(int provinceId)
{
    const CProvince* province = m_map.GetProvince(provinceId);
    const CProvinceTemplate* shape = m_map.GetProvinceTemplate(provinceId);
    // Name and placement come from different objects, the province and its template, so both must
    // exist; after Destroy the call does nothing.
    if (!province || !shape || !m_provinceManager)
        return;
    m_provinceManager->SetProvinceName(provinceId, province->GetName());
    m_provinceManager->MoveProvinceText(provinceId, shape->GetTextPosition(), shape->GetTextRotation(),
                                        shape->GetTextScale());
}
