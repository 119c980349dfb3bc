/*
 * Projects a picture straight down onto a province, driven by fields read from a definition and by
 * times the caller keeps for each decal. DrawDecal reads the clock, has ComputeFrame turn it into
 * size, alpha and angle, finds the target's world matrix, builds the projector and draws the land
 * mesh or sea square in each effect pass. Load must come before drawing, as it sets the texture
 * slot, effect index and usable flag. The type holds no state of a single decal, so decals can
 * share it.
 */
#include "source/render/projectiontype.h"

#include <array>
#include <cmath>

#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/effectpasses.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/matrixoperations.h"
#include "morvanelib/graphics/shadereffect.h"
#include "morvanelib/graphics/vertexdeclaration.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/render/graphicalmap.h"
#include "source/render/provincemanager.h"
#include "source/render/provinceobjects.h"
#include "source/render/terrainquad.h"

namespace
{
struct CFlatVertex
{
    float x;
    float z;
};

const CVertexLayout kFlatLayout{static_cast<int>(sizeof(CFlatVertex)), kVertexPositionXY};
constexpr float kHalf = CProjectionType::kSeaSquareHalf;
// Corners run round the edge, as the triangle fan in DrawTarget needs.
constexpr std::array<CFlatVertex, 4> kSeaSquare = {{{-kHalf, -kHalf}, {-kHalf, kHalf}, {kHalf, kHalf}, {kHalf, -kHalf}}};

// Clip x and y of -1 to 1 become texture u and v of 0 to 1, v downwards.
glm::mat4 ClipToTexture()
{
    glm::mat4 matrix;
    BuildMatrixFromRows(matrix, {0.5f, 0.0f, 0.0f, 0.0f}, {0.0f, -0.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f},
                        {0.5f, 0.5f, 0.0f, 1.0f});
    return matrix;
}
} // namespace

void CProjectionType::ReadField(CTokenReader& reader, int key)
{
    switch (key)
    {
    case kKeywordTextureFile:
        return reader.ReadString(m_textureFile);
    case kKeywordAdditative:
        return reader.ReadBool(m_additive);
    case kKeywordPulsating:
        return reader.ReadBool(m_pulsating);
    case kKeywordExpanding:
        return reader.ReadFloat(m_expanding);
    case kKeywordSize:
        return reader.ReadFloat(m_size);
    case kKeywordPulseLowest:
        return reader.ReadFloat(m_pulseLowest);
    case kKeywordPulseSpeed:
        return reader.ReadFloat(m_pulseSpeed);
    case kKeywordSpin:
        return reader.ReadFloat(m_spin);
    case kKeywordDuration:
        return reader.ReadFloat(m_duration);
    case kKeywordFadeout:
        return reader.ReadFloat(m_fadeout);
    default:
        // Keys not listed above go to the base type; a field whose key is never read keeps its
        // default from the class.
        C3dObjectType::ReadField(reader, key);
    }
}

// Without a device there is no vertex declaration: the decals of the type
// then draw nothing rather than ending the program.
void CProjectionType::Load(CGraphics& graphics)
{
    m_textures = &graphics.GetTextureHandler();
    m_slot = m_textures->LoadTexture(m_textureFile, true);
    m_effectIndex = graphics.GetEffectHandler().LoadEffect(CString("gfx\\FX\\project.fx"),
                                                           CString("projectioneffect"), graphics.GetDevice());
    m_usable = graphics.GetDevice() != nullptr;
    if (!m_usable)
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "CreateVertexDeclaration failed!! (WaterVertexDecl, projection) "
                                                  << GetName() << "\n";
}

void CProjectionType::Unload(CGraphics& graphics)
{
    // The slot is reset below, so a second Unload releases nothing.
    if (m_slot != -1)
        graphics.GetTextureHandler().ReleaseTexture(m_slot);
    m_slot = -1;
    m_usable = false;
}

float CProjectionType::GetPulse(float now, float phase) const
{
    // The sine is moved from -1..1 to 0..1 and then into m_pulseLowest..1. With a lowest of 0.4 it
    // runs from 0.4 to 1 and is 0.7 when now equals phase.
    return m_pulseLowest + (std::sin((now - phase) * kPi * m_pulseSpeed) + 1.0f) * 0.5f * (1.0f - m_pulseLowest);
}

CProjectionFrame CProjectionType::ComputeFrame(float now, CProjectionTimes& times) const
{
    CProjectionFrame frame;
    const float elapsed = now - times.start;
    frame.size = m_size;
    if (now < times.start + m_expanding)
    {
        // Linear growth: size 1 over 2 seconds gives 0.9 * 1 / 2 + 0.1 = 0.55 after one second.
        // Moving the phase along makes the pulse start from its middle value when growth ends.
        frame.size = (m_size - kStartSize) * elapsed / m_expanding + kStartSize;
        times.phase = now;
    }
    const float pulse = GetPulse(now, times.phase);
    // A duration of 0 means no end.
    if (m_duration > 0.0f && elapsed > m_duration)
    {
        // A fade-out of 0 or less finishes at once, which also keeps it out of the division below.
        if (m_fadeout <= 0.0f || elapsed >= m_duration + m_fadeout)
        {
            times.finished = true;
            frame.finished = true;
            return frame;
        }
        // With a duration of 4 and a fade-out of 2, the decal has half its pulse value at 5
        // seconds.
        frame.alpha = pulse * (1.0f - (elapsed - m_duration) / m_fadeout);
    }
    else if (frame.size == m_size && m_pulsating)
    {
        // The exact comparison holds once growth is over, because the size is then m_size itself
        // and not a computed value.
        frame.alpha = pulse;
    }
    // A spin of 1 is about half a turn per second.
    frame.angle = elapsed * kPi * m_spin;
    return frame;
}

