#include "source/app/counterstack.h"

#include <glm/geometric.hpp>

namespace {

// Half the size of a counter, in map pixels.
constexpr float kPickRadius = 1.0f;

} // namespace

void CCounterStack::AddUnit(const CUnit* unit)
{
    if (!m_units.Contains(unit))
        m_units.AddTail(unit);
}

bool CCounterStack::HitTest(const glm::vec3& origin, const glm::vec3& direction) const
{
    const float length = glm::dot(direction, direction);
    if (!m_shown || length <= 0.0f)
        return false;
    // The point of the ray nearest the counter, never behind the origin.
    const float along = glm::dot(m_position - origin, direction) / length;
    const glm::vec3 nearest = origin + direction * (along > 0.0f ? along : 0.0f);
    const glm::vec3 offset = m_position - nearest;
    return glm::dot(offset, offset) <= kPickRadius * kPickRadius;
}
