/*
 * Implements two kinds of list row, one for a unit's current orders and one for a battle it is in.
 * Both keep the unit as a reference that is resolved at each use, so a row may outlive its unit
 * and then simply stops changing. The battle is a plain pointer, which Update, the tooltip and the
 * click handler reach only through ResolveBattle. The free functions supply the names and flags of
 * a battle's sides.
 */
#include "source/views/singleunitpanelrows.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/icon.h"
#include "source/app/kovgui.h"
#include "source/combat/combat.h"
#include "source/common/localisedtext.h"
#include "source/map/province.h"
#include "source/units/order.h"
#include "source/units/unit.h"
#include "source/views/combatviewwidgets.h"
#include "source/views/unitpanelowner.h"
#include "source/views/widgetstate.h"

namespace
{

void ShowFlag(const CFixedWindow* window, const char* name, const CCountryTag& tag)
{
    // A null tag has no country to show, so the icon keeps the flag it had.
    const CIcon* flag = tag.IsNull() ? nullptr : FindIcon(window, name);
    if (CGraphicalObject* object = flag != nullptr ? flag->GetGraphicalObject() : nullptr)
        object->SetCountry(tag.GetIndex());
}

} // namespace

CCurrentOrdersEntry::CCurrentOrdersEntry(TUnitPanelOwner& owner, CUnit& unit)
    : CUnitViewBaseEntry(owner.GetViewGui(), nullptr, CString("sup_current_orders")), m_unit(&unit, unit.GetName())
{
    Update();
}

void CCurrentOrdersEntry::Update()
{
    const CUnit* unit = m_unit.ResolveUnit();
    if (unit != nullptr && GetWindow() != nullptr)
        SetInstantText(GetWindow(), "orders", unit->GetStatusText());
}

CTextLine CCurrentOrdersEntry::GetTooltip(const CGuiObject*) const
{
    const CUnit* unit = m_unit.ResolveUnit();
    CTextLine line;
    if (unit != nullptr && unit->GetOrder() != nullptr)
        line.text = unit->GetOrder()->GetDescription();
    return line;
}

CString GetUnitAttackInfo(const CCombatant& side)
{
    CString text;
    // A line break follows the last name too, which the battle tooltip's layout builds on.
    for (const auto* node = side.GetUnits().GetHead(); node; node = node->next)
        text += node->value->GetName() + "\n";
    return text;
}

CCountryTag GetBattleFlag(const CCombat& battle, bool attacker)
{
    const CCombatant* side = attacker ? battle.GetAttacker() : battle.GetDefender();
    const CCountryList* countries = side != nullptr ? &side->GetCountries() : nullptr;
    if (countries != nullptr && !countries->IsEmpty())
        return countries->GetHead()->value;
    // An attacker without countries gets the null tag instead, which ShowFlag passes over.
    if (!attacker && battle.GetProvince() != nullptr)
        return battle.GetProvince()->GetController();
    return CCountryTag();
}

CCombatEntry::CCombatEntry(TUnitPanelOwner& owner, CUnit& unit, CCombat& battle)
    : CUnitViewBaseEntry(owner.GetViewGui(), nullptr, CString("combat_entry")), m_battle(&battle),
      m_unit(&unit, unit.GetName()), m_owner(&owner), m_selectGlue(this, &CCombatEntry::OnSelect)
{
    BindButton(GetWindow(), "select", m_selectGlue);
    Update();
    if (GetWindow() != nullptr)
        GetWindow()->Show();
}

CCombatEntry::~CCombatEntry()
{
    // The button must let go of the glue before the glue, a member of this row, is destroyed.
    UnbindButton(GetWindow(), "select", m_selectGlue);
}

CCombat* CCombatEntry::ResolveBattle() const
{
    const CUnit* unit = m_unit.ResolveUnit();
    if (unit == nullptr)
        return nullptr;
    // The battle is first looked for among the unit's own by comparing pointers. Only when it is
    // found does the next line call IsValid on it, so a pointer the unit has dropped is never
    // followed.
    const bool held = unit->GetBombingRaid() == m_battle || unit->GetCombats().Find(m_battle) != nullptr;
    return held && m_battle->IsValid() ? m_battle : nullptr;
}

void CCombatEntry::Update()
{
    const CCombat* battle = ResolveBattle();
    const CFixedWindow* window = GetWindow();
    if (battle == nullptr || window == nullptr)
        return;
    SetBoxText(window, "desc", battle->GetName());
    SetIconValue(FindIcon(window, "progress"), WholePercent(battle->GetAttackerShare()));
    ShowFlag(window, "attacker_flag", GetBattleFlag(*battle, true));
    ShowFlag(window, "defender_flag", GetBattleFlag(*battle, false));
}

CTextLine CCombatEntry::GetTooltip(const CGuiObject*) const
{
    const CCombat* battle = ResolveBattle();
    CTextLine line;
    if (battle == nullptr)
        return line;
    // With unit A attacking unit B the lines are A, an empty one, the localised text and B: the
    // name brings one line break and the one added here makes the gap.
    line.text = GetUnitAttackInfo(*battle->GetAttacker()) + "\n" +
                GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "COMB_TT_VS") + "\n" +
                GetUnitAttackInfo(*battle->GetDefender());
    return line;
}

void CCombatEntry::OnSelect()
{
    CCombat* battle = ResolveBattle();
    // A stale row stops here, before the deselect, so clicking it leaves the current selection
    // alone.
    if (battle == nullptr)
        return;
    m_owner->QueueDeselect(nullptr);
    m_owner->SelectObject(battle);
    m_owner->CentreOnProvince(battle->GetProvince());
}
