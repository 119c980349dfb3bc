/*
 * Drives the politics panel of the player's country: it finds widgets by name, binds buttons to
 * member functions and copies figures from the game state into texts, icons, charts and lists. The
 * constructor and Reload attach to the widgets, Show brings the whole panel up to date and closes
 * the selection windows, and Refresh updates the parts that follow the running game. The player's
 * choices go out as commands, so the panel shows their effect once the game state has changed.
 * After a confirmed puppet or liberation, a pending tag keeps the matching button disabled from
 * one refresh to the next.
 */
#include "source/views/politicsview.h"

#include <cstdint>
#include <utility>

#include "morvanelib/graphics/progressbartype.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "source/app/kovgui.h"
#include "source/common/colourmark.h"
#include "source/country/country.h"
#include "source/country/countrycommands.h"
#include "source/country/mobilizecommand.h"
#include "source/economy/faction.h"
#include "source/economy/government.h"
#include "source/economy/governmentposition.h"
#include "source/economy/ideology.h"
#include "source/economy/ideologydata.h"
#include "source/economy/minister.h"
#include "source/economy/strategicwarfare.h"
#include "source/game/gamestate.h"
#include "source/views/ministeritem.h"
#include "source/views/playercountry.h"
#include "source/views/widgetstate.h"

namespace
{

// The windows that Show closes. A further selection window must be listed here too, or it would
// stay open when the panel is shown again.
const char* const kSelectionWindows[] = {"minister_select_win", "law_selection_window", "policy_selection_window",
                                         "puppet_select", "liberate_select"};

// The result of GetAt is dereferenced unchecked, so the index must lie from 0 to IdeologyCount() -
// 1. The loops in this file start at 1, because entry 0 is not a real ideology.
const CIdeology& IdeologyAt(int index)
{
    return *GetIdeologyDataBase().GetItems().GetAt(index);
}

int IdeologyCount()
{
    return GetIdeologyDataBase().GetItems().GetSize();
}

// Gives null both for a missing window and for one whose widget is of another type, so callers
// need a single check.
CFixedWindow* AsWindow(TWindow* window)
{
    return window != nullptr ? dynamic_cast<CFixedWindow*>(&window->GetWidget()) : nullptr;
}

// A button the layout lacks is passed over. The glue is registered by address, which is why the
// glues are members of the view and not locals.
void Bind(TButton* button, CButtonObserverGlue<CPoliticsView>& glue)
{
    if (button != nullptr)
        button->AddObserver(&glue);
}

void Tint(CIcon* icon, const CColor& color)
{
    if (CGraphicalObject* object = icon != nullptr ? icon->GetGraphicalObject() : nullptr)
        object->SetColor(color, 0);
}

// The government's name as it names itself for a subject or a free country.
CString GetGovernmentName(const CCountry& country)
{
    return country.GetGovernment()->GetDisplayName(country.IsSubject());
}

} // namespace

std::vector<CPieChart::CSegment> MakePopularitySlices(const CIdeologyData& popularity)
{
    std::vector<CPieChart::CSegment> slices;
    const std::int64_t total = popularity.CalculateTotalSum().GetRaw();
    // Raw 1000 is 1.000. Leaving here for totals up to that also keeps zero and negative totals
    // out of the division below.
    if (total <= 1000 || IdeologyCount() <= 1)
        return slices;
    for (int index = 1; index < IdeologyCount(); ++index) {
        const CIdeology& ideology = IdeologyAt(index);
        // The value times 100, still in thousandths. The product needs 64 bits: from a raw value
        // of 21475, which is only 21.475, it would no longer fit in 32.
        const std::int64_t hundredfold = std::int64_t{popularity.GetValue(ideology).GetRaw()} * 100000 / 1000;
        // The factor 1000 keeps the quotient in thousandths. A value of 30.000 in a total of
        // 120.000 gives 3000000 * 1000 / 120000 = 25000, which is 25.000 percent.
        const std::int64_t share = hundredfold * 1000 / total;
        // Negative shares become 0. Each slice is rounded by itself, so the slices need not add up
        // to 100: three equal ones of 33.333 give 33 each, 99 together.
        slices.push_back({CFixedPoint::FromRawSaturated(share < 0 ? 0 : share).GetRounded(), ideology.GetColor()});
    }
    return slices;
}

