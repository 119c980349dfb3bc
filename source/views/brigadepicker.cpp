/*
 * Fills the "queue" listbox of a child window with one row per land brigade type the player's
 * country may build. A single observer is hooked to the sort buttons, so a press is told apart by
 * the button's name, which m_sort looks up. Show and each press that m_sort accepts rebuild the
 * whole list through SortList.
 */
#include "source/views/brigadepicker.h"

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/log/logstream.h"
#include "source/country/country.h"
#include "source/economy/buildabletypes.h"
#include "source/views/brigadeentries.h"
#include "source/views/playercountry.h"

bool IsPickableBrigade(const CCountry& country, const CSubUnitDefinition& type)
{
    return type.IsRegiment() && IsBuildableFor(country, type);
}

CBrigadePicker::CBrigadePicker(TInGameViewOwner& owner, const CString& windowType, CDivisionDesigner& designer)
    : CChildWindow(owner, windowType), m_designer(designer), m_sort(kBrigadeSortButtons, kBrigadeSortButtonCount),
      m_sortGlue(this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CBrigadePicker::OnSortButton)
{
    // Called from this body rather than earlier because m_sort and m_sortGlue, which BindWidgets
    // uses, exist only by now.
    BuildWindow();
}

void CBrigadePicker::BindWidgets(CFixedWindow& window)
{
    for (const CTypeSortButton& sort : m_sort) {
        if (TButton* button = window.GetButton(sort.name))
            button->AddObserver(&m_sortGlue);
    }
}

void CBrigadePicker::Show()
{
    SortList();
    CChildWindow::Show();
}

// A name the table lacks keeps the order there is, so that the list always
// has a comparator.
void CBrigadePicker::OnSortButton(CButton* button)
{
    const CString name = button != nullptr ? button->GetName() : CString();
    if (!m_sort.Press(name)) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "No brigade sort for button " << name.GetString() << "\n";
        return;
    }
    SortList();
}

void CBrigadePicker::SortList()
{
    CGuiListbox* list = GetWindow() != nullptr ? GetWindow()->GetListbox("queue") : nullptr;
    const CCountry* country = GetPlayerCountryRecord();
    // Tested before the rows are deleted, so that without a player country the list keeps what it
    // shows.
    if (list == nullptr || country == nullptr)
        return;
    list->DeleteAll();
    for (const CSubUnitDefinition* type : m_sort.Sort(*country, IsPickableBrigade))
        list->AddItem(new CPossibleBrigadeEntry(GetOwner(), *type, *this), true);
}
