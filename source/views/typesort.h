#pragma once

#include <memory>
#include <vector>

#include "source/units/subunitdefinition.h"

class CCountry;
class CString;

// Orders the types of a builder's list by one value: inserted with
// InsertSorted, the largest comes first, or the smallest when inverted;
// equal values keep their order.
class CTypeSortInterface
{
public:
    explicit CTypeSortInterface(bool inverted) : m_inverted(inverted) {}
    virtual ~CTypeSortInterface() = default;

    bool Compare(const CSubUnitDefinition* a, const CSubUnitDefinition* b) const
    {
        return m_inverted ? GetValue(*a) > GetValue(*b) : GetValue(*a) < GetValue(*b);
    }
    bool operator()(const CSubUnitDefinition* a, const CSubUnitDefinition* b) const { return Compare(a, b); }

protected:
    virtual int GetValue(const CSubUnitDefinition& type) const = 0;

private:
    bool m_inverted;
};

class CPrioComparator : public CTypeSortInterface
{
public:
    using CTypeSortInterface::CTypeSortInterface;

protected:
    int GetValue(const CSubUnitDefinition& type) const override { return type.GetPriority(); }
};

// By one statistic's stored thousandths.
class CStatisticComparator : public CTypeSortInterface
{
public:
    CStatisticComparator(ESubUnitStatistic statistic, bool inverted)
        : CTypeSortInterface(inverted), m_statistic(statistic)
    {
    }

protected:
    int GetValue(const CSubUnitDefinition& type) const override { return type.GetStatistic(m_statistic).GetRaw(); }

private:
    ESubUnitStatistic m_statistic;
};

// Sorts by the priority rather than a statistic.
inline constexpr ESubUnitStatistic kSortByPriority = kSubUnitStatisticCount;

// A sort button of a type list: its name, what it sorts by and the keys of
// its tooltip's two texts.
struct CTypeSortButton
{
    const char* name;
    ESubUnitStatistic statistic;
    const char* title;
    const char* description;
};

// The sort state of a type list: its buttons, the comparator of the last
// press (by priority at first) and each button's next direction, which
// alternates with each of its own presses unless the list always sorts
// largest first.
class CTypeListSort
{
public:
    CTypeListSort(const CTypeSortButton* buttons, int count, bool alternates = true);

    // Takes the button's comparator in its direction and flips it; a name
    // that is no button of the list keeps the comparator there is.
    bool Press(const CString& name);
    // Null for a name that is no button of the list.
    const CTypeSortButton* Find(const CString& name) const;
    const CTypeSortButton* begin() const { return m_buttons; }
    const CTypeSortButton* end() const { return m_buttons + m_count; }

    // The database's types that the filter takes, ordered by the country's
    // current definitions of them.
    std::vector<const CSubUnitDefinition*> Sort(const CCountry& country,
                                                bool (*filter)(const CCountry&, const CSubUnitDefinition&)) const;

private:
    const CTypeSortButton* m_buttons;
    int m_count;
    bool m_alternates;
    std::vector<bool> m_inverted;
    std::unique_ptr<CTypeSortInterface> m_comparator;
};