// Raw values are thousandths, so 12.999, raw 12999, gives 12, and -0.500 gives 0.
int GetOrganisationBarValue(CFixedPoint organisation)
{
    return static_cast<int>(organisation.GetRaw() / 1000);
}

CString CPoliticsView::FormatWarfareValue(CFixedPoint value)
{
    const CString number = CString::FromFixedPointDecimals(value, 2);
    if (value.GetRaw() < 0)
        return kColourBad + number;
    // The sign is taken from the raw value and not from the shortened text, so 0.001, raw 1,
    // already counts as positive and gets the plus.
    if (value.GetRaw() > 0)
        return kColourGood + CString("+") + number;
    return kColourNeutral + number;
}

CPoliticsView::CPoliticsView(TInGameViewOwner& owner)
    : CCountryView(owner, CString("country_politics"), CString("topcolor_politics"), kArea),
      m_cancelSelectionGlue(this, &CPoliticsView::OnCancelMinisterSelection),
      m_closeLawSelectionGlue(this, &CPoliticsView::CloseLawSelection),
      m_closePolicySelectionGlue(this, &CPoliticsView::ClosePolicySelection),
      m_mobilizeGlue(this, &CPoliticsView::OnMobilize), m_demobilizeGlue(this, &CPoliticsView::OnDemobilize),
      m_backGlue(this, &CPoliticsView::OnBackButton), m_createPuppetGlue(this, &CPoliticsView::OpenPuppetSelection),
      m_liberateGlue(this, &CPoliticsView::OpenLiberateSelection)
{
    // The widgets are bound before the charts and legend are filled. BindPopularityChart fills its
    // chart itself, so no separate call is needed here.
    SetupWidgets();
    BindPopularityChart();
    UpdateOrganisationChart();
    BuildPopularityLegend();
}

CPoliticsView::~CPoliticsView() = default;

bool CPoliticsView::Reload()
{
    // The base reloads first, and the widgets are then looked up again, because the button
    // bindings and m_popularityChart refer to objects inside the window. This happens whatever the
    // base returns; its result is only passed on.
    const bool loaded = CCountryView::Reload();
    SetupWidgets();
    BindPopularityChart();
    UpdateOrganisationChart();
    BuildPopularityLegend();
    return loaded;
}

// Null if either the main window or the list is missing, so callers check just once.
CGuiListbox* CPoliticsView::GetListbox(const char* name) const
{
    return GetMainWindow() != nullptr ? GetMainWindow()->GetListbox(name) : nullptr;
}

CFixedWindow* CPoliticsView::GetSubwindow(const char* name) const
{
    return GetMainWindow() != nullptr ? AsWindow(GetMainWindow()->GetWindow(name)) : nullptr;
}

void CPoliticsView::SetupWidgets()
{
    CFixedWindow* main = GetMainWindow();
    if (main == nullptr)
        return;
    Bind(main->GetButton("create_puppet"), m_createPuppetGlue);
    Bind(main->GetButton("liberate_country"), m_liberateGlue);
    Bind(main->GetButton("mobilize"), m_mobilizeGlue);
    Bind(main->GetButton("demobilize"), m_demobilizeGlue);
    for (const char* window : {"puppet_select", "liberate_select"}) {
        if (const CFixedWindow* selection = GetSubwindow(window))
            Bind(selection->GetButton("back_button"), m_backGlue);
    }
    // The three cancel buttons share a name but not a handler: cancelling the minister selection
    // must also bring back the cabinet lists it had hidden.
    const std::pair<const char*, CButtonObserverGlue<CPoliticsView>*> cancels[] = {
        {"minister_select_win", &m_cancelSelectionGlue},
        {"law_selection_window", &m_closeLawSelectionGlue},
        {"policy_selection_window", &m_closePolicySelectionGlue}};
    for (const auto& [window, glue] : cancels) {
        if (const CFixedWindow* selection = GetSubwindow(window))
            Bind(selection->GetButton("cancel"), *glue);
    }
    FillMinisterLists();
}

