#pragma once

#include "morvanelib/gui/observerglue.h"
#include "source/game/ref.h"
#include "source/views/unitviewbaseentry.h"

class CCombat;
class CCombatant;
class CCountryTag;
class CUnit;
class TUnitPanelOwner;

// The unit's one-line status ("sup_current_orders"); the tooltip describes
// its order.
class CCurrentOrdersEntry : public CUnitViewBaseEntry
{
public:
    CCurrentOrdersEntry(TUnitPanelOwner& owner, CUnit& unit);

    void Update() override;
    CTextLine GetTooltip(const CGuiObject* widget) const override;

private:
    mutable CRef m_unit;
};

// What a side of a battle fights with: its units' names, one a line.
CString GetUnitAttackInfo(const CCombatant& side);
// The flag a battle's row shows for a side: its first country; for a
// defender without countries, the controller of the battle's province.
// Null for none.
CCountryTag GetBattleFlag(const CCombat& battle, bool attacker);

// One battle of the unit ("combat_entry"): its name, the attacker's share and
// both sides' flags. A battle that ended, or that the unit left, leaves the
// row as it was and its clicks do nothing until the panel is made again.
class CCombatEntry : public CUnitViewBaseEntry
{
public:
    CCombatEntry(TUnitPanelOwner& owner, CUnit& unit, CCombat& battle);
    ~CCombatEntry() override;
    CCombatEntry(const CCombatEntry&) = delete;
    CCombatEntry& operator=(const CCombatEntry&) = delete;

    void Update() override;
    CTextLine GetTooltip(const CGuiObject* widget) const override;
    // The battle becomes the only selection and the map centres on it.
    void OnSelect();

private:
    // Null once the unit is gone, or the battle is no longer the unit's or
    // no longer valid; never dereferences a battle that ended.
    CCombat* ResolveBattle() const;

    CCombat* m_battle;
    mutable CRef m_unit;
    TUnitPanelOwner* m_owner;
    CButtonObserverGlue<CCombatEntry> m_selectGlue;
};
