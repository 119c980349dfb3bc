/*
 * Runs the production screen: it ties the buttons to their actions, builds the distribution
 * sliders and opens the builders and the build confirmation. Player choices leave as posted
 * commands, and the slider values are turned into shares by PostInvestment, which the builder and
 * confirmation openers also call. The slider list runs from the last setting at its head to the
 * first at its tail, and locks, positions and values all rely on that order. Show must have placed
 * the sliders before their shares mean anything, since it is there that the total IC is taken.
 */
#include "source/views/productionview.h"

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/positiontype.h"
#include "source/app/kovgui.h"
#include "source/country/country.h"
#include "source/country/slidercommands.h"
#include "source/country/theatreplancommand.h"
#include "source/economy/distributionsetting.h"
#include "source/game/automationcommand.h"
#include "source/game/gamestate.h"
#include "source/map/building.h"
#include "source/views/airbuilder.h"
#include "source/views/brigadebuilder.h"
#include "source/views/capitalbuttons.h"
#include "source/views/confirmbuild.h"
#include "source/views/convoydetails.h"
#include "source/views/convoysettings.h"
#include "source/views/divisiondesigner.h"
#include "source/views/economyslider.h"
#include "source/views/ingameviewowner.h"
#include "source/views/playercountry.h"
#include "source/views/shipbuilder.h"

namespace
{

constexpr int kProductionFlag = 1;
constexpr int kDeploymentFlag = 6;
const char* const kSliderType = "domesticpanel_slider";
const char* const kFrameIcons[] = {"bg_countryskin", "bg_mainshadow", "production_topitem"};
const char* const kFrameButtons[] = {"close_button", "mode_arrow_right", "mode_arrow_left"};

// Reads a named position from the layout. Without a gui, or when the name is not that of a
// position, the result is the default point.
CPoint<int> FindLayoutPosition(const TInGameViewOwner& owner, const char* name)
{
    const CKovGui* gui = owner.GetViewGui();
    const auto* type = gui != nullptr ? dynamic_cast<const CPositionType*>(gui->FindType(name)) : nullptr;
    return type != nullptr ? type->GetPosition() : CPoint<int>{};
}

} // namespace

CProductionView::CProductionView(TInGameViewOwner& owner)
    : CCountryView(owner, CString("country_production"), CString("topcolor_production"), kArea),
      m_autoDeploymentGlue(this, nullptr, &CProductionView::ToggleAutoDeployment,
                           &CProductionView::ToggleAutoDeployment),
      m_theatresCalcGlue(this, &CProductionView::RecalculateTheatres),
      m_theatresAssignGlue(this, &CProductionView::AssignTheatreTroops),
      m_buildingGlue(this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CProductionView::OpenBuildingConfirm),
      m_divisionGlue(this, &CProductionView::OpenDivisionDesigner), m_airGlue(this, &CProductionView::OpenAirBuilder),
      m_shipGlue(this, &CProductionView::OpenShipBuilder), m_brigadeGlue(this, &CProductionView::OpenBrigadeBuilder),
      m_transportsGlue(this, &CProductionView::OpenConvoyConfirm),
      m_escortsGlue(this, &CProductionView::OpenEscortConfirm),
      m_convoySettingsGlue(this, &CProductionView::OpenConvoySettings)
{
    // These child windows are made once, hidden at once and kept as long as the view, so the other
    // methods use them without a null check. The confirmation differs: it is made on demand and
    // may be null.
    m_divisionDesigner = std::make_unique<CDivisionDesigner>(owner);
    m_divisionDesigner->Hide();
    m_shipBuilder = std::make_unique<CShipBuilder>(owner);
    m_shipBuilder->Hide();
    m_airBuilder = std::make_unique<CAirBuilder>(owner);
    m_airBuilder->Hide();
    m_brigadeBuilder = std::make_unique<CBrigadeBuilder>(owner);
    m_brigadeBuilder->Hide();
    m_convoyDetails = std::make_unique<CConvoyDetails>(owner, CString("convoy_details"));
    m_convoyDetails->Hide();
    m_convoySettings = std::make_unique<CConvoySettings>(owner, CString("convoy_settings"));
    m_convoySettings->Hide();
    BindWidgets();
}