void CPoliticsView::FillMinisterLists()
{
    CGuiListbox* first = GetListbox("minister_list1");
    CGuiListbox* second = GetListbox("minister_list2");
    CKovGui* gui = GetOwner().GetViewGui();
    if (RequireWidget(first, "country_politics", "minister_list1") &&
        RequireWidget(second, "country_politics", "minister_list2") && gui != nullptr)
        ::FillMinisterLists(*first, *second, *gui, "minister_entry", this);
}

void CPoliticsView::UpdateMinisterRows()
{
    for (const char* name : {"minister_list1", "minister_list2"}) {
        if (CGuiListbox* list = GetListbox(name))
            list->UpdateRows();
    }
}

void CPoliticsView::BindPopularityChart()
{
    const CIcon* icon = GetMainWindow() != nullptr ? GetMainWindow()->GetIcon("political_popularity_chart") : nullptr;
    // The cast gives null if the icon's object is not a pie chart. FillPopularityChart checks for
    // that, so the panel then simply goes without slices.
    m_popularityChart = icon != nullptr ? dynamic_cast<CPieChart*>(icon->GetGraphicalObject()) : nullptr;
    RequireWidget(m_popularityChart, "country_politics", "political_popularity_chart");
    FillPopularityChart();
}

void CPoliticsView::FillPopularityChart()
{
    CCountry* country = GetPlayerCountryRecord();
    if (m_popularityChart != nullptr && country != nullptr)
        m_popularityChart->SetSegments(MakePopularitySlices(country->AccessIdeologyPopularity()));
}

void CPoliticsView::UpdateOrganisationChart()
{
    CCountry* country = GetPlayerCountryRecord();
    const CFixedWindow* chart = GetSubwindow("org_chart");
    if (country == nullptr || !RequireWidget(chart, "country_politics", "org_chart"))
        return;
    for (int index = 1; index < IdeologyCount(); ++index) {
        const CIdeology& ideology = IdeologyAt(index);
        // Icons are found by the ideology's key with "_org" appended, so a new ideology needs an
        // icon of that name in the layout; without one it is skipped.
        const CIcon* icon = chart->GetIcon(ideology.GetKey() + "_org");
        CGraphicalObject* object = icon != nullptr ? icon->GetGraphicalObject() : nullptr;
        if (object == nullptr)
            continue;
        // The frame number is the bar's length in whole points: an organisation of 42.700 selects
        // frame 42.
        object->SetFrame(
            static_cast<short>(GetOrganisationBarValue(country->AccessIdeologyOrganization().GetValue(ideology))));
        object->SetColor(ideology.GetColor(), 0);
        // A progress bar takes its colours separately. Only the first becomes the ideology's; the
        // second is passed back as its type defines it.
        if (auto* bar = dynamic_cast<CProgressbarObject*>(object))
            bar->SetColors(ideology.GetColor(), bar->GetType()->GetSecondColor());
    }
}

void CPoliticsView::UpdateGovernmentPanel()
{
    const CCountry* country = GetPlayerCountryRecord();
    const CFixedWindow* main = GetMainWindow();
    if (country == nullptr || main == nullptr)
        return;
    const CCountryTag& tag = country->GetCountryTag();
    SetWindowText(*main, "government_type", GetGovernmentName(*country));
    SetWindowText(*main, "government_desc", country->GetGovernment()->GetTermText(tag));
    SetWindowText(*main, "ruling_ideology", country->GetRulingIdeology()->GetCountryName(tag));
    Tint(main->GetIcon("ruling_ideology_icon"), country->GetRulingIdeology()->GetColor());
}

void CPoliticsView::BuildPopularityLegend()
{
    CGuiListbox* legend = GetListbox("political_legend");
    CKovGui* gui = GetOwner().GetViewGui();
    if (!RequireWidget(legend, "country_politics", "political_legend") || gui == nullptr)
        return;
    // Reload builds the legend again, so the old rows must go first or each ideology would be
    // listed twice.
    legend->DeleteAll();
    const CCountryTag& player = GetCurrentGameState().GetPlayerCountry();
    for (int index = 1; index < IdeologyCount(); ++index) {
        const CIdeology& ideology = IdeologyAt(index);
        auto* row = new CStandardlistboxItem(gui, nullptr, CString("political_legend_item"));
        if (const CFixedWindow* window = row->GetWindow()) {
            SetWindowText(*window, "title", ideology.GetCountryName(player));
            Tint(window->GetIcon("legend_color"), ideology.GetColor());
        }
        // The row is made with new and handed to the list, with no delete here. Layout follows
        // once, after the last row.
        legend->AddItem(row, false);
    }
    legend->Layout();
}

