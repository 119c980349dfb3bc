/*
 * Keeps the device's states in one record and emulates the loss of the device. The setters here
 * only write into that record, which code elsewhere reads back through GetStates when it draws.
 * The loss runs as a small state machine that TestCooperativeLevel, Reset, Present and
 * SimulateLoss share. Reset and Present wrap the virtual ResetBuffers and PresentFrame, so a
 * device class supplies the real work and this class decides when it may run.
 */
#include "morvanelib/graphics/graphicsdevice.h"

#include <algorithm>

const char* GetDeviceResultName(int result)
{
    switch (result)
    {
    case kDeviceOk:
        return "D3D_OK";
    case kDeviceLost:
        return "D3DERR_DEVICELOST";
    case kDeviceNotReset:
        return "D3DERR_DEVICENOTRESET";
    case kDeviceNotAvailable:
        return "D3DERR_NOTAVAILABLE";
    case kDeviceInvalidCall:
        return "D3DERR_INVALIDCALL";
    case kDeviceOutOfVideoMemory:
        return "D3DERR_OUTOFVIDEOMEMORY";
    default:
        return "UNKNOWN";
    }
}

CGraphicsDevice::CGraphicsDevice()
{
    std::uint32_t* render = m_states.render;
    render[kStateAlphaFunc] = kCompareAlways;
    render[kStateCullMode] = kCullCounterClockwise;
    render[kStateLighting] = 1;
    render[kStateSrcBlend] = kBlendOne;
    render[kStateDestBlend] = kBlendZero;
    render[kStateFillMode] = kFillSolid;
    render[kStateZEnable] = 1;
    render[kStateZWriteEnable] = 1;
    render[kStateTextureFactor] = 0xFFFFFFFF;
    for (int stage = 0; stage < kTextureStageCount; ++stage)
    {
        std::uint32_t* states = m_states.stages[stage];
        // Only stage 0 works at first: colour is texture times current, alpha comes from the
        // texture alone. The later stages are disabled until a caller sets their operations.
        states[kStageColorOp] = stage == 0 ? kStageOpModulate : kStageOpDisable;
        states[kStageAlphaOp] = stage == 0 ? kStageOpSelectArg1 : kStageOpDisable;
        states[kStageColorArg1] = states[kStageAlphaArg1] = kStageArgTexture;
        states[kStageColorArg2] = states[kStageAlphaArg2] = kStageArgCurrent;
        states[kStageTexCoordIndex] = stage;
        states[kStageMinFilter] = states[kStageMagFilter] = kFilterPoint;
    }
}

void CGraphicsDevice::SetVertexBlendMatrices(const glm::mat4* matrices, int count)
{
    // A negative count becomes 0 and empties the palette, and 60 is cut to 48. The matrices are
    // copied, so the caller's array need not outlive the call.
    const int kept = std::clamp(count, 0, kBlendPaletteSize);
    m_blendMatrices.assign(matrices, matrices + kept);
}

int CGraphicsDevice::TestCooperativeLevel()
{
    switch (m_loss)
    {
    case ELoss::kNone:
        return kDeviceOk;
    case ELoss::kLost:
        // The query itself moves the state on, so "lost" is answered once for each loss, to
        // whichever caller asks first.
        m_loss = ELoss::kNotReset;
        return kDeviceLost;
    case ELoss::kNotReset:
        break;
    }
    return kDeviceNotReset;
}

int CGraphicsDevice::Reset(const CPresentParameters& parameters)
{
    const int result = ResetBuffers(parameters);
    // The result alone decides the state: success clears a loss that was never tested, and a
    // failure blocks presents even if the device was not lost before.
    m_loss = result == kDeviceOk ? ELoss::kNone : ELoss::kNotReset;
    return result;
}

int CGraphicsDevice::Present()
{
    if (m_loss != ELoss::kNone)
        return kDeviceLost;
    return PresentFrame();
}

void CGraphicsDevice::SimulateLoss()
{
    m_loss = ELoss::kLost;
}

void CGraphicsDevice::SetRenderState(ERenderState state, std::uint32_t value)
{
    m_states.render[state] = value;
}

void CGraphicsDevice::SetTextureStageState(int stage, ETextureStageState state, std::uint32_t value)
{
    m_states.stages[stage][state] = value;
}

void CGraphicsDevice::SetMaterial(const CMaterial& material)
{
    m_states.material = material;
}

void CGraphicsDevice::SetLight(int index, const CDeviceLight& light)
{
    if (index < 0 || index >= kLightCount)
        return;
    // The assignment below overwrites the whole light, so the flag is saved first and put back;
    // otherwise redefining a light could switch it on or off.
    const bool enabled = m_states.lights[index].enabled;
    m_states.lights[index] = light;
    m_states.lights[index].enabled = enabled;
}

void CGraphicsDevice::LightEnable(int index, bool enabled)
{
    if (index >= 0 && index < kLightCount)
        m_states.lights[index].enabled = enabled;
}

void CGraphicsDevice::SetTransform(ETransform transform, const glm::mat4& matrix)
{
    m_states.transforms[transform] = matrix;
}

void CGraphicsDevice::SetViewport(const CViewport& viewport)
{
    m_states.viewport = viewport;
}

// A list spends fresh vertices on each primitive, while strips and fans share them: 4 triangles
// take 12 vertices as a list but 6 as a strip or fan.
int GetVertexCount(EPrimitiveType type, int primitives)
{
    switch (type)
    {
    case EPrimitiveType::kPointList:
        return primitives;
    case EPrimitiveType::kLineList:
        return primitives * 2;
    case EPrimitiveType::kLineStrip:
        return primitives + 1;
    case EPrimitiveType::kTriangleList:
        return primitives * 3;
    case EPrimitiveType::kTriangleStrip:
    case EPrimitiveType::kTriangleFan:
        return primitives + 2;
    }
    return 0;
}
