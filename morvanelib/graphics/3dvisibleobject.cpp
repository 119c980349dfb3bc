/*
 * Answers drawing, part, box, view and ray queries by passing them to the visual type the object
 * points at, with a neutral answer when there is none. Ray queries are first carried into the
 * object's own space, so the type gets the ray relative to itself.
 */
#include "morvanelib/graphics/3dvisibleobject.h"

#include <glm/matrix.hpp>

#include "morvanelib/graphics/3dobjecttype.h"
#include "morvanelib/graphics/matrixoperations.h"

namespace
{
// Below this the view looks down enough for the ray to go straight down.
constexpr float kDownwardView = -0.01f;
} // namespace

C3dVisibleObject::C3dVisibleObject(C3dObjectType* type) : m_visualType(type)
{
    SetObjectType(type);
}

void C3dVisibleObject::Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float time,
                            short frame, int extra)
{
    // Runs before the type is tested, so an object without one is still updated when drawn.
    Update();
    if (m_visualType)
        m_visualType->Draw(graphics, device, world, time, frame, extra);
}

void C3dVisibleObject::DrawAlternate(CGraphics& graphics, int value)
{
    if (m_visualType)
        m_visualType->DrawPlain(graphics, value);
}

std::vector<CMeshPart>* C3dVisibleObject::GetParts() const
{
    return m_visualType ? m_visualType->GetParts() : nullptr;
}

// The ray is taken into the object's space through the inverse of world x
// pick matrix.
float C3dVisibleObject::HitTest(float, float, const glm::mat4& pick, const glm::vec3& vector, void* passed,
                                bool flag) const
{
    if (!m_visualType)
        return 0.0f;
    glm::mat4 product;
    MatrixMultiply(GetWorldMatrix(), product, pick);
    const glm::mat4 inverse = glm::inverse(product);
    // The inverse's fourth column is where the origin lands in object space. Without the flag the
    // ray starts there and the vector gives its direction.
    glm::vec3 origin(inverse[3]);
    glm::vec3 direction = vector;
    if (flag)
    {
        origin = vector;
        TransformPointNoDivide(origin, inverse);
        // Picks one of two fixed directions: -0.02 gives straight down, while -0.01 itself or
        // anything above gives +z.
        const float along = glm::dot(inverse[1], glm::vec4(glm::vec3(pick[3]), 0.0f));
        direction = along < kDownwardView ? glm::vec3(0.0f, -1.0f, 0.0f) : glm::vec3(0.0f, 0.0f, 1.0f);
    }
    else
    {
        // The 3x3 part leaves out the translation, as a direction must turn and scale but not
        // move.
        Vector3Transform(direction, glm::mat3(inverse));
    }
    return m_visualType->Intersect(origin, direction, passed, flag);
}

bool C3dVisibleObject::SetText(const CString& text)
{
    m_text = text;
    return true;
}

void C3dVisibleObject::SetTintColor(std::uint32_t color)
{
    C3dObject::SetTintColor(color);
    if (std::vector<CMeshPart>* parts = GetParts())
    {
        for (CMeshPart& part : *parts)
            part.tintColor = color;
    }
}

glm::vec4 C3dVisibleObject::GetBoxMax() const
{
    return m_visualType ? m_visualType->GetBoxMax() : glm::vec4(0.0f);
}

glm::vec4 C3dVisibleObject::GetBoxMin() const
{
    return m_visualType ? m_visualType->GetBoxMin() : glm::vec4(0.0f);
}

bool C3dVisibleObject::IsInView(const CCamera* camera) const
{
    if (!C3dObject::IsInView(camera))
        return false;
    // Without a type the base test alone decides.
    return !m_visualType || m_visualType->IsInView(camera, GetWorldMatrix());
}
