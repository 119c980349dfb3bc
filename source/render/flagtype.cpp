/*
 * Builds the flat grid of the cloth flag: two rows of forty vertices, joined as triangles in one
 * pair of buffers. Load sizes it from the width and height that ReadField leaves, so the size must
 * be read first.
 */
#include "source/render/flagtype.h"

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

namespace
{
constexpr CVertexLayout kFlagVertexLayout{sizeof(CFlagVertex),
                                          kVertexPosition | kVertexNormal | kVertexDiffuse | kVertexTexture1};
constexpr float kFlagDepth = 0.01f;
constexpr float kMaxWeight = 255.0f;
} // namespace

// The stride handed to the device is this size: nine fields of four bytes with no padding.
static_assert(sizeof(CFlagVertex) == 36);

CFlagType::~CFlagType() = default;

void CFlagType::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordSize)
        return reader.ReadFloatPoint(m_width, m_height);
    C3dObjectType::ReadField(reader, key);
}

std::array<CFlagVertex, CFlagType::kVertexCount> CFlagType::BuildVertices(float width, float height)
{
    std::array<CFlagVertex, kVertexCount> vertices{};
    const float ratio = height / width;
    for (int row = 0; row < 2; ++row) {
        // At the default 4 by 3 the ratio is 0.75, so row 0 lies at y = 1.625 and row 1 at 3.875.
        // The width must not be zero.
        const float y = (static_cast<float>(row) * ratio + (1.0f + ratio) / 2.0f) * height + 2.0f - height;
        for (int column = 0; column < kColumns; ++column) {
            const float t = static_cast<float>(column) / static_cast<float>(kColumns - 1);
            CFlagVertex& vertex = vertices[row * kColumns + column];
            vertex.x = width * t;
            vertex.y = y;
            vertex.z = kFlagDepth;
            // The weight grows with the square of the distance, from 0 at the first column to 28
            // at column 13 and 255 at the last.
            vertex.color = static_cast<std::uint32_t>(t * t * kMaxWeight);
            vertex.u = t;
            vertex.v = 1.0f - static_cast<float>(row);
        }
    }
    return vertices;
}

std::array<std::uint16_t, 3 * CFlagType::kTriangleCount> CFlagType::BuildIndices()
{
    std::array<std::uint16_t, 3 * kTriangleCount> indices{};
    for (int column = 0; column < kColumns - 1; ++column) {
        const int next = column + 1;
        // Column 0 gives 40, 0, 1 and 1, 41, 40, both wound the same way.
        const int values[6] = {column + kColumns, column, next, next, next + kColumns, column + kColumns};
        for (int k = 0; k < 6; ++k)
            indices[6 * column + k] = static_cast<std::uint16_t>(values[k]);
    }
    return indices;
}

void CFlagType::Load(CGraphics& graphics)
{
    CGraphicsDevice* device = graphics.GetDevice();
    if (!device)
        return;
    const auto vertices = BuildVertices(m_width, m_height);
    const auto indices = BuildIndices();
    m_buffers.CreateVertexBuffer(*device, vertices.data(), kVertexCount, kFlagVertexLayout);
    m_buffers.CreateIndices(*device, indices.data(), static_cast<int>(indices.size()));
}

void CFlagType::Unload(CGraphics&)
{
    m_buffers.Release();
}
