/*
 * Turns the traced rivers of the map into vertex buffers at construction and draws those in view
 * with one shader effect. BuildRivers fills three lists in step, so one index names the same
 * river's ribbon, mouth quad and rectangle. Each frame Draw sets the effect's parameters, collects
 * the indices of the rivers that reach into the view, and uses that one list for the ribbons and
 * then for the mouths. Textures must be loaded before the rivers are built, since the width of a
 * mouth cell comes from the size of the mouth texture.
 */
#include "source/render/rivermanager.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/effecthandler.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/shadereffect.h"
#include "morvanelib/graphics/texturehandler.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/map/kovmapcache.h"
#include "source/map/map.h"
#include "source/map/mapcamera.h"
#include "source/map/terrain.h"
#include "source/render/provincemanager.h"

namespace
{
// Serves both as the key of the effect in the handler and as the technique chosen in Draw.
constexpr const char* kEffectName = "RiverShader";
// The stride is that of seven floats, 28 bytes: three for the position and two for each of the two
// texture coordinates. The field order of CRiverVertex has to stay in step with these flags.
const CVertexLayout kRiverLayout{static_cast<int>(sizeof(CRiverVertex)), kVertexPosition | kVertexTexture2};

CVertexIndexBuffer MakeStripBuffer(CGraphicsDevice* device, const std::vector<CRiverVertex>& vertices)
{
    CVertexIndexBuffer buffer;
    buffer.m_managed = true;
    buffer.m_strip = 1;
    // Without a device or vertices the buffer is returned with no vertex buffer created. The
    // caller still stores it, so a river without a mouth keeps its place in the list.
    if (device && !vertices.empty())
        buffer.CreateVertexBuffer(*device, vertices.data(), static_cast<int>(vertices.size()), kRiverLayout);
    return buffer;
}
} // namespace

CRiverManager::CRiverManager(CProvinceManager& manager, CGraphics& graphics)
    : m_graphics(graphics), m_manager(manager), m_map(manager.GetMap())
{
    // The seed is fixed and set before BuildRivers draws from the generator, so the same map gets
    // the same ribbons at every start.
    m_random.Seed(kRandomSeed);
    LoadTextures();
    BuildRivers();
    m_graphics.GetEffectHandler().LoadEffect(CProvinceManager::GetGfxFilePath("/FX/river.fx"), kEffectName,
                                             m_graphics.GetDevice());
    FetchParameterHandles();
}

CRiverManager::~CRiverManager()
{
    CTextureHandler& textures = m_graphics.GetTextureHandler();
    // A slot that was never filled is still -1 and is skipped.
    for (int slot : {m_bodyTexture, m_movementTexture, m_colormapWaterTexture, m_exitTexture})
    {
        if (slot >= 0)
            textures.ReleaseTexture(slot);
    }
}

void CRiverManager::LoadTextures()
{
    m_bodyTexture = m_manager.LoadMapFolderTexture("/terrain/river_body.tga");
    m_movementTexture = m_manager.LoadMapFolderTexture("/terrain/river_movement.tga");
    m_colormapWaterTexture = m_manager.LoadMapFolderTexture("/terrain/colormap_water.dds");
    m_exitTexture = m_manager.LoadMapFolderTexture("/terrain/river_exit.dds");
    // Gives the share of the mouth texture that one cell covers: a texture 512 pixels wide gives
    // 128 / 512 = 0.25. With a width of 0 the division is skipped and m_exitCellWidth stays 0.
    const int exitWidth = m_graphics.GetTextureHandler().GetTextureSize(m_exitTexture).first;
    if (exitWidth > 0)
        m_exitCellWidth = static_cast<float>(kExitCellPixels) / static_cast<float>(exitWidth);
    else
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "terrain/river_exit.dds has no width: rivers get no mouths.\n";
}

CRiverRaster CRiverManager::MakeRaster(const CMap& map)
{
    // Both functions hold the map by reference, so the raster must not outlive it. A pixel whose
    // colour index leads to no terrain counts as land.
    return {[&map](int x, int y) { return map.GetRiverValueAt(x, y); },
            [&map](int x, int y) {
                const CTerrainGraphical* entry = map.GetTerrainByColourIndex(map.GetTerrainIndexAt(x, y));
                return entry && entry->GetTerrain() && entry->GetTerrain()->IsWater();
            }};
}

// A river of one point has nothing to draw and is left out.
void CRiverManager::BuildRivers()
{
    // Without a cache there are no sources; the lists stay empty and Draw returns early.
    const CKovMapCache* cache = m_manager.GetMapCache();
    if (!cache)
        return;
    CGraphicsDevice* device = m_graphics.GetDevice();
    const auto heightAt = [this](int x, int y) { return GetDrawingHeight(x, y); };
    for (const CTracedRiver& river : TraceRivers(MakeRaster(m_map), cache->GetRiverZeroPixels()))
    {
        // Skipping comes before any of the lists grows, so indices count built rivers, not traced
        // ones: if the second of three has a single point, the third gets index 1.
        if (river.points.size() < 2)
            continue;
        const CRiverGeometry geometry = BuildRiverGeometry(river, m_random, heightAt, m_exitCellWidth);
        // These three lists must grow together, since FindVisibleRivers takes indices from the
        // rectangles and DrawBuffers applies them to the other two.
        m_strips.push_back(MakeStripBuffer(device, geometry.strip));
        m_exitQuads.push_back(MakeStripBuffer(device, geometry.exit));
        m_rectangles.push_back(geometry.rectangle);
    }
}

