/*
 * Fills and drives the diplomacy screen around two pieces of state: the selected country and the
 * list of countries that the last filter left. A filter rewrites the list and ends in
 * FinishFilter, which refills the rows and places the alignment markers; a sort reorders the rows
 * shown and leaves the list alone. SelectCountry passes a new selection on to the header, the
 * panel, the action list and the drift list. Refresh keeps the changing parts current and has the
 * widgets rebuilt when the factions change. Markers and button observers must come off before the
 * widgets they belong to are released.
 */
#include "source/views/diplomacy/diplomacyview.h"

#include <cstddef>
#include <string>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/graphics/texturereleasedelay.h"
#include "morvanelib/gui/guibutton.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/refillrows.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/app/kovgui.h"
#include "source/common/localisedtext.h"
#include "source/config/defineindex.h"
#include "source/config/defines.h"
#include "source/config/selection.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/game/gamestate.h"
#include "source/map/continent.h"
#include "source/map/map.h"
#include "source/map/province.h"
#include "source/units/unit.h"
#include "source/views/diplomacy/countrylistitem.h"
#include "source/views/diplomacy/countrylistsort.h"
#include "source/views/diplomacy/countrylistwidgets.h"
#include "source/views/diplomacy/decisionentry.h"
#include "source/views/diplomacy/diplomacytooltips.h"
#include "source/views/ingameviewowner.h"
#include "source/views/listrowowner.h"
#include "source/views/playercountry.h"

namespace
{

constexpr int kHoursPerDay = 24;
constexpr int kFullSurrender = 1000;
// SelectFromMap takes selectable types from 0 up to this one as candidates for a unit.
constexpr int kLastUnitType = 2;
const CString kRebels("REB");

// The caller passes its own line number, so the source location names the place of use and not
// this helper.
CString Text(int line, const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, line), key);
}

// A flag of a faction box: its member country.
class CFactionMemberRow : public CStandardlistboxItem
{
public:
    CFactionMemberRow(CGui* gui, const CCountryTag& country) : CStandardlistboxItem(gui, nullptr, "faction_member_entry"), m_country(country)
    {
        if (TButton* flag = GetFlag()) {
            // The flag's graphical object takes the country by index; a layout without the button
            // or the object leaves the row without a flag picture but still usable.
            if (CGraphicalObject* object = flag->GetGraphicalObject())
                object->SetCountry(country.GetIndex());
        }
    }

    TButton* GetFlag() const { return GetWindow() != nullptr ? GetWindow()->GetButton("faction_button") : nullptr; }
    const CCountryTag& GetCountry() const { return m_country; }

private:
    CCountryTag m_country;
};

CGuiListbox* MemberBox(const CFactionWindow<CDiplomacyView>& box)
{
    return box.GetWindow() != nullptr ? box.GetWindow()->GetListbox("faction_box") : nullptr;
}

// A missing country record or status record counts as a threat of zero.
CFixedPoint ThreatToward(const CCountry* from, const CCountryTag& to)
{
    const CDiplomacyStatus* status = from != nullptr ? from->GetRelation(to) : nullptr;
    return status != nullptr ? status->GetThreat() : CFixedPoint();
}

// Start (10, 20) with step (0, 50) and 2 steps gives (10, 120); step 0 is the start itself.
CPoint<int> StepsFrom(CPoint<int> start, CPoint<int> step, int steps)
{
    return {start.x + steps * step.x, start.y + steps * step.y};
}

void FillNamedButton(TButton* button, const CString& text)
{
    if (button != nullptr)
        button->SetText(text, button->GetFont());
}

} // namespace

CPoint<int> ReadPositionType(const CGui* gui, const char* name)
{
    return ReadPosition(gui, name);
}

// Null when no faction has the key. The view keeps keys and looks the faction up when needed, so a
// stored key may name a faction that is gone.
CFaction* FindFactionOfKey(const CString& key)
{
    for (CFaction* faction : GetFactionList()) {
        if (faction->GetTag() == key)
            return faction;
    }
    return nullptr;
}

// Runs backwards from 100: a raw level of 0 gives frame 100, 250 gives 75 and 1000 gives 0. The
// integer division drops the rest, so 333 gives 66700 / 1000 = 66.
int GetSurrenderFrame(CFixedPoint surrenderLevel)
{
    return (100000 - 100 * surrenderLevel.GetRaw()) / kFullSurrender;
}

