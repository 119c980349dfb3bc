#pragma once

#include <cstdint>

class CGraphicsDevice;

// While it lives, draws add their texture's colour, weighted by its alpha,
// to what is drawn, without lighting, culling or depth writes; its end puts
// back the states it found.
class CAdditiveDraw
{
public:
    explicit CAdditiveDraw(CGraphicsDevice& device);
    ~CAdditiveDraw();
    CAdditiveDraw(const CAdditiveDraw&) = delete;
    CAdditiveDraw& operator=(const CAdditiveDraw&) = delete;

private:
    static constexpr int kStateCount = 6;

    CGraphicsDevice& m_device;
    std::uint32_t m_saved[kStateCount];
};
