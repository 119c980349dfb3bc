/*
 * Draws the map's ground layers for the quads in m_visibleQuads: land, beaches, sea surface,
 * borders and shore. Apart from the shore, which the beach manager draws, the passes share
 * m_terrainEffect and do nothing when it is null; once it exists they need a device too. Each
 * picks a technique, opens the effect, sets the common parameters, then sets, commits and draws
 * quad by quad. Effect parameters and device states outlive a pass, so a pass can inherit what an
 * earlier one left and the order of calls matters.
 */
#include <cstring>

#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/light.h"
#include "morvanelib/graphics/shadereffect.h"
#include "morvanelib/graphics/textureimage.h"
#include "morvanelib/platform/timer.h"
#include "source/app/kovgraphics.h"
#include "source/config/settings.h"
#include "source/map/map.h"
#include "source/map/mapcamera.h"
#include "source/map/maprenderingoptions.h"
#include "source/render/beachmanager.h"
#include "source/render/provincemanager.h"
#include "source/render/viewstexturemanager.h"

namespace
{
const CString kGraphical = "TerrainShader_Graphical";
const CString kGeneral = "TerrainShader_General";
const CString kGeneralLow = "TerrainShader_General_Low";

std::uint32_t FloatBits(float value)
{
    // memcpy copies the representation, not the value: -1.5f becomes 0xBFC00000.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}
} // namespace

// One past the last height strictly below the camera, or 0 when there is none. With heights 100
// and 300, a camera at 200 or at exactly 300 gives 1, and one at 301 gives 2. The result can equal
// the number of heights, so a texture array indexed with it needs one entry more than there are
// heights.
int CProvinceManager::GetHeightLevel(const CArray<int>& heights, float cameraHeight)
{
    int level = 0;
    for (int index = 0; index < heights.GetSize(); ++index)
    {
        if (static_cast<float>(heights.GetAt(index)) < cameraHeight)
            level = index + 1;
    }
    return level;
}

// Doubles from 1 until the value is reached: 1000 gives 1024, 1024 stays, and zero or less gives
// 1. The value may be at most 2^30, the largest power of two a 32-bit int holds.
int CProvinceManager::NextPowerOfTwo(int value)
{
    int power = 1;
    while (power < value)
        power *= 2;
    return power;
}

// A function set in m_clock takes precedence over the timer; with neither, the time stays at 0.
double CProvinceManager::GetClockSeconds() const
{
    if (m_clock)
        return m_clock();
    return m_timer ? m_timer->GetTime() : 0.0;
}

// Terrain style 0 ignores the level. Other styles change to the low technique from level 1 up,
// that is, once the camera is above a sheet height.
const CString& CProvinceManager::GetTerrainTechnique(int level) const
{
    if (m_settings->GetMapRenderingOptions().GetTerrainStyle() == 0)
        return kGraphical;
    return level == 0 ? kGeneral : kGeneralLow;
}

void CProvinceManager::SetSamplerBias(int stage, float bias)
{
    // The state takes an integer, so the bias travels as the float's bits; a numeric cast would
    // pass on a different setting.
    m_graphics.GetDevice()->SetTextureStageState(stage, kStageMipLodBias, FloatBits(bias));
}

void CProvinceManager::SetTerrainFrameParameters(CShaderEffect& effect, bool textureSizes)
{
    effect.SetMatrix("ViewMatrix", *m_scene->camera.GetViewMatrix());
    effect.SetMatrix("ProjectionMatrix", *m_scene->camera.GetProjectionMatrix());
    // Without a map light the effect keeps the direction it had. The w of 0 marks a direction,
    // which a translation leaves unchanged.
    if (m_mapLight)
        effect.SetVector("LightDirection", glm::vec4(m_mapLight->GetRecord().direction, 0.0f));
    effect.SetFloat("ColorMapHeight", static_cast<float>(m_colormapHeight));
    effect.SetFloat("ColorMapWidth", static_cast<float>(m_colormapWidth));
    if (textureSizes)
    {
        // The colour map's size rounded up to powers of two, next to the plain size set above: a
        // width of 5632 goes in as 8192 here.
        effect.SetFloat("ColorMapTextureHeight", static_cast<float>(NextPowerOfTwo(m_colormapHeight)));
        effect.SetFloat("ColorMapTextureWidth", static_cast<float>(NextPowerOfTwo(m_colormapWidth)));
    }
    effect.SetFloat("MapWidth", static_cast<float>(m_map.GetMapWidth()));
    effect.SetFloat("MapHeight", static_cast<float>(m_map.GetMapHeight()));
    effect.SetFloat("BorderWidth", static_cast<float>(m_quadWidth));
    effect.SetFloat("BorderHeight", static_cast<float>(m_quadHeight));
}

void CProvinceManager::SetQuadMatrices(CShaderEffect& effect, const CTerrainQuad& quad)
{
    effect.SetMatrix("WorldViewProjectionMatrix", quad.worldViewProjection);
    effect.SetMatrix("WorldMatrix", quad.world);
    effect.SetMatrix("AbsoluteWorldMatrix", quad.absoluteWorld);
}

// A quad without a texture keeps what the quad before it set.
void CProvinceManager::SetQuadTextureParameters(CShaderEffect& effect, const CTerrainQuad& quad)
{
    if (!quad.texture)
        return;
    effect.SetTexture("tex1", quad.texture.get());
    effect.SetFloat("TerrainIndexOffsetX", static_cast<float>(quad.texX));
    effect.SetFloat("TerrainIndexOffsetY", static_cast<float>(quad.texY));
    effect.SetFloat("TerrainIndexSizeX", static_cast<float>(quad.texWidth));
    effect.SetFloat("TerrainIndexSizeY", static_cast<float>(quad.texHeight));
}

void CProvinceManager::DrawTerrain()
{
    CShaderEffect* effect = m_terrainEffect;
    if (!effect)
        return;
    CGraphicsDevice& device = *m_graphics.GetDevice();
    const int level = GetHeightLevel(m_map.GetTerrainSheetHeights(), m_camera->GetHeight());
    const CString& technique = GetTerrainTechnique(level);
    const bool graphical = technique == kGraphical;
    effect->SetTechnique(technique);
    // Land is drawn opaque, replacing what is in the target. The enable state is not put back at
    // the end, so a blended pass that follows has to turn it on itself, as the beaches and borders
    // do.
    device.SetRenderState(kStateAlphaBlendEnable, 0);
    device.SetRenderState(kStateSrcBlend, kBlendOne);
    device.SetRenderState(kStateDestBlend, kBlendZero);
    // Province squares run A, B, C', D in the map's rows, which count up
    // from the bottom: seen from above they turn clockwise.
    device.SetRenderState(kStateCullMode, kCullClockwise);
    const int passes = effect->Begin(0);
    SetTerrainFrameParameters(*effect, true);
    effect->SetTexture("tex0", GetTexture(m_textures.base));
    // The starting value of tex1: a quad without a texture inherits the last one set, which before
    // the first textured quad is this blank one.
    effect->SetTexture("tex1", m_blankQuadTexture.get());
    const float bias = graphical ? -1.5f : -2.5f;
    // A negative bias selects more detailed mip levels than the distance alone would.
    SetSamplerBias(0, bias);
    SetSamplerBias(1, bias);
    for (int pass = 0; pass < passes; ++pass)
    {
        effect->BeginPass(pass);
        if (!graphical)
            effect->SetTexture("tex7", GetTexture(m_textures.stripes));
        effect->SetTexture("tex2", m_viewsTextureManager->GetTexture1());
        effect->SetTexture("tex3", m_viewsTextureManager->GetTexture2());
        effect->SetTexture("tex4", GetTexture(graphical ? m_textures.colormap : m_textures.colormapPolitical));
        effect->SetTexture("tex5", GetTexture(technique == kGeneralLow ? m_textures.mapOverlay : m_textures.noiseTest2));
        // The level that chose the technique also picks the sheet, so both change at the same
        // camera height.
        effect->SetTexture("tex6", GetTexture(m_terrainSheetTextures[level]));
        for (int index : m_visibleQuads)
        {
            const CTerrainQuad& quad = m_quads[index];
            // front() needs a non-empty list, so the test for emptiness comes first. A quad
            // skipped here leaves tex1 untouched as well.
            if (quad.terrainIndexLists.empty() || !quad.terrainIndexLists.front().HasContent())
                continue;
            SetQuadTextureParameters(*effect, quad);
            SetQuadMatrices(*effect, quad);
            // Parameters changed inside an open pass take effect with a commit; without it the
            // quad would be drawn with the matrices of the one before.
            effect->CommitChanges();
            quad.provinceMesh.DrawIndexed(device, quad.terrainIndexLists.front());
        }
        effect->CommitChanges();
        effect->EndPass();
    }
    effect->End();
    // The bias is device state and survives the effect's end; left in place it would change how
    // later draws sample these two stages.
    SetSamplerBias(0, 0.0f);
    SetSamplerBias(1, 0.0f);
    device.SetRenderState(kStateSrcBlend, kBlendSrcAlpha);
    device.SetRenderState(kStateDestBlend, kBlendInvSrcAlpha);
    device.SetRenderState(kStateCullMode, kCullNone);
}

// Runs just the first pass of its technique. Unlike the land pass it does not set the rounded
// colour map sizes, so the effect keeps those it already has.
void CProvinceManager::DrawBeaches()
{
    CShaderEffect* effect = m_terrainEffect;
    if (!effect)
        return;
    CGraphicsDevice& device = *m_graphics.GetDevice();
    const int level = GetHeightLevel(m_map.GetTerrainSheetHeights(), m_camera->GetHeight());
    const bool graphical = m_settings->GetMapRenderingOptions().GetTerrainStyle() == 0;
    device.SetRenderState(kStateAlphaBlendEnable, 1);
    device.SetRenderState(kStateSrcBlend, kBlendSrcAlpha);
    // With a destination factor of zero the colour is scaled by its alpha and nothing beneath
    // shows through: at alpha 0.5 a red of 200 is written as 100.
    device.SetRenderState(kStateDestBlend, kBlendZero);
    effect->SetTechnique(graphical ? "BeachShader_Graphical" : level == 0 ? "BeachShader_General"
                                                                          : "BeachShader_General_Low");
    effect->SetFloat("ColorMapHeight", static_cast<float>(m_colormapHeight));
    effect->SetFloat("ColorMapWidth", static_cast<float>(m_colormapWidth));
    effect->SetFloat("MapWidth", static_cast<float>(m_map.GetMapWidth()));
    effect->SetFloat("MapHeight", static_cast<float>(m_map.GetMapHeight()));
    effect->Begin(0);
    effect->BeginPass(0);
    effect->SetMatrix("ViewMatrix", *m_scene->camera.GetViewMatrix());
    effect->SetMatrix("ProjectionMatrix", *m_scene->camera.GetProjectionMatrix());
    if (m_mapLight)
        effect->SetVector("LightDirection", glm::vec4(m_mapLight->GetRecord().direction, 0.0f));
    effect->SetTexture("tex4", GetTexture(graphical ? m_textures.colormap : m_textures.colormapPolitical));
    if (!graphical)
        effect->SetTexture("tex0", GetTexture(m_textures.base));
    effect->SetTexture("tex1", m_blankQuadTexture.get());
    effect->SetTexture("tex2", m_viewsTextureManager->GetTexture1());
    effect->SetTexture("tex6", GetTexture(m_terrainSheetTextures[level]));
    effect->SetFloat("BorderWidth", static_cast<float>(m_quadWidth));
    effect->SetFloat("BorderHeight", static_cast<float>(m_quadHeight));
    SetSamplerBias(0, graphical ? -1.7f : -2.5f);
    for (int index : m_visibleQuads)
    {
        const CTerrainQuad& quad = m_quads[index];
        if (!quad.shoreMesh.HasContent())
            continue;
        // Set before the index list is checked, so a quad that draws nothing here can still pass
        // its texture on to a later quad without one.
        SetQuadTextureParameters(*effect, quad);
        SetQuadMatrices(*effect, quad);
        if (quad.shoreIndexLists.empty() || !quad.shoreIndexLists.front().HasContent())
            continue;
        effect->CommitChanges();
        quad.shoreMesh.DrawIndexed(device, quad.shoreIndexLists.front());
    }
    effect->CommitChanges();
    effect->EndPass();
    effect->End();
    SetSamplerBias(0, 0.0f);
    device.SetRenderState(kStateSrcBlend, kBlendSrcAlpha);
    device.SetRenderState(kStateDestBlend, kBlendInvSrcAlpha);
    device.SetRenderState(kStateCullMode, kCullNone);
}

// Sets no blend or cull state and so draws with whatever the pass before left. World, view and
// projection go in separately; the combined matrix is not updated here.
void CProvinceManager::DrawPTI()
{
    CShaderEffect* effect = m_terrainEffect;
    if (!effect)
        return;
    CGraphicsDevice& device = *m_graphics.GetDevice();
    effect->SetTechnique("PTIShader");
    effect->Begin(0);
    effect->BeginPass(0);
    effect->SetMatrix("ViewMatrix", *m_scene->camera.GetViewMatrix());
    effect->SetMatrix("ProjectionMatrix", *m_scene->camera.GetProjectionMatrix());
    for (int index : m_visibleQuads)
    {
        const CTerrainQuad& quad = m_quads[index];
        if (!quad.seaMesh.HasContent())
            continue;
        effect->SetMatrix("WorldMatrix", quad.world);
        effect->CommitChanges();
        quad.seaMesh.Draw(device);
    }
    effect->CommitChanges();
    effect->EndPass();
    effect->End();
}

void CProvinceManager::DrawTerrainBorders()
{
    CShaderEffect* effect = m_terrainEffect;
    if (!effect)
        return;
    CGraphicsDevice& device = *m_graphics.GetDevice();
    device.SetRenderState(kStateAlphaBlendEnable, 1);
    device.SetRenderState(kStateSrcBlend, kBlendSrcAlpha);
    device.SetRenderState(kStateDestBlend, kBlendInvSrcAlpha);
    effect->SetTechnique("TerrainShader_Border");
    const int passes = effect->Begin(0);
    SetTerrainFrameParameters(*effect, true);
    // Borders have their own list of heights, so their texture can change at other camera heights
    // than the terrain sheets do.
    const int level = GetHeightLevel(m_map.GetBorderHeights(), m_camera->GetHeight());
    for (int pass = 0; pass < passes; ++pass)
    {
        effect->BeginPass(pass);
        effect->SetTexture("tex4", m_viewsTextureManager->GetBorderLookupTexture());
        effect->SetTexture("tex2", GetTexture(m_borderTextures[level]));
        for (int index : m_visibleQuads)
        {
            const CTerrainQuad& quad = m_quads[index];
            if (!quad.borderMesh.HasContent())
                continue;
            SetQuadMatrices(*effect, quad);
            effect->CommitChanges();
            quad.borderMesh.Draw(device);
        }
        effect->CommitChanges();
        effect->EndPass();
    }
    effect->End();
    device.SetRenderState(kStateSrcBlend, kBlendSrcAlpha);
    device.SetRenderState(kStateDestBlend, kBlendInvSrcAlpha);
}

// Without a beach manager no shore is drawn. Otherwise it gets the same camera, scene and visible
// quads that the passes above use.
void CProvinceManager::DrawShore()
{
    if (m_beachManager)
        m_beachManager->Draw(*this, *m_camera, *m_scene, m_visibleQuads);
}