// The rows of the lists go before the windows they hang in.
CProductionView::~CProductionView()
{
    DeleteListRows();
    m_confirm.reset();
    DeleteSliders();
}

bool CProductionView::Reload()
{
    // Sliders and rows are taken down before the base class reloads. BindWidgets then looks every
    // widget up again, hooks the observers to what it finds and makes new sliders.
    DeleteSliders();
    DeleteListRows();
    CCountryView::Reload();
    RebuildTradeList();
    BindWidgets();
    return true;
}

// Widgets that the layout lacks are skipped one by one, while without a main window nothing is
// bound and no slider is made.
void CProductionView::BindWidgets()
{
    CFixedWindow* window = GetMainWindow();
    if (window == nullptr)
        return;
    if (CCheckBox* box = window->GetCheckBox("auto_deployment_checkbox"))
        box->AddObserver(&m_autoDeploymentGlue);
    const std::pair<const char*, CButtonObserverGlue<CProductionView>*> buttons[] = {
        {"theatres_calc_button", &m_theatresCalcGlue}, {"theatres_assign_button", &m_theatresAssignGlue},
        {"build_division_button", &m_divisionGlue},    {"build_air_button", &m_airGlue},
        {"build_ship_button", &m_shipGlue},            {"brig_attach", &m_brigadeGlue},
        {"convoy", &m_transportsGlue},                 {"escort", &m_escortsGlue},
        {"convoy_button", &m_convoySettingsGlue},
    };
    for (const auto& [name, glue] : buttons) {
        if (TButton* button = window->GetButton(name))
            button->AddObserver(glue);
    }
    // All capital buttons share one observer, and OpenBuildingConfirm tells them apart by the
    // button's name.
    ForEachCapitalButton(*window, [this](const CBuilding&, TButton& button) { button.AddObserver(&m_buildingGlue); });
    DeleteSliders();
    if (const CCountry* country = GetPlayerCountryRecord())
        CreateSliders(*country);
}

// Each new slider goes to the head, so the head is the last setting's and
// carries lock index 0.
void CProductionView::CreateSliders(const CCountry& country)
{
    const CArray<CDistributionSetting*>& settings = country.GetProductionDistribution();
    const int count = settings.GetSize();
    // The record of locks starts afresh with each set of sliders, and a slider that begins locked
    // is noted below as already known to the country.
    m_storedLocks.assign(count, false);
    CKovGui* gui = GetOwner().GetViewGui();
    if (gui == nullptr)
        return;
    for (int index = 0; index < count; ++index) {
        auto* slider = new CEconomySlider(CString(kSliderType), index, *gui, *settings.GetAt(index), true);
        // Lock indices run against the settings: with four settings, setting 0 has lock 3 and
        // setting 3 has lock 0. This equals the slider's place counted from the head once all have
        // been added.
        const int lockIndex = count - 1 - index;
        if (country.IsSliderLocked(lockIndex)) {
            slider->Lock();
            m_storedLocks[lockIndex] = true;
        }
        m_sliders.AddHead(slider);
        // The child names count from 1, so setting 0 hangs in the window as "1". The main window
        // is not tested here: BindWidgets has done so before the call.
        if (slider->GetWindow() != nullptr)
            GetMainWindow()->AddChild(CString::FromInt(index + 1), slider->GetWindow());
    }
}

// The main window lets go of its added children first, so it does not hold on to them while the
// sliders are deleted. The list holds plain pointers and the view owns the sliders, so they are
// freed here before the list is emptied.
void CProductionView::DeleteSliders()
{
    if (GetMainWindow() != nullptr)
        GetMainWindow()->ClearAddedChildren();
    for (auto* node = m_sliders.GetHead(); node; node = node->next)
        delete node->value;
    m_sliders.RemoveAll();
}

