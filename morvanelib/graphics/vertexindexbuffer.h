#pragma once

#include <memory>

#include "morvanelib/graphics/deviceresources.h"

class CGraphicsDevice;

// The vertex and index buffers of a render object, with how they are drawn.
class CVertexIndexBuffer
{
public:
    // Triangles are n - 2 for a strip, else n / 3; a failure is logged with
    // its result code and leaves no buffer.
    void CreateIndexBuffer(CGraphicsDevice& device, int indexCount, bool sixteenBit);

    std::unique_ptr<CVertexBuffer> m_vertexBuffer;
    std::unique_ptr<CIndexBuffer> m_indexBuffer;
    bool m_managed = true;
    int m_strip = 0;
    bool m_sixteenBit = true;
    int m_primitiveCount = 0;
};