void CPoliticsView::Show()
{
    // The base comes first because Refresh, at the end, returns at once while the view is not
    // visible. The back buttons of the puppet and liberation windows also lead here, and
    // HideSelectionWindows is what closes those windows.
    CCountryView::Show();
    const CCountry* country = GetPlayerCountryRecord();
    if (country == nullptr || GetMainWindow() == nullptr)
        return;
    UpdateMinisterRows();
    FillPopularityChart();
    UpdateOrganisationChart();
    HideSelectionWindows();
    UpdateGovernmentPanel();
    BuildLawsList();
    BuildPoliciesList();
    UpdateFactionSymbol(*country);
    Refresh();
}

void CPoliticsView::HideSelectionWindows()
{
    for (const char* name : kSelectionWindows)
        SetWidgetVisible(GetSubwindow(name), false);
}

void CPoliticsView::UpdateFactionSymbol(const CCountry& country)
{
    // The main window is used unchecked; Show, the caller, has already returned if there is none.
    CIcon* symbol = GetMainWindow()->GetIcon("faction_symbol_icon");
    const CFaction* faction = country.GetFaction();
    if (symbol == nullptr)
        return;
    // A faction can be present yet not valid, and both cases count as having none. The faction's
    // icon number is otherwise used as the frame.
    if (faction == nullptr || !faction->IsValid()) {
        symbol->Hide();
        return;
    }
    if (CGraphicalObject* object = symbol->GetGraphicalObject())
        object->SetFrame(static_cast<short>(faction->GetIcon()));
}

void CPoliticsView::Refresh()
{
    CCountry* country = GetPlayerCountryRecord();
    if (!IsVisible() || country == nullptr)
        return;
    // The first list speaks for both, since ShowMinisterLists switches them together. While a
    // minister is being chosen they are hidden and their rows are left alone.
    const CGuiListbox* first = GetListbox("minister_list1");
    if (first != nullptr && first->IsVisible())
        UpdateMinisterRows();
    // The laws are built anew only when RebuildsLaws asks for it, while the policy rows stay in
    // place and just update themselves.
    if (RebuildsLaws(*country))
        BuildLawsList();
    if (CGuiListbox* policies = GetListbox("policies_listbox"))
        policies->UpdateRows();
    RefreshMobilization(*country);
    RefreshWarfare(*country);
    RefreshPendingButton(m_pendingPuppet, "create_puppet", country->CanCreatePuppet());
    RefreshPendingButton(m_pendingLiberation, "liberate_country", country->MayLiberateCountries());
}

// Just one of the two buttons is visible, the one that would change the present state, and war
// disables both.
void CPoliticsView::RefreshMobilization(const CCountry& country)
{
    CGuiObject* mobilize = GetMainWindow()->FindChild("mobilize");
    CGuiObject* demobilize = GetMainWindow()->FindChild("demobilize");
    SetWidgetVisible(mobilize, !country.IsMobilized());
    SetWidgetVisible(demobilize, country.IsMobilized());
    SetWidgetEnabled(mobilize, !country.IsAtWar());
    SetWidgetEnabled(demobilize, !country.IsAtWar());
}

void CPoliticsView::RefreshWarfare(CCountry& country)
{
    const CFixedWindow* warfare = GetSubwindow("strat_warfare");
    if (!RequireWidget(warfare, "country_politics", "strat_warfare"))
        return;
    const CStrategicWarfare& record = country.GetStrategicWarfare();
    SetWindowText(*warfare, "convoys_val", FormatWarfareValue(record.GetConvoyImpact()));
    SetWindowText(*warfare, "allies_val", FormatWarfareValue(record.GetAlliesImpact()));
    SetWindowText(*warfare, "bombs_val", FormatWarfareValue(record.GetBombingImpact()));
}

