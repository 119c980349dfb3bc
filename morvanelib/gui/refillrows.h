#pragma once

#include <cstddef>
#include <vector>

#include "morvanelib/core/list.h"
#include "morvanelib/gui/listbox.h"

// Puts count rows in the list and keeps the rows it holds, as a row's window
// costs far more to build than to fill: the k-th row held is shown item k by
// show(row, k), missing rows are made by make(k) and the rows left over go
// as DeleteAll's do. Every row the list holds must be a TRow.
template <typename TRow, typename T, typename TDeletePolicy, typename TMake, typename TShow>
void RefillRows(CListbox<T, TDeletePolicy>& list, std::size_t count, TMake make, TShow show)
{
    std::vector<TRow*> held;
    for (auto* node = list.GetRows().GetHead(); node; node = node->next)
        held.push_back(static_cast<TRow*>(node->value));
    list.RemoveAll();
    CList<T*> leftover;
    for (std::size_t index = count; index < held.size(); ++index)
        leftover.AddTail(held[index]);
    TDeletePolicy::Delete(leftover);
    for (std::size_t index = 0; index < count; ++index) {
        if (index < held.size())
            show(*held[index], index);
        list.AddItem(index < held.size() ? held[index] : make(index), false);
    }
    list.Layout();
}
