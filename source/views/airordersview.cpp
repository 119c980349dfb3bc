/*
 * Runs the window in which the player sets up an air mission: its type, target area, hours, dates,
 * stance and priority. m_choice holds the offered types, and OnSelectionChanged makes m_current, a
 * trial order for the selected type that carries the shape and area and supplies the target
 * provinces. Update keeps sliders, members and m_current in step, while map clicks change the
 * target or the trial order. OnAccept turns the result into one command for each selected unit;
 * the trial order itself is not posted. m_current is null whenever there is no unit, no selection
 * or no air order, so code must test it first.
 */
#include "source/views/airordersview.h"

#include <cmath>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guibutton.h"
#include "morvanelib/gui/radiobuttongroup.h"
#include "morvanelib/gui/scrollbar.h"
#include "morvanelib/gui/spritebutton.h"
#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/common/localisedtext.h"
#include "source/config/defines.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/map/region.h"
#include "source/units/airorder.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/units/unitcommand.h"
#include "source/units/unitcommands.h"
#include "source/views/combatviewwidgets.h"
#include "source/views/datewidget.h"
#include "source/views/ordersviewowner.h"

namespace {

constexpr float kFullTurn = 6.283185307179586f;
// Tolerances for comparing a slider with the mission: half a unit of range, and 0.05 radians,
// about 2.9 degrees, for angle and width. Smaller differences are ignored, so rounding in a slider
// does not count as a change.
constexpr float kRangeTolerance = 0.5f;
constexpr float kAngleTolerance = 0.05f;
// The names, the shapes in kButtonShapes and the glues in the constructor are matched by index, so
// all three must keep the order point, region, circle, cone.
constexpr const char* kShapeButtons[] = {"point_target_button", "region_target_button", "circle_target_button",
                                         "cone_target_button"};
constexpr int kButtonShapes[] = {CAirOrdersView::kPointShape, CAirOrdersView::kRegionShape,
                                 CAirOrdersView::kCircleShape, CAirOrdersView::kConeShape};

void SetButtonFrame(CFixedWindow* window, const char* name, int frame)
{
    if (TButton* button = window != nullptr ? window->GetButton(name) : nullptr)
        button->SetFrameOverride(frame);
}

bool IsKnobHeld(const CScrollbar* slider)
{
    const CSpriteButton* knob = slider != nullptr ? slider->GetSlider() : nullptr;
    if (knob == nullptr)
        return false;
    const int state = static_cast<const TButton*>(knob)->GetState();
    return state == CButton::kStateDown || state == CButton::kStateHeld;
}

} // namespace