void CProductionView::Show()
{
    // The guard works for one call. If a builder or the confirmation is open, that Show is
    // swallowed and the main window does not come up over it; otherwise the screen is shown as
    // usual.
    if (m_guard) {
        m_guard = false;
        if (IsChildOpen())
            return;
    }
    CCountryView::Show();
    if (const CCountry* country = GetPlayerCountryRecord())
        PlaceSliders(*country);
    m_guard = false;
    RebuildBuildQueue();
    RebuildAINeedList();
    RebuildConvoyQueue();
    RebuildTradeList();
}

// The slider windows hang in the main window, so their places are taken
// from its corner.
void CProductionView::PlaceSliders(const CCountry& country)
{
    // For example, with the window at (100, 50), a start of (20, 30) and an offset of (0, 40), the
    // first slider stands at (120, 80) and the next at (120, 120). The walk goes from the head, so
    // the last setting takes the first place.
    const CPoint<int> offset = FindLayoutPosition(GetOwner(), "domestic_eco_slider_offset");
    // The start is the layout's place inside the screen's window.
    const CPoint<int> start = FindLayoutPosition(GetOwner(), "domestic_eco_slider_start");
    const CPoint<int> window = GetMainWindow() != nullptr ? GetMainWindow()->GetPosition() : CPoint<int>{};
    CPoint<int> point{window.x + start.x, window.y + start.y};
    // The total is kept in the member because PostInvestment later measures the slider values
    // against it.
    m_totalIc = static_cast<float>(country.GetTotalIC());
    for (auto* node = m_sliders.GetHead(); node; node = node->next) {
        CEconomySlider& slider = *node->value;
        if (CFixedWindow* window = slider.GetWindow()) {
            window->SetPosition(point);
            window->Show();
            window->RaiseWindow();
        }
        slider.SetMaxValue(m_totalIc);
        slider.SetFromSetting();
        point = {point.x + offset.x, point.y + offset.y};
    }
}

// The convoy details and the convoy settings do not count, so neither holds back a guarded Show
// nor makes the screen pass for visible.
bool CProductionView::IsChildOpen() const
{
    return m_divisionDesigner->IsVisible() || m_shipBuilder->IsVisible() || m_airBuilder->IsVisible() ||
           m_brigadeBuilder->IsVisible() || (m_confirm != nullptr && m_confirm->IsVisible());
}

// Opening a builder hides the main window, yet the screen is still in use, so an open child counts
// as well.
bool CProductionView::IsVisible() const
{
    return IsChildOpen() || CCountryView::IsVisible();
}

// The confirmation goes without being hidden: its window goes with it.
void CProductionView::Hide()
{
    CCountryView::Hide();
    m_confirm.reset();
    HideChildWindows();
}

// Clears away whatever child is open without touching the main window. Unlike Hide, it hides the
// confirmation before destroying it.
void CProductionView::CloseChildWindows()
{
    if (m_confirm != nullptr) {
        m_confirm->Hide();
        m_confirm.reset();
    }
    HideChildWindows();
}

void CProductionView::HideChildWindows()
{
    m_divisionDesigner->Hide();
    m_convoyDetails->Hide();
    m_convoySettings->Hide();
    m_shipBuilder->Hide();
    m_airBuilder->Hide();
    m_brigadeBuilder->Hide();
}

// Brings back single widgets by name after the main window was hidden, so that the frame and its
// buttons stand around a builder. Names the layout lacks are skipped.
void CProductionView::ShowFrameWidgets()
{
    CFixedWindow* window = GetMainWindow();
    if (window == nullptr)
        return;
    for (const char* name : kFrameIcons) {
        if (CGuiObject* icon = window->FindChild(name))
            icon->Show();
    }
    for (const char* name : {"close_button", "headline_prod", "automation_setting"}) {
        if (CGuiObject* widget = window->FindChild(name))
            widget->Show();
    }
    for (const char* name : kFrameButtons) {
        if (CGuiObject* button = window->FindChild(name))
            button->Show();
    }
}

// Other children are closed first, so at most one builder is open. The frame is shown after the
// main window is hidden, as it has to remain visible, and the slider shares are sent as the player
// leaves the sliders.
template <class TBuilder>
void CProductionView::OpenBuilder(TBuilder& builder)
{
    CloseChildWindows();
    if (GetMainWindow() != nullptr)
        GetMainWindow()->Hide();
    ShowFrameWidgets();
    builder.Show();
    PostInvestment();
}

