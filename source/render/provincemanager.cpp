/*
 * Owns the province records, the terrain quads and the helper managers of the map, and draws a
 * frame from them. Draw stores the camera and scene, sets the common device state and goes through
 * the passes in a fixed order, choosing them by camera height and by the active layer bits;
 * RunPass and DrawLayer note each pass in m_framePasses before drawing it. The passes share the
 * device state, so their order and the state changes between them belong together. On a lost
 * device the buffers and quad textures are released, and on reset the tree and label buffers are
 * created again.
 */
#include "source/render/provincemanager.h"

#include "morvanelib/graphics/bitmapfont.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/texturehandler.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/platform/timer.h"
#include "source/app/kovgraphics.h"
#include "source/config/settings.h"
#include "source/map/kovmapcache.h"
#include "source/map/map.h"
#include "source/map/mapcamera.h"
#include "source/map/maprenderingoptions.h"
#include "source/render/beachmanager.h"
#include "source/render/bordermanager.h"
#include "source/render/maplayer.h"
#include "source/render/provincegraphics.h"
#include "source/render/rivermanager.h"
#include "source/render/viewstexturemanager.h"

namespace
{
constexpr int kRandomSeed = 42;
constexpr int kWeatherMapMode = 11;
} // namespace

CProvinceManager::CProvinceManager(CKovGraphics& graphics, CMap& map, const std::array<CMapLayer*, 14>& layers)
    : m_graphics(graphics), m_map(map), m_settings(GetSettings())
{
    // Pairs the two arrays by position: layers[i] belongs to the layer number in
    // kManagedLayers[i], so the caller must pass the layers in that order.
    for (std::size_t index = 0; index < kManagedLayers.size(); ++index)
        m_layers[kManagedLayers[index]] = layers[index];
    m_graphics.RegisterLostDeviceObject(this);
    // Entry 0 is a null placeholder, which lets a province id serve directly as the index.
    m_provinceGraphics.push_back(nullptr);
    if (CSystemInterface* system = GetSystemInterface())
    {
        m_timer = system->CreateTimer();
        m_timer->Start();
    }
    m_random.Seed(kRandomSeed);
    m_mapLight = m_graphics.AddLight("MapSetLight", nullptr);
    // Null if the font is missing or is not a bitmap font. The label code allows for that and then
    // draws empty meshes.
    m_nameFont = dynamic_cast<CBitmapFont*>(m_graphics.GetFont("tahoma_60"));
    m_viewsTextureManager = std::make_unique<CViewsTextureManager>(m_graphics, *this);
    m_viewsTextureManager->SetColors(m_provinceGraphics);
}

// In a fixed order: what others may still reach goes last.
CProvinceManager::~CProvinceManager()
{
    if (m_mapCache)
        m_mapCache->Clear();
    m_mapCache.reset();
    // Done before the buffers and quads go, so that a device loss can no longer call into a
    // manager that is partly taken down.
    m_graphics.UnregisterLostDeviceObject(this);
    ReleaseTextureSlots({m_textures.waterBorders, m_textures.waterDiagBorders});
    ClearProvinceGraphics();
    for (CTerrainQuad& quad : m_quads)
    {
        quad.terrainIndexLists.clear();
        quad.texture.reset();
    }
    m_treePool.clear();
    m_quads.clear();
    m_timer.reset();
    m_borderManager.reset();
    m_riverManager.reset();
    m_beachManager.reset();
    m_viewsTextureManager.reset();
    ReleaseTextureSlots({m_textures.base, m_textures.colormap, m_textures.stripes, m_textures.colormapWater,
                         m_textures.terrainAlpha, m_textures.noise2d, m_textures.waterBlur, m_textures.water});
    for (int slot : m_terrainGraphicalTextures)
        ReleaseTextureSlots({slot});
    for (int slot : m_treeTextures)
        ReleaseTextureSlots({slot});
}

void CProvinceManager::ReleaseTextureSlots(std::initializer_list<int> slots)
{
    for (int slot : slots)
    {
        // A negative slot means that no texture was loaded. The numbers are passed by value and
        // stay set in their members, so a slot must not be handed in twice.
        if (slot >= 0)
            m_graphics.GetTextureHandler().ReleaseTexture(slot);
    }
}

