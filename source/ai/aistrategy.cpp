#include "source/ai/aistrategy.h"

#include "source/game/gamestate.h"
#include "source/map/province.h"

namespace
{

// Highest value first; a new entry goes after those of the same value.
void InsertByValue(CList<CAIStrategy::CCountryGoal>& goals, const CAIStrategy::CCountryGoal& goal)
{
    for (auto* node = goals.GetHead(); node; node = node->next) {
        if (node->value.value < goal.value) {
            goals.InsertBefore(goal, node);
            return;
        }
    }
    goals.AddTail(goal);
}

} // namespace

void CAIStrategy::AddGoal(CList<CCountryGoal>& goals, const CCountryTag& tag, int value, int bound) const
{
    if (tag == m_tag || value == 0)
        return;
    CCountryGoal goal{tag, value};
    for (auto* node = goals.GetHead(); node; node = node->next) {
        if (node->value.country == tag) {
            goal.value += node->value.value;
            goals.RemoveNode(node);
            break;
        }
    }
    if (goal.value < 1)
        return;
    InsertByValue(goals, goal);
    while (goals.GetSize() > bound)
        goals.RemoveTail();
}

void CAIStrategy::AddConquerProvince(int province, int weight)
{
    const CProvince* found = GetCurrentGameState().GetProvince(province);
    if (found && found->GetOwner() == m_tag)
        return;
    if (m_conquer.GetSize() < (m_kind == kConquerorKind ? 60 : 40))
        m_conquer.AddTail({province, weight});
}
