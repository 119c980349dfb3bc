/*
 * Turns button presses, track clicks and calls from code into one value, kept as a float in
 * m_value while range, steps and notices count in per mille. Glue objects bring the parts' events
 * to private handlers; those that move the value go through Step, which limits it and tells the
 * observers, and PlaceSlider derives the slider's pixel from the result. Layout has to place the
 * end buttons first, because the slider's travel is measured from their positions. Track clicks
 * also need the pointer that Update stored.
 */
#include "morvanelib/gui/scrollbar.h"

#include "morvanelib/graphics/2dobject.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/gui/buttontype.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/guibutton.h"
#include "morvanelib/gui/guisprite.h"
#include "morvanelib/gui/scrollbartype.h"
#include "morvanelib/gui/spritebutton.h"
#include "morvanelib/gui/tooltipbutton.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/cursordevice.h"
#include "morvanelib/platform/keyboard.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/platform/timer.h"

namespace
{
constexpr float kRepeatInterval = 0.5f;
constexpr float kRepeatStep = 0.3f * kRepeatInterval;
constexpr int kDefaultSide = 40;

// The object's top left corner on the screen.
CPoint<int> ScreenCorner(const CGraphicalObject* object)
{
    const auto* flat = dynamic_cast<const C2dObject*>(object);
    // A null object, or one that is not a C2dObject, counts as lying at 0, 0.
    if (!flat)
        return {};
    const CPoint<float> position = flat->GetScreenPositionForSize({});
    return {static_cast<int>(position.x), static_cast<int>(position.y)};
}
} // namespace

// The order in the body matters: the node must exist before parts are built on it, and the width
// and height must be set before CreateParts and Layout read them. AddPart shows each part, so the
// last line hides them again and a new bar stays unseen until Show.
CScrollbar::CScrollbar(const CScrollbarType* type, CGraphics* graphics, CGui* gui, C2dObject* parent,
                       int parentWidth, int parentHeight)
    : CGuiObject(type, gui), m_graphics(graphics),
      m_trackGlue(this, &CScrollbar::OnTrackClicked),
      m_sliderGlue(this, &CScrollbar::OnTrackClicked, nullptr, nullptr, nullptr, nullptr, &CScrollbar::OnLockToggled,
                   nullptr, &CScrollbar::OnSliderRightClicked),
      m_rightGlue(this, &CScrollbar::OnRightClicked, &CScrollbar::OnRightHeld, &CScrollbar::OnStepReleased),
      m_leftGlue(this, &CScrollbar::OnLeftClicked, &CScrollbar::OnLeftHeld, &CScrollbar::OnStepReleased),
      m_position{static_cast<float>(type->GetPosition().x), static_cast<float>(type->GetPosition().y)},
      m_parentSize{parentWidth, parentHeight}, m_horizontal(type->GetHorizontal() != 0),
      m_value(type->GetStartValue()),
      m_range(ToPerMille(type->GetMinValue()), ToPerMille(type->GetMaxValue()), ToPerMille(type->GetStepSize())),
      m_startValue(ToPerMille(type->GetStartValue())), m_lockable(type->IsLockable()), m_drag(type->HasDrag())
{
    m_node = CreateContainer(graphics, parent);
    SetPosition(type->GetPosition().x, type->GetPosition().y);
    m_width = static_cast<short>(type->GetSize().x);
    m_height = static_cast<short>(type->GetSize().y);
    CreateParts(*type);
    Layout();
    if (m_rightButton)
        m_rightButton->AddObserver(&m_rightGlue);
    if (m_leftButton)
        m_leftButton->AddObserver(&m_leftGlue);
    // Without drag neither the slider nor the track is observed, so clicks on them do not move the
    // value and the slider's lock toggle does not reach the bar.
    if (m_drag && m_slider)
        m_slider->AddObserver(&m_sliderGlue);
    if (m_drag && m_track)
        m_track->AddObserver(&m_trackGlue);
    PlaceSlider();
    m_repeatClock = GetSystemInterface()->CreateTimer();
    ForEachPart([](TButton* part) { part->Hide(); });
}

CScrollbar::~CScrollbar()
{
    // Only the node is disposed of here; the parts are reached through Release, which passes the
    // call on to each of them.
    if (m_graphics)
        m_graphics->Remove2dObject(m_node, false);
    else
        delete m_node;
}

