/*
 * Supplies the land brigade parts of the shared type builder: the sort buttons, the filter for
 * pickable types, the rows and the texts of the selected brigade. A row's click comes back through
 * SelectType, and the panel then shows that type. The reserves box is read whenever IsReserve is
 * asked, so toggling it only has to invalidate the panel.
 */
#include "source/views/brigadebuilder.h"

#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "source/country/country.h"
#include "source/units/subunit.h"
#include "source/views/brigadeentries.h"
#include "source/views/brigadepicker.h"
#include "source/views/brigadesort.h"
#include "source/views/ingameviewowner.h"
#include "source/views/subunitphoto.h"
#include "source/views/widgetstate.h"

CBrigadeBuilder::CBrigadeBuilder(TInGameViewOwner& owner, const CString& windowType)
    : CUnitTypeBuilder(owner, windowType, {kBrigadeSortButtons, kBrigadeSortButtonCount, false, IsPickableBrigade}),
      m_reservesGlue(this, nullptr, &CBrigadeBuilder::OnReservesToggled, &CBrigadeBuilder::OnReservesToggled)
{
    // Called here and not in the base constructor, where virtual calls would not reach this
    // class's BindWidgets and m_reservesGlue would not exist yet.
    BuildWindow();
}

void CBrigadeBuilder::BindWidgets(CFixedWindow& window)
{
    CUnitTypeBuilder::BindWidgets(window);
    if (CCheckBox* box = window.GetCheckBox("as_reserves"))
        box->AddObserver(&m_reservesGlue);
}

CStandardlistboxItem* CBrigadeBuilder::MakeRow(const CSubUnitDefinition& type)
{
    return new CPossibleSingleBrigadeEntry(GetOwner(), type, *this);
}

// A missing window or box counts as an ordinary brigade.
bool CBrigadeBuilder::IsReserve() const
{
    const CCheckBox* box = GetWindow() != nullptr ? GetWindow()->GetCheckBox("as_reserves") : nullptr;
    return box != nullptr && box->IsChecked();
}

// Null when the window is missing or is of another kind; both callers test for it.
CFixedWindow* CBrigadeBuilder::GetSelectedWindow() const
{
    return GetWindow() != nullptr
               ? dynamic_cast<CFixedWindow*>(GetWindow()->GetWindow(CString("selected_brigade_window")))
               : nullptr;
}

// A type must be selected before this runs, as GetSelectedType is dereferenced without a test.
void CBrigadeBuilder::ShowPanel(const CCountry& country, const CSubUnit& unit)
{
    CFixedWindow* selected = GetSelectedWindow();
    if (selected == nullptr)
        return;
    SetSubUnitPhoto(selected->GetIcon("selected_brigade_photo"), country.GetCountryTag(), unit);
    SetWindowText(*selected, "selected_brigade_label", GetModelLabel(*GetSelectedType(), unit));
    SetWindowText(*selected, "selected_brigade_description", unit.GetSizeText());
}

// Only the two texts are blanked; the photo is left as it was.
void CBrigadeBuilder::ClearPanel()
{
    if (CFixedWindow* selected = GetSelectedWindow()) {
        SetWindowText(*selected, "selected_brigade_label", CString());
        SetWindowText(*selected, "selected_brigade_description", CString());
    }
}
