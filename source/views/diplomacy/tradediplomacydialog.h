#pragma once

#include <array>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/gui/observerglue.h"
#include "source/views/diplomacy/proposaldialog.h"

class CButton;
class CInstantTextBox;
class CTradeAction;

// The proposal of a trade agreement: a slider per traded goods (money
// aside) from the player's full delivery on the left to the partner's on
// the right. The dialog reads the sliders each frame, writes the amounts
// into its copy of the action and offers Agree only on a route that
// convoys can serve.
class CTradeDiplomacyDialog : public CProposalDialog
{
public:
    // Not set yet, so that the first poll writes every amount.
    static constexpr int kUnsetAmount = -1000;

    CTradeDiplomacyDialog(CKovIdler& idler, const CDiplomaticAction& action, CDiplomacyView& view);
    ~CTradeDiplomacyDialog() override;

    // Polls the sliders and sets Agree before the validity test.
    bool Update() override;
    bool IsStillValid() const override { return StaysOpen(); }
    bool OwnsWidget(const CGuiObject* widget) const override;
    CTextLine GetTooltip(const CGuiObject* widget) const override;

    void OnResetButton(CButton* button);
    // Position in thousandths; true when the goods' amount changed.
    bool UpdateTradeAmount(int goods, int position, CInstantTextBox* label);
    void RefreshTexts();

    CFixedPoint GetAmount(int goods) const { return m_amounts.at(goods); }
    const CTradeAction& GetTradeAction() const;

private:
    // True when any amount changed.
    bool PollSliders();
    void WriteAmounts();
    void BindResetButtons(bool bind);
    CTradeAction& GetTrade() const;

    std::array<CFixedPoint, 7> m_amounts;
    CButtonObserverGlue<CTradeDiplomacyDialog> m_resetGlue;
};

// The daily amount a slider position in thousandths stands for: the
// middle is nothing, each end half the largest daily trade.
CFixedPoint GetTradeSliderAmount(int position, CFixedPoint maxDailyTrade);