glm::mat4 CProjectionType::MakeProjector(const glm::vec3& centre, float size, float angle)
{
    const glm::vec3 eye = centre + glm::vec3(0.0f, kProjectorHeight, 0.0f);
    // The view looks straight down, so its up vector has to be horizontal; turning it by the angle
    // turns the picture. An angle of 0 points it along +z.
    const glm::mat4 view =
        MatrixLookAtLH(eye, eye - glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(std::sin(angle), 0.0f, std::cos(angle)));
    // Applied from right to left. The point under the centre gets u and v of 0.5, and points size
    // / 2 to either side reach the picture's edge.
    return ClipToTexture() * MatrixOrthoRH(size, size, kNearPlane, kFarPlane) * view;
}

bool CProjectionType::FindTargetWorld(CProvinceCollisionObject& target, glm::mat4& world) const
{
    if (!target.IsLand())
    {
        world = target.GetWorldMatrix();
        return true;
    }
    CGraphicalMap* map = GetCurrentGraphicalMap();
    const CTerrainQuad* quad = map ? map->GetProvinceManager().FindQuadOfProvince(target.GetProvinceId()) : nullptr;
    // DrawDecal then draws nothing this time but leaves the decal alive for later calls.
    if (!quad)
        return false;
    world = quad->world;
    return true;
}

void CProjectionType::SetStates(CGraphicsDevice& device) const
{
    device.SetRenderState(kStateAlphaBlendEnable, 1);
    device.SetRenderState(kStateSrcBlend, m_additive ? kBlendOne : kBlendSrcAlpha);
    device.SetRenderState(kStateDestBlend, m_additive ? kBlendOne : kBlendInvSrcAlpha);
    // Land decals redraw the province's own mesh, where equal depths would make a depth test
    // unreliable.
    device.SetRenderState(kStateZEnable, 0);
    device.SetRenderState(kStateZWriteEnable, 0);
}

void CProjectionType::SetEffectValues(CGraphics& graphics, CShaderEffect& effect, const glm::mat4& world,
                                      const glm::mat4& projector, float alpha) const
{
    const CCamera& camera = graphics.GetCurrentCameraView()->camera;
    const glm::mat4& view = *camera.GetViewMatrix();
    effect.SetMatrix("TextureMatrix", projector * world);
    effect.SetFloat("Alpha", alpha);
    effect.SetMatrix("WorldViewMatrix", view * world);
    effect.SetMatrix("WorldMatrix", world);
    effect.SetMatrix("ViewMatrix", view);
    effect.SetMatrix("ProjectionMatrix", *camera.GetProjectionMatrix());
    if (effect.HasParameter("tex0"))
        effect.SetTexture("tex0", m_textures->GetTexture(m_slot));
}

void CProjectionType::DrawTarget(CGraphicsDevice& device, CProvinceCollisionObject& target)
{
    if (!target.IsLand())
    {
        device.DrawPrimitiveUP(EPrimitiveType::kTriangleFan, 2, kSeaSquare.data(), kFlatLayout);
        return;
    }
    if (CGraphicalMap* map = GetCurrentGraphicalMap())
        map->GetProvinceManager().DrawProvinceMesh(target.GetProvinceId(), false);
}

float CProjectionType::GetClockSeconds()
{
    CGraphicalMap* map = GetCurrentGraphicalMap();
    return static_cast<float>(map ? map->GetProvinceManager().GetClockSeconds() : GetTimeInSeconds());
}

void CProjectionType::DrawDecal(CGraphics& graphics, CProvinceCollisionObject& target, const glm::vec3& position,
                                CProjectionTimes& times)
{
    if (times.finished)
        return;
    const float now = GetClockSeconds();
    // Run before the checks below, so a decal that cannot be drawn still ages and finishes.
    const CProjectionFrame frame = ComputeFrame(now, times);
    CShaderEffect* effect = graphics.GetEffectHandler().GetEffect(m_effectIndex);
    glm::mat4 world;
    if (frame.finished || !m_usable || !effect || !graphics.GetCurrentCameraView() || !FindTargetWorld(target, world))
        return;
    const glm::mat4 projector = MakeProjector(position + glm::vec3(target.GetWorldMatrix()[3]), frame.size, frame.angle);
    CGraphicsDevice& device = *graphics.GetDevice();
    SetStates(device);
    SetEffectValues(graphics, *effect, world, projector, frame.alpha);
    DrawEachPass(*effect, [&] { DrawTarget(device, target); });
    // The states are set to fixed values, not to those found on entry: depth on, blending off,
    // source-alpha factors.
    device.SetRenderState(kStateZEnable, 1);
    device.SetRenderState(kStateZWriteEnable, 1);
    device.SetRenderState(kStateAlphaBlendEnable, 0);
    device.SetRenderState(kStateSrcBlend, kBlendSrcAlpha);
    device.SetRenderState(kStateDestBlend, kBlendInvSrcAlpha);
}
