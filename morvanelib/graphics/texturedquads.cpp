/*
 * Turns textured rectangles into a triangle list and draws such a list straight from memory, in
 * batches of whole triangles.
 */
#include "morvanelib/graphics/texturedquads.h"

#include <algorithm>

#include "morvanelib/graphics/deviceresources.h"
#include "morvanelib/graphics/graphicsdevice.h"

void AppendQuad(std::vector<CTexturedVertex>& vertices, const CTexturedQuad& quad)
{
    const CTexturedVertex nearA{quad.x0, quad.ya, 1.0f, quad.u0, quad.va};
    const CTexturedVertex nearB{quad.x0, quad.yb, 1.0f, quad.u0, quad.vb};
    const CTexturedVertex farA{quad.x1, quad.ya, 1.0f, quad.u1, quad.va};
    const CTexturedVertex farB{quad.x1, quad.yb, 1.0f, quad.u1, quad.vb};
    // Both triangles share the diagonal from nearB to farA; each quad adds six vertices, as the
    // list has no indices.
    vertices.insert(vertices.end(), {nearB, nearA, farA, farA, farB, nearB});
}

std::pair<float, float> SampledSize(const CTexture* texture, int width, int height)
{
    if (texture)
        return {static_cast<float>(texture->GetWidth()), static_cast<float>(texture->GetHeight())};
    // Without a texture, a picture of 100 by 60 counts as 128 by 64.
    return {static_cast<float>(NextPowerOfTwo(width)), static_cast<float>(NextPowerOfTwo(height))};
}

void DrawTriangleList(CGraphicsDevice& device, const std::vector<CTexturedVertex>& vertices, int batchVertices)
{
    // Rounded down to whole triangles, but at least one: 100 becomes 99, and 2 becomes 3.
    const int batch = std::max(3, batchVertices - batchVertices % 3);
    const int count = static_cast<int>(vertices.size());
    // One or two vertices left over at the end make no triangle and are not drawn.
    for (int first = 0; first + 3 <= count; first += batch)
    {
        const int drawn = std::min(batch, count - first);
        device.DrawPrimitiveUP(EPrimitiveType::kTriangleList, drawn / 3, vertices.data() + first,
                               kTexturedVertexLayout);
    }
}