// The days are truncated before the multiplication: 2.5 days give 48 hours, not 60, and anything
// from 0 up to a full day gives 0.
int GetMarkerIntervalHours(CFixedPoint intervalDays)
{
    return intervalDays.GetTruncated() * kHoursPerDay;
}

// The end point holds two separate values: its x is the limit at which a row wraps and its y is
// added on a wrap to reach the next row. From (10, 10) with step (50, 0) and end (100, 30), three
// places are (10, 10), (60, 10) and, as 110 passes 100, (10, 40).
std::vector<CPoint<int>> PlaceContinentButtons(CPoint<int> first, CPoint<int> step, CPoint<int> end, int count)
{
    std::vector<CPoint<int>> places;
    CPoint<int> at = first;
    for (int index = 0; index < count; ++index) {
        // The place is stored before the wrap test, so the first button keeps its start position
        // even when that already lies beyond the limit.
        places.push_back(at);
        at.x = static_cast<std::int16_t>(at.x + step.x);
        at.y = static_cast<std::int16_t>(at.y + step.y);
        if (static_cast<std::int16_t>(at.x) >= static_cast<std::int16_t>(end.x)) {
            at.y = static_cast<std::int16_t>(at.y + end.y);
            at.x = first.x;
        }
    }
    return places;
}

// The player's country is selected from the start, because BuildWidgets already refreshes the
// header. One glue serves the flags of all member rows and another the markers, so their click
// handlers receive the button and must find out which country it stands for.
CDiplomacyView::CDiplomacyView(TInGameViewOwner& owner)
    : CCountryView(owner, CString("country_diplomacy"), CString("topcolor_diplomacy"), kArea),
      m_selectedCountry(GetCurrentGameState().GetPlayerCountry()),
      m_memberGlue(this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CDiplomacyView::OnFactionMemberClicked),
      m_markerGlue(this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CDiplomacyView::OnAlignmentMarkerClicked)
{
    BuildWidgets();
}

CDiplomacyView::~CDiplomacyView()
{
    // UnbindButtons calls into the bound buttons, so it has to run while they still exist and
    // before DeleteBuiltWidgets lets them go.
    RemoveAlignmentMarkers();
    UnbindButtons();
    DeleteBuiltWidgets();
}

bool CDiplomacyView::Reload()
{
    // BuildWidgets calls RefreshFactionBoxes, which fills a member box when its faction reports a
    // change. The flag makes it fill the new, empty boxes even when no membership has changed.
    m_rebuilding = true;
    // The markers go with the old triangle.
    RemoveAlignmentMarkers();
    UnbindButtons();
    DeleteBuiltWidgets();
    // The base class reloads the main window, so the markers and widgets that go into it are made
    // afterwards.
    CCountryView::Reload();
    PlaceAlignmentMarkers();
    const bool built = BuildWidgets();
    m_rebuilding = false;
    return built;
}

void CDiplomacyView::Show()
{
    // Goes first because the markers, the panel and the action list below all read the selected
    // country.
    SelectFromMap();
    // A list left by an earlier filter is kept when the view opens again; all countries are listed
    // just when it is empty.
    if (m_listedCountries.IsEmpty())
        ShowAll();
    PlaceAlignmentMarkers();
    RefreshFactionBoxes();
    RefreshSelectedCountryPanel();
    FillActionList(m_selectedCountry);
    FillDecisionsList();
    CCountryView::Show();
    ShowStatusList(true);
    // ShowSortedRows shows the list only while the view is visible, so rows filled above, before
    // the base class shows the view, still need this call.
    if (CGuiListbox* list = GetCountryListbox())
        list->Show();
}

// One owned province alone selects its owner; the last unit selected is
// remembered for the expeditionary force.
void CDiplomacyView::SelectFromMap()
{
    if (const CProvince* province = GetOwner().GetSelectedProvince()) {
        // Index 0 stands for no owner; such a province leaves the selection as it was.
        if (province->GetOwner().GetIndex() != 0)
            SelectCountry(province->GetOwner());
    }
    const CSelection* selection = GetInterfaceSelection();
    if (selection == nullptr)
        return;
    for (CSelectable* object : selection->GetObjects()) {
        // The type number filters first and the cast then confirms the class; anything that fails
        // either test leaves the remembered unit alone.
        if (object->GetSelectableType() < 0 || object->GetSelectableType() > kLastUnitType)
            continue;
        if (auto* unit = dynamic_cast<CUnit*>(object))
            m_selectedUnit = CRef(unit, unit->GetName());
    }
}

void CDiplomacyView::PrepareRebuild()
{
    RemoveAlignmentMarkers();
}

