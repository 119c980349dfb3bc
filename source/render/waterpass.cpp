/*
 * Draws the map's water as one flat square per visible terrain quad, blended over the ground
 * already drawn. DrawWater sets the device states, picks the technique and gives the effect the
 * values all quads share, then calls DrawWaterQuad for each entry of m_visibleQuads between the
 * effect's Begin and End. DrawWaterQuad adds the matrices, light, camera and textures of its quad
 * inside a pass and sends four vertices straight from the stack. Both read the simple water
 * setting, which has to pick a technique and textures that belong together.
 */
#include <algorithm>

#include <glm/geometric.hpp>

#include "morvanelib/graphics/alphatestscope.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/light.h"
#include "morvanelib/graphics/shadereffect.h"
#include "source/app/kovgraphics.h"
#include "source/config/settings.h"
#include "source/map/map.h"
#include "source/map/mapcamera.h"
#include "source/map/maprenderingoptions.h"
#include "source/render/provincemanager.h"

namespace
{
constexpr float kTimeWrap = 100.0f;

// Position, tiling, quad and colour-map coordinates.
struct CWaterVertex
{
    float x, y, z;
    float tileU, tileV;
    float quadU, quadV;
    float mapU, mapV;
};

// The device binds two coordinate pairs of a vertex: the colour-map pair
// stays in the vertex, and the effect works it out from the map position.
const CVertexLayout kWaterLayout{static_cast<int>(sizeof(CWaterVertex)), kVertexPosition | kVertexTexture2};

// Where the colour map shows no water the square is cut, so that the pixel
// keeps the depth of the ground, which the shadow pass and what stands on
// the land test against.
constexpr std::uint32_t kLeastWaterAlpha = 8;
} // namespace

float CProvinceManager::GetWaterAlpha(float cameraHeight)
{
    return std::clamp(0.4f + cameraHeight / 300.0f * (4.5f - 0.4f), 0.6f, 0.9f);
}

// The time runs backwards from 0 and is kept from -100 to 0 for clock values of zero or more, so
// the float handed to the effect stays small. 250 seconds become -250, then -150, then -50;
// exactly 100 stays -100, since the test is strict.
float CProvinceManager::GetWaterTime(double seconds)
{
    float time = -static_cast<float>(seconds);
    while (time < -kTimeWrap)
        time += kTimeWrap;
    return time;
}

void CProvinceManager::DrawWater()
{
    CShaderEffect* effect = m_waterEffect;
    if (!effect)
        return;
    CGraphicsDevice& device = *m_graphics.GetDevice();
    const bool simple = m_settings->GetMapRenderingOptions().GetSimpleWater();
    // The water's colour counts by its alpha and the ground behind it by one minus that alpha, so
    // the ground must be in the frame before this runs.
    device.SetRenderState(kStateAlphaBlendEnable, 1);
    device.SetRenderState(kStateSrcBlend, kBlendSrcAlpha);
    device.SetRenderState(kStateDestBlend, kBlendInvSrcAlpha);
    for (int stage = 0; stage < 2; ++stage)
    {
        device.SetTextureStageState(stage, kStageMinFilter, kFilterLinear);
        device.SetTextureStageState(stage, kStageMagFilter, kFilterLinear);
    }
    device.SetRenderState(kStateCullMode, kCullNone);
    // A named local, so that the scope lasts until the function returns and covers every quad
    // drawn below.
    const CAlphaTestScope alphaTest(device, kLeastWaterAlpha);
    effect->SetTechnique(simple ? "WaterShader_1_1" : "BrelWaterShader_2_0");
    effect->Begin(0);
    effect->SetFloat("Time", GetWaterTime(GetClockSeconds()));
    const auto [width, height] = m_graphics.GetTextureHandler().GetTextureSize(m_textures.colormapWater);
    effect->SetFloat("MapWidth", static_cast<float>(m_map.GetMapWidth()));
    effect->SetFloat("MapHeight", static_cast<float>(m_map.GetMapHeight()));
    effect->SetFloat("BorderWidth", static_cast<float>(m_quadWidth));
    effect->SetFloat("BorderHeight", static_cast<float>(m_quadHeight));
    effect->SetFloat("ColorMapHeight", static_cast<float>(height));
    effect->SetFloat("ColorMapWidth", static_cast<float>(width));
    // The effect gets both the image's own size and the power of two above it, because the image
    // may fill only part of its texture: 700 pixels in a texture of 1024 end at coordinate 0.684,
    // not at 1.
    effect->SetFloat("ColorMapTextureHeight", static_cast<float>(NextPowerOfTwo(height)));
    effect->SetFloat("ColorMapTextureWidth", static_cast<float>(NextPowerOfTwo(width)));
    effect->SetFloat("vAlpha", GetWaterAlpha(m_camera->GetHeight()));
    for (int index : m_visibleQuads)
        DrawWaterQuad(*effect, index);
    effect->End();
}

