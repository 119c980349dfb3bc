#pragma once

#include "morvanelib/gui/observerglue.h"
#include "source/views/unittypebuilder.h"

// The production screen's window for single land brigades, ordinary or as
// reserves: every sort lists the largest value first.
class CBrigadeBuilder : public CUnitTypeBuilder
{
public:
    explicit CBrigadeBuilder(TInGameViewOwner& owner, const CString& windowType = CString("brigade_builder_window"));

    // The totals follow the box from the next Refresh.
    void OnReservesToggled() { InvalidatePanel(); }

protected:
    void BindWidgets(CFixedWindow& window) override;
    CStandardlistboxItem* MakeRow(const CSubUnitDefinition& type) override;
    void ShowPanel(const CCountry& country, const CSubUnit& unit) override;
    void ClearPanel() override;
    bool IsReserve() const override;

private:
    CFixedWindow* GetSelectedWindow() const;

    CCheckBoxObserverGlue<CBrigadeBuilder> m_reservesGlue;
};
