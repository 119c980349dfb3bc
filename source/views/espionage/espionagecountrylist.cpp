/*
 * Builds the widgets of the espionage view's main window and decides which countries its list
 * shows and in what order. A filter gathers country tags into m_listedCountries and rebuilds the
 * rows; a sort puts the same tags into a new list and refills the rows from that, leaving
 * m_listedCountries in the filter's order. Both paths end in ShowSortedRows. BuildWidgets undoes
 * an earlier build before it binds buttons and adds faction boxes, continent buttons and mission
 * lists.
 */
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/app/kovgui.h"
#include "source/country/country.h"
#include "source/economy/faction.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/views/diplomacy/countrylistsort.h"
#include "source/views/diplomacy/countrylistwidgets.h"
#include "source/views/espionage/espionagecountryitem.h"
#include "source/views/espionage/espionageview.h"
#include "source/views/espionage/priorityframe.h"
#include "source/views/playercountry.h"

namespace
{

bool IsPlayer(const CCountry& country)
{
    return country.GetCountryTag().GetIndex() == GetCurrentGameState().GetPlayerCountry().GetIndex();
}

} // namespace

// --- Widgets ---------------------------------------------------------------

void CEspionageView::Bind(TButton* button, Handler clicked, RightHandler rightClicked)
{
    if (button == nullptr)
        return;
    auto glue = std::make_unique<CButtonObserverGlue<CEspionageView>>(this, clicked, nullptr, nullptr, nullptr,
                                                                      nullptr, nullptr, nullptr, rightClicked);
    // The button is given a plain pointer to the glue. Moving the unique_ptr leaves the glue at
    // its address, so that pointer holds even when m_bindings grows.
    button->AddObserver(glue.get());
    m_bindings.emplace_back(button, std::move(glue));
}

void CEspionageView::UnbindButtons()
{
    // The buttons are reached through stored pointers, so this has to run while they still exist.
    for (auto& [button, glue] : m_bindings)
        button->RemoveObserver(glue.get());
    m_bindings.clear();
}

void CEspionageView::BindButtons()
{
    // The main window must exist here, which BuildWidgets checks before the call; the target
    // window may be missing.
    const CFixedWindow& main = *GetMainWindow();
    Bind(main.GetButton("sortby_name_button"), &CEspionageView::OnSortByName);
    Bind(main.GetButton("sortby_threat_button"), &CEspionageView::OnSortByThreat);
    Bind(main.GetButton("sortby_relation_button"), &CEspionageView::OnSortByRelation);
    Bind(main.GetButton("sortby_spy_level_button"), &CEspionageView::OnSortBySpyLevel);
    Bind(main.GetButton("sortby_spy_priority_button"), &CEspionageView::OnSortBySpyPriority);
    Bind(main.GetButton("majors_button"), &CEspionageView::ShowMajors);
    Bind(main.GetButton("neighbours_button"), &CEspionageView::ShowNeighbours);
    Bind(main.GetButton("unaligned_button"), &CEspionageView::ShowUnaligned);
    Bind(main.GetButton("all_button"), &CEspionageView::ShowAll);
    if (CFixedWindow* target = GetTargetWindow()) {
        Bind(target->GetButton("target_priority"), &CEspionageView::OnTargetPriorityUp,
             &CEspionageView::OnTargetPriorityDown);
        Bind(target->GetButton("button_viewarmy"), &CEspionageView::OnViewArmy);
        Bind(target->GetButton("button_viewnaval"), &CEspionageView::OnViewNaval);
        Bind(target->GetButton("button_viewair"), &CEspionageView::OnViewAir);
    }
}

void CEspionageView::DeleteBuiltWidgets()
{
    m_continentButtons.clear();
    if (GetMainWindow() != nullptr)
        GetMainWindow()->ReleaseAddedChildren();
    m_factionBoxes.clear();
}

