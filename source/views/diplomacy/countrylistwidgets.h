#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "morvanelib/core/list.h"
#include "morvanelib/core/point.h"
#include "morvanelib/gui/guilistbox.h"
#include "source/country/countrytag.h"

class CContinent;
class CCountry;
class CFixedWindow;
class CGui;
class CKovGui;
class CString;
class TButton;

// A position type of the layouts; a missing one is logged once a name and
// stands at (0, 0).
CPoint<int> ReadPosition(const CGui* gui, const char* name);

// The existing countries, by index, that the test keeps.
std::vector<CCountryTag> ExistingCountries(const std::function<bool(const CCountry&)>& keep);

// One "continent_button" per continent but the lakes, captioned with its
// name and added to the window as "cont_button_<k>" (k counting the lakes);
// placed from the position types "<prefix>continent_offset", "_start" and
// "_end". Stops at the first button the GUI cannot make.
std::vector<std::pair<CContinent*, TButton*>> AddContinentButtons(CKovGui* gui, CFixedWindow& window,
                                                                  const CString& prefix);

// Replaces the listbox's rows by one TRow(gui, country, view) per country,
// in list order.
template <typename TRow, typename TView>
void FillCountryRows(CGuiListbox& list, CGui* gui, const CList<CCountryTag>& countries, TView* view)
{
    list.DeleteAll();
    for (const auto* node = countries.GetHead(); node; node = node->next)
        list.AddItem(new TRow(gui, node->value, view), false);
    list.Layout();
}

// Marks the chosen row selected and every other row not; each row's
// SetSelected unchecks its check box.
template <typename TRow>
void MarkChosenRow(const CGuiListbox& list, TRow* chosen)
{
    for (const auto* node = list.GetRows().GetHead(); node; node = node->next) {
        if (auto* row = dynamic_cast<TRow*>(node->value))
            row->SetSelected(row == chosen);
    }
}
