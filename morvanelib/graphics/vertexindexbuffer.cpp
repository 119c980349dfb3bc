#include "morvanelib/graphics/vertexindexbuffer.h"

#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"

void CVertexIndexBuffer::CreateIndexBuffer(CGraphicsDevice& device, int indexCount, bool sixteenBit)
{
    m_sixteenBit = sixteenBit;
    m_primitiveCount = m_strip != 0 ? indexCount - 2 : indexCount / 3;
    m_indexBuffer = device.CreateIndexBuffer(indexCount * (sixteenBit ? 2 : 4), sixteenBit);
    if (!m_indexBuffer)
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR) << "HRESULT: " << kDeviceOutOfVideoMemory << "\n";
}

void CVertexIndexBuffer::CreateVertexBuffer(CGraphicsDevice& device, const void* vertices, int vertexCount,
                                            const CVertexLayout& layout)
{
    m_layout = layout;
    m_vertexCount = vertexCount;
    m_vertexBuffer = device.CreateVertexBuffer(vertices, vertexCount * layout.stride);
    const auto* bytes = static_cast<const std::uint8_t*>(vertices);
    if (m_managed && m_vertexBuffer && bytes)
        m_vertexBytes.assign(bytes, bytes + static_cast<std::size_t>(vertexCount) * layout.stride);
    else
        m_vertexBytes.clear();
}

void CVertexIndexBuffer::CreateIndices(CGraphicsDevice& device, const std::vector<std::uint16_t>& indices)
{
    CreateIndices(device, indices.data(), static_cast<int>(indices.size()));
}

void CVertexIndexBuffer::CreateIndices(CGraphicsDevice& device, const std::uint16_t* indices, int count)
{
    CreateIndexBuffer(device, count, true);
    m_indexBytes.clear();
    if (!m_indexBuffer)
        return;
    device.FillIndexBuffer(*m_indexBuffer, indices, count * 2);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(indices);
    if (m_managed)
        m_indexBytes.assign(bytes, bytes + static_cast<std::size_t>(count) * 2);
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

void CVertexIndexBuffer::Draw(CGraphicsDevice& device) const
{
    if (!m_vertexBuffer)
        return;
    if (m_indexBuffer)
        device.DrawIndexedPrimitive(EPrimitiveType::kTriangleList, *m_vertexBuffer, *m_indexBuffer, m_layout, 0,
                                    m_primitiveCount);
    else
        device.DrawPrimitive(EPrimitiveType::kTriangleList, *m_vertexBuffer, m_layout, 0, m_vertexCount / 3);
}

void CVertexIndexBuffer::DrawIndexed(CGraphicsDevice& device, const CVertexIndexBuffer& indices) const
{
    if (m_vertexBuffer && indices.m_indexBuffer)
        device.DrawIndexedPrimitive(EPrimitiveType::kTriangleList, *m_vertexBuffer, *indices.m_indexBuffer, m_layout,
                                    0, indices.m_primitiveCount);
}
