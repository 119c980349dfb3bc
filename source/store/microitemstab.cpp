/*
 * Gives the store's tabs and rows their shared helpers for texts, status and account.
 */
#include "source/store/microitemstab.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/instanttextbox.h"
#include "source/common/localisedtext.h"
#include "source/store/microtransactioninterface.h"

CMicroAccount CMicroItemsTab::GetAccount() const
{
    return m_store.GetAccount();
}

void CMicroItemsTab::SetStatus(const CString& text) const
{
    // Written to the store window, not to the tab's sub-window, so the message does not depend on
    // which tab sent it.
    SetStoreText(m_store.GetWindow(), "status_label", text);
}

void SetStoreText(CFixedWindow* window, const char* name, const CString& text)
{
    // A layout without the window or the box just goes without the text.
    if (CInstantTextBox* box = window != nullptr ? window->GetInstantTextBox(name) : nullptr)
        box->SetText(text);
}

CString StoreText(const char* key)
{
    return GetLocalisedText(CSourceLocation("store", __LINE__), key);
}

CTextLine GetItemNameTooltip(const CMicroItem& item)
{
    CTextLine line;
    line.text = item.name;
    line.second = item.desc;
    return line;
}
