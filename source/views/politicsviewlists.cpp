// The politics view's laws, occupation policies and the puppet and
// liberation choices, with their selection windows.
#include "source/views/politicsview.h"

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/windowtype.h"
#include "source/app/kovgui.h"
#include "source/country/country.h"
#include "source/country/countrycommands.h"
#include "source/economy/law.h"
#include "source/economy/occupation.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/views/lawentries.h"
#include "source/views/listrowowner.h"
#include "source/views/playercountry.h"
#include "source/views/policyentries.h"
#include "source/views/puppetentries.h"
#include "source/views/widgetstate.h"

namespace
{

const char kMainWindow[] = "country_politics";

// An enemy with a province that the player's country controls.
bool IsOccupiedEnemy(const CCountry& country, const CCountryTag& player)
{
    // Both tests are made before the walk, so a country that owns nothing or is no enemy of the
    // player costs no look at its provinces.
    if (country.GetNumberOfOwnedProvinces() == 0 || !country.IsEnemy(player))
        return false;
    const CCurrentGameState& state = GetCurrentGameState();
    // The list holds what the country owns, while the test asks who controls it. One province in
    // the player's hands settles the answer. A province the state cannot find is passed over.
    for (const auto* node = country.GetOwnedProvinces().GetHead(); node; node = node->next) {
        const CProvince* province = state.GetProvince(node->value);
        if (province != nullptr && province->GetController().GetIndex() == player.GetIndex())
            return true;
    }
    return false;
}

CGuiListbox* GetWindowListbox(const CFixedWindow* window, const char* name)
{
    // A missing window gives null without a RequireWidget call here, since the window type's name
    // could not be read from it. The callers run RequireWidget on the window themselves, so they
    // still notice its absence.
    CGuiListbox* list = window != nullptr ? window->GetListbox(name) : nullptr;
    return window != nullptr && RequireWidget(list, window->GetWindowType()->GetName(), name) ? list : nullptr;
}

// Looks for the row of type TRow that the widget belongs to and takes the tooltip from it. The
// line is written only when such a row is found, so several calls can be chained with || and a
// miss leaves the line as it was.
template <class TRow>
bool AskRow(CTextLine& line, const CGuiListbox* list, const CGuiObject* widget)
{
    const TRow* row = FindRowOwning<TRow>(list, widget);
    if (row != nullptr)
        line = row->GetTooltip(widget);
    return row != nullptr;
}

} // namespace

void CPoliticsView::BuildLawsList()
{
    CGuiListbox* list = GetListbox("laws_listbox");
    const CCountry* country = GetPlayerCountryRecord();
    CKovGui* gui = GetOwner().GetViewGui();
    if (!RequireWidget(list, kMainWindow, "laws_listbox") || country == nullptr || gui == nullptr)
        return;
    list->DeleteAll();
    // Counting starts at 1, so law group 0 gets no row: with four groups, rows are made for 1, 2
    // and 3. Each of these indices must yield a law, because the result is dereferenced at once.
    for (int index = 1; index < GetLawDataBase().GetNumberOfLawGroups(); ++index)
        list->AddItem(new CLawEntry(gui, *this, *country->GetLawFromIndex(index)), false);
    list->Layout();
    list->Show();
}

// Tells whether the list has gone stale. Each row's law is compared by address with the one the
// country now has in the same group, and one difference is enough. A missing or empty list gives
// false, so this does not ask for a first build.
bool CPoliticsView::RebuildsLaws(const CCountry& country) const
{
    const CGuiListbox* list = GetListbox("laws_listbox");
    for (const auto* node = list != nullptr ? list->GetRows().GetHead() : nullptr; node; node = node->next) {
        const auto* row = dynamic_cast<const CLawEntry*>(node->value);
        if (row != nullptr && country.GetLaw(*row->GetLaw().GetGroup()) != &row->GetLaw())
            return true;
    }
    return false;
}

// Fills the window with one row for each law of the group and shows it last. If the window, its
// list or the gui is missing, nothing is cleared or shown.
void CPoliticsView::OpenLawSelection(const CLawGroup& group)
{
    CFixedWindow* selection = GetSubwindow("law_selection_window");
    CGuiListbox* list = GetWindowListbox(selection, "law_list");
    CKovGui* gui = GetOwner().GetViewGui();
    if (!RequireWidget(selection, kMainWindow, "law_selection_window") || list == nullptr || gui == nullptr)
        return;
    list->DeleteAll();
    for (const auto* node = group.GetHead(); node; node = node->next)
        list->AddItem(new CPossibleLawEntry(gui, *this, *node->value), false);
    list->Layout();
    SetWindowText(*selection, "category", group.GetName());
    selection->Show();
}

void CPoliticsView::CloseLawSelection()
{
    SetWidgetVisible(GetSubwindow("law_selection_window"), false);
}

