/*
 * Holds the objects that stand for provinces in the scene, one kind for land and one for water. A
 * land object owns its own mesh, given through SetMesh, and uses it for picking and drawing, with
 * a bounding sphere for the view test. Water objects own no geometry: they draw one square kept by
 * their shared type, which must be loaded first. Both kinds count their live instances in
 * file-wide counters.
 */
#include "source/render/provinceobjects.h"

#include <array>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "morvanelib/graphics/camera.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/trianglehit.h"
#include "morvanelib/tokens/keywordids.h"

namespace
{
// Raised in the constructors and lowered in the destructors without a lock, so objects must be
// created and destroyed on one thread.
int g_landObjects = 0;
int g_waterObjects = 0;

constexpr std::array<glm::vec3, 4> kSquareCorners = {{{-10.0f, CProvinceWaterType::kSquareHeight, -10.0f},
                                                       {-10.0f, CProvinceWaterType::kSquareHeight, 10.0f},
                                                       {10.0f, CProvinceWaterType::kSquareHeight, 10.0f},
                                                       {10.0f, CProvinceWaterType::kSquareHeight, -10.0f}}};
constexpr std::array<std::uint16_t, 6> kSquareIndices = {0, 1, 2, 2, 3, 0};
// 12 bytes are the three floats of a glm::vec3, the element type of the square's triangles.
const CVertexLayout kPositionLayout{12, kVertexPosition};
} // namespace

CProvinceCollisionObject::CProvinceCollisionObject(C3dObjectType* type, CGraphics& graphics, CPoint<int> anchor,
                                                   int provinceId)
    : C3dVisibleObject(type), m_graphics(graphics), m_anchor(anchor), m_provinceId(provinceId)
{
    SetPosition3d(glm::vec3(static_cast<float>(anchor.x), 0.0f, static_cast<float>(anchor.y)));
}

CProvinceObject::CProvinceObject(C3dObjectType* type, CGraphics& graphics, CPoint<int> anchor, int provinceId)
    : CProvinceCollisionObject(type, graphics, anchor, provinceId)
{
    ++g_landObjects;
}

CProvinceObject::~CProvinceObject()
{
    --g_landObjects;
}

int CProvinceObject::GetLiveCount()
{
    return g_landObjects;
}

// Takes over the mesh and frees the previous one. The centre is in the object's local space; a
// null mesh turns off drawing and picking.
void CProvinceObject::SetMesh(std::unique_ptr<CProvinceMesh> mesh, const glm::vec3& centre, float radius)
{
    m_mesh = std::move(mesh);
    m_sphereCentre = centre;
    m_sphereRadius = radius;
}

bool CProvinceObject::IsInView(const CCamera* camera) const
{
    if (!camera)
        return true;
    const glm::vec3 centre(GetWorldMatrix() * glm::vec4(m_sphereCentre, 1.0f));
    for (int index = 0; index < 6; ++index)
    {
        const glm::vec4& plane = camera->GetFrustumPlane(index);
        // The planes face outwards: a sphere is out once its centre lies more than its radius
        // beyond one of them. With radius 5, a distance of 6 rejects it and 5 keeps it. The radius
        // is not scaled by the world matrix, and the planes must have unit normals for the
        // comparison to hold.
        if (glm::dot(glm::vec3(plane), centre) + plane.w > m_sphereRadius)
            return false;
    }
    return true;
}

