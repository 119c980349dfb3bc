/*
 * Lets the player switch the automatic convoys and start new ones by hand, and owns the creation
 * window that does the latter. BindWidgets ties the buttons and boxes to their handlers. A create
 * button opens the creation window for its kind; a box posts a command for the player's country.
 * Refresh has to be called regularly, as it also drives the creation window's picks, and it
 * enables the create buttons by what FindConvoyChoices finds. Hiding this window hides the
 * creation window with it.
 */
#include "source/views/convoysettings.h"

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "source/country/country.h"
#include "source/economy/convoycommands.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/province.h"
#include "source/views/convoycreationwindow.h"
#include "source/views/ingameviewowner.h"
#include "source/views/playercountry.h"
#include "source/views/widgetstate.h"

namespace
{

// Set quietly, so that showing the country's state does not run the box's handler and post a
// command the player never gave.
void SetBox(CFixedWindow& window, const char* name, bool checked)
{
    if (CCheckBox* box = window.GetCheckBox(name))
        checked ? box->SetCheckedQuiet() : box->SetUncheckedQuiet();
}

} // namespace

// One pass over the controlled ports outside the capital's area. The two answers are found apart,
// so one port may allow the resource convoy and another the supply convoy.
CConvoyChoices FindConvoyChoices(const CCountry& country)
{
    CConvoyChoices choices;
    const CCurrentGameState& state = GetCurrentGameState();
    const COwnerArea* capitalArea = country.GetCapitalArea();
    for (const auto* node = country.GetControlledProvinces().GetHead(); node; node = node->next) {
        const CProvince* province = state.GetProvince(node->value);
        if (province == nullptr || !province->IsNavalBase() || province->GetOwnerArea() == capitalArea)
            continue;
        const COwnerArea* area = province->GetOwnerArea();
        // A port without an area cannot offer a resource convoy, but may still take a supply
        // convoy.
        if (area != nullptr && area->GetOutgoingConvoys().IsEmpty())
            choices.resource = true;
        // Any convoy listed at the port rules it out, an inactive one too.
        if (province->GetConvoys().IsEmpty())
            choices.supply = true;
    }
    // The switches come last and overrule the ports: with a free port for both kinds and automatic
    // supply on, only the resource convoy is left.
    choices.resource = choices.resource && !country.IsAutoResourceConvoyOn();
    choices.supply = choices.supply && !country.IsAutoSupplyConvoyOn();
    return choices;
}

// The creation window is made before BuildWindow runs, because Hide, Refresh and GetCreationWindow
// use m_creation without a null check.
CConvoySettings::CConvoySettings(TInGameViewOwner& owner, const CString& windowType)
    : CChildWindow(owner, windowType), m_creation(std::make_unique<CConvoyCreationWindow>(owner)),
      m_closeGlue(this, &CConvoySettings::Hide), m_resourceGlue(this, &CConvoySettings::OnCreateResource),
      m_supplyGlue(this, &CConvoySettings::OnCreateSupply),
      m_autoResourceGlue(this, nullptr, &CConvoySettings::OnAutoResource, &CConvoySettings::OnAutoResource),
      m_autoSupplyGlue(this, nullptr, &CConvoySettings::OnAutoSupply, &CConvoySettings::OnAutoSupply),
      m_autoMaintainGlue(this, nullptr, &CConvoySettings::OnAutoMaintain, &CConvoySettings::OnAutoMaintain)
{
    BuildWindow();
}

// Defined here and not in the header, where CConvoyCreationWindow is only declared: unique_ptr
// needs the complete type to delete it.
CConvoySettings::~CConvoySettings() = default;

void CConvoySettings::BindWidgets(CFixedWindow& window)
{
    // The new creation window is built before the assignment destroys the old one, so m_creation
    // is not null in between.
    m_creation = std::make_unique<CConvoyCreationWindow>(GetOwner());
    const std::pair<const char*, CButtonObserverGlue<CConvoySettings>*> buttons[] = {
        {"close", &m_closeGlue}, {"create_resource", &m_resourceGlue}, {"create_supply", &m_supplyGlue}};
    for (const auto& [name, glue] : buttons) {
        if (TButton* button = window.GetButton(name))
            button->AddObserver(glue);
    }
    const std::pair<const char*, CCheckBoxObserverGlue<CConvoySettings>*> boxes[] = {
        {"auto_resource", &m_autoResourceGlue},
        {"auto_supply", &m_autoSupplyGlue},
        {"auto_maintain", &m_autoMaintainGlue}};
    for (const auto& [name, glue] : boxes) {
        if (CCheckBox* box = window.GetCheckBox(name))
            box->AddObserver(glue);
    }
}

void CConvoySettings::Show()
{
    CChildWindow::Show();
    // Without a window or a player country the boxes keep the ticks they had.
    const CCountry* country = GetPlayerCountryRecord();
    if (GetWindow() == nullptr || country == nullptr)
        return;
    SetBox(*GetWindow(), "auto_resource", country->IsAutoResourceConvoyOn());
    SetBox(*GetWindow(), "auto_supply", country->IsAutoSupplyConvoyOn());
    SetBox(*GetWindow(), "auto_maintain", country->IsAutoMaintainConvoyOn());
}

void CConvoySettings::Hide()
{
    CChildWindow::Hide();
    m_creation->Hide();
}

void CConvoySettings::Refresh()
{
    // Comes before the checks below, so a waiting pick is handled even when this window has
    // nothing to update.
    m_creation->Refresh();
    const CCountry* country = GetPlayerCountryRecord();
    if (GetWindow() == nullptr || country == nullptr)
        return;
    const CConvoyChoices choices = FindConvoyChoices(*country);
    SetWidgetEnabled(GetWindow()->FindChild("create_resource"), choices.resource);
    SetWidgetEnabled(GetWindow()->FindChild("create_supply"), choices.supply);
}

// Both kinds share one creation window, so pressing either create button starts over at the origin
// step and drops an origin already picked.
void CConvoySettings::OnCreateResource()
{
    m_creation->Open(CConvoyCreationWindow::kResourceConvoy);
}

void CConvoySettings::OnCreateSupply()
{
    m_creation->Open(CConvoyCreationWindow::kSupplyConvoy);
}

// Ticking and unticking both lead here. The command is given the country alone and not the state
// of the box, so one must be posted for each click; the same holds for the two handlers below.
void CConvoySettings::OnAutoResource()
{
    GetOwner().PostViewCommand(new CToggleAutoResourceConvoysCommand(GetCurrentGameState().GetPlayerCountry()));
}

void CConvoySettings::OnAutoSupply()
{
    GetOwner().PostViewCommand(new CToggleAutoSupplyConvoysCommand(GetCurrentGameState().GetPlayerCountry()));
}

void CConvoySettings::OnAutoMaintain()
{
    GetOwner().PostViewCommand(new CToggleAutoMaintainConvoysCommand(GetCurrentGameState().GetPlayerCountry()));
}
