#pragma once

#include <vector>

#include "morvanelib/gui/scrollrange.h"

// Values that keep one total, each on its own range's grid (per mille): when
// one is set, the others give or take the difference. Entries are numbered
// in the order they were added.
class CBalancingModel
{
public:
    void AddEntry(const CScrollRange& range, int value);
    // Scales the entries toward the total, then evens out by whole steps.
    void SetTotal(int total);
    // The value the entry got, the others having moved to keep the total as
    // closely as their ranges and steps allow.
    int SetValue(int index, int value);
    int Increase(int index, int amount);
    int Decrease(int index, int amount);
    // A locked entry is moved by nobody but itself.
    void SetLocked(int index, bool locked);

    int GetValue(int index) const { return m_entries.at(index).value; }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    int GetTotal() const { return m_total; }
    int GetSum() const;

private:
    struct CEntry
    {
        CScrollRange range;
        int value = 0;
        bool locked = false;
    };

    // Moves the entries the test admits by whole steps toward taking up the
    // difference; the difference left over.
    template <typename TAdmit>
    int Spread(int difference, TAdmit admit);
    int Place(const CScrollRange& range, long long value) const;

    std::vector<CEntry> m_entries;
    int m_total = 0;
};