void CPoliticsView::BuildPoliciesList()
{
    CGuiListbox* list = GetListbox("policies_listbox");
    CKovGui* gui = GetOwner().GetViewGui();
    if (!RequireWidget(list, kMainWindow, "policies_listbox") || gui == nullptr)
        return;
    list->DeleteAll();
    const CCountryTag& player = GetCurrentGameState().GetPlayerCountry();
    const CCurrentGameState& state = GetCurrentGameState();
    // Every country slot is looked at and empty ones are skipped. The row gets the country's tag,
    // not the record itself.
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        const CCountry* country = state.GetCountryByIndex(index);
        if (country != nullptr && IsOccupiedEnemy(*country, player))
            list->AddItem(new CPolicyEntry(gui, *this, country->GetCountryTag()), false);
    }
    list->Layout();
    list->Show();
}

// The two country choices are hidden before the widgets are looked up, so they close even if the
// policy window then cannot be opened.
void CPoliticsView::OpenPolicySelection(const CCountryTag& country)
{
    SetWidgetVisible(GetSubwindow("liberate_select"), false);
    SetWidgetVisible(GetSubwindow("puppet_select"), false);
    CFixedWindow* selection = GetSubwindow("policy_selection_window");
    CGuiListbox* list = GetWindowListbox(selection, "policy_list");
    CKovGui* gui = GetOwner().GetViewGui();
    if (!RequireWidget(selection, kMainWindow, "policy_selection_window") || list == nullptr || gui == nullptr)
        return;
    list->DeleteAll();
    SetWindowText(*selection, "category", country.GetName());
    const COccupationPolicyDataBase& policies = GetOccupationPolicyDataBase();
    // As with the law groups, index 0 is left out: a database of three policies gives rows for 1
    // and 2.
    for (int index = 1; index < policies.GetCount(); ++index)
        list->AddItem(new CPossiblePolicyEntry(gui, *this, country, *policies.GetByIndex(index)), false);
    list->Layout();
    selection->Show();
}

void CPoliticsView::ClosePolicySelection()
{
    SetWidgetVisible(GetSubwindow("policy_selection_window"), false);
}

// Changes nothing itself: the new policy is posted as a command in the player's name, with the
// occupied country as its object.
void CPoliticsView::PostPolicyChange(const CCountryTag& country, COccupationPolicy& policy)
{
    GetOwner().PostViewCommand(
        new CChangeOccupationPolicyCommand(GetCurrentGameState().GetPlayerCountry(), country, policy));
}

// Shared by the puppet and liberation choices. The caller names the window and its list, and
// supplies the function that turns each tag into a row. The result is the shown window, or null
// when a widget or the gui is missing.
CFixedWindow* CPoliticsView::OpenCountrySelection(const char* window, const char* list,
                                                  const CList<CCountryTag>& countries, CRowMaker make)
{
    for (const char* other : {"policy_selection_window", "puppet_select", "liberate_select"}) {
        // The comparison goes through CString so that it is made on the text and not on the
        // addresses of two literals. For "puppet_select" the policy and liberation windows are
        // hidden and its own is left alone.
        if (CString(other) != window)
            SetWidgetVisible(GetSubwindow(other), false);
    }
    CFixedWindow* selection = GetSubwindow(window);
    CGuiListbox* rows = GetWindowListbox(selection, list);
    CKovGui* gui = GetOwner().GetViewGui();
    if (!RequireWidget(selection, kMainWindow, window) || rows == nullptr || gui == nullptr)
        return nullptr;
    // Rows of an earlier opening are dropped first, so candidates are not listed twice.
    rows->DeleteAll();
    for (const auto* node = countries.GetHead(); node; node = node->next)
        rows->AddItem(make(gui, *this, node->value), false);
    rows->Layout();
    selection->Show();
    return selection;
}

void CPoliticsView::OpenPuppetSelection()
{
    CCountry* country = GetPlayerCountryRecord();
    if (country == nullptr)
        return;
    OpenCountrySelection("puppet_select", "select_list", country->GetPossiblePuppets(),
                         [](CGui* gui, CPoliticsView& view, const CCountryTag& candidate) -> CStandardlistboxItem* {
                             return new CPuppetEntry(gui, view, candidate);
                         });
}

void CPoliticsView::OpenLiberateSelection()
{
    CCountry* country = GetPlayerCountryRecord();
    if (country == nullptr)
        return;
    // A copy: the country's list is shared with other queries.
    const CList<CCountryTag> candidates = country->GetPossibleLiberations();
    OpenCountrySelection("liberate_select", "select_list", candidates,
                         [](CGui* gui, CPoliticsView& view, const CCountryTag& candidate) -> CStandardlistboxItem* {
                             return new CLiberateEntry(gui, view, candidate);
                         });
}

// The chain stops at the first list with a row that owns the widget, the two lists of the main
// window coming before those of the selection windows. False means that none of the four claimed
// the widget and that the line is untouched.
bool CPoliticsView::GetListRowTooltip(CTextLine& line, const CGuiObject* widget) const
{
    return AskRow<CLawEntry>(line, GetListbox("laws_listbox"), widget) ||
           AskRow<CPolicyEntry>(line, GetListbox("policies_listbox"), widget) ||
           AskRow<CPossibleLawEntry>(line, GetWindowListbox(GetSubwindow("law_selection_window"), "law_list"),
                                     widget) ||
           AskRow<CPossiblePolicyEntry>(
               line, GetWindowListbox(GetSubwindow("policy_selection_window"), "policy_list"), widget);
}
