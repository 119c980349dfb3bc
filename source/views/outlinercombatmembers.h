#pragma once

#include "source/views/outlinermembers.h"

class CCombat;
class CCombatant;

// Whether the player's country fights on the battle's attacking side.
bool IsPlayerAttacking(const CCombat& battle);
// A land row's info text: the attacker's share in green for an attacking
// player, negated in red for a defending one.
CString FormatLandBattleShare(int shareRaw, bool playerAttacks);
// A naval or air row's info text: our count in green, theirs in red.
CString FormatBattleCounts(int attackers, int defenders, bool playerAttacks);

// The base of the battle rows: the province's name, the click on the row
// and the side the player fights on. The key is the battle, which the
// outliner drops before the battle is deleted.
class COutLinerBattleMember : public COutLinerMember
{
public:
    bool OwnsWidget(const CGuiObject* widget) const override;

    CCombat& GetBattle() const { return *m_battle; }
    bool DoesPlayerAttack() const { return m_playerAttacks; }

protected:
    COutLinerBattleMember(TInGameViewOwner& owner, CCombat& battle);

    // The row's background hears clicks through the glue.
    void ObserveClicks(CButtonObserver& select) const;
    // The land and raid rows' click: the selection cleared, the battle
    // selected and the map centred on it.
    void SelectAlone() const;
    // The naval and air rows' click: the selection dropped next frame.
    void SelectQueuingDeselection() const;

    // Our side attacks when the player attacks.
    CCombatant& GetOurSide() const;
    CCombatant& GetTheirSide() const;

private:
    CCombat* m_battle;
    bool m_playerAttacks;
};

// A land battle, with the attacker's share of the power.
class CCombatMember : public COutLinerBattleMember
{
public:
    CCombatMember(TInGameViewOwner& owner, CCombat& battle);

    void Refresh() override;
    int GetCategory() const override;
    CTextLine GetTooltip(const CGuiObject* widget) const override;
    // Clears the selection, selects the battle and centres on it; the raid
    // rows share it.
    void OnSelect();

private:
    CButtonObserverGlue<CCombatMember> m_selectGlue;
};

// A naval battle with the ships on each side, or as CAirCombatMember an
// air battle with the wings on each side.
class CNavalCombatMember : public COutLinerBattleMember
{
public:
    CNavalCombatMember(TInGameViewOwner& owner, CCombat& battle);

    void Refresh() override;
    int GetCategory() const override;
    CTextLine GetTooltip(const CGuiObject* widget) const override;
    virtual void OnSelect();

protected:
    CNavalCombatMember(TInGameViewOwner& owner, CCombat& battle, bool air);

private:
    int CountSide(const CCombatant& side) const;

    bool m_air;
    CButtonObserverGlue<CNavalCombatMember> m_selectGlue;
    int m_attackerCount = -1;
    int m_defenderCount = -1;
};

class CAirCombatMember : public CNavalCombatMember
{
public:
    CAirCombatMember(TInGameViewOwner& owner, CCombat& battle);

    // Nothing while the combat window shows this battle.
    void OnSelect() override;
};

// A bombing raid: flown by the player's air units (category 4) or suffered
// by the player's units (5).
class CBombCombatMember : public COutLinerBattleMember
{
public:
    CBombCombatMember(TInGameViewOwner& owner, CCombat& battle);

    void Refresh() override {}
    int GetCategory() const override;
    CTextLine GetTooltip(const CGuiObject*) const override { return {}; }
    void OnSelect();

private:
    CButtonObserverGlue<CBombCombatMember> m_selectGlue;
};