// Rivers may come within a pixel of the map's edge, where the samples fall
// just outside.
float CRiverManager::GetDrawingHeight(int x, int y) const
{
    const int width = m_map.GetMapWidth();
    const int height = m_map.GetMapHeight();
    // An empty map would give std::clamp an upper bound of -1 below its lower bound of 0, which is
    // undefined.
    if (width <= 0 || height <= 0)
        return 0.0f;
    return m_map.GetHeightAt(std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1));
}

void CRiverManager::FetchParameterHandles()
{
    // The pointer is only borrowed from the handler. While it is null, Draw does nothing.
    m_effect = m_graphics.GetEffectHandler().FindEffect(kEffectName);
}

void CRiverManager::ReloadEffect()
{
    m_graphics.GetEffectHandler().ReloadEffect(kEffectName, m_graphics.GetDevice());
    CTextureHandler& textures = m_graphics.GetTextureHandler();
    for (int slot : {m_bodyTexture, m_movementTexture, m_colormapWaterTexture, m_exitTexture})
        textures.ReloadTexture(slot);
    // The effect is looked up again because a reload may have put another object in its place.
    FetchParameterHandles();
}

CRiverRectangle CRiverManager::GetViewRectangle(const CMapCamera& camera)
{
    const int width = camera.GetViewWidth();
    const int height = camera.GetViewHeight();
    // The camera's point is the middle of the view, so half the size is taken off: offset 2000 and
    // width 1025 give 2000 - 512 = 1488. The result may be negative near the map's edge, and the
    // cast then rounds toward zero, -411.5 becoming -411.
    return {static_cast<int>(camera.offsetX - static_cast<float>(width / 2)),
            static_cast<int>(camera.offsetY - static_cast<float>(height / 2)), width, height};
}

void CRiverManager::FindVisibleRivers(const CMapCamera& camera, std::vector<int>& visible) const
{
    const CRiverRectangle view = GetViewRectangle(camera);
    // Whatever the caller's list held is dropped, but its capacity stays for reuse.
    visible.clear();
    for (std::size_t index = 0; index < m_rectangles.size(); ++index)
    {
        if (IsRiverVisible(m_rectangles[index], view))
            visible.push_back(static_cast<int>(index));
    }
}

void CRiverManager::Draw(const CMapCamera& camera, const CCameraView& view, float time)
{
    CGraphicsDevice* device = m_graphics.GetDevice();
    if (!m_effect || !device || m_strips.empty())
        return;
    // With depth writes off the rivers leave the depth buffer as it was, so they cannot hide what
    // is drawn later.
    device->SetRenderState(kStateZWriteEnable, 0);
    m_effect->SetTechnique(kEffectName);
    m_effect->Begin(0);
    m_effect->BeginPass(0);
    CTextureHandler& textures = m_graphics.GetTextureHandler();
    const auto [colormapWidth, colormapHeight] = textures.GetTextureSize(m_colormapWaterTexture);
    m_effect->SetFloat("ColorMapHeight", static_cast<float>(colormapHeight));
    m_effect->SetFloat("ColorMapWidth", static_cast<float>(colormapWidth));
    m_effect->SetFloat("ColorMapTextureHeight", static_cast<float>(CProvinceManager::NextPowerOfTwo(colormapHeight)));
    m_effect->SetFloat("ColorMapTextureWidth", static_cast<float>(CProvinceManager::NextPowerOfTwo(colormapWidth)));
    m_effect->SetFloat("MapWidth", static_cast<float>(m_map.GetMapWidth()));
    m_effect->SetFloat("MapHeight", static_cast<float>(m_map.GetMapHeight()));
    // Moves the map so that the camera's point lies at the origin: with offsetX 2000, a vertex at
    // x 2010 lands at 10. The map's rows run along z, and heights are left alone.
    m_effect->SetMatrix("WorldMatrix",
                        glm::translate(glm::mat4(1.0f), glm::vec3(-camera.offsetX, 0.0f, -camera.offsetY)));
    m_effect->SetMatrix("ViewMatrix", *view.camera.GetViewMatrix());
    m_effect->SetMatrix("ProjectionMatrix", *view.camera.GetProjectionMatrix());
    m_effect->SetTexture("tex0", textures.GetTexture(m_bodyTexture));
    m_effect->SetTexture("tex1", textures.GetTexture(m_movementTexture));
    m_effect->SetTexture("tex3", textures.GetTexture(m_colormapWaterTexture));
    m_effect->SetMatrix("AbsoluteWorldMatrix", glm::mat4(1.0f));
    m_effect->SetFloat("vTime", time);
    // The pass is already open, so the parameters set since BeginPass are committed before
    // anything is drawn with them.
    m_effect->CommitChanges();
    FindVisibleRivers(camera, m_visible);
    DrawBuffers(m_strips, m_visible);
    // The mouths use the same pass and parameters as the ribbons; only tex0 changes, which needs a
    // commit of its own.
    m_effect->SetTexture("tex0", textures.GetTexture(m_exitTexture));
    m_effect->CommitChanges();
    DrawBuffers(m_exitQuads, m_visible);
    m_effect->EndPass();
    m_effect->End();
    // Both states are set to 1 outright, not to the values found on entry.
    device->SetRenderState(kStateZEnable, 1);
    device->SetRenderState(kStateZWriteEnable, 1);
}

// Expects a device, which Draw has checked, and indices valid for the given list. That holds for
// ribbons and mouths alike because both lists are as long as the list of rectangles.
void CRiverManager::DrawBuffers(const std::vector<CVertexIndexBuffer>& buffers, const std::vector<int>& visible) const
{
    CGraphicsDevice& device = *m_graphics.GetDevice();
    for (int index : visible)
        buffers[index].Draw(device);
}