void CProvinceManager::DrawWaterQuad(CShaderEffect& effect, int quadIndex)
{
    const CTerrainQuad& quad = m_quads[quadIndex];
    const bool simple = m_settings->GetMapRenderingOptions().GetSimpleWater();
    effect.BeginPass(0);
    effect.SetMatrix("WorldViewProjectionMatrix", quad.worldViewProjection);
    effect.SetMatrix("WorldMatrix", quad.absoluteWorld);
    if (m_mapLight)
    {
        // The fourth component 0 keeps the quad's translation out of the direction. The minus sign
        // turns the light's direction round, to point from the water towards the light.
        const glm::vec4 direction = quad.worldInverse * glm::vec4(m_mapLight->GetRecord().direction, 0.0f);
        effect.SetVector("LightDirection", glm::vec4(-glm::normalize(glm::vec3(direction)), 0.0f));
    }
    const glm::vec3& eye = m_scene->camera.GetEye();
    // Here the fourth component is 1, so the quad's translation does count. After normalising, the
    // effect receives only the direction from the quad's origin to the camera; the distance is
    // lost.
    const glm::vec4 cameraPosition =
        quad.worldInverse * glm::vec4(m_camera->offsetX + eye.x, eye.y, m_camera->offsetY + eye.z, 1.0f);
    effect.SetVector("CameraPosition", glm::vec4(glm::normalize(glm::vec3(cameraPosition)), 0.0f));
    if (simple)
    {
        effect.SetTexture("tex0", GetTexture(m_textures.noise2d));
        effect.SetTexture("tex1", GetTexture(m_textures.waterBlur));
    }
    else
        effect.SetTexture("tex0", GetTexture(m_textures.seaNormal));
    effect.SetTexture("tex3", GetTexture(m_textures.colormapWater));
    effect.SetTexture("tex4", GetTexture(m_textures.water));

    const int column = quadIndex % m_quadsAcross;
    const int row = quadIndex / m_quadsAcross;
    const float halfX = static_cast<float>(m_quadWidth) / 2.0f;
    const float halfZ = static_cast<float>(m_quadHeight) / 2.0f;
    const int mapWidth = m_map.GetMapWidth();
    const int mapHeight = m_map.GetMapHeight();
    // Whole quads may not fill the map, so the last column and row stretch to its edge. With 20
    // quads of 50 across a map 1020 wide, the last column's x1 is 25 + 20 = 45.
    const float widenX = column == m_quadsAcross - 1 ? static_cast<float>(mapWidth - m_quadsAcross * m_quadWidth) : 0;
    const float widenZ = row == m_quadsDown - 1 ? static_cast<float>(mapHeight - m_quadsDown * m_quadHeight) : 0;
    const float x0 = -halfX;
    const float x1 = halfX + widenX;
    const float z0 = -halfZ;
    const float z1 = halfZ + widenZ;
    // Plain names, not a structured binding: the clang++ of the fuzz build cannot capture one.
    const std::pair<int, int> mapTextureSize = m_graphics.GetTextureHandler().GetTextureSize(m_textures.colormapWater);
    const int mapTextureWidth = mapTextureSize.first;
    const int mapTextureHeight = mapTextureSize.second;
    const float left = static_cast<float>(column * m_quadWidth);
    const float top = static_cast<float>(row * m_quadHeight);
    // Scales a map position to a pixel of the colour map, then divides by the padded texture size.
    // On a map 2000 wide with an image of 700 pixels, position 1000 gives pixel 350 and 350 / 1024
    // = 0.342.
    const auto u = [&](float mapX) {
        return mapX * static_cast<float>(mapTextureWidth) / static_cast<float>(mapWidth) /
               static_cast<float>(NextPowerOfTwo(mapTextureWidth));
    };
    const auto v = [&](float mapZ) {
        return mapZ * static_cast<float>(mapTextureHeight) / static_cast<float>(mapHeight) /
               static_cast<float>(NextPowerOfTwo(mapTextureHeight));
    };
    const float right = left + x1 - x0;
    const float bottom = top + z1 - z0;
    const float tiles = static_cast<float>(kWaterTiling);
    // The corners go round the square, as a fan of two triangles needs. The tiling runs from 0 to
    // the same count on every quad, so a widened edge quad stretches its tiles.
    const CWaterVertex vertices[4] = {
        {x0, kWaterHeight, z0, 0.0f, 0.0f, 0.0f, 1.0f, u(left), v(top)},
        {x0, kWaterHeight, z1, 0.0f, tiles, 0.0f, 0.0f, u(left), v(bottom)},
        {x1, kWaterHeight, z1, tiles, tiles, 1.0f, 0.0f, u(right), v(bottom)},
        {x1, kWaterHeight, z0, tiles, 0.0f, 1.0f, 1.0f, u(right), v(top)},
    };
    // The values above were set after BeginPass, so they have to be committed before the draw call
    // uses them.
    effect.CommitChanges();
    m_graphics.GetDevice()->DrawPrimitiveUP(EPrimitiveType::kTriangleFan, 2, vertices, kWaterLayout);
    effect.CommitChanges();
    effect.EndPass();
}
