#pragma once

#include "morvanelib/gui/guilistbox.h"

class CGuiObject;

// The first row of the list, of the row class, that owns the widget (its
// OwnsWidget); null when none does or there is no list.
template <class TRow>
TRow* FindRowOwning(const CGuiListbox* list, const CGuiObject* widget)
{
    if (list == nullptr || widget == nullptr)
        return nullptr;
    for (const auto* node = list->GetRows().GetHead(); node; node = node->next) {
        auto* row = dynamic_cast<TRow*>(node->value);
        if (row != nullptr && row->OwnsWidget(widget))
            return row;
    }
    return nullptr;
}