void CDiplomacyView::Refresh()
{
    RefreshFactionBoxes();
    UpdateDriftList();
    const CKovDate& now = GetCurrentGameState().GetDate();
    // The next time is counted from now and not from the time that was due, so a long gap leads to
    // one placement and not to a series. An interval of 0 hours places the markers at each refresh
    // where the date has moved on.
    if (now > m_nextMarkerTime) {
        PlaceAlignmentMarkers();
        m_nextMarkerTime = now;
        m_nextMarkerTime.AddHours(GetMarkerIntervalHours(GetDefines()->GetAlignment(kAlignmentAlignmentInterval)));
    }
    if (CGuiListbox* actions = GetActionListbox()) {
        for (const auto* node = actions->GetRows().GetHead(); node; node = node->next)
            node->value->Update();
    }
    if (CGuiListbox* list = GetCountryListbox()) {
        for (const auto* node = list->GetRows().GetHead(); node; node = node->next) {
            auto* row = dynamic_cast<CCountrylistItem*>(node->value);
            // The icons of hidden rows are not brought up to date, which saves work in a long
            // list.
            if (row != nullptr && row->GetWindow() != nullptr && row->GetWindow()->IsVisible())
                row->UpdateResourceIcons();
        }
    }
    UpdateSurrenderFrame();
    const CCountry* player = GetPlayerCountryRecord();
    // Compares the player's present value with the one last shown, so the panel is refreshed on a
    // change and not at every call.
    if (player != nullptr && ThreatToward(player, player->GetHighestThreat()) != m_highestThreatShown)
        RefreshSelectedCountryPanel();
    if (CGuiListbox* decisions = GetMainWindow() != nullptr ? GetMainWindow()->GetListbox("decisions_listbox") : nullptr)
        decisions->UpdateRows();
}

void CDiplomacyView::UpdateSurrenderFrame() const
{
    CFixedWindow* info = GetSubwindow("country_info");
    CIcon* strip = info != nullptr ? info->GetIcon("surrender_progress") : nullptr;
    const CCountry* country = m_selectedCountry.GetCountry();
    if (strip == nullptr || country == nullptr)
        return;
    strip->SetState(GetSurrenderFrame(country->GetSurrenderLevel()));
}

void CDiplomacyView::UpdateAutomationLock()
{
    EnableControls(true);
}

void CDiplomacyView::SelectCountry(const CCountryTag& country)
{
    // Must be stored first: UpdateSurrenderFrame, the tooltips and the marker placement take the
    // country from this member and not from a parameter.
    m_selectedCountry = country;
    RefreshCountryHeader();
    RefreshSelectedCountryPanel();
    FillActionList(country);
    UpdateDriftList();
    ShowStatusList(true);
}

void CDiplomacyView::RefreshIfSelected(const CCountryTag& country)
{
    // Other countries need nothing here, as the action list shows the selected country alone.
    if (country.GetIndex() == m_selectedCountry.GetIndex())
        FillActionList(country);
}

void CDiplomacyView::PlaceAlignmentMarkers()
{
    RemoveAlignmentMarkers();
    for (const auto* node = m_listedCountries.GetHead(); node; node = node->next) {
        // The selected country is left out of the loop and gets its marker below, so being in the
        // list does not give it two. It also has one when the current filter leaves it out.
        if (node->value.GetIndex() != m_selectedCountry.GetIndex())
            PlaceAlignmentMarker(node->value);
    }
    const CCountryTag& player = GetCurrentGameState().GetPlayerCountry();
    if (m_selectedCountry.GetIndex() != 0 && m_selectedCountry.GetIndex() != player.GetIndex())
        PlaceAlignmentMarker(m_selectedCountry);
    else
        PlaceAlignmentMarker(player);
}

void CDiplomacyView::OnAlignmentMarkerClicked(CButton* button)
{
    // Loops over a copy, so that a selection that leads to new markers cannot invalidate the
    // iteration.
    for (const CAlignmentMarker& marker : std::vector<CAlignmentMarker>(m_markers)) {
        if (marker.button != nullptr && marker.button == button)
            SelectCountry(marker.country);
    }
}

void CDiplomacyView::OnFactionMemberClicked(CButton* button)
{
    const auto* row = dynamic_cast<const CFactionMemberRow*>(FindFactionMemberRow(button));
    // The row is null when the button belongs to no member box. The country with index 0 and the
    // rebels cannot be selected.
    if (row == nullptr || row->GetCountry().GetIndex() == 0 || row->GetCountry().GetString() == kRebels)
        return;
    SelectCountry(row->GetCountry());
}

