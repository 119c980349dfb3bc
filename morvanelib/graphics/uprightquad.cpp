/*
 * Turns the quad's measures into four vertices and two indexed triangles and hands both to the
 * buffer, vertices first.
 */
#include "morvanelib/graphics/uprightquad.h"

#include <array>
#include <cstdint>

#include "morvanelib/graphics/screenvertex.h"
#include "morvanelib/graphics/vertexindexbuffer.h"

namespace
{
// Refers to the vertex order below: bottom left, top left, bottom right, top right. Both triangles
// wind the same way, so changing either order can turn one round.
constexpr std::array<std::uint16_t, 6> kQuadIndices = {0, 1, 2, 2, 1, 3};
} // namespace

void FillUprightQuad(CVertexIndexBuffer& buffer, CGraphicsDevice& device, const CUprightQuad& quad)
{
    const float x = quad.halfWidth;
    const std::array<CTexturedVertex, 4> vertices = {{{-x, quad.bottom, 0.0f, 0.0f, quad.maxV},
                                                      {-x, quad.top, 0.0f, 0.0f, 0.0f},
                                                      {x, quad.bottom, 0.0f, quad.maxU, quad.maxV},
                                                      {x, quad.top, 0.0f, quad.maxU, 0.0f}}};
    buffer.CreateVertexBuffer(device, vertices.data(), static_cast<int>(vertices.size()), kTexturedVertexLayout);
    buffer.CreateIndices(device, kQuadIndices.data(), static_cast<int>(kQuadIndices.size()));
}
