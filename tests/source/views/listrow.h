#pragma once

#include <stdexcept>

#include "morvanelib/gui/guilistbox.h"

// The row of the list at the place, of the row class; throws for none.
template <class TRow>
TRow& GetListRow(const CGuiListbox& list, int index)
{
    const auto* node = list.GetRows().GetHead();
    for (int step = 0; node != nullptr && step < index; ++step)
        node = node->next;
    if (node == nullptr)
        throw std::out_of_range("no such row");
    return dynamic_cast<TRow&>(*node->value);
}