// A name without a type leaves its pointer null, and later code tests a part before using it. The
// slider is made before the track, which is why it is attached a second time at the end.
void CScrollbar::CreateParts(const CScrollbarType& type)
{
    const auto button = [&](const CString& name) -> CGuiButton* {
        const CButtonType* part = FindPart(type, name);
        return part ? AddPart(part->CreateButton(m_node, m_width, m_height)) : nullptr;
    };
    m_rightButton = button(type.GetRightButton());
    m_leftButton = button(type.GetLeftButton());
    if (const CButtonType* slider = FindPart(type, type.GetSlider()))
        m_slider = AddPart(slider->CreateImage(m_node));
    if (const CButtonType* track = FindPart(type, type.GetTrack()))
        m_track = AddPart(track->CreateSliderButton(m_node));
    // Drawn over the track.
    if (m_slider)
        m_slider->AttachTo(m_node);
}

const CButtonType* CScrollbar::FindPart(const CScrollbarType& type, const CString& name) const
{
    const CButtonType* part = type.FindPart(name);
    if (!part)
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Scrollbar " << type.GetName() << " has no part " << name
                                                  << "\n";
    return part;
}

template <class TPart>
TPart* CScrollbar::AddPart(TPart* part)
{
    if (!part)
        return nullptr;
    if (GetGui())
        GetGui()->AddObject(part);
    part->Show();
    return part;
}

template <typename TVisit>
void CScrollbar::ForEachPart(TVisit visit) const
{
    for (TButton* part : std::initializer_list<TButton*>{m_leftButton, m_rightButton, m_track, m_slider})
    {
        if (part)
            visit(part);
    }
}

void CScrollbar::SetPosition(int x, int y)
{
    // Only the node moves. The parts are placed relative to it, so no new layout is needed.
    m_position = {static_cast<float>(x), static_cast<float>(y)};
    OffsetContainer(m_node, x, y);
}

CPoint<int> CScrollbar::GetPosition() const
{
    return {static_cast<int>(m_position.x), static_cast<int>(m_position.y)};
}

void CScrollbar::SetSize(int width, int height)
{
    // The test for -1 comes first, so that side takes its current length and not the default: -1,
    // -5 on a 200 by 20 bar gives 200 by 40.
    int newWidth = width == -1 ? m_width : width;
    int newHeight = height == -1 ? m_height : height;
    newWidth = newWidth < 0 ? kDefaultSide : newWidth;
    newHeight = newHeight < 0 ? kDefaultSide : newHeight;
    if (newWidth == m_width && newHeight == m_height)
        return;
    m_width = newWidth;
    m_height = newHeight;
    Layout();
}

void CScrollbar::Layout()
{
    // Both end buttons are taken to be as large as the right one. On a horizontal bar 200 wide
    // with a right button 16 wide, that button goes to 184 and the track runs from 16 with a width
    // of 168. Without a right button the track spans the whole bar.
    const CPoint<int> first = m_rightButton ? m_rightButton->GetSize() : CPoint<int>{};
    const auto place = [](TButton* part, int x, int y) {
        if (part)
            part->SetPosition(x, y);
    };
    if (m_horizontal)
    {
        place(m_leftButton, 0, 0);
        place(m_rightButton, m_width - first.x, 0);
        place(m_track, first.x, 0);
        if (m_track)
            m_track->SetObjectSize(static_cast<short>(m_width - 2 * first.x), static_cast<short>(m_height));
    }
    else
    {
        place(m_rightButton, 0, 0);
        place(m_leftButton, 0, m_height - first.y);
        place(m_track, 0, first.y);
        if (m_track)
            m_track->SetObjectSize(static_cast<short>(m_width), static_cast<short>(m_height - 2 * first.y));
    }
    // This comes last because the slider's travel is read back from the button positions just set.
    PlaceSlider();
}

// Where the slider's travel starts, along the axis.
int CScrollbar::FirstButtonEnd() const
{
    // This is the button at the low end of the range; without it the travel starts at 0.
    CGuiButton* first = m_horizontal ? m_leftButton : m_rightButton;
    if (!first)
        return 0;
    return m_horizontal ? first->GetPosition().x + first->GetSize().x : first->GetPosition().y + first->GetSize().y;
}

int CScrollbar::GetTrackLength() const
{
    CGuiButton* last = m_horizontal ? m_rightButton : m_leftButton;
    const int end = last ? (m_horizontal ? last->GetPosition().x : last->GetPosition().y)
                         : (m_horizontal ? m_width : m_height);
    // The slider's own length is taken off so that its far edge stops at the last button: a gap
    // from 16 to 184 and a slider of 20 leave 148 pixels. The result can be zero or negative when
    // the slider fills the gap.
    const CPoint<int> slider = m_slider ? m_slider->GetSize() : CPoint<int>{};
    return end - FirstButtonEnd() - (m_horizontal ? slider.x : slider.y);
}

