#pragma once

#include <memory>

#include "morvanelib/core/list.h"
#include "source/units/subunitdefinition.h"
#include "source/views/diplomacy/countrylistsort.h"

class CString;

// Orders the land types of the brigade lists by one value: inserted with
// InsertSorted, the largest comes first, or the smallest when inverted;
// equal values keep their order.
class CBrigadeSortInterface
{
public:
    explicit CBrigadeSortInterface(bool inverted) : m_inverted(inverted) {}
    virtual ~CBrigadeSortInterface() = default;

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

class CPrioComparator : public CBrigadeSortInterface
{
public:
    using CBrigadeSortInterface::CBrigadeSortInterface;

protected:
    int GetValue(const CSubUnitDefinition& type) const override { return type.GetPriority(); }
};

// By one statistic's stored thousandths.
class CStatisticComparator : public CBrigadeSortInterface
{
public:
    CStatisticComparator(ESubUnitStatistic statistic, bool inverted)
        : CBrigadeSortInterface(inverted), m_statistic(statistic)
    {
    }

protected:
    int GetValue(const CSubUnitDefinition& type) const override { return type.GetStatistic(m_statistic).GetRaw(); }

private:
    ESubUnitStatistic m_statistic;
};

// The brigade lists' sort buttons, in the order their names are tested.
inline constexpr int kBrigadeSortButtonCount = 19;
extern const char* const kBrigadeSortButtons[kBrigadeSortButtonCount];

// The comparator of the button's place in kBrigadeSortButtons; null for a
// place outside it.
std::unique_ptr<CBrigadeSortInterface> MakeBrigadeComparator(int button, bool inverted);
// The place of the button's name in kBrigadeSortButtons; -1 for none.
int FindBrigadeSortButton(const CString& name);
