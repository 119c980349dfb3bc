#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "morvanelib/graphics/deviceresources.h"
#include "morvanelib/graphics/devicetypes.h"

class CGraphicsDevice;

// The vertex and index buffers of a render object, with how they are drawn.
class CVertexIndexBuffer
{
public:
    // Triangles are n - 2 for a strip, else n / 3; a failure is logged with
    // its result code and leaves no buffer.
    void CreateIndexBuffer(CGraphicsDevice& device, int indexCount, bool sixteenBit);
    // The vertices, of the layout, in a new buffer.
    void CreateVertexBuffer(CGraphicsDevice& device, const void* vertices, int vertexCount, const CVertexLayout& layout);
    // A list of 16-bit triangles, filled.
    void CreateIndices(CGraphicsDevice& device, const std::vector<std::uint16_t>& indices);
    void CreateIndices(CGraphicsDevice& device, const std::uint16_t* indices, int count);
    // Gives back both buffers and what was kept of them; the pool flag and
    // the layout stay.
    void Release();

    bool HasContent() const { return m_vertexCount != 0 || m_primitiveCount != 0; }
    // Its vertices by its own indices, or in order without any.
    void Draw(CGraphicsDevice& device) const;
    // Its vertices by another holder's indices.
    void DrawIndexed(CGraphicsDevice& device, const CVertexIndexBuffer& indices) const;

    std::unique_ptr<CVertexBuffer> m_vertexBuffer;
    std::unique_ptr<CIndexBuffer> m_indexBuffer;
    bool m_managed = true;
    int m_strip = 0;
    bool m_sixteenBit = true;
    int m_primitiveCount = 0;
    int m_vertexCount = 0;
    CVertexLayout m_layout;
    // A managed buffer's bytes as they were filled, kept as the managed pool
    // keeps them, so that they can be read back.
    std::vector<std::uint8_t> m_vertexBytes;
    std::vector<std::uint8_t> m_indexBytes;
};