CFixedWindow* CDiplomacyView::GetSubwindow(const char* name) const
{
    // Null when there is no main window, no child of that name, or a child that is not a fixed
    // window, so callers need a single test.
    return GetMainWindow() != nullptr ? dynamic_cast<CFixedWindow*>(GetMainWindow()->FindChild(name)) : nullptr;
}

CGuiListbox* CDiplomacyView::GetCountryListbox() const
{
    return GetMainWindow() != nullptr ? GetMainWindow()->GetListbox("country_listbox") : nullptr;
}

// --- Widgets ---------------------------------------------------------------

void CDiplomacyView::DeleteBuiltWidgets()
{
    // Callers unbind first, because m_bindings holds raw pointers to buttons. The containers below
    // refer to the released children and are emptied with them, so that nothing finds a released
    // button through them.
    if (GetMainWindow() != nullptr)
        GetMainWindow()->ReleaseAddedChildren();
    m_factionBoxes.clear();
    m_factionSortWindows.clear();
    m_continentButtons.clear();
    m_factionSortButtons.clear();
    m_builtFactions.clear();
}

bool CDiplomacyView::BuildWidgets()
{
    UnbindButtons();
    DeleteBuiltWidgets();
    if (GetMainWindow() == nullptr)
        return false;
    const std::vector<CFaction*> factions = GetFactionList();
    // The keys must be stored before RefreshFactionBoxes runs below. It compares them with the
    // current factions and calls BuildWidgets on a difference, so without them the two would call
    // each other without end.
    for (const CFaction* faction : factions)
        m_builtFactions.push_back(faction->GetTag());
    if (!BuildFactionBoxes(factions) || !BuildFactionSortWindows(factions))
        return false;
    RefreshFactionBoxes();
    BuildContinentButtons();
    BindButtons();
    RefreshCountryHeader();
    return true;
}

// Creates the window, stores its wrapper in the given vector, adds it to the main window under the
// name and then places it. When the GUI cannot make the window, null comes back and nothing has
// been added.
CFixedWindow* CDiplomacyView::AddFactionWindow(const char* type, const CFaction& faction, const CString& name,
                                               CPoint<int> at, FactionWindows& windows)
{
    CFixedWindow* window = GetOwner().GetViewGui()->CreateWindow(type);
    if (window == nullptr)
        return nullptr;
    windows.push_back(std::make_unique<CFactionWindow<CDiplomacyView>>(faction, window, this));
    GetMainWindow()->AddChildWindow(name, window);
    window->SetPosition(at);
    return window;
}

bool CDiplomacyView::BuildFactionBoxes(const std::vector<CFaction*>& factions)
{
    const CKovGui* gui = GetOwner().GetViewGui();
    const CPoint<int> start = ReadPosition(gui, "faction_start");
    const CPoint<int> offset = ReadPosition(gui, "faction_offset");
    int index = 0;
    for (const CFaction* faction : factions) {
        CFixedWindow* window = AddFactionWindow("faction_box_window", *faction, faction->GetTag(),
                                                StepsFrom(start, offset, index++), m_factionBoxes);
        if (window == nullptr)
            return false;
        if (TButton* symbol = window->GetButton("faction_symbol_button")) {
            // The override also identifies the faction later: GetFactionTooltip compares it with
            // each faction's icon number.
            symbol->SetFrameOverride(faction->GetIcon());
            if (CGraphicalObject* object = symbol->GetGraphicalObject())
                object->SetFrame(static_cast<short>(faction->GetIcon()));
        }
        if (CInstantTextBox* name = window->GetInstantTextBox("name"))
            name->SetText(faction->GetName());
    }
    return true;
}

bool CDiplomacyView::BuildFactionSortWindows(const std::vector<CFaction*>& factions)
{
    const CKovGui* gui = GetOwner().GetViewGui();
    const CPoint<int> start = ReadPosition(gui, "diplomacy_sort_faction_start");
    const CPoint<int> offset = ReadPosition(gui, "diplomacy_sort_faction_offset");
    int index = 0;
    for (const CFaction* faction : factions) {
        // The null faction is skipped without raising the index, so the sort windows leave no gap;
        // it does get a box in BuildFactionBoxes.
        if (faction == GetNullFaction())
            continue;
        // The suffix keeps the name apart from the faction box, which is a child of the same main
        // window under the bare tag.
        CFixedWindow* window = AddFactionWindow("diplomacy_faction_sort_window", *faction, faction->GetTag() + "_sort",
                                                StepsFrom(start, offset, index++), m_factionSortWindows);
        if (window == nullptr)
            return false;
        if (TButton* button = window->GetButton("faction_symbol_big_button")) {
            button->SetSprite(CString("GFX_sort_") + faction->GetTag());
            FillNamedButton(button, faction->GetName());
            // Keeps the tag and not the faction pointer; the tooltip resolves it through
            // FindFactionOfKey.
            m_factionSortButtons.emplace_back(button, faction->GetTag());
        }
    }
    return true;
}