// Unit and target are dereferenced at once and must not be null. The unit is kept through m_unit
// and resolved again before each later use, as it may be gone by then.
CAirOrdersView::CAirOrdersView(TOrdersViewOwner& owner, CUnit* unit, CProvince* target)
    : m_owner(&owner), m_unit(unit, unit->GetName()), m_target(target), m_openDate(GetCurrentGameState().GetDate()),
      m_window(CreateOrdersWindow(owner, "air_unit_order")), m_choice(owner, m_window, true),
      m_acceptGlue(this, &CAirOrdersView::OnAccept), m_cancelGlue(this, &CAirOrdersView::OnCancel),
      m_shapeGlues{CButtonObserverGlue<CAirOrdersView>(this, &CAirOrdersView::OnPointTarget),
                   CButtonObserverGlue<CAirOrdersView>(this, &CAirOrdersView::OnRegionTarget),
                   CButtonObserverGlue<CAirOrdersView>(this, &CAirOrdersView::OnCircleTarget),
                   CButtonObserverGlue<CAirOrdersView>(this, &CAirOrdersView::OnConeTarget)},
      m_choiceGlue(this, &CAirOrdersView::OnSelectionChanged), m_steps(nullptr)
{
    BindButton(m_window, "accept", m_acceptGlue);
    BindButton(m_window, "cancel", m_cancelGlue);
    for (std::size_t index = 0; index < m_shapeGlues.size(); ++index)
        BindButton(m_window, kShapeButtons[index], m_shapeGlues[index]);
    // Frame 2 is the look of the chosen shape and frame 1 that of the others, as in ChooseShape.
    SetButtonFrame(m_window, "point_target_button", 2);
    m_steps.Bind(m_window);
    SetInstantText(m_window, "title", target->GetName());
    SetBoxChecked(m_window, "both_checkbox", true);
    SetBoxChecked(m_window, "night_checkbox", false);
    SetBoxChecked(m_window, "day_checkbox", false);
    SetBoxChecked(m_window, "continous_checkbox", true);
    BuildMissionList(unit, kKeywordNone);
    // The observer is attached only after the list is built, so the first selection has to be
    // taken over by hand.
    OnSelectionChanged();
    m_choice.GetGroup().AddObserver(&m_choiceGlue);
    m_steps.ShowStance();
    m_steps.ShowPriority();
    m_startWindow = AddDateWindow(owner, m_window, "start_widget", "mission_timewidget_start");
    m_endWindow = AddDateWindow(owner, m_window, "end_widget", "mission_timewidget_stop");
    m_startDate = std::make_unique<CDateWidget>(m_startWindow);
    m_endDate = std::make_unique<CDateWidget>(m_endWindow);
    m_startDate->SetDate(m_openDate);
    CKovDate end = m_openDate;
    end.AddMonths(1);
    m_endDate->SetDate(end);
    ShowInFront(m_window);
    m_open = true;
    // Paired with PopMapMode in the destructor, which gives the map its former mode back.
    owner.PushMapMode();
    owner.ShowMapMode14();
    if (m_current)
        owner.ShowAirOrderRange(*unit, *m_current);
    // Start positions are fractions of each slider's scale. For the angle 0.016 of a full turn is
    // about 0.1 radians or 5.8 degrees, and for the width 0.25 is a quarter turn, 90 degrees.
    const std::pair<const char*, float> starts[] = {{"range_slider", 0.0f}, {"angle_slider", 0.016f},
                                                    {"width_slider", 0.25f}};
    for (const auto& [name, value] : starts) {
        if (CScrollbar* slider = GetSlider(name))
            slider->SetValue(value, true);
    }
    const SAreaSlider range{"range_slider", &CAirOrdersView::m_range, kRangeTolerance};
    const SAreaSlider angle{"angle_slider", &CAirOrdersView::m_angle, kAngleTolerance};
    const SAreaSlider width{"width_slider", &CAirOrdersView::m_width, kAngleTolerance};
    for (const SAreaSlider& slider : {range, angle, width}) {
        const CScrollbar* bar = GetSlider(slider.name);
        // The members are read back from the sliders, so they hold the position a slider really
        // took; a missing slider gives 0.
        this->*slider.member = bar != nullptr ? bar->GetValue() * GetSliderScale(slider) : 0.0f;
    }
    // With no range the scale is zero and each position would mean the same, so the slider is
    // switched off.
    if (CScrollbar* rangeSlider = GetSlider("range_slider"); rangeSlider != nullptr && GetSliderScale(range) <= 0.0f)
        rangeSlider->DisableSlider();
    // The mission was made before the sliders were set: without their values
    // the first frame would take its zeros back into the sliders.
    GiveAreaToMission();
    UpdateAreaTexts();
}

// The date widgets go before the window they are shown in is released. The observer is removed
// before the list is cleared, so that clearing cannot call OnSelectionChanged on a view being
// destroyed.
CAirOrdersView::~CAirOrdersView()
{
    m_owner->PopMapMode();
    m_current.reset();
    m_startDate.reset();
    m_endDate.reset();
    m_choice.GetGroup().RemoveObserver(&m_choiceGlue);
    ClearMissionList();
    if (m_window != nullptr) {
        m_window->Hide();
        m_window->ReleaseWindow();
    }
}

bool CAirOrdersView::IsVisible() const
{
    return m_window != nullptr && m_window->IsVisible();
}

bool CAirOrdersView::OwnsWidget(const CGuiObject* widget) const
{
    if (widget == nullptr)
        return false;
    // The date windows are asked separately from the main window, so a click on a calendar also
    // counts as the view's own.
    for (const CFixedWindow* window : {m_startWindow, m_endWindow}) {
        if (window != nullptr && window->Owns(widget))
            return true;
    }
    return (m_startDate && m_startDate->OwnsWidget(widget)) || (m_window != nullptr && m_window->Owns(widget));
}

SOrderSelection CAirOrdersView::GetOrderSelection() const
{
    return {m_steps.GetPriority(), m_steps.GetStance(), m_shape, m_current ? m_current->GetType() : kKeywordNone};
}

// Takes over a selection as returned by GetOrderSelection. The shape is set before the final
// OnSelectionChanged, because the trial order made there copies m_shape.
void CAirOrdersView::SelectMission(const SOrderSelection& selection)
{
    if (selection.missionType != kKeywordNone) {
        ClearMissionList();
        if (CUnit* unit = m_unit.ResolveUnit())
            BuildMissionList(unit, selection.missionType);
    }
    m_steps.SetPriority(selection.priority);
    m_steps.SetStance(selection.stance);
    SetTargetShape(selection.shape);
    OnSelectionChanged();
}

