#pragma once

#include "source/store/microitemstab.h"

class CGuiListbox;

// The for-sale tab: one row per item the account may buy, in "items_list".
class CMicroAvailableItemsTab : public CMicroItemsTab
{
public:
    using CMicroItemsTab::CMicroItemsTab;

    void Reload() override;
    CTextLine GetTooltip(const CGuiObject* widget) const override;

private:
    CGuiListbox* GetList() const;
};

// Buys the item, then shows the new credits and list; a failure shows in the
// store's status.
void PurchaseItem(CMicroAvailableItemsTab& tab, const CMicroItem& item);
