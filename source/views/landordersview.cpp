/*
 * Runs the window that orders land units into a target province. The constructor offers the order
 * types and preselects one; each Update brings the widgets in line with the choice and returns
 * m_open, which turns false once OnAccept has run. For a synchronised move, ComputeSyncDate takes
 * the latest ComputeArrival date among the owner's selected units. OnAccept then posts one command
 * for each of those units. The synchronise setting is static, so all views share it.
 */
#include "source/views/landordersview.h"

#include <algorithm>

#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/map/terrain.h"
#include "source/map/weather.h"
#include "source/units/militarydefines.h"
#include "source/units/order.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/units/unitadjuster.h"
#include "source/units/unitcommands.h"
#include "source/views/combatviewwidgets.h"
#include "source/views/datewidget.h"
#include "source/views/ordersviewowner.h"
#include "source/views/ordersviewparts.h"

bool CLandOrdersView::syncArrival = false;

namespace {

// A fixed-point factor of (1000 + the value) / 1000, rounded toward zero.
std::int64_t ScaleBy(std::int64_t raw, CFixedPoint value)
{
    // Multiplying before dividing keeps the thousandths: a raw value of 250 turns 4000 into 5000,
    // and -1000 gives 0.
    return raw * (1000 + value.GetRaw()) / 1000;
}

// The unit's speed into the target in fixed point, each step rounded toward
// zero.
std::int64_t GetEffectiveSpeed(const CUnit& unit, const CProvince& target)
{
    const CSubUnitDefinition& statistics = unit.GetStatistics();
    std::int64_t speed = statistics.GetStatistic(kStatMaximumSpeed).GetRaw();
    const CTerrain* terrain = target.GetTerrain();
    // Without terrain, or with an index for which the unit has no adjuster, the speed goes on
    // unscaled.
    if (terrain != nullptr && terrain->GetIndex() >= 0 && terrain->GetIndex() < statistics.GetTerrainAdjusterCount())
        speed = ScaleBy(speed, statistics.GetTerrainAdjuster(terrain->GetIndex()).GetMovement());
    speed = ScaleBy(speed, target.GetWeather().GetMudMovementModifier());
    return speed * MilitaryDefine(kMilitaryLandSpeedModifier).GetRaw() / 1000;
}

// A path of centuries is as good as none.
constexpr std::int64_t kLongestWaitHours = 24LL * 365 * 100;

} // namespace

std::optional<CKovDate> ComputeArrival(const CUnit& unit, const CProvince& target, const CKovDate& now)
{
    const std::int64_t speed = GetEffectiveSpeed(unit, target);
    const CProvince* start = unit.GetLocationProvince();
    // The speed test also guards the division below.
    if (speed <= 0 || start == nullptr)
        return std::nullopt;
    const std::int64_t length = unit.GetPathLength(*start, target).GetRaw();
    // Length and speed are both in thousandths, so the factor of 1000 keeps the quotient in
    // thousandths of an hour; a negative length counts as zero.
    const std::int64_t scaled = std::max<std::int64_t>(length, 0) * 1000 / speed;
    // Rounds up to whole hours: length 10 at speed 3 gives 3333 thousandths and so 4 hours. The
    // cap of 876000 also keeps this part within an int.
    const std::int64_t hours = std::min((scaled + 999) / 1000, kLongestWaitHours);
    CKovDate arrival = now;
    // The attack delay comes on top of the cap and loses its fraction.
    arrival.AddHours(static_cast<int>(hours + unit.GetAttackDelay().GetTruncated()));
    return arrival;
}