// A range without width has its slider at the start.
int CScrollbar::SliderOffset(float value) const
{
    const float width = FromPerMille(m_range.max - m_range.min);
    if (width == 0.0f)
        return 0;
    // With a range of 0 to 2, a value of 0.5 and a travel of 148 pixels, the offset is 0.25 * 148
    // = 37.
    return static_cast<int>((value - FromPerMille(m_range.min)) / width * static_cast<float>(GetTrackLength()));
}

void CScrollbar::PlaceSlider()
{
    if (!m_slider)
        return;
    const int along = SliderOffset(m_value) + FirstButtonEnd();
    // The coordinate across the bar is read back and kept; only the one along it follows the
    // value.
    const CPoint<int> stored = m_slider->GetPosition();
    if (m_horizontal)
        m_slider->SetPosition(static_cast<short>(along), static_cast<short>(stored.y));
    else
        m_slider->SetPosition(static_cast<short>(stored.x), static_cast<short>(along));
}

void CScrollbar::SetRange(const CScrollRange& range)
{
    m_range = range;
    // std::clamp needs an upper bound that is not below the lower one, so a range whose maximum
    // lies under its minimum holds the value at the minimum.
    m_value = std::clamp(m_value, FromPerMille(range.min), std::max(FromPerMille(range.min), FromPerMille(range.max)));
    PlaceSlider();
}

void CScrollbar::SetValue(float value, bool notify)
{
    SetValuePerMille(ToPerMille(value), notify);
}

void CScrollbar::Step(int delta, bool notify)
{
    // The limits win over the snap: from 950 with a delta of 100 and a maximum of 1000, the value
    // becomes the maximum itself, on a step or not. A delta of 0 limits and snaps the present
    // value and still tells the observers, which is how SetValuePerMille and ValueFromOffset use
    // it.
    const int wanted = ToPerMille(m_value) + delta;
    if (wanted > m_range.max)
        m_value = FromPerMille(m_range.max);
    else if (wanted < m_range.min)
        m_value = FromPerMille(m_range.min);
    else
        m_value = FromPerMille(m_range.Snap(ToPerMille(FromPerMille(wanted))));
    // The notify argument governs only this flag; both notices below go out either way. An update
    // without notification does not clear a flag already set.
    if (notify)
        m_changed = true;
    NotifyAll(&CScrollbarObserver::OnValueChanged, static_cast<TScrollbar*>(this), ToPerMille(m_value));
    NotifyAll(&CScrollbarObserver::OnScrollbarChanged);
}

// The value set is kept: the slider only follows it, so a value between
// two of the slider's pixels survives. A horizontal bar still reports once
// more with notification, as it always has for its observers.
void CScrollbar::SetValuePerMille(int value, bool notify)
{
    m_value = FromPerMille(m_range.Snap(ToPerMille(FromPerMille(value))));
    // On a horizontal bar this raises the changed flag even when notify is false.
    if (m_horizontal)
        Step(0, true);
    PlaceSlider();
    Step(0, notify);
}

void CScrollbar::ValueFromOffset(int offset)
{
    const int length = GetTrackLength();
    // The inverse of SliderOffset: in a range of -1000 to 1000 with a travel of 148, offset 37 is
    // 0.5 above the minimum, so -500 goes to the snap. No travel gives the minimum.
    const float value =
        length > 0 ? FromPerMille(m_range.max - m_range.min) * static_cast<float>(offset) / static_cast<float>(length)
                   : 0.0f;
    m_value = FromPerMille(m_range.Snap(ToPerMille(value) + m_range.min));
    Step(0, true);
}

void CScrollbar::ResetToStart()
{
    SetValuePerMille(m_startValue, true);
}

bool CScrollbar::TakeChanged()
{
    // Reading clears the flag, so of two callers in a row the second gets false until the next
    // update with notification.
    const bool changed = m_changed;
    m_changed = false;
    return changed;
}

bool CScrollbar::IsSliderLocked() const
{
    // The slider's own state is the lock, so a bar without a slider never counts as locked and its
    // buttons keep working.
    return m_slider && m_slider->GetState() == CButton::kStateDisabled;
}

void CScrollbar::LockSlider()
{
    // This flag marks a lock made by code, which OnLockToggled will not lift. DisableSlider alone
    // leaves it unset, so the toggle may enable the slider again, while UnlockSlider then does
    // nothing.
    m_codeLock = true;
    DisableSlider();
}

void CScrollbar::DisableSlider()
{
    if (m_slider)
        m_slider->Disable();
}

