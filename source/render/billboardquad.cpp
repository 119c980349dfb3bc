/*
 * Builds one upright textured quad in a managed vertex buffer from a half height, a vertical shift
 * and texture extents.
 */
#include "source/render/billboardquad.h"

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/uprightquad.h"
#include "morvanelib/graphics/vertexindexbuffer.h"

std::unique_ptr<CVertexIndexBuffer> CreateBillboardQuad(CGraphics& graphics, float a, float b, float uSize,
                                                        float vSize, float aspect)
{
    auto quad = std::make_unique<CVertexIndexBuffer>();
    quad->m_managed = true;
    // With a = 1 and b = 0.5 the quad reaches from height 1.5 to 3.5.
    if (CGraphicsDevice* device = graphics.GetDevice())
        FillUprightQuad(*quad, *device,
                        {a * aspect, kBillboardCentreHeight - (a + b), kBillboardCentreHeight + a - b, uSize, vSize});
    return quad;
}
