/*
 * Turns an order's two counts into a cost, a build time and a light, and sends the order off once
 * it is accepted. The plus and minus handlers change only m_serial or m_parallel; the texts follow
 * at the next Refresh, which also hands back m_finished, set by accept and cancel alike. Refresh
 * tests m_window once on behalf of its private helpers, which then use it without a test. Costs,
 * times and IC are integers in thousandths, converted to readable numbers only when a text is set.
 */
#include "source/views/confirmbuild.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "source/app/kovgui.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/economy/distributionsetting.h"
#include "source/economy/productioncommands.h"
#include "source/economy/technology.h"
#include "source/game/gamestate.h"
#include "source/map/building.h"
#include "source/views/buildcounts.h"
#include "source/views/counterwidgets.h"
#include "source/views/countryview.h"
#include "source/views/ingameviewowner.h"
#include "source/views/playercountry.h"
#include "source/views/widgetstate.h"

namespace
{

// One whole unit in fixed point, so 4.5 is held as 4500. Being 64 bits wide, it also widens the
// int counts it is multiplied with.
constexpr std::int64_t kOne = 1000;
// The production setting among the distribution settings.
constexpr int kProductionSetting = 1;

} // namespace

int GetBuildLight(int totalIc, std::int64_t productionPercent, std::int64_t usedIc, std::int64_t cost)
{
    // A percentage of 35.5 arrives as 35500 and becomes 355, a fraction in thousandths. The
    // division drops what is finer than a tenth of a percent, so 35550 gives 355 as well.
    const std::int64_t share = productionPercent * 10 / kOne;
    // With 120 IC in total and a share of 355 this is 120 * 1000 * 355 / 1000 = 42600, or 42.6 IC.
    // The cast comes first so that the products are formed in 64 bits.
    const std::int64_t productionIc = static_cast<std::int64_t>(totalIc) * kOne * share / kOne;
    // With 40000 in use, 2600 is left to set against the cost. The difference goes below zero when
    // the queue uses more than production's share, and is passed on like that.
    return GetFreeICLight(productionIc - usedIc, cost);
}

CConfirmBuild::CConfirmBuild(TInGameViewOwner& owner, const CString& windowType, int kind, const CBuilding* building)
    : CReloadableInterface(GetLayoutFileOf(owner, windowType)), m_owner(&owner), m_windowType(windowType),
      m_kind(kind), m_acceptGlue(this, &CConfirmBuild::OnAccept), m_cancelGlue(this, &CConfirmBuild::OnCancel),
      m_serialPlusGlue(this, &CConfirmBuild::IncreaseSerial),
      m_parallelPlusGlue(this, &CConfirmBuild::IncreaseParallel),
      m_serialMinusGlue(this, &CConfirmBuild::DecreaseSerial),
      m_parallelMinusGlue(this, &CConfirmBuild::DecreaseParallel), m_building(building)
{
    // The window has to be made first: each of the three calls below does nothing without one.
    CreateWindow();
    Show();
    BindButtons();
    ShowPicture();
}

CConfirmBuild::~CConfirmBuild()
{
    // Released in the destructor's body, while the glue members observing its buttons still exist;
    // members are destroyed only after the body ends.
    if (m_window != nullptr)
        m_window->ReleaseWindow();
}

// Overwrites m_window without releasing what it held, so a caller that already has a window must
// release it first, as Reload does. Without a view gui the pointer becomes null.
void CConfirmBuild::CreateWindow()
{
    CKovGui* gui = m_owner->GetViewGui();
    m_window = gui != nullptr ? gui->CreateWindow(m_windowType) : nullptr;
}

void CConfirmBuild::BindButtons()
{
    if (m_window == nullptr)
        return;
    // Each name must match the layout's spelling exactly, including the double l in
    // "parallell_plus". A button that is not found is passed over without a message.
    const std::pair<const char*, CButtonObserverGlue<CConfirmBuild>*> buttons[] = {
        {"accept", &m_acceptGlue},
        {"cancel", &m_cancelGlue},
        {"parallel_minus", &m_parallelMinusGlue},
        {"parallell_plus", &m_parallelPlusGlue},
        {"serial_minus", &m_serialMinusGlue},
        {"serial_plus", &m_serialPlusGlue},
    };
    for (const auto& [name, glue] : buttons) {
        if (TButton* button = m_window->GetButton(name))
            button->AddObserver(glue);
    }
}

void CConfirmBuild::ShowPicture()
{
    if (m_window == nullptr)
        return;
    CString sprite;
    CString label;
    if (m_kind == kEscorts) {
        sprite = "picture_escort";
        label = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "ESCORTS");
    } else if (m_kind == kTransports) {
        sprite = "picture_convoy";
        label = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "CONVOYS");
    } else if (m_kind == kBuilding && m_building != nullptr) {
        sprite = CString("picture_") + m_building->GetKey();
        label = m_building->GetName();
    }
    CIcon* photo = m_window->GetIcon("photo");
    // The name stays empty for an unknown kind or for a building order without a building; sprite
    // and label are then left as they were.
    if (!sprite.IsEmpty()) {
        SetSpriteIfKnown(m_owner->GetViewGui(), photo, sprite);
        if (CInstantTextBox* text = m_window->GetInstantTextBox("label"))
            text->SetText(label);
    }
    if (photo != nullptr)
        photo->Show();
}