// Unit and target must not be null, as both are asked for their names here. m_choice is built from
// m_window, so the class must declare m_window first.
CLandOrdersView::CLandOrdersView(TOrdersViewOwner& owner, CUnit* unit, CProvince* target)
    : m_owner(&owner), m_window(CreateOrdersWindow(owner, "land_unit_order")), m_unit(unit, unit->GetName()),
      m_target(target), m_choice(owner, m_window, false), m_acceptGlue(this, &CLandOrdersView::OnAccept),
      m_cancelGlue(this, &CLandOrdersView::OnCancel)
{
    BindButton(m_window, "accept", m_acceptGlue);
    BindButton(m_window, "cancel", m_cancelGlue);
    m_dateWindow = AddDateWindow(owner, m_window, "start_widget", "land_mission_timewidget_start");
    m_startDate = std::make_unique<CDateWidget>(m_dateWindow);
    m_startDate->SetDate(GetCurrentGameState().GetDate());
    SetInstantText(m_window, "title", target->GetName());
    const bool movePassed =
        m_choice.Add(std::unique_ptr<COrder>(CreateOrderByType(unit, kKeywordMoveOrder, target)));
    m_choice.Add(std::unique_ptr<COrder>(CreateOrderByType(unit, kKeywordSupportAttack, target)));
    const bool redeploymentPassed =
        m_choice.Add(std::unique_ptr<COrder>(CreateOrderByType(unit, kKeywordStrategicRedeployment, target)));
    // A move is preferred to a redeployment; a support attack is offered but not preselected. When
    // neither of the two passed, nothing is selected here.
    if (movePassed)
        m_choice.Select("move_order");
    else if (redeploymentPassed)
        m_choice.Select("strategic_redeployment");
    ShowInFront(m_window);
    m_open = true;
}

CLandOrdersView::~CLandOrdersView()
{
    // The choices were built on the window, so they are cleared before it is released.
    m_choice.Clear();
    if (m_window != nullptr)
        m_window->ReleaseWindow();
}

bool CLandOrdersView::IsVisible() const
{
    return m_window != nullptr && m_window->IsVisible();
}

bool CLandOrdersView::IsMoveOrderSelected() const
{
    return m_choice.GetSelectedTag() == CString("move_order");
}

bool CLandOrdersView::Update()
{
    syncArrival = IsBoxChecked(m_window, "sync_checkbox");
    EnableButton(m_window, "accept", m_choice.HasSelection());
    const bool move = IsMoveOrderSelected();
    for (const char* name : {"sync_checkbox", "sync_title"}) {
        if (CGuiObject* widget = m_window != nullptr ? m_window->FindChild(name) : nullptr)
            move ? widget->Show() : widget->Hide();
    }
    if (move && syncArrival) {
        const CKovDate sync = ComputeSyncDate();
        // The date is only moved forward: a start later than the sync date stays as it is.
        if (sync > m_startDate->GetDate())
            m_startDate->SetDate(sync);
    }
    return m_open;
}

CKovDate CLandOrdersView::ComputeSyncDate() const
{
    const CKovDate& now = GetCurrentGameState().GetDate();
    std::vector<CUnit*> units = m_owner->GetSelectedOrderUnits();
    // Update asks for this on each run, so the last result is reused while the date and the list
    // of selected units, order included, are unchanged.
    if (m_syncHour == now && units == m_syncUnits)
        return m_syncDate;
    CKovDate latest;
    for (const CUnit* unit : units) {
        const std::optional<CKovDate> arrival = ComputeArrival(*unit, *m_target, now);
        // A unit without an arrival is skipped; if no unit has one, the result stays a default
        // date.
        if (arrival && *arrival > latest)
            latest = *arrival;
    }
    m_syncHour = now;
    // Moving the list away empties it, so this has to follow the loop.
    m_syncUnits = std::move(units);
    m_syncDate = latest;
    return latest;
}

void CLandOrdersView::OnAccept()
{
    const CString tag = m_choice.GetSelectedTag();
    // The unit may be gone by the time the player accepts; the window then closes without posting
    // anything, as it does without a selected order.
    if (m_unit.ResolveUnit() == nullptr || tag.IsEmpty()) {
        m_open = false;
        return;
    }
    const int type = ParseOrderTag(tag).type;
    CKovDate start = m_startDate->GetDate();
    CKovDate end;
    // A synchronised move sends the sync date as its end and a default start; any other order
    // sends the widget's date as its start and a default end.
    if (IsMoveOrderSelected() && syncArrival) {
        end = ComputeSyncDate();
        start = CKovDate();
    }
    // The orders go to the units selected now, not just to the unit the window was opened for.
    for (CUnit* unit : m_owner->GetSelectedOrderUnits())
        m_owner->PostViewCommand(new CSetOrderCommand(*unit, type, m_target->GetId(), start, end, CID()));
    m_open = false;
}
