/*
 * Lets the player pick a ship type, adjust the model level of each of its technologies and order
 * runs of it. Refresh drives the panel: BuildShip keeps a sample ship, m_ship, in step with the
 * selected type and m_levels, its costs feed the order totals, and RebuildPanel redraws the
 * details when the ship was made again. m_builtFor records the type the levels belong to, and
 * OnAccept orders only while it equals the selection. Positions in m_levels match those of the
 * ship's technology entries, and the model rows carry that index.
 */
#include "source/views/shipbuilder.h"


#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/tokens/cid.h"
#include "source/app/kovgui.h"
#include "source/common/colourmark.h"
#include "source/country/country.h"
#include "source/country/currentdefinition.h"
#include "source/economy/buildabletypes.h"
#include "source/economy/productioncommands.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"
#include "source/units/subunitmodelname.h"
#include "source/views/buildcounts.h"
#include "source/views/counterwidgets.h"
#include "source/views/ingameviewowner.h"
#include "source/views/playercountry.h"
#include "source/views/sortbuttons.h"
#include "source/views/shipentries.h"
#include "source/views/shipmodelentries.h"
#include "source/views/shipsort.h"
#include "source/views/subunitphoto.h"
#include "source/views/widgetstate.h"

namespace
{

// The filter SortList passes to the sort, so the queue list holds ships this country can build.
bool IsBuildableShip(const CCountry& country, const CSubUnitDefinition& type)
{
    return type.IsShip() && IsBuildableFor(country, type);
}

CList<int> ToList(const std::vector<int>& levels)
{
    CList<int> list;
    for (const int level : levels)
        list.AddTail(level);
    return list;
}

// Null goes in and out, so lookups can be chained without a test between them; a child of another
// kind also gives null.
CFixedWindow* FindSubwindow(const CFixedWindow* window, const char* name)
{
    return window != nullptr ? dynamic_cast<CFixedWindow*>(window->GetWindow(CString(name))) : nullptr;
}

void EmptyList(const CFixedWindow* window, const char* name)
{
    CGuiListbox* list = window != nullptr ? window->GetListbox(name) : nullptr;
    // Refresh calls this repeatedly while nothing is selected, so a list that is already empty is
    // left alone.
    if (list != nullptr && list->GetRowCount() > 0)
        list->DeleteAll();
}

// The first match in database order is taken; null when the database has none, and then no air
// groups are ordered.
const CSubUnitDefinition* FindFirstCarrierAirGroup()
{
    const CSubUnitDataBase& database = GetSubUnitDataBase();
    for (int index = 0; index < database.GetCount(); ++index) {
        if (database.GetByIndex(index)->IsCag())
            return database.GetByIndex(index);
    }
    return nullptr;
}

} // namespace

CShipBuilder::CShipBuilder(TInGameViewOwner& owner, const CString& windowType)
    : CChildWindow(owner, windowType), m_sort(kShipSortButtons, kShipSortButtonCount),
      m_backGlue(this, &CShipBuilder::OnModelSelectionBack), m_acceptGlue(this, &CShipBuilder::OnAccept),
      m_cancelGlue(this, &CShipBuilder::OnBuilderCancel), m_serialPlusGlue(this, &CShipBuilder::OnSerialPlus),
      m_parallelPlusGlue(this, &CShipBuilder::OnParallelPlus), m_serialMinusGlue(this, &CShipBuilder::OnSerialMinus),
      m_parallelMinusGlue(this, &CShipBuilder::OnParallelMinus),
      m_sortGlue(this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CShipBuilder::OnSortButton)
{
    BuildWindow();
    // The box starts ticked, so a carrier is ordered with its air groups unless the player clears
    // it.
    if (CCheckBox* box = GetWindow() != nullptr ? GetWindow()->GetCheckBox("add_cag") : nullptr)
        box->SetChecked();
    Refresh();
}

