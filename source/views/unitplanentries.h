#pragma once

#include <utility>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/gui/observerglue.h"
#include "source/game/ref.h"
#include "source/views/unitviewbaseentry.h"

class CCheckBox;
class CSingleUnitPanel;
class CUnit;
class TUnitPanelOwner;

// The two power bars on one scale, the larger power: from 0.1 on each is
// the whole per cent of it (never above 100); below, the powers' integer
// parts.
std::pair<int, int> GetPowerBars(CFixedPoint ours, CFixedPoint theirs);

// A headquarters' automation ("sup_objectives"): the check box hands the
// unit to the AI or takes it back, by a command; the text lists the plan's
// objectives. Only the player's own unit may be switched, and not while
// automation higher up decides.
class CObjectivesEntry : public CUnitViewBaseEntry
{
public:
    CObjectivesEntry(TUnitPanelOwner& owner, CUnit& unit, CSingleUnitPanel& panel);
    ~CObjectivesEntry() override;
    CObjectivesEntry(const CObjectivesEntry&) = delete;
    CObjectivesEntry& operator=(const CObjectivesEntry&) = delete;

    void Update() override;
    CTextLine GetTooltip(const CGuiObject* widget) const override;
    void OnAutomate();

private:
    CCheckBox* GetCheckBox() const;

    mutable CRef m_unit;
    TUnitPanelOwner* m_owner;
    CSingleUnitPanel* m_panel;
    CCheckBoxObserverGlue<CObjectivesEntry> m_automateGlue;
};

// The sub-unit types the unit's plan wants, with counts ("sup_desired_assets").
class CDesiredAssetsEntry : public CUnitViewBaseEntry
{
public:
    CDesiredAssetsEntry(TUnitPanelOwner& owner, CUnit& unit);

    void Update() override;
    CTextLine GetTooltip(const CGuiObject* widget) const override;

private:
    mutable CRef m_unit;
};

// The plan's own and enemy power as two bars ("sup_power_ratios").
class CPowerRatioEntry : public CUnitViewBaseEntry
{
public:
    CPowerRatioEntry(TUnitPanelOwner& owner, CUnit& unit);

    void Update() override;
    CTextLine GetTooltip(const CGuiObject* widget) const override;

private:
    mutable CRef m_unit;
};
