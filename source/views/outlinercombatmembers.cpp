/*
 * Gives the outliner its rows for land, naval and air battles and for bombing raids. The shared
 * base class stores the battle as the row's key, settles once whether the player attacks, and
 * offers two ways to select the battle; the derived classes add the click, the category and,
 * except for raids, the texts. A row holds a plain pointer to its battle, so it has to be deleted
 * before the battle is, which the outliner does in OnBattleDeleting.
 */
#include "source/views/outlinercombatmembers.h"

#include <cstdint>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "source/combat/combat.h"
#include "source/combat/landcombat.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/units/leader.h"
#include "source/units/unitlist.h"
#include "source/views/ingameviewowner.h"
#include "source/views/outliner.h"

namespace
{

CString Share(std::int64_t raw, int decimals)
{
    CFixedPoint value;
    // Callers multiply the share by 100 in 64 bits, but the product must fit the int that SetRaw
    // is given, which holds for raw shares up to 21474836.
    value.SetRaw(static_cast<int>(raw));
    return CString::FromFixedPointDecimals(value, decimals);
}

CString CommanderName(const CCombatant& side)
{
    const CLeader* commander = side.GetCommander();
    return commander != nullptr ? commander->GetName()
                                : GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "NO_COMMANDER");
}

int ArmySubUnits(const CList<CUnit*>& units)
{
    return CUnitList(units).GetArmySubUnitCount();
}

} // namespace

// False means no more than that the player's country is not among the attackers. A row asks once,
// when it is built, so its side and colours stay fixed for its lifetime.
bool IsPlayerAttacking(const CCombat& battle)
{
    const int player = GetCurrentGameState().GetPlayerCountry().GetIndex();
    for (const auto* node = battle.GetAttacker()->GetCountries().GetHead(); node; node = node->next) {
        if (node->value.GetIndex() == player)
            return true;
    }
    return false;
}

// The share is the attacker's, so a defending player sees it with its sign turned: a quarter reads
// 25% when attacking and -25% when defending. The colour follows the side, not the sign.
CString FormatLandBattleShare(int shareRaw, bool playerAttacks)
{
    if (playerAttacks)
        return kColourGood + Share(static_cast<std::int64_t>(shareRaw) * 100, 0) + "%";
    return kColourBad + Share(-static_cast<std::int64_t>(shareRaw) * 100, 0) + "%";
}

// Attackers come first whichever side is the player's; just the colours swap. 5 against 3 reads 5
// - 3, with the good colour on the 5 if the player attacks and on the 3 otherwise.
CString FormatBattleCounts(int attackers, int defenders, bool playerAttacks)
{
    const char* attackerColour = playerAttacks ? kColourGood : kColourBad;
    const char* defenderColour = playerAttacks ? kColourBad : kColourGood;
    return attackerColour + CString::FromInt(attackers) + kColourEnd + " - " + defenderColour +
           CString::FromInt(defenders) + kColourEnd;
}

COutLinerBattleMember::COutLinerBattleMember(TInGameViewOwner& owner, CCombat& battle)
    : COutLinerMember(owner, "outliner_combat_entry"), m_battle(&battle), m_playerAttacks(IsPlayerAttacking(battle))
{
    // The outliner compares this key to notice that the battles changed and to find the rows of
    // one that ends.
    SetKey(&battle);
    const CProvince* province = battle.GetProvince();
    SetRowText("entry_text", province != nullptr ? province->GetName() : CString());
}

// The observer is a member of the derived class and is built after this base, so each derived
// constructor has to hand in its own.
void COutLinerBattleMember::ObserveClicks(CButtonObserver& select) const
{
    if (TButton* background = GetWindow() ? GetWindow()->GetButton("outliner_standard") : nullptr)
        background->AddObserver(&select);
}

bool COutLinerBattleMember::OwnsWidget(const CGuiObject* widget) const
{
    const CFixedWindow* window = GetWindow();
    if (widget == nullptr || window == nullptr)
        return false;
    return widget == window->FindChild("entry_text") || widget == window->FindChild("outliner_standard") ||
           widget == window->FindChild("info_text");
}

CCombatant& COutLinerBattleMember::GetOurSide() const
{
    return m_playerAttacks ? *m_battle->GetAttacker() : *m_battle->GetDefender();
}

CCombatant& COutLinerBattleMember::GetTheirSide() const
{
    return m_playerAttacks ? *m_battle->GetDefender() : *m_battle->GetAttacker();
}

void COutLinerBattleMember::SelectAlone() const
{
    TInGameViewOwner& owner = GetOwner();
    owner.ClearSelection();
    owner.SelectAndShowCombat(m_battle);
    owner.CenterOnProvince(m_battle->GetProvince());
}

// Unlike SelectAlone, this queues the deselection instead of clearing at once. Naval and air rows
// select this way, land battles and raids the other.
void COutLinerBattleMember::SelectQueuingDeselection() const
{
    TInGameViewOwner& owner = GetOwner();
    owner.QueueDeselect(nullptr);
    owner.SelectAndShowCombat(m_battle);
    owner.CenterOnProvince(m_battle->GetProvince());
}

CCombatMember::CCombatMember(TInGameViewOwner& owner, CCombat& battle)
    : COutLinerBattleMember(owner, battle), m_selectGlue(this, &CCombatMember::OnSelect)
{
    ObserveClicks(m_selectGlue);
    Refresh();
}

int CCombatMember::GetCategory() const
{
    return COutLiner::kLandBattleCategory;
}

void CCombatMember::Refresh()
{
    SetRowText("info_text", FormatLandBattleShare(GetBattle().GetAttackerShare().GetRaw(), DoesPlayerAttack()));
}

