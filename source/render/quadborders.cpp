/*
 * Builds and draws the water borders quad by quad. BuildQuadBorders has the border manager fill a
 * quad's mesh, and DrawWaterBorders later draws the meshes of the quads listed as visible, using
 * the matrix kept in each quad.
 */
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/shadereffect.h"
#include "source/app/kovgraphics.h"
#include "source/map/map.h"
#include "source/render/bordermanager.h"
#include "source/render/provincemanager.h"

// Passes the quad's upper left pixel and full size; quad 7 with five quads across is column 2, row
// 1. Without a border manager or a device the mesh stays as it was.
void CProvinceManager::BuildQuadBorders(int quadIndex)
{
    CGraphicsDevice* device = m_graphics.GetDevice();
    if (!m_borderManager || !device)
        return;
    const int column = quadIndex % m_quadsAcross;
    const int row = quadIndex / m_quadsAcross;
    m_borderManager->BuildQuadBorderMesh(*device, column * m_quadWidth, row * m_quadHeight, m_quadWidth,
                                         m_quadHeight, m_quads[quadIndex].waterBorderMesh);
}

// The effect is begun and ended for each quad drawn; without a quad to
// draw the device states stay as they were.
void CProvinceManager::DrawWaterBorders()
{
    CShaderEffect* effect = m_bordersEffect;
    CGraphicsDevice* device = m_graphics.GetDevice();
    if (!effect || !device)
        return;
    // From afar the lines are widened to whole pixels, which the effect
    // works out from the view's size.
    const glm::vec4 viewportSize =
        m_scene ? glm::vec4(static_cast<float>(m_scene->viewport.width), static_cast<float>(m_scene->viewport.height),
                            0.0f, 0.0f)
                : glm::vec4(0.0f);
    for (int index : m_visibleQuads)
    {
        const CTerrainQuad& quad = m_quads[index];
        // Tested before the states are touched, so a quad without borders costs no state changes.
        if (!quad.waterBorderMesh.HasContent())
            continue;
        device->SetRenderState(kStateZWriteEnable, 1);
        // With the depth test off, the lines are not hidden by what was drawn before them.
        device->SetRenderState(kStateZEnable, 0);
        device->SetRenderState(kStateAlphaBlendEnable, 1);
        effect->SetTechnique("WaterBorderShader");
        effect->Begin(0);
        effect->BeginPass(0);
        effect->SetMatrix("WorldViewProjectionMatrix", quad.worldViewProjection);
        effect->SetVector("ViewportSize", viewportSize);
        effect->SetTexture("tex1", GetTexture(m_textures.waterBorders));
        effect->SetTexture("tex3", GetTexture(m_textures.waterDiagBorders));
        // Values set after BeginPass reach the device only through CommitChanges, so it must
        // follow the last of them and come before the draw.
        effect->CommitChanges();
        quad.waterBorderMesh.Draw(*device);
        effect->EndPass();
        effect->End();
        // These are fixed values, not the ones found on entry: whatever draws next gets depth test
        // and depth writing on and blending off.
        device->SetRenderState(kStateZWriteEnable, 1);
        device->SetRenderState(kStateZEnable, 1);
        device->SetRenderState(kStateAlphaBlendEnable, 0);
    }
}
