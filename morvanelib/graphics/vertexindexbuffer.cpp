/*
 * Creates, fills and draws a vertex buffer with an optional index buffer. Writing goes through
 * bytes kept on this side: a lock hands out a vector of the buffer's size, and the unlock sends
 * the whole of it to the device, so each lock needs its unlock before the change can be drawn.
 * Whether the bytes stay afterwards depends on the managed flag and, for vertices, on the dynamic
 * and discard flags as well. Draw takes its triangle count from the index buffer when there is
 * one, else from the vertex count.
 */
#include "morvanelib/graphics/vertexindexbuffer.h"

#include <cstring>

#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/vertexdeclaration.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"

void CVertexIndexBuffer::CreateIndexBuffer(CGraphicsDevice& device, int indexCount, bool sixteenBit)
{
    m_sixteenBit = sixteenBit;
    // The count is fixed here, so m_strip must be set beforehand: 12 indices are 10 triangles as a
    // strip and 4 as a list.
    m_primitiveCount = m_strip != 0 ? indexCount - 2 : indexCount / 3;
    m_indexBytes.clear();
    m_indexBuffer = device.CreateIndexBuffer(indexCount * (sixteenBit ? 2 : 4), sixteenBit);
    if (!m_indexBuffer)
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR) << "HRESULT: " << kDeviceOutOfVideoMemory << "\n";
}

void CVertexIndexBuffer::CreateVertexBuffer(CGraphicsDevice& device, const void* vertices, int vertexCount,
                                            const CVertexLayout& layout)
{
    m_layout = layout;
    m_vertexCount = vertexCount;
    m_dynamic = false;
    m_noDiscard = false;
    m_vertexBuffer = device.CreateVertexBuffer(vertices, vertexCount * layout.stride);
    const auto* bytes = static_cast<const std::uint8_t*>(vertices);
    // With a copy of the source kept, a later LockVertices hands back the present contents instead
    // of zeros.
    if (m_managed && m_vertexBuffer && bytes)
        m_vertexBytes.assign(bytes, bytes + static_cast<std::size_t>(vertexCount) * layout.stride);
    else
        m_vertexBytes.clear();
}

bool CVertexIndexBuffer::CreateVertexBuffer(CGraphicsDevice& device, int vertexCount, int stride,
                                            unsigned int format, bool dynamic, bool noDiscard)
{
    // Bytes of the former buffer go first, or the next lock could offer them as contents of the
    // new one.
    m_vertexBytes.clear();
    m_vertexBuffer = device.CreateVertexBuffer(nullptr, vertexCount * stride);
    if (!m_vertexBuffer)
    {
        // A vertex count of zero makes Draw return at once. The index buffer and its count are
        // left as they were.
        m_layout.stride = 0;
        m_vertexCount = 0;
        return false;
    }
    m_layout = CVertexLayout{stride, format};
    m_vertexCount = vertexCount;
    m_dynamic = dynamic;
    m_noDiscard = noDiscard;
    return true;
}

bool CVertexIndexBuffer::CreateWithDeclaration(const std::vector<CVertexElement>& declaration,
                                               CGraphicsDevice& device, int vertexCount, int stride, bool dynamic,
                                               bool noDiscard)
{
    CVertexLayout layout;
    if (!ToVertexLayout(declaration, stride, layout))
    {
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR) << "A vertex declaration of no drawable layout\n";
        // The former buffers go too, so nothing of the old shape can still be drawn after a
        // refusal.
        Release();
        return false;
    }
    return CreateVertexBuffer(device, vertexCount, stride, layout.format, dynamic, noDiscard);
}

void CVertexIndexBuffer::CreateIndices(CGraphicsDevice& device, const std::vector<std::uint16_t>& indices)
{
    CreateIndices(device, indices.data(), static_cast<int>(indices.size()));
}

void CVertexIndexBuffer::CreateIndices(CGraphicsDevice& device, const std::uint16_t* indices, int count)
{
    CreateIndexBuffer(device, count, true);
    // Null here means that CreateIndexBuffer got no buffer, which it has already logged.
    if (std::uint8_t* bytes = LockIndices())
    {
        std::memcpy(bytes, indices, static_cast<std::size_t>(count) * 2);
        UnlockIndices(device);
    }
}

