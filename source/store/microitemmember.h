#pragma once

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "source/app/kovdialog.h"
#include "source/common/textline.h"
#include "source/store/microitem.h"

class CMicroAvailableItemsTab;

// A row of the for-sale list, of the row type "micro_avail_member": the
// item's name and price and its "buy" button. An item dearer than the
// account's credits has its "member_button" disabled.
class CMicroItemMember : public CStandardlistboxItem
{
public:
    CMicroItemMember(CGui* gui, const CMicroItem& item, CMicroAvailableItemsTab& tab);
    ~CMicroItemMember() override;

    CTextLine GetTooltip(const CGuiObject* widget) const;
    void OnBuy();

private:
    CMicroItem m_item;
    CButtonObserverGlue<CMicroItemMember> m_buyGlue;
    CMicroAvailableItemsTab& m_tab;
};

class CMicrotransactionInterface;

// The purchase confirmation: agreeing buys the item on the store's for-sale
// tab of that moment, as a reload of the store makes new tabs.
class CBuyConfirm : public CKovDialog
{
public:
    CBuyConfirm(CKovIdler& idler, CMicrotransactionInterface& store, const CMicroItem& item);

    void OnAgree() override;

private:
    CMicrotransactionInterface& m_store;
    CMicroItem m_item;
};