float CProvinceObject::HitTest(float, float, const glm::mat4& pick, const glm::vec3& vector, void*, bool) const
{
    // The base class is named on purpose: this class's own IsInView returns true for a null camera
    // and would test nothing.
    if (!CGraphicalObject::IsInView(nullptr) || !m_mesh)
        return -1.0f;
    // The ray is brought into the mesh's space once, instead of transforming all its vertices. The
    // w of 1 lets the origin take the translation, and the w of 0 keeps it out of the direction.
    const glm::mat4 toLocal = glm::inverse(pick * GetWorldMatrix());
    const glm::vec3 origin(toLocal * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    const glm::vec3 direction(toLocal * glm::vec4(vector, 0.0f));
    float nearest = std::numeric_limits<float>::max();
    const std::vector<glm::vec3>& positions = m_mesh->positions;
    const std::vector<std::uint16_t>& indices = m_mesh->indices;
    // An incomplete last triple is left out: 7 indices give two triangles.
    for (std::size_t index = 0; index + 2 < indices.size(); index += 3)
    {
        // A triangle that points past the vertices is skipped, and the rest are still tested.
        if (indices[index + 2] >= positions.size() || indices[index] >= positions.size() ||
            indices[index + 1] >= positions.size())
            continue;
        const float distance = IntersectTriangle(origin, direction, positions[indices[index]],
                                                 positions[indices[index + 1]], positions[indices[index + 2]]);
        if (distance >= 0.0f && distance < nearest)
            nearest = distance;
    }
    // An untouched maximum means nothing was hit, which callers see as -1.
    return nearest == std::numeric_limits<float>::max() ? -1.0f : nearest;
}

void CProvinceObject::DrawProvinceMesh(CGraphicsDevice& device)
{
    // The draw uses no indices, yet its count comes from the index list, so the buffer must hold
    // one vertex per index, in index order. The world transform is left to the caller.
    if (m_mesh && m_mesh->vertices)
        device.DrawPrimitive(EPrimitiveType::kTriangleList, *m_mesh->vertices, kPositionLayout, 0,
                             static_cast<int>(m_mesh->indices.size() / 3));
}

CProvinceWaterObject::CProvinceWaterObject(C3dObjectType* type, CGraphics& graphics, CPoint<int> anchor,
                                           int provinceId)
    : CProvinceCollisionObject(type, graphics, anchor, provinceId)
{
    ++g_waterObjects;
}

CProvinceWaterObject::~CProvinceWaterObject()
{
    --g_waterObjects;
}

int CProvinceWaterObject::GetLiveCount()
{
    return g_waterObjects;
}

void CProvinceWaterObject::DrawProvinceMesh(CGraphicsDevice& device)
{
    const auto* type = dynamic_cast<const CProvinceWaterType*>(GetVisualType());
    if (!type)
        return;
    // The anchor plays no part in drawing: the square lies around the world's origin, and the
    // identity stays set on the device afterwards.
    device.SetTransform(kTransformWorld, glm::mat4(1.0f));
    type->DrawSquare(device);
}

// The device draws no indexed lists: the square is kept as its two
// triangles, the index list applied.
void CProvinceWaterType::Load(CGraphics& graphics)
{
    // Six corners of 12 bytes make a buffer of 72 bytes. The device must already exist, as its
    // pointer is used unchecked.
    std::array<glm::vec3, kSquareIndices.size()> triangles;
    for (std::size_t index = 0; index < kSquareIndices.size(); ++index)
        triangles[index] = kSquareCorners[kSquareIndices[index]];
    CGraphicsDevice& device = *graphics.GetDevice();
    m_square.m_managed = false;
    m_square.m_vertexBuffer = device.CreateVertexBuffer(triangles.data(), static_cast<int>(sizeof(triangles)));
    m_square.CreateIndexBuffer(device, static_cast<int>(kSquareIndices.size()), true);
}

// DrawSquare tests the vertex buffer, so it draws nothing from here until the next Load.
void CProvinceWaterType::Unload(CGraphics&)
{
    m_square.m_vertexBuffer.reset();
    m_square.m_indexBuffer.reset();
}

void CProvinceWaterType::DrawSquare(CGraphicsDevice& device) const
{
    if (m_square.m_vertexBuffer)
        device.DrawPrimitive(EPrimitiveType::kTriangleList, *m_square.m_vertexBuffer, kPositionLayout, 0,
                             m_square.m_primitiveCount);
}

// The caller owns the new type; a keyword of neither kind gives null.
CObjectType* CreateProvinceObjectType(int keyword)
{
    if (keyword == kKeywordProvinceType)
        return new CProvinceType();
    if (keyword == kKeywordProvinceWaterType)
        return new CProvinceWaterType();
    return nullptr;
}