CShipBuilder::~CShipBuilder() = default;

void CShipBuilder::BindWidgets(CFixedWindow& window)
{
    ShowModelSelection(false);
    BindButton(GetModelSelection(), "back_button", m_backGlue);
    for (const CTypeSortButton& sort : m_sort) {
        if (TButton* button = window.GetButton(sort.name))
            button->AddObserver(&m_sortGlue);
    }
    // The glues are matched by position: parallel before serial and minus before plus, unlike the
    // order in the constructor.
    BindBuildButtons(&window, {&m_acceptGlue, &m_cancelGlue, &m_parallelMinusGlue, &m_parallelPlusGlue,
                               &m_serialMinusGlue, &m_serialPlusGlue});
}

bool CShipBuilder::Reload()
{
    CChildWindow::Reload();
    // The flag has to fall too, or the next Refresh would open the model selection again.
    m_modelSelectionOpen = false;
    return true;
}

CFixedWindow* CShipBuilder::GetSelectedWindow() const
{
    return FindSubwindow(GetWindow(), "selected_ship_window");
}

CFixedWindow* CShipBuilder::GetModelSelection() const
{
    return FindSubwindow(GetSelectedWindow(), "shipbuild_model_selection");
}

// Acts only on a change of state, so Refresh can call it each time.
void CShipBuilder::ShowModelSelection(bool open)
{
    CFixedWindow* selection = GetModelSelection();
    if (selection != nullptr && selection->IsVisible() != open)
        open ? selection->Show() : selection->Hide();
}

void CShipBuilder::Show()
{
    // Makes the next Refresh with a selected type start from the country's current levels,
    // dropping models chosen before. Until then OnAccept orders nothing.
    m_builtFor = nullptr;
    CChildWindow::Show();
    m_modelSelectionOpen = false;
    ShowModelSelection(false);
    SortList();
}

void CShipBuilder::SortList()
{
    CGuiListbox* list = GetWindow() != nullptr ? GetWindow()->GetListbox("queue") : nullptr;
    const CCountry* country = GetPlayerCountryRecord();
    if (list == nullptr || country == nullptr)
        return;
    // The rows are all made again in the new order; the selection is not touched.
    list->DeleteAll();
    for (const CSubUnitDefinition* type : m_sort.Sort(*country, IsBuildableShip))
        list->AddItem(new CPossibleShipEntry(GetOwner(), *type, *this), true);
}

void CShipBuilder::OnSortButton(CButton* button)
{
    if (PressSortButton(m_sort, button))
        SortList();
}

CTextLine CShipBuilder::GetTooltip(const CGuiObject* widget) const
{
    return GetSortTooltip(m_sort, widget);
}

void CShipBuilder::Refresh()
{
    CFixedWindow* window = GetWindow();
    const CCountry* country = GetPlayerCountryRecord();
    if (window == nullptr || country == nullptr)
        return;
    // The manpower compared is the total stored at the end of the previous Refresh, since the new
    // one is known only after the costs below.
    SetWidgetEnabled(window->FindChild("accept"), m_selected != nullptr && m_orderManpower <= country->GetManpower());
    SetWidgetEnabled(window->GetCheckBox("add_cag"), m_selected != nullptr && m_selected->IsCarrier());
    ShowModelSelection(m_modelSelectionOpen);
    // Stays at its default when nothing is selected, so the totals are still written.
    CUnitCosts unit;
    if (m_selected != nullptr) {
        bool rebuilt = false;
        // Must come before GetUnitCosts, which needs the ship's rebuilt definition and the sum of
        // its levels.
        const int levelSum = BuildShip(*country, rebuilt);
        // The details are redrawn only for a ship made again, which spares the lists at an
        // ordinary Refresh.
        unit = GetUnitCosts(*country, m_ship->GetDefinition(), levelSum, false);
        if (rebuilt)
            RebuildPanel(*country);
    } else if (const CFixedWindow* selected = GetSelectedWindow()) {
        SetWindowText(*selected, "selected_ship_label", CString());
        EmptyList(selected, "models");
    }
    m_orderManpower = ShowOrderTotals(*window, *country, m_parallel, m_serial, unit);
}

