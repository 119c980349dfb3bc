/*
 * Lists the owned items and runs the download of one at a time. A row's button starts the
 * download, and Update then polls it, moving the row's progress or reporting the failure. Once the
 * file is written the list is reloaded, so that the item's new row looks for the file again.
 */
#include "source/store/micropurchaseditemstab.h"

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "source/store/microtransactioninterface.h"
#include "source/store/ownedmicroitemmember.h"
#include "source/store/storeclient.h"
#include "source/store/storerows.h"

CGuiListbox* CMicroPurchasedItemsTab::GetList() const
{
    return GetWindow() != nullptr ? GetWindow()->GetListbox("owned_items_list") : nullptr;
}

void CMicroPurchasedItemsTab::Reload()
{
    ReloadStoreRows<COwnedMicroItemMember>(*this, "owned_items_list", EStoreList::OWNED);
}

void CMicroPurchasedItemsTab::Update()
{
    const CStoreDownload::SPoll poll = m_download.Poll(GetStore().GetGameFolder());
    switch (poll.state) {
    case CStoreDownload::NONE:
        return;
    case CStoreDownload::RUNNING:
        SetProgress(poll.item.id, poll.progress);
        return;
    case CStoreDownload::WRITTEN:
        SetProgress(poll.item.id, 1.0f);
        Reload();
        return;
    case CStoreDownload::FAILED:
        SetStatus(StoreText("ME_ERROR") + poll.error);
        return;
    }
}

void CMicroPurchasedItemsTab::SetProgress(const CString& id, float fraction) const
{
    const CGuiListbox* list = GetList();
    if (list == nullptr)
        return;
    // Rows are matched by id because a reload during the download replaces them; a row pointer
    // kept from the start could be stale.
    for (auto* node = list->GetRows().GetHead(); node != nullptr; node = node->next)
        if (auto* row = dynamic_cast<COwnedMicroItemMember*>(node->value); row != nullptr && row->GetItem().id == id)
            row->SetProgress(fraction);
}

CTextLine CMicroPurchasedItemsTab::GetTooltip(const CGuiObject* widget) const
{
    return GetStoreRowTooltip<COwnedMicroItemMember>(GetList(), widget);
}

void CMicroPurchasedItemsTab::StartDownload(const CMicroItem& item)
{
    const CStoreLibrary* library = GetStore().GetLibrary();
    CString error;
    // A refused start reports its reason; without a library nothing starts and the status stays as
    // it was.
    if (library != nullptr && !m_download.Start(GetAccount(), item, *library, error))
        SetStatus(StoreText("ME_ERROR") + error);
}
