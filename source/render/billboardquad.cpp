#include "source/render/billboardquad.h"

#include <array>
#include <cstdint>

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/vertexindexbuffer.h"

namespace
{
struct CBillboardVertex
{
    float x, y, z;
    float u, v;
};

const CVertexLayout kBillboardLayout{static_cast<int>(sizeof(CBillboardVertex)), kVertexPosition | kVertexTexture1};
constexpr std::array<std::uint16_t, 6> kBillboardIndices = {0, 1, 2, 2, 1, 3};
} // namespace

std::unique_ptr<CVertexIndexBuffer> CreateBillboardQuad(CGraphics& graphics, float a, float b, float uSize,
                                                        float vSize, float aspect)
{
    auto quad = std::make_unique<CVertexIndexBuffer>();
    quad->m_managed = true;
    CGraphicsDevice* device = graphics.GetDevice();
    if (!device)
        return quad;
    const float bottom = kBillboardCentreHeight - (a + b);
    const float top = kBillboardCentreHeight + a - b;
    const float half = a * aspect;
    const std::array<CBillboardVertex, 4> vertices = {{{-half, bottom, 0.0f, 0.0f, vSize},
                                                       {-half, top, 0.0f, 0.0f, 0.0f},
                                                       {half, bottom, 0.0f, uSize, vSize},
                                                       {half, top, 0.0f, uSize, 0.0f}}};
    quad->CreateVertexBuffer(*device, vertices.data(), static_cast<int>(vertices.size()), kBillboardLayout);
    quad->CreateIndices(*device, kBillboardIndices.data(), static_cast<int>(kBillboardIndices.size()));
    return quad;
}