bool CEspionageView::BuildWidgets()
{
    // The teardown runs before the check of the main window, so a build that fails there leaves no
    // bindings from the previous one. Unbinding comes first because it still needs the old
    // buttons, and the mission groups are cleared while the rows they observe are there.
    UnbindButtons();
    ClearMissionGroups();
    DeleteBuiltWidgets();
    if (GetMainWindow() == nullptr)
        return false;
    BindButtons();
    // Without the faction box window the build stops here: the buttons above stay bound, but no
    // continent buttons or mission lists are made.
    if (!BuildFactionBoxes())
        return false;
    BuildContinentButtons();
    BuildTargetMissionList();
    BuildOwnMissionList();
    BindOwnPriority();
    return true;
}

bool CEspionageView::BuildFactionBoxes()
{
    CKovGui* gui = GetOwner().GetViewGui();
    const CPoint<int> start = ReadPosition(gui, "espionage_faction_start");
    const CPoint<int> offset = ReadPosition(gui, "espionage_faction_offset");
    int index = 0;
    for (const CFaction* faction : GetFactionList()) {
        // Skipped before index is raised, so the null faction leaves no gap between the boxes.
        if (faction == GetNullFaction())
            continue;
        CFixedWindow* window = gui->CreateWindow("espionage_faction_box_window");
        if (window == nullptr) {
            CLogStream(__FILE__, __LINE__, LOG_ERROR)
                << "Espionage view: no espionage_faction_box_window; the faction boxes and missions are left out\n";
            return false;
        }
        m_factionBoxes.push_back(std::make_unique<CFactionWindow<CEspionageView>>(*faction, window, this));
        // Each box is shifted from the start by its index: with a start of (10, 20) and an offset
        // of (50, 0), the third box has index 2 and stands at (110, 20).
        window->SetPosition({start.x + index * offset.x, start.y + index * offset.y});
        if (TButton* symbol = window->GetButton("faction_symbol_button")) {
            symbol->SetSprite(CString("GFX_sort_") + faction->GetTag());
            symbol->SetText(faction->GetName(), symbol->GetFont());
        }
        GetMainWindow()->AddChildWindow(faction->GetTag(), window);
        ++index;
    }
    return true;
}

void CEspionageView::BuildContinentButtons()
{
    for (const auto& [continent, button] :
         AddContinentButtons(GetOwner().GetViewGui(), *GetMainWindow(), CString("espionage_")))
        m_continentButtons.push_back(
            std::make_unique<CContinentButtonContainer<CEspionageView>>(continent, button, this));
}

// --- Filters ---------------------------------------------------------------

void CEspionageView::ListByName(const std::vector<CCountryTag>& countries)
{
    CList<CCountryTag> listed;
    for (const CCountryTag& tag : countries)
        listed.AddTail(tag);
    // The direction is a fixed false, so a filter by name does not depend on which sort was
    // clicked before.
    m_listedCountries = SortByName(listed, false);
    RebuildCountryRows();
}

void CEspionageView::ListInOrder(const std::vector<CCountryTag>& countries)
{
    m_listedCountries.RemoveAll();
    for (const CCountryTag& tag : countries)
        m_listedCountries.AddTail(tag);
    RebuildCountryRows();
}

void CEspionageView::ShowAll()
{
    ListByName(ExistingCountries([](const CCountry& country) { return !IsPlayer(country); }));
    // Once the list is built, the owner of the selected province becomes the target; an owner with
    // index 0 is passed over.
    const CProvince* province = GetOwner().GetSelectedProvince();
    if (province != nullptr && province->GetOwner().GetIndex() != 0)
        SelectTarget(province->GetOwner());
}

void CEspionageView::ShowMajors()
{
    ListInOrder(ExistingCountries([](const CCountry& country) { return !IsPlayer(country) && country.IsMajor(); }));
}

