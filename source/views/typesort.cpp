/*
 * Keeps which button a type list is sorted by and returns the filtered types in that order. A
 * press picks the comparator and turns that button's own direction. Sort then compares the
 * country's current definitions, since their values and not the database's decide, but hands back
 * the database's entries, found by key.
 */
#include "source/views/typesort.h"

#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "source/country/currentdefinition.h"
#include "source/units/subunitdatabase.h"
#include "source/views/diplomacy/countrylistsort.h"

namespace
{

// kSortByPriority equals the number of statistics, so it is no real one and must be caught before
// CStatisticComparator looks it up.
std::unique_ptr<CTypeSortInterface> MakeComparator(const CTypeSortButton& button, bool inverted)
{
    if (button.statistic == kSortByPriority)
        return std::make_unique<CPrioComparator>(inverted);
    return std::make_unique<CStatisticComparator>(button.statistic, inverted);
}

} // namespace

CTypeListSort::CTypeListSort(const CTypeSortButton* buttons, int count, bool alternates)
    : m_buttons(buttons), m_count(count), m_alternates(alternates), m_inverted(count, false),
      m_comparator(std::make_unique<CPrioComparator>(false))
{
}

const CTypeSortButton* CTypeListSort::Find(const CString& name) const
{
    for (const CTypeSortButton& button : *this) {
        if (name == button.name)
            return &button;
    }
    return nullptr;
}

bool CTypeListSort::Press(const CString& name)
{
    const CTypeSortButton* button = Find(name);
    if (button == nullptr)
        return false;
    const auto index = static_cast<std::size_t>(button - m_buttons);
    // The stored direction is used before it flips: the first press sorts largest first, the
    // second smallest first.
    m_comparator = MakeComparator(*button, m_inverted[index]);
    if (m_alternates)
        m_inverted[index] = !m_inverted[index];
    return true;
}

std::vector<const CSubUnitDefinition*> CTypeListSort::Sort(
    const CCountry& country, bool (*filter)(const CCountry&, const CSubUnitDefinition&)) const
{
    CList<const CSubUnitDefinition*> sorted;
    // Owns the definitions that the sorted list only points to, so it has to last until the keys
    // are read below; growing moves the unique_ptrs, not the definitions.
    std::vector<std::unique_ptr<CSubUnitDefinition>> current;
    const CSubUnitDataBase& database = GetSubUnitDataBase();
    for (int index = 0; index < database.GetCount(); ++index) {
        const CSubUnitDefinition& type = *database.GetByIndex(index);
        if (!filter(country, type))
            continue;
        int levelSum = 0;
        current.push_back(CreateCurrentDefinition(country, type, levelSum));
        InsertSorted(sorted, static_cast<const CSubUnitDefinition*>(current.back().get()), *m_comparator);
    }
    std::vector<const CSubUnitDefinition*> types;
    for (const auto* node = sorted.GetHead(); node; node = node->next) {
        if (const CSubUnitDefinition* type = database.GetSubUnit(node->value->GetKey()))
            types.push_back(type);
    }
    return types;
}
