#pragma once

#include <list>
#include <map>

#include <glm/vec3.hpp>

#include "morvanelib/graphics/3dvisibleobject.h"

class CCounterObject;
class CUnit;

// The counters of one position of a province, drawn as a pile: collapsed,
// the top counter alone; expanded, up to six fanned out, the highest order
// key last. The province keeps one stack per position and decides what it
// holds and how it shows; the stack does not own its counters.
class CCounterStack : public C3dVisibleObject
{
public:
    static constexpr int kExpandedCount = 6;

    CCounterStack();

    // A unit already held keeps its first counter. A unit may be held
    // without a counter, where nothing is drawn.
    void AddCounter(const CUnit* unit, CCounterObject* counter);
    // A held unit's counter changes in its place among the others; null
    // leaves the unit held without one.
    void ReplaceCounter(const CUnit* unit, CCounterObject* counter);
    // Every place of the unit's counter goes; an unknown unit changes nothing.
    void RemoveUnit(const CUnit* unit);
    void RemoveAllUnits();
    // Keeps the units, without their counters.
    void DropCounters();
    // Stable: equal keys keep their order.
    void SortCounters();
    bool IsTopCounter(const CCounterObject* counter) const;
    void Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float time, short frame,
              int extra) override;

    bool HasUnit(const CUnit* unit) const { return m_units.count(unit) != 0; }
    int GetUnitCount() const { return static_cast<int>(m_units.size()); }
    CCounterObject* GetCounter(const CUnit* unit) const;
    const std::list<CCounterObject*>& GetCounters() const { return m_counters; }
    void SetExpanded(bool expanded) { m_expanded = expanded; }
    bool IsExpanded() const { return m_expanded; }
    glm::vec3 GetPosition3d() const { return glm::vec3(GetLocalMatrix()[3]); }

private:
    std::list<CCounterObject*> m_counters;
    std::map<const CUnit*, CCounterObject*> m_units;
    bool m_expanded = false;
};