CTextLine CCombatMember::GetTooltip(const CGuiObject*) const
{
    const CCombatant& ours = GetOurSide();
    const CCombatant& theirs = GetTheirSide();
    // A side that is not a land combatant gives null here, and its counts read 0. PROGRESS stays
    // the attacker's share, its sign unturned even when the player defends.
    const auto* ourLand = dynamic_cast<const CLandCombatant*>(&ours);
    const auto* theirLand = dynamic_cast<const CLandCombatant*>(&theirs);
    const auto* enemy = theirs.GetCountries().GetHead();
    const CSourceLocation here(__FILE__, __LINE__);
    CTextLine line;
    line.text = GetLocalisedText(
        here, DoesPlayerAttack() ? "OL_LAND_COMBAT_ATTACK" : "OL_LAND_COMBAT_DEFEND",
        {{"PROGRESS", Share(static_cast<std::int64_t>(GetBattle().GetAttackerShare().GetRaw()) * 100, 1)},
         {"OUR_LEAD", CommanderName(ours)},
         {"THEIR_LEAD", CommanderName(theirs)},
         {"ENEMY", enemy != nullptr ? enemy->value.GetAdjective() : CString("NONE")},
         {"OUR_NUM", CString::FromInt(ourLand ? ArmySubUnits(ourLand->GetFrontline()) : 0)},
         {"OUR_RES", CString::FromInt(ourLand ? ArmySubUnits(ourLand->GetReserves()) : 0)},
         {"THEIR_NUM", CString::FromInt(theirLand ? ArmySubUnits(theirLand->GetFrontline()) : 0)},
         {"THEIR_RES", CString::FromInt(theirLand ? ArmySubUnits(theirLand->GetReserves()) : 0)}});
    return line;
}

void CCombatMember::OnSelect()
{
    SelectAlone();
}

CNavalCombatMember::CNavalCombatMember(TInGameViewOwner& owner, CCombat& battle)
    : CNavalCombatMember(owner, battle, false)
{
}

// The flag comes in as a parameter because Refresh already counts by it here, before the air class
// on top has been built.
CNavalCombatMember::CNavalCombatMember(TInGameViewOwner& owner, CCombat& battle, bool air)
    : COutLinerBattleMember(owner, battle), m_air(air), m_selectGlue(this, &CNavalCombatMember::OnSelect)
{
    ObserveClicks(m_selectGlue);
    Refresh();
}

int CNavalCombatMember::GetCategory() const
{
    return m_air ? COutLiner::kAirBattleCategory : COutLiner::kNavalBattleCategory;
}

int CNavalCombatMember::CountSide(const CCombatant& side) const
{
    const CUnitList units(side.GetUnits());
    return m_air ? units.GetAirSubUnitCount() : units.GetNavySubUnitCount();
}

void CNavalCombatMember::Refresh()
{
    const int attackers = CountSide(*GetBattle().GetAttacker());
    const int defenders = CountSide(*GetBattle().GetDefender());
    if (attackers == m_attackerCount && defenders == m_defenderCount)
        return;
    m_attackerCount = attackers;
    m_defenderCount = defenders;
    SetRowText("info_text", FormatBattleCounts(attackers, defenders, DoesPlayerAttack()));
}

// Takes the counts of the last Refresh, so tooltip and row agree. A side without a commander
// simply loses that line, where the land tooltip puts a text in its place.
CTextLine CNavalCombatMember::GetTooltip(const CGuiObject*) const
{
    const CString unitsText = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), m_air ? "OL_WING" : "OL_SHIPS");
    const char* attackerColour = DoesPlayerAttack() ? kColourGood : kColourBad;
    const char* defenderColour = DoesPlayerAttack() ? kColourBad : kColourGood;
    CTextLine line;
    line.text = GetBattle().GetName();
    if (const CLeader* commander = GetBattle().GetAttacker()->GetCommander())
        line.text += CString("\n") + commander->GetName();
    line.text += CString("\n ") + attackerColour + CString::FromInt(m_attackerCount) + kColourEnd + " " + unitsText;
    line.text += CString("\n-");
    if (const CLeader* commander = GetBattle().GetDefender()->GetCommander())
        line.text += CString("\n") + commander->GetName();
    line.text += CString("\n ") + defenderColour + CString::FromInt(m_defenderCount) + kColourEnd + " " + unitsText;
    return line;
}

void CNavalCombatMember::OnSelect()
{
    SelectQueuingDeselection();
}

CAirCombatMember::CAirCombatMember(TInGameViewOwner& owner, CCombat& battle)
    : CNavalCombatMember(owner, battle, true)
{
}

void CAirCombatMember::OnSelect()
{
    // A click on the battle already on show leaves the selection and the map position as they are.
    if (GetOwner().GetShownCombat() == &GetBattle())
        return;
    CNavalCombatMember::OnSelect();
}

CBombCombatMember::CBombCombatMember(TInGameViewOwner& owner, CCombat& battle)
    : COutLinerBattleMember(owner, battle), m_selectGlue(this, &CBombCombatMember::OnSelect)
{
    ObserveClicks(m_selectGlue);
}

int CBombCombatMember::GetCategory() const
{
    // One class serves both raid groups, so the side picks the category that FindCategoryEnd
    // matches: 4 if the player attacks, otherwise 5.
    return DoesPlayerAttack() ? COutLiner::kOurRaidCategory : COutLiner::kRaidOnUsCategory;
}

void CBombCombatMember::OnSelect()
{
    SelectAlone();
}
