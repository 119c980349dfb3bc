/*
 * Turns six slider positions into daily trade amounts and keeps a copied trade action, its texts
 * and the agree button in step with them. Each Update polls the bars and compares the new amounts
 * with m_amounts; on a difference it writes the amounts into the action before the description and
 * acceptance chance are read again. A reset button only moves its bar, so the amount follows at
 * the next poll. The agree button and the tooltip ask the action the same two questions, valid
 * route first and convoys second.
 */
#include "source/views/diplomacy/tradediplomacydialog.h"

#include <cstdint>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/scrollbar.h"
#include "source/app/kovdialoggui.h"
#include "source/common/localisedtext.h"
#include "source/config/defines.h"
#include "source/diplomacy/tradeaction.h"
#include "source/views/diplomacy/standarddiplomacydialogue.h"
#include "source/views/widgetstate.h"

namespace
{

const char* const kLayoutType = "TradeDiplomacyDialog";
constexpr int kEconomyMaxDailyTrade = 15;
// The slot of m_amounts without a slider: the constructor sets it to zero and WriteAmounts passes
// over it.
constexpr int kMoney = 2;
constexpr int kMiddle = 500;

struct CTradeSlider
{
    int goods;
    const char* slider;
    const char* label;
    const char* reset;
};

// In the order the sliders are polled.
constexpr CTradeSlider kSliders[] = {
    {3, "crude_slider", "value_crude_oil", "reset_crude_oil"}, {1, "fuel_slider", "value_fuel", "reset_fuel"},
    {0, "supplies_slider", "value_supplies", "reset_supplies"}, {4, "metal_slider", "value_metal", "reset_metal"},
    {6, "rare_met_slider", "value_rare_met", "reset_rare_met"}, {5, "energy_slider", "value_energy", "reset_energy"}};

} // namespace

// The offset is 64 bits wide, so the product with the raw maximum is formed in 64 bits before the
// division. With a maximum of 50.000 (raw 50000), position 750 gives 250 * 50000 / 1000 = 12500,
// or 12.500, and position 0 gives -25.000.
CFixedPoint GetTradeSliderAmount(int position, CFixedPoint maxDailyTrade)
{
    const std::int64_t offset = position - kMiddle;
    return CFixedPoint::FromRawSaturated(offset * maxDailyTrade.GetRaw() / 1000);
}

CTradeDiplomacyDialog::CTradeDiplomacyDialog(CKovIdler& idler, const CDiplomaticAction& action,
                                             CDiplomacyView& view)
    : CProposalDialog(idler, CString(kLayoutType), action, view),
      m_resetGlue(this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CTradeDiplomacyDialog::OnResetButton)
{
    m_amounts.fill(CFixedPoint::FromRawSaturated(kUnsetAmount));
    m_amounts[kMoney] = CFixedPoint();
    BindResetButtons(true);
    RefreshTexts();
}

CTradeDiplomacyDialog::~CTradeDiplomacyDialog()
{
    BindResetButtons(false);
}

void CTradeDiplomacyDialog::BindResetButtons(bool bind)
{
    for (const CTradeSlider& slider : kSliders)
        BindDialogButtons(*this, {{slider.reset, &m_resetGlue}}, bind);
}

// The cast is unchecked, so the action given to the constructor must be a CTradeAction. The copy
// comes back mutable even though the method is const.
CTradeAction& CTradeDiplomacyDialog::GetTrade() const
{
    return static_cast<CTradeAction&>(GetActionCopy());
}

const CTradeAction& CTradeDiplomacyDialog::GetTradeAction() const
{
    return GetTrade();
}

bool CTradeDiplomacyDialog::UpdateTradeAmount(int goods, int position, CInstantTextBox* label)
{
    const CFixedPoint amount = GetTradeSliderAmount(position, GetDefines()->GetEconomy(kEconomyMaxDailyTrade));
    // Amounts are compared, not positions, so a move too small to alter the raw amount counts as
    // no change: with a raw maximum of 500, positions 500 and 501 both give 0.
    if (amount == m_amounts.at(goods))
        return false;
    m_amounts.at(goods) = amount;
    if (label != nullptr)
        label->SetText(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "TRADE_DAY", "VAL",
                                        CString::FromFixedPointDecimals(amount, 2)));
    return true;
}

bool CTradeDiplomacyDialog::PollSliders()
{
    CKovDialogGui* window = GetWindow();
    if (window == nullptr)
        return false;
    bool changed = false;
    for (const CTradeSlider& slider : kSliders) {
        const CScrollbar* bar = window->GetScrollbar(slider.slider);
        // The |= evaluates its right side whatever changed already holds, so one moved slider does
        // not keep the later ones from being read.
        if (bar != nullptr)
            changed |= UpdateTradeAmount(slider.goods, GetSliderThousandths(bar->GetValue()),
                                         window->GetInstantTextBox(slider.label));
    }
    return changed;
}

void CTradeDiplomacyDialog::WriteAmounts()
{
    for (int goods = 0; goods < static_cast<int>(m_amounts.size()); ++goods) {
        if (goods != kMoney)
            GetTrade().SetTrading(m_amounts[goods], goods);
    }
}

bool CTradeDiplomacyDialog::Update()
{
    // The amounts go into the action first, because the texts and the two tests below are answered
    // from it.
    if (PollSliders()) {
        WriteAmounts();
        RefreshTexts();
    }
    SetWidgetEnabled(GetAgreeButton(), GetTrade().IsValidRoute() && GetTrade().IsConvoyPossible());
    return CProposalDialog::Update();
}

void CTradeDiplomacyDialog::RefreshTexts()
{
    CKovDialogGui* window = GetWindow();
    if (window == nullptr)
        return;
    window->SetDescription(GetTrade().GetDescription());
    SetWindowText(*window, "chance_string", GetAcceptanceChanceText(GetTrade()));
}

void CTradeDiplomacyDialog::OnResetButton(CButton* button)
{
    CKovDialogGui* window = GetWindow();
    if (window == nullptr)
        return;
    for (const CTradeSlider& slider : kSliders) {
        // The reset buttons share one glue, so the pressed one is told apart by its address.
        if (button != window->GetButton(slider.reset))
            continue;
        if (CScrollbar* bar = window->GetScrollbar(slider.slider))
            bar->ResetToStart();
        return;
    }
}

bool CTradeDiplomacyDialog::OwnsWidget(const CGuiObject* widget) const
{
    const TButton* agree = GetAgreeButton();
    return agree != nullptr && widget == agree;
}

// The widget is not looked at. The text is the rule for an invalid route, the name of the country
// responsible for convoys when they are not possible, and otherwise the requirement.
CTextLine CTradeDiplomacyDialog::GetTooltip(const CGuiObject*) const
{
    const CTradeAction& trade = GetTrade();
    CTextLine line;
    if (!trade.IsValidRoute())
        line.text = trade.GetRuleText();
    else if (!trade.IsConvoyPossible())
        line.text = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "TR_CANT_CONVOY", "ACTOR",
                                     GetLocalisedText(CSourceLocation(__FILE__, __LINE__),
                                                      trade.GetRoute().GetConvoyResponsible().GetName()));
    else
        line.text = trade.GetRequirementText();
    return line;
}
