/*
 * Keeps a group of stepped values at a common total by handing the difference between total and
 * sum to the entries that can still move. SetTotal first scales the entries in proportion, while
 * SetValue changes one entry and lets the others make up for it. Both place values on the range's
 * grid and then call Spread, which moves in whole steps. A remainder can stay when ranges, steps
 * or locks leave no useful move.
 */
#include "morvanelib/gui/balancingmodel.h"

#include <algorithm>
#include <cstdlib>

namespace
{

// Whole steps of the entry toward the share, kept within its range; a
// share under one step moves one step when that brings the sum nearer.
int StepsToward(int value, const CScrollRange& range, int share, int difference)
{
    // Division drops the fraction toward zero: with step 10, a share of 25 gives 2 steps and -25
    // gives -2.
    int steps = share / range.step;
    // With step 10, a difference of 6 earns one step, since -4 is nearer to zero than 6; a
    // difference of 5 does not, as the step would only turn it into -5.
    if (steps == 0 && 2LL * std::abs(difference) > range.step)
        steps = difference > 0 ? 1 : -1;
    const int room = steps > 0 ? (range.max - value) / range.step : (value - range.min) / range.step;
    return steps > 0 ? std::min(steps, room) : std::max(steps, -room);
}

} // namespace

void CBalancingModel::AddEntry(const CScrollRange& range, int value)
{
    m_entries.push_back({range, Place(range, value), false});
}

int CBalancingModel::Place(const CScrollRange& range, long long value) const
{
    // std::clamp needs its bounds in order, so a maximum below the minimum is raised to it.
    // Clamping in 64 bits comes before the narrowing to int.
    const long long clamped = std::clamp<long long>(value, range.min, std::max(range.min, range.max));
    return range.Snap(static_cast<int>(clamped));
}

int CBalancingModel::GetSum() const
{
    int sum = 0;
    for (const CEntry& entry : m_entries)
        sum += entry.value;
    return sum;
}

void CBalancingModel::SetTotal(int total)
{
    m_total = total;
    if (m_entries.empty())
        return;
    const long long sum = GetSum();
    const long long count = static_cast<long long>(m_entries.size());
    for (CEntry& entry : m_entries)
    {
        // Values 300 and 100 with a new total of 800 become 600 and 200 before snapping. A sum of
        // zero or less has no proportions to keep, so the total is split evenly.
        const long long share = sum > 0 ? entry.value * static_cast<long long>(total) / sum : total / count;
        entry.value = Place(entry.range, share);
    }
    // Locks are not consulted here: a new total may move each entry.
    Spread(m_total - GetSum(), [](int) { return true; });
}

int CBalancingModel::SetValue(int index, int value)
{
    CEntry& target = m_entries.at(index);
    target.value = Place(target.range, value);
    // What the unlocked others cannot take up falls back on the target. With steps of 10, a total
    // of 1000 and the only other entry locked at 400, asking for 700 leaves -100, and the target
    // returns to 600.
    int left = Spread(m_total - GetSum(), [&](int other) { return other != index && !m_entries[other].locked; });
    Spread(left, [&](int other) { return other == index; });
    return target.value;
}

int CBalancingModel::Increase(int index, int amount)
{
    return SetValue(index, GetValue(index) + amount);
}

int CBalancingModel::Decrease(int index, int amount)
{
    return SetValue(index, GetValue(index) - amount);
}

void CBalancingModel::SetLocked(int index, bool locked)
{
    m_entries.at(index).locked = locked;
}

// Each pass shares the difference among the entries that can move a step
// its way; every move shrinks it, so the passes end.
template <typename TAdmit>
int CBalancingModel::Spread(int difference, TAdmit admit)
{
    while (difference != 0)
    {
        std::vector<int> movable;
        for (int index = 0; index < GetCount(); ++index)
        {
            const CEntry& entry = m_entries[index];
            // The step test must stay ahead of StepsToward, which divides by the step.
            if (admit(index) && entry.range.step > 0 &&
                StepsToward(entry.value, entry.range, difference, difference) != 0)
                movable.push_back(index);
        }
        if (movable.empty())
            break;
        // A difference of 100 over three entries with step 10 gives a share of 33, so each moves
        // 30; the next pass gives the last 10 to the first entry that has room.
        const int share = difference / static_cast<int>(movable.size());
        for (int index : movable)
        {
            CEntry& entry = m_entries[index];
            // A single step can overshoot and turn the difference's sign within a pass. The old
            // share then points the wrong way and is replaced by 0, leaving only the single-step
            // rule.
            const bool sameWay = (share > 0) == (difference > 0);
            const int want = !sameWay ? 0 : (std::abs(share) < std::abs(difference) ? share : difference);
            const int steps = StepsToward(entry.value, entry.range, want, difference);
            entry.value += steps * entry.range.step;
            difference -= steps * entry.range.step;
            if (difference == 0)
                break;
        }
    }
    return difference;
}