// With no country pending, the button follows allowed. Otherwise it stays disabled whatever
// allowed says, until the pending country owns a province. The pass that clears the tag still
// disables the button; the next one goes by allowed again.
void CPoliticsView::RefreshPendingButton(CCountryTag& pending, const char* button, bool allowed)
{
    CGuiObject* widget = GetMainWindow()->FindChild(button);
    if (pending.IsNull()) {
        SetWidgetEnabled(widget, allowed);
        return;
    }
    const CCountry* country = GetCurrentGameState().GetCountryByIndex(pending.GetIndex());
    // A missing record or a country without land leaves the tag set, as the posted command may not
    // have taken effect yet.
    if (country != nullptr && country->GetNumberOfOwnedProvinces() > 0)
        pending = CCountryTag();
    SetWidgetEnabled(widget, false);
}

void CPoliticsView::SetPendingPuppet(const CCountryTag& country)
{
    m_pendingPuppet = country;
    // Disabled here as well, so that the button doesn't stay usable until the next Refresh.
    SetWidgetEnabled(GetMainWindow() != nullptr ? GetMainWindow()->FindChild("create_puppet") : nullptr, false);
}

void CPoliticsView::SetPendingLiberation(const CCountryTag& country)
{
    m_pendingLiberation = country;
    SetWidgetEnabled(GetMainWindow() != nullptr ? GetMainWindow()->FindChild("liberate_country") : nullptr, false);
}

void CPoliticsView::PostMobilization(bool mobilize)
{
    // Nothing changes locally: RefreshMobilization swaps the buttons once the country itself
    // reports the new state.
    GetOwner().PostViewCommand(new CToggleMobilizationCommand(GetCurrentGameState().GetPlayerCountry(), mobilize));
}

void CPoliticsView::ShowMinisterLists(bool visible)
{
    for (const char* name : {"minister_list1", "minister_list2"})
        SetWidgetVisible(GetListbox(name), visible);
}

void CPoliticsView::OpenMinisterSelection(const CGovernmentPosition& position, const CMinister*)
{
    CFixedWindow* selection = GetSubwindow("minister_select_win");
    CCountry* country = GetPlayerCountryRecord();
    CKovGui* gui = GetOwner().GetViewGui();
    // These checks come before the cabinet lists are hidden, so a failed opening leaves the panel
    // as it was.
    if (!RequireWidget(selection, "country_politics", "minister_select_win") || country == nullptr || gui == nullptr)
        return;
    ShowMinisterLists(false);
    SetWindowText(*selection, "minister_position", position.GetName());
    CGuiListbox* candidates = selection->GetListbox("minister_list_select_new");
    if (RequireWidget(candidates, "minister_select_win", "minister_list_select_new")) {
        // Emptied at each opening, because the candidates depend on the position and on the
        // current date.
        candidates->DeleteAll();
        const CKovDate& today = GetCurrentGameState().GetDate();
        for (const auto* node = country->GetMinisters().GetHead(); node != nullptr; node = node->next) {
            if (!IsMinisterCandidate(*country, *node->value, position, today))
                continue;
            auto* row = new CMinisterItem("minister_select_entry", *gui, this, &position, node->value, false);
            candidates->AddItem(row, false);
            row->Update();
        }
        candidates->Layout();
    }
    // Reached even without a candidate list or any candidates, so the player still gets the window
    // and its cancel button.
    selection->Show();
}

void CPoliticsView::SelectMinister(const CGovernmentPosition& position, const CMinister& minister)
{
    // The window is only hidden. Its rows stay in the list until the next opening deletes them, so
    // a row that calls this is not destroyed during its own call.
    SetWidgetVisible(GetSubwindow("minister_select_win"), false);
    GetOwner().PostViewCommand(
        new CChangeMinisterCommand(GetCurrentGameState().GetPlayerCountry(), minister, position));
    ShowMinisterLists(true);
}

// Undoes what OpenMinisterSelection did to the panel, without posting a command.
void CPoliticsView::OnCancelMinisterSelection()
{
    SetWidgetVisible(GetSubwindow("minister_select_win"), false);
    ShowMinisterLists(true);
}
