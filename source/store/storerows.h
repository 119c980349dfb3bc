#pragma once

#include <vector>

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "source/app/kovgui.h"
#include "source/app/kovidler.h"
#include "source/store/microitemstab.h"
#include "source/store/microtransactioninterface.h"
#include "source/store/storeclient.h"

// The rows of a tab's list, one per item of the store's list, made anew;
// a failed list leaves the list empty and tells why.
template <typename TRow, typename TTab>
void ReloadStoreRows(TTab& tab, const char* listName, EStoreList which)
{
    CMicrotransactionInterface& store = tab.GetStore();
    std::vector<CMicroItem> items;
    const SStoreAnswer answer = StoreGetItems(store.GetEntries(), tab.GetAccount().ticket, which, items);
    CGuiListbox* list = tab.GetWindow() != nullptr ? tab.GetWindow()->GetListbox(listName) : nullptr;
    if (list != nullptr)
        list->DeleteAll();
    if (answer.code != STORE_NO_ERROR) {
        store.ShowFailure(answer.code, answer.text);
        return;
    }
    if (list == nullptr)
        return;
    for (const CMicroItem& item : items)
        list->AddItem(new TRow(store.GetIdler().GetGui(), item, tab), false);
    list->Layout();
    if (tab.GetWindow()->IsVisible())
        tab.GetWindow()->Show();
}

// The tooltip of the first row of the list that holds the widget.
template <typename TRow>
CTextLine GetStoreRowTooltip(const CGuiListbox* list, const CGuiObject* widget)
{
    if (list == nullptr)
        return {};
    for (auto* node = list->GetRows().GetHead(); node != nullptr; node = node->next) {
        const auto* row = dynamic_cast<const TRow*>(node->value);
        if (row != nullptr && row->Owns(widget))
            return row->GetTooltip(widget);
    }
    return {};
}
