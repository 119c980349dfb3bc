#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "morvanelib/graphics/deviceresources.h"
#include "morvanelib/graphics/devicetypes.h"

class CGraphicsDevice;
struct CVertexElement;

// The vertex and index buffers of a render object, with how they are drawn.
class CVertexIndexBuffer
{
public:
    CVertexIndexBuffer() = default;
    CVertexIndexBuffer(bool managed, bool strip) : m_managed(managed), m_strip(strip ? 1 : 0) {}

    // Triangles are n - 2 for a strip, else n / 3; a failure is logged with
    // its result code and leaves no buffer.
    void CreateIndexBuffer(CGraphicsDevice& device, int indexCount, bool sixteenBit);
    // The vertices, of the layout, in a new buffer.
    void CreateVertexBuffer(CGraphicsDevice& device, const void* vertices, int vertexCount, const CVertexLayout& layout);
    // An unfilled buffer of the count, written through LockVertices; the
    // format code takes the vertex format flags. False, with nothing kept,
    // when the device makes none.
    bool CreateVertexBuffer(CGraphicsDevice& device, int vertexCount, int stride, unsigned int format, bool dynamic,
                            bool noDiscard);
    // As above, laid out as the declaration says; false when the device has
    // no layout of that shape.
    bool CreateWithDeclaration(const std::vector<CVertexElement>& declaration, CGraphicsDevice& device,
                               int vertexCount, int stride, bool dynamic, bool noDiscard);
    // A list of 16-bit triangles, filled.
    void CreateIndices(CGraphicsDevice& device, const std::vector<std::uint16_t>& indices);
    void CreateIndices(CGraphicsDevice& device, const std::uint16_t* indices, int count);
    // Gives back both buffers and what was kept of them; the pool flag and
    // the layout stay.
    void Release();
    void SetManagedPool(bool managed) { m_managed = managed; }

    // The whole buffer's bytes to write, null without a buffer. A dynamic
    // buffer locked with discarding starts from nothing and is orphaned by
    // the unlock; the others keep what was written before.
    std::uint8_t* LockVertices();
    void UnlockVertices(CGraphicsDevice& device);
    std::uint8_t* LockIndices();
    void UnlockIndices(CGraphicsDevice& device);

    bool HasContent() const { return m_vertexCount != 0 || m_primitiveCount != 0; }
    // Its vertices by its own indices, or in order without any; nothing
    // without vertices.
    void Draw(CGraphicsDevice& device) const;
    // Its vertices by another holder's indices.
    void DrawIndexed(CGraphicsDevice& device, const CVertexIndexBuffer& indices) const;
    // A list of indexCount / 3 triangles from another holder's indices,
    // beginning at the start index.
    void DrawIndexedTriangles(CGraphicsDevice& device, int startIndex, int indexCount,
                              const CVertexIndexBuffer& indices) const;

    std::unique_ptr<CVertexBuffer> m_vertexBuffer;
    std::unique_ptr<CIndexBuffer> m_indexBuffer;
    bool m_managed = true;
    bool m_dynamic = false;
    bool m_noDiscard = false;
    int m_strip = 0;
    bool m_sixteenBit = true;
    int m_primitiveCount = 0;
    int m_vertexCount = 0;
    CVertexLayout m_layout;
    // A managed buffer's bytes as they were filled, kept as the managed pool
    // keeps them, so that they can be read back and survive a reset; other
    // buffers keep them only while locked, or while a lock must keep them.
    std::vector<std::uint8_t> m_vertexBytes;
    std::vector<std::uint8_t> m_indexBytes;

private:
    bool KeepsVertexBytes() const { return m_managed || (m_dynamic && m_noDiscard); }
};