void CDiplomacyView::BuildContinentButtons()
{
    // Needs the main window, which BuildWidgets has tested. The containers tie each button to its
    // continent for as long as the view keeps them.
    for (const auto& [continent, button] : AddContinentButtons(GetOwner().GetViewGui(), *GetMainWindow(), CString()))
        m_continentButtons.push_back(std::make_unique<CContinentButtonContainer<CDiplomacyView>>(continent, button, this));
}

void CDiplomacyView::Bind(TButton* button, void (CDiplomacyView::*handler)())
{
    if (button == nullptr)
        return;
    // The button keeps a plain pointer to the glue. Holding the glue by unique_ptr leaves its
    // address unchanged when m_bindings grows.
    auto glue = std::make_unique<CButtonObserverGlue<CDiplomacyView>>(this, handler);
    button->AddObserver(glue.get());
    m_bindings.emplace_back(button, std::move(glue));
}

void CDiplomacyView::BindButtons()
{
    // A layout may lack a subwindow or a button: a missing subwindow skips its group, and Bind
    // ignores a null button. The main window itself must exist.
    if (CFixedWindow* alignment = GetSubwindow("alignment")) {
        Bind(alignment->GetButton("majors_button"), &CDiplomacyView::ShowMajors);
        Bind(alignment->GetButton("neighbours_button"), &CDiplomacyView::ShowNeighbours);
        Bind(alignment->GetButton("unaligned_button"), &CDiplomacyView::ShowUnaligned);
        Bind(alignment->GetButton("self_button"), &CDiplomacyView::ShowSelf);
        Bind(alignment->GetButton("all_button"), &CDiplomacyView::ShowAll);
    }
    if (CFixedWindow* info = GetSubwindow("country_info")) {
        Bind(info->GetButton("toggle_diploview_button"), &CDiplomacyView::OnToggleDiploView);
        if (auto* relations = dynamic_cast<CFixedWindow*>(info->FindChild("relation_list_window"))) {
            Bind(relations->GetButton("sortby_nation_button"), &CDiplomacyView::OnSortRelationsByNation);
            Bind(relations->GetButton("sortby_relation_button"), &CDiplomacyView::OnSortRelationsByRelation);
        }
    }
    const CFixedWindow& main = *GetMainWindow();
    Bind(main.GetButton("sortby_name_button"), &CDiplomacyView::OnSortByName);
    Bind(main.GetButton("sortby_threat_button"), &CDiplomacyView::OnSortByThreat);
    Bind(main.GetButton("sortby_energy_button"), &CDiplomacyView::OnSortByEnergy);
    Bind(main.GetButton("sortby_metal_button"), &CDiplomacyView::OnSortByMetal);
    Bind(main.GetButton("sortby_raremet_button"), &CDiplomacyView::OnSortByRareMaterials);
    Bind(main.GetButton("sortby_oil_button"), &CDiplomacyView::OnSortByOil);
    Bind(main.GetButton("sortby_supplies_button"), &CDiplomacyView::OnSortBySupplies);
    Bind(main.GetButton("sortby_fuel_button"), &CDiplomacyView::OnSortByFuel);
    Bind(main.GetButton("sortby_money_button"), &CDiplomacyView::OnSortByMoney);
}

void CDiplomacyView::UnbindButtons()
{
    // Each observer is removed before clear destroys its glue. The list is empty afterwards, so
    // the second call that Reload makes through BuildWidgets does nothing.
    for (auto& [button, glue] : m_bindings)
        button->RemoveObserver(glue.get());
    m_bindings.clear();
}

// --- Faction boxes ---------------------------------------------------------

