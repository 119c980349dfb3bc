/*
 * Switches six render states when made and puts them back when destroyed. Both loops walk the same
 * table, so m_saved[index] belongs to kAdditiveStates[index].
 */
#include "morvanelib/graphics/additivedraw.h"

#include "morvanelib/graphics/graphicsdevice.h"

namespace
{
struct CStateValue
{
    ERenderState state;
    std::uint32_t value;
};

constexpr CStateValue kAdditiveStates[] = {
    {kStateZWriteEnable, 0}, {kStateAlphaBlendEnable, 1}, {kStateSrcBlend, kBlendSrcAlpha},
    {kStateDestBlend, kBlendOne}, {kStateLighting, 0},     {kStateCullMode, kCullNone},
};
} // namespace

CAdditiveDraw::CAdditiveDraw(CGraphicsDevice& device) : m_device(device)
{
    // A state added to the table needs kStateCount raised too, as that also sizes m_saved.
    static_assert(sizeof(kAdditiveStates) / sizeof(kAdditiveStates[0]) == kStateCount);
    for (int index = 0; index < kStateCount; ++index)
    {
        // The old value must be read before the next line overwrites it.
        m_saved[index] = device.GetStates().render[kAdditiveStates[index].state];
        device.SetRenderState(kAdditiveStates[index].state, kAdditiveStates[index].value);
    }
}

CAdditiveDraw::~CAdditiveDraw()
{
    for (int index = 0; index < kStateCount; ++index)
        m_device.SetRenderState(kAdditiveStates[index].state, m_saved[index]);
}