void CAirOrdersView::ClearMissionList()
{
    m_choice.Clear();
}

void CAirOrdersView::OnSelectionChanged()
{
    // Dropped first, so that each early return leaves no trial order from an earlier selection.
    m_current.reset();
    CUnit* unit = m_unit.ResolveUnit();
    const CString tag = m_choice.GetSelectedTag();
    if (unit == nullptr || tag.IsEmpty())
        return;
    std::unique_ptr<COrder> order(CreateOrderByType(unit, ParseOrderTag(tag).type, m_target));
    // An order of another kind is refused, and the unique_ptr deletes it on return. Ownership
    // moves to m_current only once the cast has succeeded.
    if (dynamic_cast<CAirOrder*>(order.get()) == nullptr)
        return;
    m_current.reset(static_cast<CAirOrder*>(order.release()));
    m_current->SetShape(m_shape);
    m_current->SetTarget(nullptr, false);
    // A new order knows nothing of the view's area. It must have it before RefreshTargetArea,
    // which checks the missions against its target provinces.
    GiveAreaToMission();
    RefreshTargetArea();
}

void CAirOrdersView::GiveAreaToMission()
{
    if (!m_current)
        return;
    m_current->SetAngle(m_angle);
    m_current->SetWidth(m_width);
    m_current->SetRange(m_range);
}

void CAirOrdersView::ChooseShape(int shape)
{
    for (std::size_t index = 0; index < std::size(kShapeButtons); ++index)
        SetButtonFrame(m_window, kShapeButtons[index], kButtonShapes[index] == shape ? 2 : 1);
    m_shape = shape;
    if (m_current) {
        m_current->SetShape(shape);
        m_current->SetTarget(nullptr, false);
    }
    RefreshTargetArea();
}

void CAirOrdersView::SetTargetShape(int shape)
{
    // A shape outside the known values is treated as a region.
    if (shape == kCircleShape || shape == kConeShape || shape == kPointShape)
        ChooseShape(shape);
    else
        ChooseShape(kRegionShape);
}

void CAirOrdersView::RefreshTargetArea()
{
    // RevalidateMissions dereferences m_current, so this test is its precondition.
    if (m_current)
        RevalidateMissions();
    m_areaChanged = false;
    CUnit* unit = m_unit.ResolveUnit();
    if (m_current && unit != nullptr)
        m_owner->ShowAirOrderRange(*unit, *m_current);
}

void CAirOrdersView::RevalidateMissions()
{
    m_choice.Revalidate(m_current->GetTargetProvinces());
}

// What a click does depends on the shape. Circle and cone hand it to the trial order, modifier
// included. For point and region a click with the modifier adds targets, and a plain click moves
// the whole view to the new province. Without a trial order the target stays as it is.
void CAirOrdersView::OnProvinceClicked(CProvince* province, bool modifier)
{
    if (province == nullptr)
        return;
    if (m_current && (m_shape == kCircleShape || m_shape == kConeShape)) {
        m_current->SetTarget(province, modifier);
    } else if (m_current && modifier && m_shape == kPointShape) {
        m_current->AddTargetProvince(province);
    } else if (m_current && modifier) {
        // In region shape the province stands for its whole first region. A province without a
        // region is added alone, and the loop then has nothing to walk.
        const CRegion* region = province->GetFirstRegion();
        if (region == nullptr)
            m_current->AddTargetProvince(province);
        for (const auto* node = region != nullptr ? region->GetHead() : nullptr; node; node = node->next) {
            if (CProvince* member = FindMapProvince(node->value))
                m_current->AddTargetProvince(member);
        }
    } else if (m_current) {
        m_target = province;
        // m_current still holds the old order here, so its type stays the preferred one for the
        // new province although no type is requested. OnSelectionChanged below then replaces that
        // order with one for the new target.
        if (CUnit* unit = m_unit.ResolveUnit())
            BuildMissionList(unit, kKeywordNone);
        OnSelectionChanged();
        SetTargetShape(m_shape);
    }
    RefreshTargetArea();
}

CScrollbar* CAirOrdersView::GetSlider(const char* name) const
{
    return m_window != nullptr ? m_window->GetScrollbar(name) : nullptr;
}