bool CDiplomacyView::RefreshFactionBoxes()
{
    std::vector<CString> keys;
    for (const CFaction* faction : GetFactionList())
        keys.push_back(faction->GetTag());
    // The comparison covers the order as well as the keys, since the boxes are laid out by
    // position; a faction added, removed or moved rebuilds the widgets.
    if (keys != m_builtFactions)
        return BuildWidgets();
    int index = 0;
    for (const auto& box : m_factionBoxes) {
        const CFaction* faction = box->GetFaction();
        // Integer division drops the fraction: a raw value of 45700 gives state 45.
        if (CIcon* progress = box->GetWindow()->GetIcon("victory_progress"))
            progress->SetState(faction->GetProgressPercent().GetRaw() / 1000);
        const bool changed = box->GetFaction()->TakeMembersChanged();
        // A box that cannot be refilled ends the refresh, so the boxes after it keep their old
        // state in this pass.
        if ((changed || m_rebuilding) && !RebuildMemberBox(*box, index))
            return false;
        ++index;
    }
    return true;
}

bool CDiplomacyView::RebuildMemberBox(CFactionWindow<CDiplomacyView>& box, int index)
{
    CKovGui* gui = GetOwner().GetViewGui();
    // The index is the box's position among the boxes, the same count BuildFactionBoxes used, so
    // the box returns to the place it was built at.
    box.GetWindow()->SetPosition(
        StepsFrom(ReadPosition(gui, "faction_start"), ReadPosition(gui, "faction_offset"), index));
    CGuiListbox* members = MemberBox(box);
    if (members == nullptr) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Diplomacy view: the faction box " << box.GetKey()
                                                  << " has no faction_box\n";
        return false;
    }
    members->DeleteAll();
    for (const auto* node = box.GetFaction()->GetMembers().GetHead(); node; node = node->next) {
        auto* row = new CFactionMemberRow(gui, node->value);
        // The row is new, so the shared member glue has to be attached again each time;
        // OnFactionMemberClicked finds the row from the button.
        if (TButton* flag = row->GetFlag())
            flag->AddObserver(&m_memberGlue);
        members->AddItem(row, false);
    }
    members->Layout();
    // New rows are shown when the list is already visible; in a hidden view they wait for the view
    // to be shown.
    if (members->IsVisible())
        members->Show();
    return true;
}

CStandardlistboxItem* CDiplomacyView::FindFactionMemberRow(const CGuiObject* widget) const
{
    // Matches the flag by pointer, as flags share one name. The result has the base type because
    // the row class is local to this source, so callers cast it back; casting a null result gives
    // null again.
    for (const auto& box : m_factionBoxes) {
        const CGuiListbox* members = MemberBox(*box);
        if (members == nullptr)
            return nullptr;
        for (const auto* node = members->GetRows().GetHead(); node; node = node->next) {
            const auto* row = dynamic_cast<const CFactionMemberRow*>(node->value);
            if (row != nullptr && widget != nullptr && row->GetFlag() == widget)
                return node->value;
        }
    }
    return nullptr;
}

// --- Filters ---------------------------------------------------------------

void CDiplomacyView::ListByName(const std::vector<CCountryTag>& countries)
{
    const CCountry* selected = m_selectedCountry.GetCountry();
    CList<CountryValue> sorted;
    for (const CCountryTag& tag : countries) {
        const CDiplomacyStatus* status = selected != nullptr ? selected->GetRelation(tag) : nullptr;
        // The selected country's relation value goes along in the entry, a raw 1500 becoming 1.5,
        // and is 0 without a status record. The comparator below is set to go by name, ascending,
        // so this value does not affect the order.
        const float value = status != nullptr ? static_cast<float>(status->GetValue().GetRaw()) / 1000.0f : 0.0f;
        InsertSorted(sorted, MakeCountryValue(tag, value), CountryValueLess{false, true});
    }
    m_listedCountries.RemoveAll();
    for (const auto* node = sorted.GetHead(); node; node = node->next)
        m_listedCountries.AddTail(node->value.tag);
}

void CDiplomacyView::FinishFilter()
{
    // The rows and the markers both follow m_listedCountries, so a filter changes that list first
    // and then calls this.
    RebuildCountryRows();
    PlaceAlignmentMarkers();
}

void CDiplomacyView::ShowMajors()
{
    m_listedCountries.RemoveAll();
    // Majors stay in index order, unlike the lists that go through ListByName.
    for (const CCountryTag& tag : ExistingCountries([](const CCountry& country) { return country.IsMajor(); }))
        m_listedCountries.AddTail(tag);
    FinishFilter();
}