void CScrollbar::UnlockSlider()
{
    if (!m_codeLock)
        return;
    if (m_slider)
        m_slider->Enable();
    m_codeLock = false;
}

void CScrollbar::DetachTrack()
{
    if (m_track)
        m_track->RemoveObserver(&m_trackGlue);
}

// A step of 1 moves ten thousandths; Shift moves ten steps.
void CScrollbar::StepClick(int direction)
{
    if (IsSliderLocked())
        return;
    int step = m_range.step == 1 ? 10 : m_range.step;
    // With no GUI or no keyboard, Shift counts as not pressed. A range step of 1 therefore moves
    // 10, or 100 with Shift.
    CKeyboardDevice* keyboard = GetGui() ? GetGui()->GetKeyboard() : nullptr;
    if (keyboard && keyboard->IsShiftDown())
        step *= 10;
    Step(direction * step, true);
    PlaceSlider();
}

// The longer the hold, the more steps a frame: one per 0.15 s held.
void CScrollbar::StepHold(int direction)
{
    if (IsSliderLocked())
        return;
    const double held = m_repeatClock->GetTime();
    // A reading of zero marks the start of a hold: this call only starts the clock and moves
    // nothing.
    if (held == 0.0)
    {
        m_repeatClock->Start();
        return;
    }
    // The accumulator takes the whole time held, not the time since the last call, which is what
    // speeds the bar up: a call at 0.5 s makes three steps, one at 1 s makes six.
    m_repeatAccumulator = static_cast<float>(held);
    while (m_repeatAccumulator > kRepeatStep)
    {
        m_repeatAccumulator -= kRepeatStep;
        StepClick(direction);
    }
}

void CScrollbar::OnStepReleased()
{
    m_repeatClock->Stop();
    // Without the reset, the next hold would find a reading above zero and carry on at the pace
    // this one had reached.
    m_repeatClock->Reset();
    m_repeatAccumulator = 0.0f;
}

// The pointer's pixel along the track; its very ends change nothing.
void CScrollbar::OnTrackClicked()
{
    // The pointer is null until Update has supplied one, and a click before that is ignored.
    // Clicks on the slider come here too.
    if (IsSliderLocked() || !m_pointer)
        return;
    int x = 0;
    int y = 0;
    m_pointer->GetPosition(x, y);
    CGuiButton* first = m_horizontal ? m_leftButton : m_rightButton;
    const CPoint<int> origin = first ? ScreenCorner(first->GetGraphicalObject()) : CPoint<int>{};
    const CPoint<int> size = first ? first->GetSize() : CPoint<int>{};
    // Measured from the first button's far edge on the screen: a corner at 300, a width of 16 and
    // the pointer at 353 give 37.
    const int distance = m_horizontal ? x - (origin.x + size.x) : y - (origin.y + size.y);
    const int length = GetTrackLength();
    if (distance == 0 || distance == length)
        return;
    // A pointer outside the travel is pulled to its nearer end; the inner maximum keeps the
    // clamp's bounds in order when the length is negative.
    ValueFromOffset(std::clamp(distance, 0, std::max(0, length)));
    PlaceSlider();
}

void CScrollbar::OnLockToggled()
{
    // A slider that is being held is left as it is, whatever its lock.
    if (!m_lockable || !m_slider || m_slider->GetState() == CButton::kStateHeld)
        return;
    if (!IsSliderLocked())
        m_slider->Disable();
    else if (!m_codeLock)
        m_slider->Enable();
}

void CScrollbar::Release()
{
    CGuiObject::Release();
    ForEachPart([](TButton* part) { part->Release(); });
}

void CScrollbar::Show()
{
    SetVisibleFlag(true);
    ForEachPart([](TButton* part) { part->Show(); });
    PlaceSlider();
}

void CScrollbar::Hide()
{
    SetVisibleFlag(false);
    ForEachPart([](TButton* part) { part->Hide(); });
}

void CScrollbar::AttachTo(C2dObject* parent)
{
    m_node->DetachFromParent();
    m_node->AttachToParent(parent);
}

void CScrollbar::Register()
{
    // Each part goes to the head in turn, so they end up as slider, track, right button, left
    // button.
    ForEachPart([this](TButton* part) {
        if (GetGui())
            GetGui()->MoveToHead(part);
    });
}

void CScrollbar::SetName(const CString& name)
{
    CGuiObject::SetName(name);
    ForEachPart([&](TButton* part) { part->SetName(name); });
}

void CScrollbar::SetAcceptsPointer(bool accepts)
{
    ForEachPart([&](TButton* part) { part->SetAcceptsPointer(accepts); });
}