// The value a slider has at position 1. Angle and width span a full turn; range spans the unit's
// range statistic, so a raw 1500000 gives 1500 and position 0.5 means 750. A unit that no longer
// exists gives 0.
float CAirOrdersView::GetSliderScale(const SAreaSlider& slider) const
{
    if (slider.member != &CAirOrdersView::m_range)
        return kFullTurn;
    const CUnit* unit = m_unit.ResolveUnit();
    return unit != nullptr ? static_cast<float>(unit->GetStatistics().GetStatistic(kStatRange).GetRaw()) / 1000.0f
                           : 0.0f;
}

// Requires m_current; the caller UpdateAreaValue has tested it.
float CAirOrdersView::GetMissionValue(const SAreaSlider& slider) const
{
    if (slider.member == &CAirOrdersView::m_range)
        return m_current->GetRange();
    return slider.member == &CAirOrdersView::m_angle ? m_current->GetAngle() : m_current->GetWidth();
}

void CAirOrdersView::SetMissionValue(const SAreaSlider& slider, float value)
{
    if (slider.member == &CAirOrdersView::m_range)
        m_current->SetRange(value);
    else if (slider.member == &CAirOrdersView::m_angle)
        m_current->SetAngle(value);
    else
        m_current->SetWidth(value);
}

// The slider leads while it was moved; otherwise a mission changed by a map
// click brings the slider after it.
void CAirOrdersView::UpdateAreaValue(const SAreaSlider& slider)
{
    if (!m_current)
        return;
    CScrollbar* bar = GetSlider(slider.name);
    const float scale = GetSliderScale(slider);
    float& member = this->*slider.member;
    if (bar != nullptr && !bar->IsSliderLocked()) {
        const float value = bar->GetValue() * scale;
        if (std::fabs(value - member) > slider.tolerance) {
            member = value;
            // The order gets the value together with the member. Otherwise the next call would
            // find the two apart and pull the slider back to the old value.
            SetMissionValue(slider, value);
            UpdateAreaTexts();
            m_areaChanged = true;
            return;
        }
    }
    const float value = GetMissionValue(slider);
    if (std::fabs(value - member) <= slider.tolerance)
        return;
    member = value;
    // The division needs a positive scale. A mission range of 600 on a scale of 1500 puts the
    // slider at 0.4; the next call reads 600 back from it and sees no change.
    if (bar != nullptr && scale > 0.0f)
        bar->SetValue(value / scale, true);
    UpdateAreaTexts();
    m_areaChanged = true;
}

void CAirOrdersView::UpdateAreaValues()
{
    const SAreaSlider sliders[] = {{"range_slider", &CAirOrdersView::m_range, kRangeTolerance},
                                   {"angle_slider", &CAirOrdersView::m_angle, kAngleTolerance},
                                   {"width_slider", &CAirOrdersView::m_width, kAngleTolerance}};
    for (const SAreaSlider& slider : sliders)
        UpdateAreaValue(slider);
}

void CAirOrdersView::UpdateAreaTexts()
{
    const CSourceLocation here(__FILE__, __LINE__);
    // The members hold radians and only the texts show degrees: a width of 1.5708 is displayed as
    // 90.00.
    constexpr float kDegrees = 180.0f / 3.14159265358979f;
    SetInstantText(m_window, "range_value",
                   GetLocalisedText(here, "ORDER_RANGE_VAL", "VAL", CString::FromFloatDecimals(m_range, 0)));
    SetInstantText(m_window, "angle_value",
                   GetLocalisedText(here, "ORDER_ANGLE_VAL", "VAL", CString::FromFloatDecimals(m_angle * kDegrees, 2)));
    SetInstantText(m_window, "width_value",
                   GetLocalisedText(here, "ORDER_WIDTH_VAL", "VAL", CString::FromFloatDecimals(m_width * kDegrees, 2)));
}

// The tests run from cheap to specific, and each guards the next: m_current must exist before its
// provinces are read, and there must be provinces before CheckExecute judges them.
bool CAirOrdersView::CanAccept() const
{
    return m_choice.HasSelection() && m_current && !m_current->GetTargetProvinces().empty() &&
           m_current->CheckExecute(m_current->GetTargetProvinces());
}

void CAirOrdersView::UpdateAccept()
{
    const bool accepted = CanAccept();
    EnableButton(m_window, "accept", accepted);
    SetInstantText(m_window, "second_target",
                   accepted ? CString()
                            : GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "ORDER_NO_SECOND_TARGET"));
}

