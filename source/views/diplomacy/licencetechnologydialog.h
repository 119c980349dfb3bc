#pragma once

#include <cstdint>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/gui/observerglue.h"
#include "source/views/diplomacy/proposaldialog.h"

class CCountry;
class CGuiListbox;
class CLicenceTechnologyAction;
class CSubUnitDefinition;
class CTechMember;

// The proposal to buy a production licence: the seller's types that the
// buyer lacks (capital ships aside), the serial and parallel runs, and the
// price as a share of the buyer's money. Agree needs a chosen type and the
// manpower for every run; the dialog stays until answered.
class CLicenceTechnologyDialog : public CProposalDialog
{
public:
    CLicenceTechnologyDialog(CKovIdler& idler, const CDiplomaticAction& action, CDiplomacyView& view);
    ~CLicenceTechnologyDialog() override;

    // Asks the recipient's score every frame; texts follow only a changed
    // price or score.
    bool Update() override;
    CTextLine GetTooltip(const CGuiObject* widget) const override;
    void OnAgree() override;

    void Refresh();
    CFixedPoint GetMoneyOffer() const;
    void BuildTechList();
    void SelectMember(CTechMember& row);
    // The player unticked the row: a chosen type goes with it.
    void UnselectMember(const CTechMember& row);

    void OnSerialPlus() { ChangeRuns(m_serial, 1); }
    void OnSerialMinus() { ChangeRuns(m_serial, -1); }
    void OnParallelPlus() { ChangeRuns(m_parallel, 1); }
    void OnParallelMinus() { ChangeRuns(m_parallel, -1); }

    int GetSerialRuns() const { return m_serial; }
    int GetParallelRuns() const { return m_parallel; }
    const CSubUnitDefinition* GetSelectedType() const { return m_selected; }
    const CLicenceTechnologyAction& GetLicence() const;
    CGuiListbox* GetTechList() const;

private:
    CLicenceTechnologyAction& GetLicenceCopy() const;
    void ChangeRuns(int& runs, int step);
    void BindRunButtons(bool bind);
    CString Describe() const;
    void UpdateAgree();

    CButtonObserverGlue<CLicenceTechnologyDialog> m_serialPlusGlue;
    CButtonObserverGlue<CLicenceTechnologyDialog> m_serialMinusGlue;
    CButtonObserverGlue<CLicenceTechnologyDialog> m_parallelPlusGlue;
    CButtonObserverGlue<CLicenceTechnologyDialog> m_parallelMinusGlue;
    int m_parallel = 1;
    int m_serial = 1;
    CFixedPoint m_money;
    int m_lastScore = 0;
    const CSubUnitDefinition* m_selected = nullptr;
};

// The manpower that runs of a type costing unitCost need, compared with
// the manpower held: below zero when short. In 64 bits, so that 99 x 99
// runs of any cost fit.
std::int64_t GetManpowerLeftRaw(CFixedPoint manpower, CFixedPoint unitCost, int serial, int parallel);
// The share of the money stock that a slider position in thousandths
// offers; a stock below zero offers nothing.
CFixedPoint GetLicenceMoneyOffer(int position, CFixedPoint stock);
