/*
 * Packs points, colours and texture coordinates into interleaved vertices and makes records that
 * own the resulting vertex buffers. Both builders first choose a layout from what the request
 * holds, then write the fields vertex by vertex, and last create the buffer through FillRecord.
 * The points set the vertex count: surplus entries in the other lists are ignored.
 */
#include "morvanelib/graphics/graphics.h"

#include <cstring>

#include "morvanelib/graphics/graphicsdevice.h"

namespace
{
constexpr unsigned int kPositionNormal = kVertexPosition | kVertexNormal;
constexpr glm::vec3 kNormal{1.0f, 1.0f, 1.0f};

// Packs one vertex a point: position, the normal (1, 1, 1), then the colour
// and the texture coordinate pairs asked for; missing entries count as 0.
class CVertexWriter
{
public:
    CVertexWriter(int stride, int count) : m_stride(stride), m_bytes(static_cast<std::size_t>(stride) * count) {}

    // Copies the bytes and moves offset past them, so the order of the calls for a vertex is the
    // order of its fields; their sizes must add up to the stride.
    template <class T>
    void PutValue(int vertex, int& offset, const T& value)
    {
        std::memcpy(m_bytes.data() + static_cast<std::size_t>(vertex) * m_stride + offset, &value, sizeof(T));
        offset += static_cast<int>(sizeof(T));
    }

    template <class T>
    void Put(int vertex, int& offset, const std::vector<T>& values)
    {
        // A missing entry still moves the offset, so the fields after it keep their places.
        PutValue(vertex, offset, static_cast<std::size_t>(vertex) < values.size() ? values[vertex] : T{});
    }

    void PutBase(int vertex, int& offset, const std::vector<glm::vec3>& points)
    {
        Put(vertex, offset, points);
        PutValue(vertex, offset, kNormal);
    }

    const std::vector<std::uint8_t>& GetBytes() const { return m_bytes; }

private:
    int m_stride;
    std::vector<std::uint8_t> m_bytes;
};
// A CPrimitiveRecord comes in as its base, which lets both builders share this. The record owns
// the buffer but only points to the device.
void FillRecord(CStripRecord& record, CGraphicsDevice& device, const CVertexWriter& writer,
                const CVertexLayout& layout, int count, const glm::mat4& matrix)
{
    record.device = &device;
    record.vertexBuffer = device.CreateVertexBuffer(writer.GetBytes().data(), layout.stride * count);
    record.layout = layout;
    record.vertexCount = count;
    record.matrix = matrix;
}
} // namespace

std::unique_ptr<CStripRecord> CGraphics::CreateStripFromPoints(const CStripRequest& request)
{
    const bool textured = !request.textureCoordinates.empty();
    const bool colored = !request.colors.empty();
    // With neither list there is no layout to choose, and the caller gets null.
    if (!textured && !colored)
        return nullptr;
    CVertexLayout layout;
    // The stride is the sum of the fields: 12 bytes of position and 12 of normal, then 4 for a
    // colour and 8 for a coordinate pair, so all together make 36.
    if (textured && colored)
        layout = {36, kPositionNormal | kVertexDiffuse | kVertexTexture1};
    else if (textured)
        layout = {32, kPositionNormal};
    else
        layout = {28, kPositionNormal | kVertexDiffuse};
    const int count = static_cast<int>(request.points.size());
    CVertexWriter writer(layout.stride, count);
    for (int vertex = 0; vertex < count; ++vertex)
    {
        int offset = 0;
        writer.PutBase(vertex, offset, request.points);
        if (colored)
            writer.Put(vertex, offset, request.colors);
        if (textured)
            writer.Put(vertex, offset, request.textureCoordinates);
    }
    auto record = std::make_unique<CStripRecord>();
    FillRecord(*record, *m_device, writer, layout, count, request.matrix);
    return record;
}

std::unique_ptr<CPrimitiveRecord> CGraphics::CreatePrimitive(const CPrimitiveRequest& request)
{
    const bool first = !request.firstTexture.IsEmpty();
    const bool second = !request.secondTexture.IsEmpty();
    // The values index kLayouts below, so the two lists must keep the same order.
    enum class EKind
    {
        kColorTexture,
        kTwoTextures,
        kOneTexture,
        kColor,
    };
    // Colours count only without a first texture. A second texture alone needs colours and at
    // least two coordinate pairs for the mixed layout; otherwise the vertices carry colour alone,
    // 28 bytes each, though the texture's slot is still taken below.
    EKind kind = EKind::kColor;
    if (!first && second && !request.colors.empty() && request.textureCoordinates.size() >= 2)
        kind = EKind::kColorTexture;
    else if (first && second)
        kind = EKind::kTwoTextures;
    else if (first)
        kind = EKind::kOneTexture;
    static const CVertexLayout kLayouts[] = {{36, kPositionNormal | kVertexDiffuse | kVertexTexture1},
                                             {40, kPositionNormal | kVertexTexture1},
                                             {32, kPositionNormal | kVertexTexture1},
                                             {28, kPositionNormal | kVertexDiffuse}};
    const CVertexLayout layout = kLayouts[static_cast<int>(kind)];
    const int count = static_cast<int>(request.points.size());
    CVertexWriter writer(layout.stride, count);
    for (int vertex = 0; vertex < count; ++vertex)
    {
        int offset = 0;
        writer.PutBase(vertex, offset, request.points);
        if (kind == EKind::kColorTexture || kind == EKind::kColor)
            writer.Put(vertex, offset, request.colors);
        if (kind != EKind::kColor)
            writer.Put(vertex, offset, request.textureCoordinates);
        if (kind == EKind::kTwoTextures)
            writer.Put(vertex, offset, request.secondTextureCoordinates);
    }
    auto record = std::make_unique<CPrimitiveRecord>();
    FillRecord(*record, *m_device, writer, layout, count, request.matrix);
    // The record does not release its slots itself; CPrimitiveObject gives back the first one in
    // its destructor.
    if (first)
        record->firstTexture = m_textureHandler.LoadTexture(request.firstTexture, true);
    if (second)
        record->secondTexture = m_textureHandler.LoadTexture(request.secondTexture, true);
    return record;
}
