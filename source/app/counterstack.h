#pragma once

#include <glm/vec3.hpp>

#include "morvanelib/core/list.h"

class CUnit;

// The counter of a province's units on the map, one per marker category.
// Stands for the renderer's counter until it comes: it keeps its units and
// records where it stands and how it is shown.
class CCounterStack
{
public:
    // A unit is held once, however often it is added.
    void AddUnit(const CUnit* unit);
    void RemoveUnit(const CUnit* unit) { m_units.RemoveEvery(unit); }
    void RemoveAllUnits() { m_units.RemoveAll(); }
    int GetUnitCount() const { return m_units.GetSize(); }
    bool HasUnit(const CUnit* unit) const { return m_units.Contains(unit); }

    // The renderer rebuilds the counter from its units; here it is counted.
    void Refresh() { ++m_refreshCount; }
    int GetRefreshCount() const { return m_refreshCount; }
    void Show() { m_shown = true; }
    void Hide() { m_shown = false; }
    bool IsShown() const { return m_shown; }
    // With detail the counter shows its units one by one.
    void SetDetail(bool detail) { m_detail = detail; }
    bool HasDetail() const { return m_detail; }
    void SetPosition(const glm::vec3& position) { m_position = position; }
    const glm::vec3& GetPosition() const { return m_position; }

    // A shown counter is hit by a ray that passes within its pick radius.
    bool HitTest(const glm::vec3& origin, const glm::vec3& direction) const;

private:
    CList<const CUnit*> m_units;
    glm::vec3 m_position{0.0f};
    int m_refreshCount = 0;
    bool m_shown = false;
    bool m_detail = false;
};
