/*
 * Shows one item for sale and takes the player from its "buy" button to a purchase. The button
 * does not buy at once: it hands a confirmation dialog to the idler, and only agreeing there calls
 * the for-sale tab's purchase. Row and dialog each hold their own copy of the item.
 */
#include "source/store/microitemmember.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "source/app/kovidler.h"
#include "source/common/localisedtext.h"
#include "source/frontend/frontendview.h"
#include "source/store/microavailableitemstab.h"
#include "source/store/microtransactioninterface.h"

CMicroItemMember::CMicroItemMember(CGui* gui, const CMicroItem& item, CMicroAvailableItemsTab& tab)
    : CStandardlistboxItem(gui, nullptr, "micro_avail_member"), m_item(item),
      m_buyGlue(this, &CMicroItemMember::OnBuy), m_tab(tab)
{
    SetStoreText(GetWindow(), "name_label", item.name);
    SetStoreText(GetWindow(), "price_label", CString::FromInt(item.price));
    BindButton(GetWindow(), "buy", &m_buyGlue);
    if (TButton* body = GetWindow() != nullptr ? GetWindow()->GetButton("member_button") : nullptr;
        body != nullptr && tab.GetAccount().credits < item.price)
        body->Disable();
}

CMicroItemMember::~CMicroItemMember()
{
    // The glue is a member of this row, so the button must let go of it before the row dies.
    UnbindButton(GetWindow(), "buy", &m_buyGlue);
}

CTextLine CMicroItemMember::GetTooltip(const CGuiObject* widget) const
{
    const CString name = widget != nullptr ? widget->GetName() : CString();
    if (name == "name_label" || name == "member_button")
        return GetItemNameTooltip(m_item);
    CTextLine line;
    if (name == "buy")
        line.text = StoreText("ME_CLICK_BUY");
    return line;
}

void CMicroItemMember::OnBuy()
{
    CKovIdler& idler = m_tab.GetStore().GetIdler();
    // The dialog gets the store, not this row or its tab, since either may be replaced while the
    // question is open.
    idler.AddUpdateable(std::make_unique<CBuyConfirm>(idler, m_tab.GetStore(), m_item));
}

CBuyConfirm::CBuyConfirm(CKovIdler& idler, CMicrotransactionInterface& store, const CMicroItem& item)
    : CKovDialog(idler, "DefaultDialog"), m_store(store), m_item(item)
{
    SetTitle(StoreText("ME_BUY_ITEM"));
    SetDescription(GetLocalisedText(CSourceLocation("store", __LINE__), "ME_BUY_ITEM_DESC",
                                    {{"NAME", item.name}, {"CREDITS", CString::FromInt(item.price)}}));
    Show();
}

void CBuyConfirm::OnAgree()
{
    // Looked up only now; if there is no such tab nothing is bought, and the dialog still closes.
    if (auto* tab = dynamic_cast<CMicroAvailableItemsTab*>(m_store.GetTab(CMicrotransactionInterface::kForSaleTab)))
        PurchaseItem(*tab, m_item);
    MarkFinished();
}