void CProvinceManager::ClearProvinceGraphics()
{
    // The list owns its records, while the quads only borrow the pointers. Both must be emptied
    // together or the quads would point to deleted records; the list goes back to its single null
    // placeholder.
    for (CProvinceGraphics* record : m_provinceGraphics)
        delete record;
    m_provinceGraphics.assign(1, nullptr);
    for (CTerrainQuad& quad : m_quads)
        quad.provinces.clear();
}

void CProvinceManager::SetBorderManager(std::unique_ptr<CBorderManager> manager)
{
    m_borderManager = std::move(manager);
}

void CProvinceManager::SetRiverManager(std::unique_ptr<CRiverManager> manager)
{
    m_riverManager = std::move(manager);
}

CProvinceGraphics* CProvinceManager::GetProvinceGraphics(int provinceId) const
{
    if (provinceId < 0 || provinceId >= static_cast<int>(m_provinceGraphics.size()))
        return nullptr;
    return m_provinceGraphics[provinceId];
}

const std::vector<CPoint<int>>& CProvinceManager::GetBorderKeys(int provinceId) const
{
    if (provinceId < 0 || provinceId >= static_cast<int>(m_cornerCache.size()))
        return m_noBorderKeys;
    // A reference into the cache, valid only until the cache changes. Ids outside it get a shared
    // member, since a reference cannot be null.
    return m_cornerCache[provinceId];
}

void CProvinceManager::RunPass(EMapPass pass)
{
    // Recorded before the switch, so a pass without a case of its own is listed as well, although
    // nothing is drawn for it.
    m_framePasses.push_back(pass);
    switch (pass)
    {
    case EMapPass::kLandTerrain:
        DrawTerrain();
        break;
    case EMapPass::kTerrainBeaches:
        DrawBeaches();
        break;
    case EMapPass::kPti:
        DrawPTI();
        break;
    case EMapPass::kRivers:
        // Relies on Draw having checked the river manager and set m_camera and m_scene; there is
        // no check here.
        m_riverManager->Draw(*m_camera, *m_scene, static_cast<float>(GetClockSeconds()));
        break;
    case EMapPass::kTerrainBorders:
        DrawTerrainBorders();
        break;
    case EMapPass::kWater:
        DrawWater();
        break;
    case EMapPass::kLabels:
        DrawLabels(false);
        break;
    case EMapPass::kShore:
        DrawShore();
        break;
    case EMapPass::kWaterBorders:
        DrawWaterBorders();
        break;
    case EMapPass::kMapObjects:
        DrawTrees();
        break;
    default:
        break;
    }
}

void CProvinceManager::DrawLayer(int number, EMapPass pass)
{
    m_framePasses.push_back(pass);
    m_graphics.RenderFrame(*m_scene, Layer(number).GetRoot(), false);
}

