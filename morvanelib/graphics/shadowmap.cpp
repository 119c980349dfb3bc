/*
 * Draws the scene from its first light's view into a texture, then opens a second effect pass that
 * darkens the picture already drawn. CreateShadowMap makes the texture and the effect and, when
 * both are good, sets m_shadowMapUsable, which the drawing methods test together with the
 * settings' shadow flag. RenderShadowMap has to come before BeginEffectPass, since it prepares the
 * light and fills the texture which that pass reads. BeginEffectPass and EndEffectPass bracket the
 * drawing done between them.
 */
#include "morvanelib/graphics/graphics.h"

#include <glm/matrix.hpp>

#include "morvanelib/graphics/3dobject.h"
#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/camera.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/shadereffect.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/light.h"
#include "morvanelib/settings/graphicssettings.h"

namespace
{
constexpr int kPixelShader2 = 0x200;
constexpr std::uint32_t kNoShadow = 0xFFFFFFFF;
constexpr glm::vec3 kLightOffset{0.0f, 0.0f, 30.0f};
const char* const kShadowEffectFile = "gfx\\FX\\shadowmap.fx";
// In order of preference: CreateShadowMap takes the first format the device supports.
constexpr ERenderTargetFormat kShadowFormats[] = {ERenderTargetFormat::kX1R5G5B5, ERenderTargetFormat::kX4R4G4B4,
                                                  ERenderTargetFormat::kR16F, ERenderTargetFormat::kR32F};
} // namespace

int& GetShadowDumpCounter()
{
    // Zero means no dump. Set to n through the reference, it makes the n-th DumpShadowMap from
    // then on save one picture.
    static int counter = 0;
    return counter;
}

int& GetShadowSeriesCounter()
{
    static int counter = 0;
    return counter;
}

void CGraphics::CreateShadowMap()
{
    ReleaseShadowMap();
    if (m_settings->m_pixelShaderVersion < kPixelShader2)
        return;
    const ERenderTargetFormat* format = nullptr;
    for (const ERenderTargetFormat& candidate : kShadowFormats)
    {
        if (m_device->IsRenderTargetFormatSupported(candidate))
        {
            format = &candidate;
            break;
        }
    }
    if (!format)
        return;
    m_shadowTexture = m_device->CreateRenderTarget(m_settings->m_shadowSize, *format);
    if (m_shadowTexture)
        m_shadowEffect = m_effectHandler.CreateEffect(kShadowEffectFile, m_device.get());
    // Without a texture the effect is still null from the release above, so this one test covers
    // both failures.
    if (!m_shadowEffect || !m_shadowEffect->ValidateTechnique(m_shadowEffect->GetTechnique()))
    {
        ReleaseShadowMap();
        return;
    }
    m_shadowMapUsable = true;
}

void CGraphics::ReleaseShadowMap()
{
    m_shadowEffect.reset();
    m_shadowTexture.reset();
    m_shadowMapUsable = false;
}

void CGraphics::RenderShadowMap(CCameraView& view, C3dObject& root, const void*, float scale)
{
    C3dObjectGroup* scene = root.GetGroup();
    if (!m_shadowMapUsable || !m_settings->GetShadowsFlag() || !scene)
        return;
    const std::vector<CLight*> lights = scene->GetLights();
    if (lights.empty())
        return;
    CLight& light = *lights.front();
    // Comes before the light's shadow matrices are read, below and again in BeginEffectPass.
    light.PrepareShadow(view.camera, kLightOffset, scale);
    CGraphicsDevice& device = *m_device;
    device.SetRenderTarget(m_shadowTexture.get());
    BeginScene(false);
    device.SetRenderState(kStateZWriteEnable, 0);
    device.SetRenderState(kStateZEnable, 0);
    device.SetRenderState(kStateAlphaTestEnable, 0);
    device.SetRenderState(kStateAlphaBlendEnable, 0);
    device.SetRenderState(kStateLighting, 0);
    // Clears the colour alone, to all bits set; texels that no object covers keep this value.
    device.Clear(kClearTarget, kNoShadow, 1.0f, 0);
    CShaderEffect& effect = *m_shadowEffect;
    effect.SetTechnique("RenderShadow");
    effect.Begin(0);
    effect.BeginPass(0);
    effect.CommitChanges();
    DrawSceneWithEffect(*scene, light.GetShadowView(), light.GetShadowProjection(), effect);
    effect.CommitChanges();
    effect.EndPass();
    effect.End();
    EndScene();
    device.SetRenderState(kStateZWriteEnable, 1);
    device.SetRenderState(kStateZEnable, 1);
    device.SetRenderState(kStateAlphaTestEnable, 1);
    device.SetRenderTarget(nullptr);
    // Runs once the texture is no longer the render target, so the finished picture is saved.
    DumpShadowMap();
}

// Files go to the working folder; a series counts down from its length.
void CGraphics::DumpShadowMap()
{
    int& single = GetShadowDumpCounter();
    if (single > 0 && --single == 0)
        m_device->SaveTexture(*m_shadowTexture, "Shadow.png");
    int& series = GetShadowSeriesCounter();
    if (series > 0)
    {
        // Set to 3, three calls write Shadow_3.png, Shadow_2.png and Shadow_1.png.
        m_device->SaveTexture(*m_shadowTexture, CString("Shadow_") + CString::FromInt(series) + ".png");
        --series;
    }
}

bool CGraphics::BeginEffectPass(const CCamera& camera, const CLight& light)
{
    if (!m_shadowMapUsable || !m_settings->GetShadowsFlag())
        return false;
    CGraphicsDevice& device = *m_device;
    device.SetRenderState(kStateLighting, 0);
    device.SetRenderState(kStateZWriteEnable, 0);
    device.SetRenderState(kStateAlphaBlendEnable, 1);
    device.SetRenderState(kStateSrcBlend, kBlendZero);
    // With a zero source factor the result is the picture times one minus the shader's colour: an
    // output of 0.25 keeps 75 percent, black changes nothing.
    device.SetRenderState(kStateDestBlend, kBlendInvSrcColor);
    CShaderEffect& effect = *m_shadowEffect;
    effect.SetTechnique("RenderShadowToScene");
    effect.Begin(0);
    effect.SetTexture("ShadowTexture", m_shadowTexture.get());
    effect.SetMatrix("ProjectionMatrix", *camera.GetProjectionMatrix());
    // Read from the right: from view space back to the world, then into the light's view, then
    // through its projection.
    effect.SetMatrix("ViewToLightProjectionMatrix",
                     light.GetShadowProjection() * light.GetShadowView() * glm::inverse(*camera.GetViewMatrix()));
    effect.BeginPass(0);
    return true;
}

void CGraphics::EndEffectPass()
{
    // The same test as in BeginEffectPass, so the flag must keep its value between the two calls.
    // The states below are set either way.
    if (m_shadowMapUsable && m_settings->GetShadowsFlag())
    {
        m_shadowEffect->EndPass();
        m_shadowEffect->End();
    }
    CGraphicsDevice& device = *m_device;
    device.SetRenderState(kStateAlphaBlendEnable, 0);
    device.SetRenderState(kStateSrcBlend, kBlendSrcAlpha);
    device.SetRenderState(kStateDestBlend, kBlendInvSrcAlpha);
    device.SetRenderState(kStateZWriteEnable, 1);
}
