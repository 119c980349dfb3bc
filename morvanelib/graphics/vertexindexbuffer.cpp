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