// Makes three independent checkboxes act as one choice. A ticked box whose time is not yet m_time
// must be the new one, so it unticks the others. With m_time 2 and night just ticked, the first
// entry is skipped, the second clears both and day, and m_time becomes 1. Unticking the current
// box leaves m_time unchanged.
void CAirOrdersView::UpdateDayNight()
{
    const struct
    {
        int time;
        const char* box;
        const char* others[2];
    } choices[] = {{2, "both_checkbox", {"night_checkbox", "day_checkbox"}},
                   {1, "night_checkbox", {"both_checkbox", "day_checkbox"}},
                   {0, "day_checkbox", {"both_checkbox", "night_checkbox"}}};
    for (const auto& choice : choices) {
        if (m_time == choice.time || !IsBoxChecked(m_window, choice.box))
            continue;
        for (const char* other : choice.others)
            SetBoxChecked(m_window, other, false);
        m_time = choice.time;
    }
}

bool CAirOrdersView::IsAnyKnobHeld() const
{
    for (const char* name : {"range_slider", "angle_slider", "width_slider"}) {
        if (IsKnobHeld(GetSlider(name)))
            return true;
    }
    return false;
}

// Polled by the owner; a false result means the view has been closed. The area values are brought
// up to date before the accept button is judged.
bool CAirOrdersView::Update()
{
    UpdateAreaValues();
    UpdateAccept();
    UpdateDayNight();
    const bool continuous = IsBoxChecked(m_window, "continous_checkbox");
    for (CDateWidget* dates : {m_startDate.get(), m_endDate.get()}) {
        // The state is compared first, so the widgets are switched only when the checkbox has
        // changed and not on each call.
        if (continuous && dates->IsEnabled())
            dates->Disable();
        else if (!continuous && !dates->IsEnabled())
            dates->Enable();
    }
    // While a knob is dragged only the numbers follow. The flag stays set until the knob is
    // released, and the missions and the map range are then refreshed once.
    if (m_areaChanged && !IsAnyKnobHeld())
        RefreshTargetArea();
    return m_open;
}

CTextLine CAirOrdersView::GetTooltip(const CGuiObject* widget) const
{
    if (widget == nullptr)
        return {};
    const CString name = widget->GetName();
    // Only a disabled accept button explains itself: no trial order comes first, then an order
    // without provinces. If both are there and CheckExecute refused, the tooltip is empty.
    if (name == CString("accept") && IsButtonDisabled(m_window, "accept")) {
        if (!m_current)
            return MakeOrdersTooltip("OV_NO_VALID_ORDER");
        return m_current->GetTargetProvinces().empty() ? MakeOrdersTooltip("OV_NO_VALID_PROVINCES") : CTextLine();
    }
    if (const std::optional<CTextLine> steps = CStanceAndPriority::FindTooltip(*widget))
        return *steps;
    if (name == CString("continous_checkbox"))
        return MakeOrdersTooltip("OV_CONT");
    const CString tag = m_choice.FindTagOfWidget(widget);
    return tag.IsEmpty() ? CTextLine() : MakeOrderDescription(tag);
}

void CAirOrdersView::OnAccept()
{
    const CString tag = m_choice.GetSelectedTag();
    // With the unit gone or nothing selected the view closes without giving orders.
    if (m_unit.ResolveUnit() == nullptr || tag.IsEmpty()) {
        m_open = false;
        return;
    }
    const SOrderTag mission = ParseOrderTag(tag);
    const bool continuous = IsBoxChecked(m_window, "continous_checkbox");
    // A continuous mission starts now and runs to the end date from the defines; the date widgets
    // count only for a limited one. Both dates are fixed before the loop, so all units get the
    // same period.
    const CKovDate activation = continuous ? GetCurrentGameState().GetDate() : m_startDate->GetDate();
    const CKovDate end = continuous ? GetDefines()->GetEndDate() : m_endDate->GetDate();
    // Every selected unit gets its own command, not just the one the view was opened for. They
    // share the objectives of the one trial order, whose shape and area reach the command only as
    // this list of provinces.
    for (CUnit* unit : m_owner->GetSelectedOrderUnits()) {
        auto* command = new CSetOrderCommand(*unit, mission.type, m_target->GetId(), m_openDate, CKovDate(),
                                             mission.target);
        command->SetStance(m_steps.GetStance());
        command->SetTime(m_time);
        if (m_current) {
            for (const CProvince* province : m_current->GetTargetProvinces())
                command->AddObjective(province->GetId());
        }
        command->SetActivationDate(activation);
        command->SetEndDate(end);
        m_owner->PostViewCommand(command);
    }
    m_open = false;
}