// A new type starts from the country's own levels; the ship is made again
// for a new type or after a choice of model.
int CShipBuilder::BuildShip(const CCountry& country, bool& rebuilt)
{
    // True for a new type and after Show. A choice of model leaves m_builtFor alone, so the chosen
    // levels survive while the ship is remade.
    if (m_selected != m_builtFor) {
        m_ship.reset();
        m_levels.clear();
        const CList<int> researched = GetTypeLevels(country, *m_selected);
        for (const auto* level = researched.GetHead(); level; level = level->next)
            m_levels.push_back(level->value);
    }
    rebuilt = m_ship == nullptr;
    if (m_ship == nullptr) {
        m_ship = CreateSubUnitFor(*m_selected);
        m_ship->SetDefinition(*m_selected);
        m_ship->SetBuilderTag(country.GetCountryTag());
    }
    int levelSum = 0;
    std::size_t index = 0;
    for (CSubUnit::CTechnologyEntry& entry : m_ship->GetTechnologyEntries()) {
        // Entries beyond the known levels keep their own level and add nothing to the sum. Levels
        // 3, 2 and 0 give 5.
        if (index >= m_levels.size())
            break;
        entry.level = m_levels[index++];
        levelSum += entry.level;
    }
    // Has to follow the loop, so that the definition reflects the levels just written.
    m_ship->RebuildDefinition();
    return levelSum;
}

void CShipBuilder::RebuildPanel(const CCountry& country)
{
    // Set before the window is looked up: otherwise a missing window would make BuildShip discard
    // the levels at each Refresh and OnAccept would never order.
    m_builtFor = m_selected;
    CFixedWindow* selected = GetSelectedWindow();
    if (selected == nullptr)
        return;
    SetSubUnitPhoto(selected->GetIcon("selected_ship_photo"), country.GetCountryTag(), *m_ship);
    ShowLabel();
    if (CGuiListbox* stats = selected->GetListbox("stats_pos")) {
        stats->DeleteAll();
        stats->AddItem(new CSelectedShipEntry(GetOwner(), *m_ship), true);
    }
    // The offered levels belonged to the ship before this one.
    EmptyList(GetModelSelection(), "list");
    if (CGuiListbox* models = selected->GetListbox("models")) {
        models->DeleteAll();
        int index = 0;
        // The index handed to each row is the position that OpenModelSelection and ChooseModel
        // expect.
        for (const CSubUnit::CTechnologyEntry& entry : m_ship->GetTechnologyEntries())
            models->AddItem(new CCurrentModelEntry(GetOwner(), *this, *entry.technology, entry.level, index++), true);
    }
    ShowOnCompletion();
}

// The type's name and, where the country has models of it, the nearest
// one, marked when the ship's levels are not exactly that model's.
void CShipBuilder::ShowLabel()
{
    CString label = m_selected->GetName();
    const CString model = GetSubUnitModelName(*m_ship);
    if (!model.IsEmpty())
        label += CString(" (") + kColourNeutral + model + kColourEnd + ")\n";
    // RebuildPanel has already found this window, so it is used here without a test; any new
    // caller must make sure of it first.
    SetWindowText(*GetSelectedWindow(), "selected_ship_label", label);
}

void CShipBuilder::ShowOnCompletion()
{
    if (m_selected->GetCompletionCategory() == nullptr)
        return;
    const CFixedWindow* window = GetWindow();
    ShowTypeCompletion(GetOwner().GetViewGui(), *window, *m_selected);
    SetWidgetVisible(window->GetIcon("on_complete_icon"), true);
}

