/*
 * Lists the items for sale and carries out a purchase once it is confirmed. A successful purchase
 * is followed by a refresh of the account and then, if still in view, of the list.
 */
#include "source/store/microavailableitemstab.h"

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "source/store/microitemmember.h"
#include "source/store/microtransactioninterface.h"
#include "source/store/storeclient.h"
#include "source/store/storerows.h"

CGuiListbox* CMicroAvailableItemsTab::GetList() const
{
    return GetWindow() != nullptr ? GetWindow()->GetListbox("items_list") : nullptr;
}

void CMicroAvailableItemsTab::Reload()
{
    ReloadStoreRows<CMicroItemMember>(*this, "items_list", EStoreList::FOR_SALE);
}

CTextLine CMicroAvailableItemsTab::GetTooltip(const CGuiObject* widget) const
{
    return GetStoreRowTooltip<CMicroItemMember>(GetList(), widget);
}

void PurchaseItem(CMicroAvailableItemsTab& tab, const CMicroItem& item)
{
    CMicrotransactionInterface& store = tab.GetStore();
    const SStoreAnswer answer = StoreBuy(store.GetEntries(), tab.GetAccount().ticket, item);
    if (answer.code != STORE_NO_ERROR) {
        store.ShowFailure(answer.code, answer.text);
        return;
    }
    tab.SetStatus(StoreText("ME_PURCHASE_SUCCESSFUL"));
    store.RefreshAccount();
    // The refresh can fail with a lost sign-in and move the store to the sign-in tab; the list is
    // then left alone.
    if (store.GetCurrentTab() == CMicrotransactionInterface::kForSaleTab)
        tab.Reload();
}