void CProvinceManager::Draw(const CMapCamera& camera, CCameraView& scene)
{
    m_framePasses.clear();
    const CMapRenderingOptions& options = m_settings->GetMapRenderingOptions();
    const int layers = options.GetActiveLayers();
    const float height = camera.GetHeight();
    const bool near = height < kNearHeight;
    // Kept as plain pointers for the passes below. They outlast the call, so they may be used only
    // while the caller's camera and scene exist.
    m_camera = &camera;
    m_scene = &scene;

    // Needs a device: unlike the label methods, which return without one, this dereferences the
    // pointer directly.
    CGraphicsDevice& device = *m_graphics.GetDevice();
    device.SetViewport(scene.viewport);
    device.SetTransform(kTransformWorld, glm::mat4(1.0f));
    device.SetTransform(kTransformView, *scene.camera.GetViewMatrix());
    device.SetTransform(kTransformProjection, *scene.camera.GetProjectionMatrix());
    for (int stage = 0; stage < 2; ++stage)
    {
        device.SetTextureStageState(stage, kStageMinFilter, kFilterLinear);
        device.SetTextureStageState(stage, kStageMagFilter, kFilterLinear);
    }
    device.SetRenderState(kStateCullMode, kCullNone);
    // The ground's passes write alpha that means nothing to the test.
    device.SetRenderState(kStateAlphaTestEnable, 0);

    RunPass(EMapPass::kLandTerrain);
    RunPass(EMapPass::kTerrainBeaches);
    if (near)
    {
        device.SetRenderState(kStateZWriteEnable, 1);
        device.SetRenderState(kStateZEnable, 1);
    }
    device.SetTransform(kTransformWorld, glm::mat4(1.0f));
    device.SetRenderState(kStateZWriteEnable, 1);
    RunPass(EMapPass::kPti);
    if ((layers & kBitRivers) && m_riverManager)
        RunPass(EMapPass::kRivers);
    // Borders need three things: a manager, the layer bit and a camera below the cutoff. At a
    // cutoff of 400, a camera at 350 draws them and one at 400 does not.
    if (m_borderManager && m_map.GetBorderCutoff() > height && (layers & kBitTerrainBorders))
        RunPass(EMapPass::kTerrainBorders);
    // Passes such as the labels set a world matrix per quad, so it is set back to identity before
    // the water instead of relying on what the last pass left.
    device.SetTransform(kTransformWorld, glm::mat4(1.0f));
    device.SetRenderState(kStateZWriteEnable, 1);
    if (layers & kBitWater)
        RunPass(EMapPass::kWater);
    device.SetRenderState(kStateZEnable, 1);
    if (layers & kBitLayers4And5)
    {
        if (near)
            DrawLayer(5, EMapPass::kLayer5);
        DrawLayer(4, EMapPass::kLayer4);
    }
    if (near && (layers & kBitLabels))
    {
        // The names are drawn without depth test or depth writes, so the ground cannot cover them
        // and they do not hide what follows. The next block turns both on again under the same
        // near condition.
        device.SetRenderState(kStateZWriteEnable, 0);
        device.SetRenderState(kStateZEnable, 0);
        RunPass(EMapPass::kLabels);
    }
    if (near)
    {
        device.SetRenderState(kStateZWriteEnable, 1);
        device.SetRenderState(kStateZEnable, 1);
    }
    if (height < kMiddleHeight)
    {
        if (layers & kBitUnits)
            DrawLayer(14, EMapPass::kLayer14);
        if (options.GetMapModeFlag())
            DrawLayer(16, EMapPass::kLayer16);
    }
    UpdateActorKit();
    RunPass(EMapPass::kShore);
    if ((layers & kBitWaterBorders) && m_borderManager)
        RunPass(EMapPass::kWaterBorders);
    if (near && (layers & kBitMapObjects))
        RunPass(EMapPass::kMapObjects);
    // The weather layer is drawn only in its own map mode and also needs the units bit. It comes
    // last, over the passes before it.
    if ((layers & kBitUnits) && m_map.GetMapMode() == kWeatherMapMode)
        DrawLayer(15, EMapPass::kLayer15);
    device.SetRenderState(kStateZWriteEnable, 1);
    device.SetRenderState(kStateZEnable, 1);
    device.SetRenderState(kStateAlphaBlendEnable, 0);
}

// Label buffers are still to come: what the manager holds of them is
// the slots. The tree buffers are dynamic: they go with the device
// and come back empty, every entry free.
void CProvinceManager::OnDeviceLost()
{
    // Sets each label back to having no slot, which CreateLabelBuffers relies on after the reset.
    ReleaseLabelBuffers();
    for (CTerrainQuad& quad : m_quads)
        quad.texture.reset();
    for (CVertexIndexBuffer& buffer : m_treeSlotBuffers)
        buffer.Release();
    for (TreePoolEntry& entry : m_treePool)
        entry.quad = -1;
}

void CProvinceManager::OnDeviceReset()
{
    CreateTreeBuffers();
    for (TreePoolEntry& entry : m_treePool)
        entry.quad = -1;
    // The new buffers are empty. As no label holds a slot any more, UpdateLabels fills them again
    // one per call, and the names fade in anew.
    CreateLabelBuffers();
    m_lastCameraHeight = 0.0f;
}
