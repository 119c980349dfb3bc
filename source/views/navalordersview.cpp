/*
 * Runs the order dialog of a fleet for one target province. The constructor builds the window,
 * adds a choice per naval order type and per convoy of the player there, then picks a default; the
 * choice list decides which of them the selected units can carry out. Stance and priority steps
 * reach the listed orders through a callback, while accepting reads the stance anew and posts a
 * command for each selected unit. Closing is indirect: accept and cancel clear a flag that the
 * next Update reports to the screen.
 */
#include "source/views/navalordersview.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/common/localisedtext.h"
#include "source/economy/convoy.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/units/navalconvoyorders.h"
#include "source/units/order.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "source/units/unitcommands.h"
#include "source/views/combatviewwidgets.h"
#include "source/views/ordersviewowner.h"

namespace {

// Escorts are not in this table because such an order takes a convoy besides the target;
// AddOwnConvoyEscorts makes them.
constexpr int kNavalOrders[] = {kKeywordMoveOrder, kKeywordRebase,    kKeywordReserves,
                                kKeywordPatrol,    kKeywordIntercept, kKeywordSortie,
                                kKeywordConvoyRaid, kKeywordTransport, kKeywordInvasion};

} // namespace

// Fleet and target must not be null, as both are read here without a check.
CNavalOrdersView::CNavalOrdersView(TOrdersViewOwner& owner, CUnit* fleet, CProvince* target)
    : m_owner(&owner), m_unit(fleet, fleet->GetName()), m_target(target), m_openDate(GetCurrentGameState().GetDate()),
      m_window(CreateOrdersWindow(owner, "naval_unit_order")), m_choice(owner, m_window, true),
      m_acceptGlue(this, &CNavalOrdersView::OnAccept), m_cancelGlue(this, &CNavalOrdersView::OnCancel),
      m_steps([this] { GiveStepsToOrders(); })
{
    BindButton(m_window, "accept", m_acceptGlue);
    BindButton(m_window, "cancel", m_cancelGlue);
    m_steps.Bind(m_window);
    SetInstantText(m_window, "title", target->GetName());
    for (const int type : kNavalOrders)
        m_choice.Add(std::unique_ptr<COrder>(CreateOrderByType(fleet, type, target)));
    AddOwnConvoyEscorts(fleet);
    // The default has to wait until the orders are in, since Add is what records which types are
    // valid.
    ChooseDefault(*fleet);
    m_steps.ShowStance();
    m_steps.ShowPriority();
    ShowInFront(m_window);
    m_open = true;
}

CNavalOrdersView::~CNavalOrdersView()
{
    // The choices go while the window still stands: clearing takes the radio group off check boxes
    // that sit in rows of its list.
    m_choice.Clear();
    if (m_window != nullptr)
        m_window->ReleaseWindow();
}

void CNavalOrdersView::AddOwnConvoyEscorts(CUnit* fleet)
{
    const int player = GetCurrentGameState().GetPlayerCountry().GetIndex();
    for (const auto* node = m_target->GetConvoys().GetHead(); node; node = node->next) {
        if (node->value->GetCountryTag().GetIndex() == player)
            m_choice.Add(std::make_unique<CConvoyEscortOrder>(fleet, m_target, *node->value));
    }
}

// Rebasing is preferred when the target is a usable naval base, then moving. IsValid goes by type
// text and Select by tag, which agree for orders without a target identity. With neither valid
// nothing is chosen, and Update keeps accept disabled until a row is picked.
void CNavalOrdersView::ChooseDefault(CUnit& fleet)
{
    if (IsFriendlyBase(fleet, *m_target, true) && m_choice.IsValid("rebase"))
        m_choice.Select("rebase");
    else if (m_choice.IsValid("move_order"))
        m_choice.Select("move_order");
}

void CNavalOrdersView::GiveStepsToOrders()
{
    for (int index = 0; index < m_choice.GetCount(); ++index) {
        COrder& order = m_choice.GetOrder(index);
        if (!order.IsNavalOrder())
            continue;
        order.SetStance(m_steps.GetStance());
        order.SetPriority(m_steps.GetPriority());
    }
}

bool CNavalOrdersView::IsVisible() const
{
    return m_window != nullptr && m_window->IsVisible();
}

bool CNavalOrdersView::Update()
{
    // Asked on each call, so accept follows the choice without a callback from the radio group.
    EnableButton(m_window, "accept", m_choice.HasSelection());
    return m_open;
}

bool CNavalOrdersView::OwnsWidget(const CGuiObject* widget) const
{
    return m_window != nullptr && widget != nullptr && m_window->Owns(widget);
}

CTextLine CNavalOrdersView::GetTooltip(const CGuiObject* widget) const
{
    if (widget == nullptr)
        return {};
    // An enabled accept button falls through to the tests below, which do not know it, and gets an
    // empty line.
    if (widget->GetName() == CString("accept") && IsButtonDisabled(m_window, "accept"))
        return MakeOrdersTooltip("OV_NO_VALID_ORDER");
    if (const std::optional<CTextLine> steps = CStanceAndPriority::FindTooltip(*widget))
        return *steps;
    const CString tag = m_choice.FindTagOfWidget(widget);
    return tag.IsEmpty() ? CTextLine() : GetRowTooltip(tag);
}

// An order out of reach names the fleet's range and the distance to its base.
CTextLine CNavalOrdersView::GetRowTooltip(const CString& tag) const
{
    CTextLine line = MakeOrderDescription(tag);
    CUnit* fleet = m_unit.ResolveUnit();
    if (fleet == nullptr)
        return line;
    // A fresh order of the row's type against the dialog's target serves as the probe; the target
    // identity in the tag is not used. A type that yields no order keeps the plain description.
    const std::unique_ptr<COrder> probe(CreateOrderByType(fleet, ParseOrderTag(tag).type, m_target));
    if (probe == nullptr || probe->IsTargetInRange())
        return line;
    const CUnitBase* base = fleet->GetBase();
    const CProvince* home = base != nullptr ? base->GetProvince() : nullptr;
    // The raw statistic counts thousandths: 2500 is shown as 2.5.
    const float range = static_cast<float>(fleet->GetStatistics().GetStatistic(kStatRange).GetRaw()) / 1000.0f;
    line.text = GetLocalisedText(
        CSourceLocation(__FILE__, __LINE__), "OUT_OF_RANGE",
        {{"MYRANGE", CString::FromFloatDecimals(range, 1)},
         {"RANGE", home != nullptr ? CString::FromFixedPoint(m_target->GetNavalDistanceTo(*home)) : CString("-")}});
    return line;
}

void CNavalOrdersView::OnAccept()
{
    const CString tag = m_choice.GetSelectedTag();
    // The fleet may have vanished since the dialog opened; then, or with nothing chosen, the
    // dialog closes without a command.
    if (m_unit.ResolveUnit() == nullptr || tag.IsEmpty()) {
        m_open = false;
        return;
    }
    const SOrderTag order = ParseOrderTag(tag);
    // The selection is read at this moment, so the order goes to every selected unit, not just to
    // the fleet the dialog was opened for. The first date passed is that of the opening, not of
    // the click.
    for (CUnit* unit : m_owner->GetSelectedOrderUnits()) {
        auto* command = new CSetOrderCommand(*unit, order.type, m_target->GetId(), m_openDate, CKovDate(), order.target);
        command->SetStance(m_steps.GetStance());
        m_owner->PostViewCommand(command);
    }
    m_open = false;
}