void CProductionView::OpenDivisionDesigner()
{
    OpenBuilder(*m_divisionDesigner);
}

void CProductionView::OpenAirBuilder()
{
    OpenBuilder(*m_airBuilder);
}

void CProductionView::OpenShipBuilder()
{
    OpenBuilder(*m_shipBuilder);
}

void CProductionView::OpenBrigadeBuilder()
{
    OpenBuilder(*m_brigadeBuilder);
}

// Opens on top of the screen: no other child is closed, the main window stays and no shares are
// sent.
void CProductionView::OpenConvoySettings()
{
    m_convoySettings->Show();
}

void CProductionView::OpenConfirmation(int kind, const CBuilding* building)
{
    // The old confirmation is destroyed before the new one is made. The assignment alone would
    // build the new one while the old still existed.
    m_confirm.reset();
    m_confirm = std::make_unique<CConfirmBuild>(GetOwner(), CString("confirm_build"), kind, building);
}

void CProductionView::OpenConvoyConfirm()
{
    OpenConfirmation(CConfirmBuild::kTransports, nullptr);
    PostInvestment();
}

void CProductionView::OpenEscortConfirm()
{
    OpenConfirmation(CConfirmBuild::kEscorts, nullptr);
    PostInvestment();
}

void CProductionView::OpenBuildingConfirm(CButton* button)
{
    // The button must bear the name of its building. If there is no button or no such building, no
    // confirmation opens, but the shares are still sent.
    const CBuilding* building = button != nullptr ? GetBuildingDataBase().GetBuildingByName(button->GetName()) : nullptr;
    if (building != nullptr)
        OpenConfirmation(CConfirmBuild::kBuilding, building);
    PostInvestment();
}

// Serves both the checking and the unchecking of the box. The new value comes from the game state
// and not from the box: 0 becomes 1, anything else becomes 0.
void CProductionView::ToggleAutoDeployment()
{
    const CPlayer& player = GetCurrentGameState().GetLocalPlayer();
    const int value = player.GetAutomationFlag(kDeploymentFlag) == 0 ? 1 : 0;
    GetOwner().PostViewCommand(new CSetAutomationCommand(player.tag, player.machineId, kDeploymentFlag, value));
}

void CProductionView::RecalculateTheatres()
{
    // Posts the same command as AssignTheatreTroops and differs only in the last argument.
    GetOwner().PostViewCommand(new CPlanTheatresCommand(GetCurrentGameState().GetPlayerCountry(), false));
}

void CProductionView::AssignTheatreTroops()
{
    GetOwner().PostViewCommand(new CPlanTheatresCommand(GetCurrentGameState().GetPlayerCountry(), true));
}

void CProductionView::PostInvestment()
{
    // With production automated the player's sliders are not sent.
    if (GetCurrentGameState().GetLocalPlayer().GetAutomationFlag(kProductionFlag) == 1)
        return;
    std::vector<float> values;
    // Values are gathered from the head, so the last setting's value comes first.
    for (auto* node = m_sliders.GetHead(); node; node = node->next)
        values.push_back(node->value->GetValue());
    const std::vector<int> shares = GetSliderShares(values, m_totalIc);
    if (shares.empty())
        return;
    CArray<CFixedPoint> list;
    // The shares are raw fixed-point numbers, not whole units, and so are taken over as they are
    // instead of being converted from int.
    for (const int share : shares)
        list.Add(CFixedPoint::FromRawSaturated(share));
    GetOwner().PostViewCommand(new CChangeInvestmentCommand(GetCurrentGameState().GetPlayerCountry(), list));
}

float CProductionView::GetSliderValue(int setting) const
{
    int index = 0;
    // Sliders were added at the head, so counting from the tail gives the settings in their own
    // order: of four sliders, setting 1 is the one just before the tail. An index outside the list
    // falls through to 0.
    for (auto* node = m_sliders.GetTail(); node; node = node->prev, ++index) {
        if (index == setting)
            return node->value->GetValue();
    }
    return 0.0f;
}
