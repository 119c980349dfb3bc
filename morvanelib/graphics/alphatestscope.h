#pragma once

#include <cstdint>

#include "morvanelib/graphics/graphicsdevice.h"

// Cuts the pixels whose alpha is below the reference while it lives, then
// gives the device back the alpha test it had, so that no later draw is cut
// by a reference it never asked for.
class CAlphaTestScope
{
public:
    CAlphaTestScope(CGraphicsDevice& device, std::uint32_t reference) : m_device(device)
    {
        for (int index = 0; index < kStateCount; ++index)
            m_saved[index] = device.GetStates().render[kStates[index]];
        device.SetRenderState(kStateAlphaTestEnable, 1);
        device.SetRenderState(kStateAlphaRef, reference);
        device.SetRenderState(kStateAlphaFunc, kCompareGreaterEqual);
    }
    ~CAlphaTestScope()
    {
        for (int index = 0; index < kStateCount; ++index)
            m_device.SetRenderState(kStates[index], m_saved[index]);
    }
    CAlphaTestScope(const CAlphaTestScope&) = delete;
    CAlphaTestScope& operator=(const CAlphaTestScope&) = delete;

private:
    static constexpr int kStateCount = 3;
    static constexpr ERenderState kStates[kStateCount] = {kStateAlphaTestEnable, kStateAlphaRef, kStateAlphaFunc};
    CGraphicsDevice& m_device;
    std::uint32_t m_saved[kStateCount] = {};
};