void CDiplomacyView::ShowNeighbours()
{
    m_listedCountries.RemoveAll();
    // These are the player's neighbours, whichever country is selected; without a player record
    // the list ends up empty.
    if (CCountry* player = GetPlayerCountryRecord()) {
        for (const auto* node = player->GetNeighbours().GetHead(); node; node = node->next) {
            const CCountry* neighbour = node->value.GetCountry();
            if (neighbour != nullptr && neighbour->Exists())
                m_listedCountries.AddTail(node->value);
        }
    }
    FinishFilter();
}

void CDiplomacyView::ShowUnaligned()
{
    m_listedCountries.RemoveAll();
    const auto unaligned = [](const CCountry& country) { return country.GetFaction() == GetNullFaction(); };
    for (const CCountryTag& tag : ExistingCountries(unaligned))
        m_listedCountries.AddTail(tag);
    FinishFilter();
}

void CDiplomacyView::ShowSelf()
{
    m_listedCountries.RemoveAll();
    // Lists the selected country, which is the player's own only until another one is chosen.
    m_listedCountries.AddTail(m_selectedCountry);
    FinishFilter();
}

void CDiplomacyView::ShowAll()
{
    ListByName(ExistingCountries([](const CCountry&) { return true; }));
    FinishFilter();
}

void CDiplomacyView::ShowFaction(CFaction* faction)
{
    std::vector<CCountryTag> members;
    for (const auto* node = faction->GetMembers().GetHead(); node; node = node->next) {
        const CCountry* country = node->value.GetCountry();
        // A member tag may belong to a country that does not exist at present, and such a member
        // is left out.
        if (country != nullptr && country->Exists())
            members.push_back(node->value);
    }
    ListByName(members);
    FinishFilter();
}

void CDiplomacyView::ShowContinent(CContinent* continent)
{
    ListByName(ExistingCountries([continent](const CCountry& country) {
        const CProvince* capital = country.GetCapitalLocation();
        // The capital's location decides, so a country with land on two continents is listed under
        // one, and a country without a capital location under none.
        return capital != nullptr && capital->GetContinent() == continent;
    }));
    FinishFilter();
}

void CDiplomacyView::RebuildCountryRows()
{
    CGuiListbox* list = GetCountryListbox();
    if (list == nullptr)
        return;
    // Hiding the list lets go of its rows' icons, which the refill shows again.
    const CTextureReleaseDelay delay;
    list->Hide();
    list->SetSingleChoice(true);
    ShowSortedRows(m_listedCountries);
}

void CDiplomacyView::MarkCountryRow(CCountrylistItem* chosen)
{
    if (const CGuiListbox* list = GetCountryListbox())
        MarkChosenRow(*list, chosen);
}

// --- Sorts -----------------------------------------------------------------

void CDiplomacyView::ShowSortedRows(const CList<CCountryTag>& sorted)
{
    CGuiListbox* list = GetCountryListbox();
    if (list == nullptr)
        return;
    // RefillRows works by index, so the linked list is copied into a vector. Of the two callbacks,
    // one makes a new row and the other gives an existing row another country.
    std::vector<CCountryTag> countries;
    for (const auto* node = sorted.GetHead(); node; node = node->next)
        countries.push_back(node->value);
    CKovGui* gui = GetOwner().GetViewGui();
    RefillRows<CCountrylistItem>(
        *list, countries.size(), [&](std::size_t index) { return new CCountrylistItem(gui, countries[index], this); },
        [&](CCountrylistItem& row, std::size_t index) { row.ShowCountry(countries[index]); });
    if (IsVisible())
        list->Show();
}

void CDiplomacyView::OnSortByName()
{
    // The flip comes before the direction is read, so this click already sorts the new way.
    FlipSortDirection();
    ShowSortedRows(SortByName(m_listedCountries, m_sortDirection));
}

void CDiplomacyView::OnSortByThreat()
{
    FlipSortDirection();
    const ThreatLess less{GetCurrentGameState().GetPlayerCountry(), m_sortDirection};
    CList<CCountryTag> sorted;
    // Sorts into a separate list, so the filter's order stays as the starting point of the next
    // sort. Countries with equal threat keep that order in both directions.
    for (const auto* node = m_listedCountries.GetHead(); node; node = node->next)
        InsertSorted(sorted, node->value, less);
    ShowSortedRows(sorted);
}

void CDiplomacyView::SortByResource(int goods)
{
    FlipSortDirection();
    // One comparator serves the resource columns; the goods index alone decides which balance is
    // compared.
    const CountryBalanceLess less{goods, m_sortDirection};
    CList<CCountryTag> sorted;
    for (const auto* node = m_listedCountries.GetHead(); node; node = node->next)
        InsertSorted(sorted, node->value, less);
    ShowSortedRows(sorted);
}