void CEspionageView::ShowNeighbours()
{
    std::vector<CCountryTag> neighbours;
    if (CCountry* player = GetPlayerCountryRecord()) {
        for (const auto* node = player->GetNeighbours().GetHead(); node; node = node->next) {
            // A tag without a record, a country that does not exist at present and the player are
            // left out. Without a player record the list comes out empty.
            const CCountry* neighbour = node->value.GetCountry();
            if (neighbour != nullptr && neighbour->Exists() && !IsPlayer(*neighbour))
                neighbours.push_back(node->value);
        }
    }
    ListInOrder(neighbours);
}

void CEspionageView::ShowUnaligned()
{
    const int target = m_target.GetIndex();
    // The current target is left out along with the player, so the result depends on the target at
    // the time of the call.
    ListInOrder(ExistingCountries([target](const CCountry& country) {
        return !IsPlayer(country) && country.GetCountryTag().GetIndex() != target &&
               country.GetFaction() == GetNullFaction();
    }));
}

void CEspionageView::ShowFaction(CFaction* faction)
{
    std::vector<CCountryTag> members;
    for (const auto* node = faction->GetMembers().GetHead(); node; node = node->next) {
        const CCountry* country = node->value.GetCountry();
        if (country != nullptr && country->Exists() && !IsPlayer(*country))
            members.push_back(node->value);
    }
    ListByName(members);
}

void CEspionageView::ShowContinent(CContinent* continent)
{
    ListByName(ExistingCountries([continent](const CCountry& country) {
        // A country without a capital province is listed under no continent.
        const CProvince* capital = country.GetCapitalLocation();
        return !IsPlayer(country) && capital != nullptr && capital->GetContinent() == continent;
    }));
}

void CEspionageView::RebuildCountryRows()
{
    CGuiListbox* list = GetCountryListbox();
    if (list == nullptr)
        return;
    // Hidden while the rows are replaced; ShowSortedRows shows the list again only if the view
    // itself is visible.
    list->Hide();
    list->SetSingleChoice(true);
    ShowSortedRows(m_listedCountries);
}

void CEspionageView::MarkCountryRow(CCountrylistItem* chosen)
{
    if (const CGuiListbox* list = GetCountryListbox())
        MarkChosenRow(*list, chosen);
}

// --- Sorts -----------------------------------------------------------------

void CEspionageView::ShowSortedRows(const CList<CCountryTag>& sorted)
{
    CGuiListbox* list = GetCountryListbox();
    if (list == nullptr)
        return;
    FillCountryRows<CCountrylistItem>(*list, GetOwner().GetViewGui(), sorted, this);
    // Has to follow the fill, so that the update meets the new rows.
    UpdateAutomationLock();
    if (IsVisible())
        list->Show();
}

template <typename TLess>
void CEspionageView::SortBy(const TLess& less)
{
    // Each tag is inserted at its place in a fresh list, so a sort starts from the filter's order
    // and not from the last sort's.
    CList<CCountryTag> sorted;
    for (const auto* node = m_listedCountries.GetHead(); node; node = node->next)
        InsertSorted(sorted, node->value, less);
    ShowSortedRows(sorted);
}

void CEspionageView::OnSortByName()
{
    // The flag is turned before it is read and is shared by the sort buttons: if this click sorts
    // with true, a click on threat right after it sorts with false.
    FlipSortDirection();
    ShowSortedRows(SortByName(m_listedCountries, m_sortDirection));
}

void CEspionageView::OnSortByThreat()
{
    FlipSortDirection();
    SortBy(ThreatLess{GetCurrentGameState().GetPlayerCountry(), m_sortDirection});
}

void CEspionageView::OnSortByRelation()
{
    FlipSortDirection();
    SortBy(RelationLess{GetCurrentGameState().GetPlayerCountry(), m_sortDirection});
}

// The highest priorities always come first; the shared flag still turns.
void CEspionageView::OnSortBySpyPriority()
{
    FlipSortDirection();
    SortBy(SpyPriorityLess{GetCurrentGameState().GetPlayerCountry(), true});
}

void CEspionageView::OnSortBySpyLevel()
{
    FlipSortDirection();
    SortBy(SpyLevelLess{GetCurrentGameState().GetPlayerCountry(), m_sortDirection});
}
