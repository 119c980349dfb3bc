#include "morvanelib/graphics/nullgraphicsdevice.h"

namespace
{
// Colour and depth of the back buffer, as a real device would hold them.
std::int64_t GetSurfaceBytes(const CPresentParameters& parameters)
{
    const int samples = parameters.multiSampleType > 0 ? parameters.multiSampleType : 1;
    return static_cast<std::int64_t>(parameters.backBufferWidth) * parameters.backBufferHeight * samples * 8;
}
} // namespace

CNullGraphicsDevice::CNullGraphicsDevice(const CPresentParameters& parameters) : m_parameters(parameters)
{
    SetResourceBytes(kResourceSurface, GetSurfaceBytes(parameters));
}

void CNullGraphicsDevice::Clear(unsigned int, std::uint32_t color, float, int)
{
    ++m_calls.clears;
    m_lastClearColor = color;
}

int CNullGraphicsDevice::ResetBuffers(const CPresentParameters& parameters)
{
    ++m_calls.resets;
    if (m_failingResets > 0)
    {
        --m_failingResets;
        return kDeviceNotAvailable;
    }
    m_parameters = parameters;
    SetResourceBytes(kResourceSurface, GetSurfaceBytes(parameters));
    return kDeviceOk;
}

int CNullGraphicsDevice::PresentFrame()
{
    ++m_calls.presents;
    return kDeviceOk;
}

std::unique_ptr<CGraphicsDevice> CNullGraphicsSystem::CreateDevice(int adapter, int vertexProcessing,
                                                                   const CPresentParameters& parameters,
                                                                   int& result)
{
    m_creations.push_back({adapter, vertexProcessing, parameters});
    const bool fail = parameters.windowed ? m_failWindowedCreation : m_failingFullScreenCreations > 0;
    if (fail)
    {
        if (!parameters.windowed)
            --m_failingFullScreenCreations;
        result = kDeviceNotAvailable;
        return nullptr;
    }
    result = kDeviceOk;
    auto device = std::make_unique<CNullGraphicsDevice>(parameters);
    m_device = device.get();
    return device;
}