void CVertexIndexBuffer::Release()
{
    m_vertexBuffer.reset();
    m_indexBuffer.reset();
    m_vertexBytes.clear();
    m_indexBytes.clear();
    m_vertexCount = 0;
    m_primitiveCount = 0;
}

std::uint8_t* CVertexIndexBuffer::LockVertices()
{
    if (!m_vertexBuffer)
        return nullptr;
    // Resizing fills only the bytes it adds, so the clearing is what makes the whole buffer start
    // from zeros.
    if (m_dynamic && !m_noDiscard)
        m_vertexBytes.clear();
    m_vertexBytes.resize(static_cast<std::size_t>(m_vertexBuffer->GetSize()));
    return m_vertexBytes.data();
}

void CVertexIndexBuffer::UnlockVertices(CGraphicsDevice& device)
{
    if (!m_vertexBuffer || m_vertexBytes.empty())
        return;
    // The last argument repeats the test of LockVertices: the old contents may be dropped exactly
    // when the lock began from nothing.
    device.FillVertexBuffer(*m_vertexBuffer, m_vertexBytes.data(), static_cast<int>(m_vertexBytes.size()),
                            m_dynamic && !m_noDiscard);
    // Assigning a new vector gives the memory back, which clearing would not do.
    if (!KeepsVertexBytes())
        m_vertexBytes = std::vector<std::uint8_t>();
}

std::uint8_t* CVertexIndexBuffer::LockIndices()
{
    if (!m_indexBuffer)
        return nullptr;
    m_indexBytes.resize(static_cast<std::size_t>(m_indexBuffer->GetSize()));
    return m_indexBytes.data();
}

void CVertexIndexBuffer::UnlockIndices(CGraphicsDevice& device)
{
    if (!m_indexBuffer || m_indexBytes.empty())
        return;
    device.FillIndexBuffer(*m_indexBuffer, m_indexBytes.data(), static_cast<int>(m_indexBytes.size()));
    if (!m_managed)
        m_indexBytes = std::vector<std::uint8_t>();
}

void CVertexIndexBuffer::Draw(CGraphicsDevice& device) const
{
    if (!m_vertexBuffer || m_vertexCount == 0)
        return;
    const EPrimitiveType type = m_strip != 0 ? EPrimitiveType::kTriangleStrip : EPrimitiveType::kTriangleList;
    if (m_indexBuffer)
    {
        device.DrawIndexedPrimitive(type, *m_vertexBuffer, *m_indexBuffer, m_layout, 0, m_primitiveCount);
        return;
    }
    // Leftover vertices are not drawn: 7 of them make 2 triangles as a list, or 5 as a strip.
    const int triangles = m_strip != 0 ? m_vertexCount - 2 : m_vertexCount / 3;
    if (triangles > 0)
        device.DrawPrimitive(type, *m_vertexBuffer, m_layout, 0, triangles);
}

void CVertexIndexBuffer::DrawIndexed(CGraphicsDevice& device, const CVertexIndexBuffer& indices) const
{
    // Vertices and layout are this object's, the indices and their count the other's. It is drawn
    // as a list whatever m_strip says here.
    if (m_vertexBuffer && indices.m_indexBuffer)
        device.DrawIndexedPrimitive(EPrimitiveType::kTriangleList, *m_vertexBuffer, *indices.m_indexBuffer, m_layout,
                                    0, indices.m_primitiveCount);
}

void CVertexIndexBuffer::DrawIndexedTriangles(CGraphicsDevice& device, int startIndex, int indexCount,
                                              const CVertexIndexBuffer& indices) const
{
    if (m_vertexBuffer && indices.m_indexBuffer)
        device.DrawIndexedPrimitive(EPrimitiveType::kTriangleList, *m_vertexBuffer, *indices.m_indexBuffer, m_layout,
                                    startIndex, indexCount / 3);
}
