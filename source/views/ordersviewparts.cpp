/*
 * Provides the pieces the order dialogs share: access to widgets by name, tooltips, tests on the
 * target province, and the stance and priority control. A missing GUI gives a null window, which
 * the window helpers here answer with a no-op, null or false. In the control a button press wraps
 * the value, stores it, runs the dialog's callback and then rewrites the text. Bind has to come
 * first, as it supplies the window that holds the buttons and texts.
 */
#include "source/views/ordersviewparts.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/positiontype.h"
#include "source/app/kovgui.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/units/unit.h"
#include "source/units/order.h"
#include "source/units/orderkinds.h"
#include "source/views/combatviewwidgets.h"
#include "source/views/ordersview.h"
#include "source/views/ordersviewowner.h"

CFixedWindow* CreateOrdersWindow(TOrdersViewOwner& owner, const char* type)
{
    CKovGui* gui = owner.GetViewGui();
    return gui != nullptr ? gui->CreateWindow(type) : nullptr;
}

CFixedWindow* AddDateWindow(TOrdersViewOwner& owner, CFixedWindow* window, const char* slot, const char* position)
{
    CKovGui* gui = owner.GetViewGui();
    // Created once the parent is known to exist, so no date window is left without one. A result
    // also shows that there is a GUI, which is why the lookup below does not test for it.
    CFixedWindow* dates = window != nullptr ? CreateOrdersWindow(owner, "datewidget") : nullptr;
    if (dates == nullptr)
        return nullptr;
    // An unknown position type leaves the window where it was created; it is still added.
    if (const auto* type = dynamic_cast<const CPositionType*>(gui->FindType(position)))
        dates->SetPosition(type->GetPosition());
    window->AddChildWindow(slot, dates);
    return dates;
}

void EnableButton(CFixedWindow* window, const char* name, bool enabled)
{
    TButton* button = window != nullptr ? window->GetButton(name) : nullptr;
    // Unequal flags mean the button already is as wanted: IsDisabled false with enabled true
    // returns, while true with true goes on to Enable. The naval dialog calls this on every
    // Update, so the button is touched just when its state has to change.
    if (button == nullptr || button->IsDisabled() != enabled)
        return;
    enabled ? button->Enable() : button->Disable();
}

bool IsButtonDisabled(const CFixedWindow* window, const char* name)
{
    const TButton* button = window != nullptr ? window->GetButton(name) : nullptr;
    // A missing button counts as not disabled.
    return button != nullptr && button->IsDisabled();
}

bool IsBoxChecked(const CFixedWindow* window, const char* name)
{
    const CCheckBox* box = window != nullptr ? window->GetCheckBox(name) : nullptr;
    return box != nullptr && box->IsChecked();
}

void SetBoxChecked(CFixedWindow* window, const char* name, bool checked)
{
    if (CCheckBox* box = window != nullptr ? window->GetCheckBox(name) : nullptr)
        checked ? box->SetCheckedQuiet() : box->SetUncheckedQuiet();
}

void ShowInFront(CFixedWindow* window)
{
    if (window == nullptr)
        return;
    window->Show();
    window->RaiseWindow();
}

CTextLine MakeOrdersTooltip(const char* key)
{
    CTextLine line;
    line.text = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
    return line;
}

CTextLine MakeOrderDescription(const CString& tag)
{
    CTextLine line;
    // Whatever follows the first star of the tag plays no part in the description.
    line.text = OrderDescKey(GetOrderTypeIndex(ParseOrderTag(tag).type));
    return line;
}

bool IsTargetAtWar(const CUnit& unit, const CProvince& target)
{
    const CCountry* controller = target.GetController().GetCountry();
    const CDiplomacyStatus* relation = controller != nullptr ? controller->GetRelation(unit.GetOwner()) : nullptr;
    // Without a controller, or without a relation towards the unit's owner, the target counts as
    // not at war.
    return relation != nullptr && relation->HasWar();
}

bool IsFriendlyBase(const CUnit& unit, const CProvince& target, bool naval)
{
    const CProvinceBuilding* base = naval ? target.GetNavalBaseBuilding() : target.GetAirBaseBuilding();
    // The level has to exceed zero, so a base building that exists at level 0 does not qualify.
    return unit.MayStayIn(&target) && !IsTargetAtWar(unit, target) && base != nullptr &&
           base->GetLevel() > CFixedPoint();
}

int StepWrapped(int value, int delta, int last)
{
    // With last 2, a step up from 2 gives 3 and wraps to 0, and a step down from 0 gives -1 and
    // wraps to 2. The excess of a larger step is dropped: 1 plus 4 gives 0 as well.
    const int stepped = value + delta;
    if (stepped < 0)
        return last;
    return stepped > last ? 0 : stepped;
}

// The four glues are given the address of this object, so it has to stay where it was constructed.
CStanceAndPriority::CStanceAndPriority(std::function<void()> changed)
    : m_changed(std::move(changed)), m_decreaseStance(this, &CStanceAndPriority::OnDecreaseStance),
      m_increaseStance(this, &CStanceAndPriority::OnIncreaseStance),
      m_decreasePriority(this, &CStanceAndPriority::OnDecreasePriority),
      m_increasePriority(this, &CStanceAndPriority::OnIncreasePriority)
{
}

void CStanceAndPriority::Bind(CFixedWindow* window)
{
    // Binding writes no text; the naval dialog calls ShowStance and ShowPriority itself once its
    // orders are in.
    m_window = window;
    BindButton(window, "decrease_stance_button", m_decreaseStance);
    BindButton(window, "increase_stance_button", m_increaseStance);
    BindButton(window, "decrease_priority_button", m_decreasePriority);
    BindButton(window, "increase_priority_button", m_increasePriority);
}

void CStanceAndPriority::SetStance(int stance)
{
    // The value is stored first because the callback reads it back through GetStance, as the naval
    // dialog does. Nothing clamps it, so a caller other than the step buttons must keep to 0 to 2.
    m_stance = stance;
    if (m_changed)
        m_changed();
    ShowStance();
}

void CStanceAndPriority::SetPriority(int priority)
{
    m_priority = priority;
    // The callback is not told which value changed, so one handler has to pass on both. An empty
    // function is skipped, as calling it would throw.
    if (m_changed)
        m_changed();
    ShowPriority();
}

void CStanceAndPriority::ShowStance() const
{
    SetInstantText(m_window, "stance_value", GetStanceName(m_stance));
}

void CStanceAndPriority::ShowPriority() const
{
    SetInstantText(m_window, "priority_value", CString::FromInt(m_priority));
}

// Widgets are matched by name, so no window is needed. No value, as opposed to an empty line,
// tells the dialog to go on with its own rows.
std::optional<CTextLine> CStanceAndPriority::FindTooltip(const CGuiObject& widget)
{
    const CString name = widget.GetName();
    for (const char* stance : {"stance_label", "stance_value", "decrease_stance_button", "increase_stance_button"}) {
        if (name == CString(stance))
            return MakeOrdersTooltip("OV_STANCE");
    }
    for (const char* priority :
         {"priority_label", "priority_value", "decrease_priority_button", "increase_priority_button"}) {
        if (name == CString(priority))
            return MakeOrdersTooltip("OV_PRIO");
    }
    return std::nullopt;
}
