#include <vector>

#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/light.h"
#include "morvanelib/graphics/shadereffect.h"
#include "source/app/kovgraphics.h"
#include "source/map/mapcamera.h"
#include "source/map/provincetemplate.h"
#include "source/render/maplayer.h"
#include "source/render/provincegraphics.h"
#include "source/render/provincemanager.h"

namespace
{
constexpr float kHighlightLift = 0.05f;
constexpr float kReceiverLift = 0.001f;
// Where the ground's pass puts the ground and the shore strips.
constexpr float kGroundHeight = 0.02f;
constexpr float kShoreHeight = 0.025f;
// Adds 24 to each colour channel under the province.
constexpr std::uint32_t kHighlightFactor = 0xff181818;

// The index of the province among the quad's records; -1 when it has none.
int FindProvinceSlot(const CTerrainQuad& quad, int provinceId)
{
    for (std::size_t slot = 0; slot < quad.provinces.size(); ++slot)
    {
        const CProvinceTemplate* provinceTemplate = quad.provinces[slot]->GetTemplate();
        if (provinceTemplate && provinceTemplate->GetId() == provinceId)
            return static_cast<int>(slot);
    }
    return -1;
}

void SetReceiverHeight(CShaderEffect* effect, float height)
{
    if (!effect)
        return;
    effect->SetFloat("GroundHeight", height);
    effect->CommitChanges();
}

glm::mat4 Lifted(const glm::mat4& world, float lift)
{
    glm::mat4 lifted = world;
    lifted[3][1] += lift;
    return lifted;
}

// The highlight takes the fixed pipeline, whatever effect drew last.
void SetHighlightStates(CGraphicsDevice& device)
{
    device.UseProgram(nullptr, nullptr);
    device.SetRenderState(kStateAlphaBlendEnable, 1);
    device.SetRenderState(kStateSrcBlend, kBlendOne);
    device.SetRenderState(kStateDestBlend, kBlendOne);
    device.SetTextureStageState(0, kStageColorOp, kStageOpSelectArg2);
    device.SetTextureStageState(0, kStageColorArg2, kStageArgTextureFactor);
    device.SetTextureStageState(0, kStageAlphaOp, kStageOpSelectArg2);
    device.SetTextureStageState(0, kStageAlphaArg2, kStageArgTextureFactor);
    device.SetRenderState(kStateTextureFactor, kHighlightFactor);
}

void RestoreHighlightStates(CGraphicsDevice& device)
{
    device.SetRenderState(kStateTextureFactor, 0xffffffff);
    device.SetTextureStageState(0, kStageColorOp, kStageOpModulate);
    device.SetTextureStageState(0, kStageColorArg2, kStageArgCurrent);
    device.SetTextureStageState(0, kStageAlphaOp, kStageOpModulate);
    device.SetTextureStageState(0, kStageAlphaArg2, kStageArgCurrent);
    device.SetRenderState(kStateSrcBlend, kBlendSrcAlpha);
    device.SetRenderState(kStateDestBlend, kBlendInvSrcAlpha);
}
} // namespace

const CTerrainQuad* CProvinceManager::FindQuadOfProvince(int provinceId) const
{
    for (int index : m_visibleQuads)
    {
        if (FindProvinceSlot(m_quads[index], provinceId) >= 0)
            return &m_quads[index];
    }
    return nullptr;
}

// Only the first visible quad holding the province is drawn, even when its
// list there is empty.
void CProvinceManager::DrawProvinceMesh(int provinceId, bool setStates)
{
    CGraphicsDevice* device = m_graphics.GetDevice();
    if (!device)
        return;
    if (setStates)
        SetHighlightStates(*device);
    if (const CTerrainQuad* quad = FindQuadOfProvince(provinceId))
    {
        const std::size_t slot = static_cast<std::size_t>(FindProvinceSlot(*quad, provinceId));
        if (slot < quad->provinceIndexLists.size() && quad->provinceIndexLists[slot].HasContent())
        {
            device->SetTransform(kTransformWorld, Lifted(quad->world, kHighlightLift));
            quad->provinceMesh.DrawIndexed(*device, quad->provinceIndexLists[slot]);
        }
    }
    if (setStates)
        RestoreHighlightStates(*device);
}

void CProvinceManager::DrawShadowReceivers(const CMapCamera& camera, CCameraView& scene)
{
    m_camera = &camera;
    m_scene = &scene;
    // The shadow map was cast from layer 0's first light: the receivers must
    // look at it the same way. The graphics object declines while its
    // shadows are off.
    const std::vector<CLight*> lights = Layer(0).GetLights();
    if (lights.empty() || !m_graphics.BeginEffectPass(scene.camera, *lights.front()))
        return;
    DrawReceiverGeometry(scene);
    m_graphics.EndEffectPass();
}

void CProvinceManager::DrawReceiverGeometry(const CCameraView& scene)
{
    CGraphicsDevice& device = *m_graphics.GetDevice();
    CShaderEffect* effect = m_graphics.GetShadowEffect();
    for (int index : m_visibleQuads)
    {
        const CTerrainQuad& quad = m_quads[index];
        if (effect)
        {
            effect->SetMatrix("WorldViewMatrix", *scene.camera.GetViewMatrix() * Lifted(quad.world, kReceiverLift));
            // The ground's own transform: a lift alone does not keep the
            // receivers in front of it at every depth.
            effect->SetMatrix("WorldViewProjectionMatrix", quad.worldViewProjection);
        }
        else
        {
            device.SetTransform(kTransformWorld, quad.world);
        }
        if (quad.shoreMesh.HasContent() && !quad.shoreIndexLists.empty())
        {
            SetReceiverHeight(effect, kShoreHeight);
            quad.shoreMesh.DrawIndexed(device, quad.shoreIndexLists.front());
        }
        SetReceiverHeight(effect, kGroundHeight);
        for (const CVertexIndexBuffer& list : quad.terrainIndexLists)
        {
            if (list.HasContent())
                quad.provinceMesh.DrawIndexed(device, list);
        }
    }
}
