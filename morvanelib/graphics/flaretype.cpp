/*
 * Builds camera-facing squares from the points of flare objects and draws them in additive
 * batches, one texture to a batch. Reading keys gathers the texture file names, Load turns them
 * into slots of the texture handler, and the vertex buffer is made by the first fill that needs
 * it. The buffer belongs to the type, not to an object, so FillPoints has to run just before
 * DrawPoints with the same list, or the squares of another fill are drawn.
 */
#include "morvanelib/graphics/flaretype.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "morvanelib/graphics/additivedraw.h"
#include "morvanelib/graphics/flareobject.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/screenvertex.h"
#include "morvanelib/graphics/texturehandler.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

namespace
{
// The squares are drawn without an index buffer, so two of the four corners are stored twice.
constexpr int kVerticesPerPoint = 6;
constexpr int kTrianglesPerPoint = 2;
// The scale factors of the point sprites the squares stand for: a point of
// size s at eye distance d covers s / sqrt(A + B d + C d^2) of the view's
// height.
constexpr float kScaleA = 2.0f;
constexpr float kScaleB = 2.0f;
constexpr float kScaleC = 2.0f;

// A point through a matrix whose last row is (0, 0, 0, 1).
glm::vec3 TransformPoint(const glm::mat4& matrix, const glm::vec3& point)
{
    return glm::vec3(matrix[0]) * point.x + glm::vec3(matrix[1]) * point.y + glm::vec3(matrix[2]) * point.z +
           glm::vec3(matrix[3]);
}

// The half side, in world units, of a square seen as large as that sprite.
float GetHalfSide(float size, float distance, float verticalFocus)
{
    // The view is 2 * d / focus high at distance d, so half of a share s of it is s * d / focus.
    // Size 3 at distance 1 with focus 1 gives 3 / sqrt(6), a half side of about 1.22.
    const float share = size / std::sqrt(kScaleA + kScaleB * distance + kScaleC * distance * distance);
    return share * distance / verticalFocus;
}
} // namespace

void CFlareType::ReadField(CTokenReader& reader, int key)
{
    m_pointCount = -1;
    switch (key)
    {
    case kKeywordTextureFile:
        ReadTextureFiles(reader);
        return;
    case kKeywordNr:
    {
        // The number is read only to take it off the token stream; nothing keeps it.
        int ignored = 0;
        reader.ReadInt(ignored);
        return;
    }
    default:
        C3dObjectType::ReadField(reader, key);
    }
}

void CFlareType::ReadTextureFiles(CTokenReader& reader)
{
    // A second list replaces the first instead of adding to it.
    m_textureFiles.RemoveAll();
    reader.ReadStringList(m_textureFiles);
    if (m_textureFiles.GetSize() <= kTextureCapacity)
        return;
    CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR)
        << reader.GetFileName() << "(" << reader.GetLineNumber() << "): flare type '" << GetName() << "' has "
        << m_textureFiles.GetSize() << " textures; the first " << kTextureCapacity << " are kept\n";
    // With 27 names, the two from index 25 on are removed.
    m_textureFiles.RemoveAt(kTextureCapacity, m_textureFiles.GetSize() - kTextureCapacity);
}

void CFlareType::Load(CGraphics& graphics)
{
    // Without this, a second Load would append to the old slots and never release them.
    Unload(graphics);
    // Kept because DrawPoints is given a device but no graphics object to ask for the handler.
    m_textures = &graphics.GetTextureHandler();
    for (const CString& file : m_textureFiles)
        m_slots.push_back(m_textures->LoadTexture(file, true));
}

void CFlareType::Unload(CGraphics& graphics)
{
    for (int slot : m_slots)
        graphics.GetTextureHandler().ReleaseTexture(slot);
    // With no slots left, DrawPoints takes -1 for each texture and does not touch m_textures.
    m_slots.clear();
}

void CFlareType::OnLostDevice()
{
    // m_capacity keeps its old value, which does no harm because EnsureBuffer tests the pointer
    // first.
    m_pointBuffer.reset();
}

C3dObject* CFlareType::CreateInstance(CGraphics& graphics)
{
    return new CFlareObject(*this, graphics);
}