// Replaces the window but not the order: kind, building, counts and the finished flag are kept in
// this object, so they outlive the old window.
bool CConfirmBuild::Reload()
{
    Hide();
    if (m_window != nullptr)
        m_window->ReleaseWindow();
    CreateWindow();
    // The new window brings new buttons, so the same glues have to be attached again.
    BindButtons();
    return true;
}

void CConfirmBuild::Show()
{
    if (m_window == nullptr)
        return;
    m_window->Show();
    m_window->RaiseWindow();
}

void CConfirmBuild::Hide()
{
    if (m_window != nullptr)
        m_window->Hide();
}

bool CConfirmBuild::IsVisible() const
{
    return m_window != nullptr && m_window->IsVisible();
}

bool CConfirmBuild::Refresh()
{
    const CCountry* country = GetPlayerCountryRecord();
    // Without a window or a player country nothing is redrawn, yet the finished flag is still
    // returned below.
    if (m_window != nullptr && country != nullptr) {
        RefreshCounts();
        RefreshCostAndTime(*country);
        RefreshCompletion();
    }
    return m_finished;
}

void CConfirmBuild::RefreshCounts()
{
    ShowBuildCounts(*m_window, m_parallel, m_serial);
}

// Serial units add up in time, parallel runs in cost.
void CConfirmBuild::RefreshCostAndTime(const CCountry& country)
{
    // Three serial units of 90 days each give 3 * 1000 * 90000 / 1000 = 270000, shown below as 270
    // days.
    const std::int64_t time = m_serial * kOne * GetUnitTime(country) / kOne;
    // Two parallel runs at 4.5 IC give 9000, that is 9 IC. The light is judged by this same total,
    // not by the cost of one run.
    const std::int64_t cost = m_parallel * kOne * GetUnitCost(country) / kOne;
    if (CInstantTextBox* text = m_window->GetInstantTextBox("ic_cost_value"))
        text->SetText(CString::FromFixedPointDecimals(CFixedPoint::FromRawSaturated(cost), 2));
    // The integer division drops a part of a day.
    if (CInstantTextBox* text = m_window->GetInstantTextBox("build_time_value"))
        text->SetText(CString::FromInt(static_cast<int>(time / kOne)) + " " +
                      GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "DAYS"));
    RefreshLight(country, cost);
}

void CConfirmBuild::RefreshLight(const CCountry& country, std::int64_t cost)
{
    const CDistributionSetting* production = country.GetProductionDistributionAt(kProductionSetting);
    // A missing setting counts as zero percent, so production then has no share and the IC in use
    // is taken from zero.
    const std::int64_t percent = production != nullptr ? production->GetPercentage().GetRaw() : 0;
    ShowBuildLight(*m_window, GetBuildLight(country.GetTotalIC(), percent, country.GetUsedIC().GetRaw(), cost));
}

// Fills in what finishing the building adds to a technology category. Without a building or a
// valid category the icon and the text are left alone.
void CConfirmBuild::RefreshCompletion()
{
    if (m_kind != kBuilding || m_building == nullptr)
        return;
    const CTechnologyCategory* target = m_building->GetCompletionCategory();
    if (target == nullptr || !target->IsValid())
        return;
    CIcon* icon = m_window->GetIcon("on_complete_icon");
    SetSpriteIfKnown(m_owner->GetViewGui(), icon, CString("icon_") + target->GetKey());
    if (CInstantTextBox* text = m_window->GetInstantTextBox("on_complete_impact"))
        text->SetText(CString("+") + CString::FromFixedPointDecimals(m_building->GetCompletionSize(), 1));
    if (icon != nullptr)
        icon->Show();
}

// An unknown kind, or a building order without a building, costs 0, so the refresh shows zero
// instead of failing.
std::int64_t CConfirmBuild::GetUnitCost(const CCountry& country) const
{
    switch (m_kind) {
    case kTransports:
        return country.GetConvoyBuildCost().GetRaw();
    case kEscorts:
        return country.GetEscortBuildCost().GetRaw();
    case kBuilding:
        return m_building != nullptr ? country.GetBuildCost(*m_building).GetRaw() : 0;
    default:
        return 0;
    }
}

std::int64_t CConfirmBuild::GetUnitTime(const CCountry& country) const
{
    switch (m_kind) {
    case kTransports:
        return country.GetConvoyBuildTime().GetRaw();
    case kEscorts:
        return country.GetEscortBuildTime().GetRaw();
    case kBuilding:
        // The building time is a plain number of days, whereas the convoy and escort times are raw
        // fixed point already. The factor brings it to the same scale: 90 days become 90000.
        return m_building != nullptr ? country.GetBuildingTime(*m_building) * kOne : 0;
    default:
        return 0;
    }
}

// Parallel runs become separate commands, each carrying the serial count: 2 parallel and 3 serial
// post two commands of 3 units, six units in all. A building order without a building finishes too
// but posts nothing.
void CConfirmBuild::OnAccept()
{
    m_finished = true;
    const CCountryTag& tag = GetCurrentGameState().GetPlayerCountry();
    for (int run = 0; run < m_parallel; ++run) {
        if (m_kind == kBuilding && m_building != nullptr)
            m_owner->PostViewCommand(new CConstructBuildingCommand(tag, *m_building, 0, m_serial));
        else if (m_kind == kTransports || m_kind == kEscorts)
            m_owner->PostViewCommand(new CConstructConvoyCommand(tag, m_kind == kEscorts, m_serial));
    }
}
