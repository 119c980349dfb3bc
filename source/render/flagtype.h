#pragma once

#include <array>
#include <cstdint>

#include "morvanelib/graphics/3dobjecttype.h"
#include "morvanelib/graphics/vertexindexbuffer.h"

// A vertex of the cloth flag: the blue byte of the colour is how far the
// vertex may wave, growing along the flag.
struct CFlagVertex
{
    float x, y, z;
    float nx, ny, nz;
    std::uint32_t color;
    float u, v;
};

// A cloth flag's strip of two rows of vertices ("flagType"): drawing code that
// finds the type by name binds its buffers itself, so it makes no objects.
class CFlagType : public C3dObjectType
{
public:
    static constexpr int kColumns = 40;
    static constexpr int kVertexCount = 2 * kColumns;
    static constexpr int kTriangleCount = 2 * (kColumns - 1);

    ~CFlagType() override;

    void ReadField(CTokenReader& reader, int key) override;
    void Load(CGraphics& graphics) override;
    void Unload(CGraphics& graphics) override;
    C3dObject* CreateInstance(CGraphics&) override { return nullptr; }

    static std::array<CFlagVertex, kVertexCount> BuildVertices(float width, float height);
    static std::array<std::uint16_t, 3 * kTriangleCount> BuildIndices();

    const CVertexIndexBuffer& GetBuffers() const { return m_buffers; }
    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }

private:
    float m_width = 4.0f;
    float m_height = 3.0f;
    CVertexIndexBuffer m_buffers;
};
