/*
 * Stands in for a real device by recording requests and making plain objects that hold little
 * beyond their sizes. CNullGraphicsSystem makes the devices, failing on demand, and keeps a
 * pointer to the last one so that a test can inspect it. Calls go into counters and lists; a draw
 * is stored with the program and the stage 0 texture current at that moment, so UseProgram and the
 * texture must be set before the draw. BeginScene empties the draws, while the counters, vertex
 * fills and saved names keep growing.
 */
#include "morvanelib/graphics/nullgraphicsdevice.h"

#include "morvanelib/graphics/textureimage.h"

namespace
{
// Colour and depth of the back buffer, as a real device would hold them.
std::int64_t GetSurfaceBytes(const CPresentParameters& parameters)
{
    // A sample type of 0 still stores one sample a pixel, so the factor never drops below 1. At
    // 1024 by 768 with 4 samples the result is 786432 * 4 * 8 = 25165824 bytes; the width is
    // widened first so that the whole product is taken in 64 bits.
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
    // A failed reset is still counted in resets, but leaves the stored parameters and surface
    // bytes as they were. After FailResets(2) two resets fail and the third goes through.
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

std::unique_ptr<CTexture> CNullGraphicsDevice::CreateTexture(const CTextureImage& image)
{
    // An image without levels has no size to take, hence null. Only the first level counts, and a
    // depth other than 1 is kept for volumes alone.
    if (image.levels.empty())
        return nullptr;
    const CTextureLevel& level = image.levels.front();
    return std::make_unique<CTexture>(level.width, level.height, image.volume ? level.depth : 1);
}

bool CNullGraphicsDevice::IsRenderTargetFormatSupported(ERenderTargetFormat format) const
{
    return m_renderTargetFormats.count(format) != 0;
}

std::unique_ptr<CTexture> CNullGraphicsDevice::CreateRenderTarget(int size, ERenderTargetFormat format)
{
    // Taking a format out of m_renderTargetFormats makes this fail; CreateColorTarget below does
    // not consult the set.
    if (!IsRenderTargetFormatSupported(format))
        return nullptr;
    return std::make_unique<CTexture>(size, size, 1);
}

std::unique_ptr<CTexture> CNullGraphicsDevice::CreateColorTarget(int width, int height)
{
    return std::make_unique<CTexture>(width, height, 1);
}

std::unique_ptr<CShaderProgram> CNullGraphicsDevice::CreateProgram(const CString&, const CString&, CString&)
{
    return std::make_unique<CShaderProgram>();
}

std::unique_ptr<CVertexBuffer> CNullGraphicsDevice::CreateVertexBuffer(const void*, int bytes)
{
    if (m_failVertexBuffers)
        return nullptr;
    return std::make_unique<CVertexBuffer>(bytes);
}

void CNullGraphicsDevice::FillVertexBuffer(CVertexBuffer&, const void*, int bytes, bool discard)
{
    // Only the size and the discard flag are kept, not the vertices.
    m_vertexFills.push_back({bytes, discard});
}

std::unique_ptr<CIndexBuffer> CNullGraphicsDevice::CreateIndexBuffer(int bytes, bool sixteenBit)
{
    if (m_failIndexBuffers)
        return nullptr;
    return std::make_unique<CIndexBuffer>(bytes, sixteenBit);
}

void CNullGraphicsDevice::FillIndexBuffer(CIndexBuffer&, const void*, int) {}

bool CNullGraphicsDevice::SetRenderTarget(CTexture* target)
{
    m_renderTarget = target;
    return true;
}

bool CNullGraphicsDevice::SaveTexture(CTexture&, const CString& path)
{
    m_savedTextures.push_back(path);
    return true;
}

void CNullGraphicsDevice::UseProgram(CShaderProgram* program, const CUniformValues*)
{
    m_program = program;
    // Null takes the program away without counting as a use; later draws then record a null
    // program.
    if (!program)
        return;
    ++m_calls.programsUsed;
}

void CNullGraphicsDevice::DrawPrimitiveUP(EPrimitiveType type, int primitives, const void*,
                                          const CVertexLayout& layout)
{
    // The program and texture are stored as bare pointers, so they can be followed only while
    // those objects live. The start is left at its default of 0.
    m_draws.push_back({type, primitives, layout, m_program, GetTexture(0)});
}

void CNullGraphicsDevice::DrawPrimitive(EPrimitiveType type, const CVertexBuffer&, const CVertexLayout& layout,
                                        int startVertex, int primitives)
{
    m_draws.push_back({type, primitives, layout, m_program, GetTexture(0), startVertex});
}

void CNullGraphicsDevice::DrawIndexedPrimitive(EPrimitiveType type, const CVertexBuffer&, const CIndexBuffer&,
                                               const CVertexLayout& layout, int startIndex, int primitives)
{
    m_draws.push_back({type, primitives, layout, m_program, GetTexture(0), startIndex});
}

std::unique_ptr<CGraphicsDevice> CNullGraphicsSystem::CreateDevice(int adapter, int vertexProcessing,
                                                                   const CPresentParameters& parameters,
                                                                   int& result)
{
    m_creations.push_back({adapter, vertexProcessing, parameters});
    // The window flag fails each attempt until it is cleared, while the full-screen number is used
    // up. With it at 1, the first full-screen attempt fails and the next succeeds. A failure
    // leaves m_device at the device made before.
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