// --- Tooltips --------------------------------------------------------------

bool CDiplomacyView::GetFactionTooltip(CTextLine& line, const CGuiObject* widget) const
{
    // The widget must not be null; GetTooltip tests it before calling.
    const CString name = widget->GetName();
    bool found = false;
    if (name == CString("faction_symbol_button") || name == CString("faction_button")) {
        for (const CFaction* faction : GetFactionList()) {
            // The widget carries no faction of its own, so its frame override is matched against
            // the icon numbers.
            if (widget->GetFrameOverride() == faction->GetIcon()) {
                line.text = faction->GetName();
                line.second = faction->GetDetailsText();
                found = true;
            }
        }
    }
    if (name == CString("faction_symbol_big_button")) {
        for (const auto& [button, key] : m_factionSortButtons) {
            // The key may no longer name a faction, and the button then gets no tooltip from here.
            const CFaction* faction = FindFactionOfKey(key);
            if (button == widget && faction != nullptr) {
                line.text = faction->GetName();
                line.second = faction->GetDetailsText();
                found = true;
            }
        }
    }
    return found;
}

// Asks from the specific to the general: named widgets of the view first, then the helpers that
// report whether the widget was theirs, and last the rows of the two lists. The first one to
// answer ends the search, and a widget nobody knows gets an empty line.
CTextLine CDiplomacyView::GetTooltip(const CGuiObject* widget) const
{
    CTextLine line;
    if (widget == nullptr)
        return line;
    const CString name = widget->GetName();
    if (name == CString("faction_button")) {
        const auto* row = dynamic_cast<const CFactionMemberRow*>(FindFactionMemberRow(widget));
        const CCountry* member = row != nullptr ? row->GetCountry().GetCountry() : nullptr;
        if (member != nullptr)
            line.text = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "FACTION_MEMBER_OF",
                                         {{"NAME", row->GetCountry().GetName()},
                                          {"FACTION", member->GetFaction()->GetName()}});
        GetFactionTooltip(line, widget);
        return line;
    }
    if (name == CString("highest_threat_flag") || name == CString("label_highest_threat_value") ||
        name == CString("label_highest_threat")) {
        const CCountry* player = GetPlayerCountryRecord();
        const CCountryTag threat = player != nullptr ? player->GetHighestThreat() : CCountryTag();
        // The value is the one the panel last showed, to one decimal, so the tooltip agrees with
        // the label beside it. Without a player record the country is an empty tag.
        line.text = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "DIP_HIGHEST_THREAT_TOOLTIP",
                                     {{"COUNTRY", threat.GetName()},
                                      {"VAL", CString::FromFixedPointDecimals(m_highestThreatShown, 1)}});
        line.second = Text(__LINE__, "DIP_HIGHEST_THREAT_TOOLTIP_DELAYED");
        return line;
    }
    // The order matters through the short circuit: a helper runs only when those before it
    // returned false, so a line that is already filled is not overwritten.
    if (GetFactionTooltip(line, widget) || GetAlignmentMarkerTooltip(line, name, widget, m_markers) ||
        GetNeutralityTooltip(line, name, m_selectedCountry))
        return line;
    if (name == CString("victory_progress")) {
        for (const auto& box : m_factionBoxes) {
            // Each faction box has an icon of this name, so the pointer tells which faction is
            // meant.
            if (box->GetWindow()->GetIcon("victory_progress") == widget) {
                line.text = box->GetFaction()->GetProgressText();
                return line;
            }
        }
    }
    if (name == CString("surrender_progress")) {
        // Without a country record both texts stay empty, but the search still ends here.
        if (const CCountry* country = m_selectedCountry.GetCountry()) {
            country->GetSurrenderTooltip(line.text);
            country->GetSurrenderDetailsTooltip(line.second);
        }
        return line;
    }
    if (GetActionTooltip(line, widget) || GetRelationTooltip(line, widget))
        return line;
    // Each row is asked whether it owns the widget, since widget names repeat from row to row.
    if (const CCountrylistItem* row = FindRowOwning<CCountrylistItem>(GetCountryListbox(), widget))
        return row->GetResourceTooltip(line, widget);
    if (CDecisionEntry* row = FindRowOwning<CDecisionEntry>(
            GetMainWindow() != nullptr ? GetMainWindow()->GetListbox("decisions_listbox") : nullptr, widget))
        return row->GetTooltip(widget);
    return line;
}