// The index must fit both the levels and the ship's entries. After ChooseModel there is no ship
// until the next Refresh, and the call does nothing.
void CShipBuilder::OpenModelSelection(int index)
{
    const CCountry* country = GetPlayerCountryRecord();
    CFixedWindow* selection = GetModelSelection();
    if (index < 0 || index >= static_cast<int>(m_levels.size()) || m_ship == nullptr || country == nullptr ||
        selection == nullptr || index >= static_cast<int>(m_ship->GetTechnologyEntries().size()))
        return;
    const CTechnology& technology = *m_ship->GetTechnologyEntries()[static_cast<std::size_t>(index)].technology;
    ShowModelSelection(true);
    SetWindowText(*selection, "name", technology.GetName());
    CGuiListbox* list = selection->GetListbox("list");
    if (list != nullptr) {
        list->DeleteAll();
        const int current = m_levels[static_cast<std::size_t>(index)];
        const int reached = country->GetTechnologyStatus().GetLevel(technology);
        // Level 0 and the reached level are both offered, so a technology at level 3 gives four
        // rows, with the ship's present level marked.
        for (int level = 0; level <= reached; ++level)
            list->AddItem(new CPossibleModelEntry(GetOwner(), *this, technology, index, level, m_ship->GetDefinition(),
                                                  level == current),
                          true);
    }
    // Keeps the selection open, as Refresh applies this flag to the window.
    m_modelSelectionOpen = true;
}

// The ship is made again at the next Refresh, with the chosen level.
void CShipBuilder::ChooseModel(int index, int level)
{
    ShowModelSelection(false);
    // An index out of range changes no level, though the ship is still made again.
    if (index >= 0 && index < static_cast<int>(m_levels.size()))
        m_levels[static_cast<std::size_t>(index)] = level;
    m_modelSelectionOpen = false;
    m_ship.reset();
}

// Leaves the levels and the ship as they were. Without clearing the flag, Refresh would show the
// selection again.
void CShipBuilder::OnModelSelectionBack()
{
    ShowModelSelection(false);
    m_modelSelectionOpen = false;
}

// Levels made for another type than the one selected would be refused:
// nothing is ordered until a Refresh has made them.
void CShipBuilder::OnAccept()
{
    const CCountryTag& tag = GetCurrentGameState().GetPlayerCountry();
    const CCountry* country = tag.GetCountry();
    const CCheckBox* box = GetWindow() != nullptr ? GetWindow()->GetCheckBox("add_cag") : nullptr;
    if (country != nullptr && m_selected != nullptr && m_selected == m_builtFor) {
        // Each parallel run is a command of its own carrying the whole serial count: 2 parallel
        // and 3 serial post two commands of 3 ships. Air groups are posted once per run as well.
        for (int run = 0; run < m_parallel; ++run) {
            GetOwner().PostViewCommand(new CConstructSingleUnitCommand(tag, *m_selected, country->GetCapital(), m_serial,
                                                                       ToList(m_levels), CID()));
            if (box != nullptr && box->IsChecked() && m_selected->IsCarrier())
                PostAirGroups(tag, country->GetCapital());
        }
    }
    // Reached whether or not something was ordered.
    ReturnToPanel(kProductionPanel);
}

void CShipBuilder::PostAirGroups(const CCountryTag& tag, int capital)
{
    const CSubUnitDefinition* airGroup = FindFirstCarrierAirGroup();
    // The carrier size loses its fraction before it is multiplied: 3 ships of size 2.5 need 3 * 2
    // = 6 groups. A size below 1 gives no order.
    const int count = m_serial * m_selected->GetStatistic(kStatCarrierSize).GetTruncated();
    if (airGroup == nullptr || count <= 0)
        return;
    CList<const CSubUnitDefinition*> types;
    types.AddTail(airGroup);
    GetOwner().PostViewCommand(new CConstructUnitCommand(tag, types, capital, count, false, CCountryTag(), CID()));
}
