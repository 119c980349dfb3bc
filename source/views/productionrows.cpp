/*
 * Fills the rows of the production lists, each of which boils its object down to one line of text
 * for the shared base row. Only the convoy row reacts to a click, by handing its convoy to the
 * details window.
 */
#include "source/views/productionrows.h"

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/instanttextbox.h"
#include "source/country/countrydatabase.h"
#include "source/diplomacy/traderoute.h"
#include "source/economy/construction.h"
#include "source/economy/convoy.h"
#include "source/map/province.h"
#include "source/views/convoydetails.h"

namespace
{

const char* const kRowType = "production_name_row";

CString GetProvinceName(const CProvince* province)
{
    return province != nullptr ? province->GetName() : CString();
}

CString GetConvoyName(const CConvoy& convoy)
{
    // A missing province gives an empty name, but the dash stays.
    return GetProvinceName(convoy.GetStartProvince()) + " - " + GetProvinceName(convoy.GetEndProvince());
}

} // namespace

CProductionNameRow::CProductionNameRow(CGui* gui, const CString& name)
    : CStandardlistboxItem(gui, nullptr, CString(kRowType))
{
    // A layout without the window or the text box leaves a row that shows no name.
    if (CFixedWindow* window = GetWindow()) {
        if (CInstantTextBox* text = window->GetInstantTextBox("name"))
            text->SetText(name);
    }
}

CBuildQueueEntry::CBuildQueueEntry(CGui* gui, const CConstruction& item) : CProductionNameRow(gui, item.GetName()) {}

CTradeItem::CTradeItem(CGui* gui, const CTradeRoute& route)
    : CProductionNameRow(gui, CCountryDataBase::GetNameText(route.GetFrom()) + " - " +
                                  CCountryDataBase::GetNameText(route.GetTo()))
{
}

// The row keeps plain pointers to the convoy and the details window, so both must outlive it.
CConvoyEntry::CConvoyEntry(CGui* gui, CConvoy& convoy, CConvoyDetails& details)
    : CProductionNameRow(gui, GetConvoyName(convoy)), m_convoy(&convoy), m_details(&details),
      m_glue(this, &CConvoyEntry::OnClick)
{
    if (CFixedWindow* window = GetWindow()) {
        if (TButton* open = window->GetButton("open"))
            open->AddObserver(&m_glue);
    }
}

void CConvoyEntry::OnClick()
{
    // The convoy is set first so that the window opens on the one clicked.
    m_details->SetConvoy(*m_convoy);
    m_details->Show();
}
