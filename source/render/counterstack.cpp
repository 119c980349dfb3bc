/*
 * Keeps a pile of counters twice: a map from unit to counter says who is held, and a list holds
 * the counters to draw. The map may hold null but the list must not, because sorting and drawing
 * dereference its entries. Drawing sorts the list first, which puts the top counter last.
 */
#include "source/render/counterstack.h"

#include <algorithm>

#include "source/render/counterobject.h"

namespace
{
const glm::vec3 kLift(0.0f, 2.0f, 0.0f);
const glm::vec3 kStep(-0.3f, 0.5f, 0.3f);
} // namespace

CCounterStack::CCounterStack() : C3dVisibleObject(nullptr) {}

void CCounterStack::AddCounter(const CUnit* unit, CCounterObject* counter)
{
    if (!m_units.emplace(unit, counter).second)
        return;
    if (counter)
        m_counters.push_back(counter);
}

void CCounterStack::ReplaceCounter(const CUnit* unit, CCounterObject* counter)
{
    const auto found = m_units.find(unit);
    if (found == m_units.end() || found->second == counter)
        return;
    const auto place = std::find(m_counters.begin(), m_counters.end(), found->second);
    // The unit was held without a counter, so the new one has no place to take over and goes to
    // the back until the next sort.
    if (place == m_counters.end())
        m_counters.push_back(counter);
    else
        *place = counter;
    // A null replacement has just been written into the list and must leave it before the next
    // sort or draw.
    m_counters.remove(nullptr);
    found->second = counter;
}

void CCounterStack::RemoveUnit(const CUnit* unit)
{
    const auto found = m_units.find(unit);
    if (found == m_units.end())
        return;
    if (found->second)
        m_counters.remove(found->second);
    m_units.erase(found);
}

void CCounterStack::RemoveAllUnits()
{
    m_counters.clear();
    m_units.clear();
}

void CCounterStack::SortCounters()
{
    m_counters.sort([](const CCounterObject* a, const CCounterObject* b) {
        return a->GetOrderKey() < b->GetOrderKey();
    });
}

bool CCounterStack::IsTopCounter(const CCounterObject* counter) const
{
    return !m_counters.empty() && m_counters.back() == counter;
}

void CCounterStack::DropCounters()
{
    m_counters.clear();
    for (auto& [unit, counter] : m_units)
        counter = nullptr;
}

CCounterObject* CCounterStack::GetCounter(const CUnit* unit) const
{
    const auto found = m_units.find(unit);
    return found == m_units.end() ? nullptr : found->second;
}

void CCounterStack::Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float time,
                         short frame, int extra)
{
    const int count = static_cast<int>(m_counters.size());
    const int drawn = m_expanded ? std::min(count, kExpandedCount) : 1;
    glm::vec3 position = glm::vec3(world[3]) + kLift;
    SortCounters();
    int index = 0;
    for (CCounterObject* counter : m_counters)
    {
        // Skips from the front, the lowest keys: of 8 counters an expanded pile skips 2 and a
        // collapsed one 7. Skipped counters do not move the position, so the first one drawn sits
        // at the lift.
        if (index++ < count - drawn)
            continue;
        glm::mat4 placed = world;
        placed[3] = glm::vec4(position, 1.0f);
        counter->Draw(graphics, device, placed, time, frame, extra);
        position += kStep;
    }
}