float CFlareType::GetPointSize(const std::vector<CFlarePoint>& points)
{
    return points.empty() ? kEmptyListPointSize : points.front().size;
}

bool CFlareType::EnsureBuffer(CGraphicsDevice& device, int points)
{
    if (m_pointBuffer && points <= m_capacity)
        return true;
    // The old buffer goes before the new one is made, and a failed creation leaves null, so that
    // the next fill tries again.
    m_pointBuffer.reset();
    m_pointBuffer = device.CreateVertexBuffer(nullptr, points * kVerticesPerPoint * kTexturedVertexLayout.stride);
    m_capacity = points;
    return m_pointBuffer != nullptr;
}

void CFlareType::FillPoints(CGraphicsDevice& device, const glm::mat4& world, const std::vector<CFlarePoint>& points)
{
    const int count = static_cast<int>(points.size());
    m_pointCount = count;
    // An empty list leaves the old squares in the buffer, but DrawPoints then gets a batch of 0
    // and draws none of them.
    if (count == 0 || !EnsureBuffer(device, count))
        return;
    const CDeviceStates& states = device.GetStates();
    const glm::mat4& view = states.transforms[kTransformView];
    const glm::mat4 toEye = view * world;
    const float verticalFocus = states.transforms[kTransformProjection][1][1];
    // The rows of the view's rotation are the camera's axes in world space; GLM indexes the column
    // first, so a row is gathered across three columns.
    const glm::vec3 right(view[0][0], view[1][0], view[2][0]);
    const glm::vec3 up(view[0][1], view[1][1], view[2][1]);
    const float size = GetPointSize(points);
    m_vertices.resize(points.size() * kVerticesPerPoint);
    CTexturedVertex* vertex = m_vertices.data();
    for (const CFlarePoint& point : points)
    {
        const glm::vec3 centre = TransformPoint(world, point.position);
        const float distance = glm::length(TransformPoint(toEye, point.position));
        // Without a positive vertical scale the division would fail or flip the square, so the
        // square shrinks to its centre.
        const float half = verticalFocus > 0.0f ? GetHalfSide(size, distance, verticalFocus) : 0.0f;
        const glm::vec3 across = right * half;
        const glm::vec3 along = up * half;
        const auto corner = [&](const glm::vec3& at, float u, float v) { *vertex++ = {at.x, at.y, at.z, u, v}; };
        corner(centre - across - along, 0.0f, 1.0f);
        corner(centre - across + along, 0.0f, 0.0f);
        corner(centre + across + along, 1.0f, 0.0f);
        corner(centre + across + along, 1.0f, 0.0f);
        corner(centre + across - along, 1.0f, 1.0f);
        corner(centre - across - along, 0.0f, 1.0f);
    }
    device.FillVertexBuffer(*m_pointBuffer, m_vertices.data(),
                            static_cast<int>(m_vertices.size()) * kTexturedVertexLayout.stride, true);
}

void CFlareType::DrawPoints(CGraphicsDevice& device, const std::vector<CFlarePoint>& points, int textureOffset)
{
    const int textures = GetTextureCount();
    if (!m_pointBuffer || textures == 0)
        return;
    // Ten points with three textures make batches of 3: the last starts at vertex 2 * 3 * 6 = 36,
    // and the tenth point is left out.
    const int batch = static_cast<int>(points.size()) / textures;
    const CAdditiveDraw additive(device);
    // FillPoints has already put the corners in world space, so any other matrix here would move
    // them twice.
    device.SetTransform(kTransformWorld, glm::mat4(1.0f));
    for (int index = 0; index < textures; ++index)
    {
        // A negative offset still names a texture.
        const int texture = ((textureOffset + index) % textures + textures) % textures;
        // Before Load or after Unload there are fewer slots than file names, and the batch is
        // drawn without a texture.
        const int slot = texture < static_cast<int>(m_slots.size()) ? m_slots[texture] : -1;
        device.SetTexture(0, slot == -1 ? nullptr : m_textures->GetTexture(slot));
        if (batch > 0)
            device.DrawPrimitive(EPrimitiveType::kTriangleList, *m_pointBuffer, kTexturedVertexLayout,
                                 index * batch * kVerticesPerPoint, batch * kTrianglesPerPoint);
    }
    device.SetTexture(0, nullptr);
}
