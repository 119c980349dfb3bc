#include "source/country/countryunits.h"

#include "source/config/defineindex.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/economy/buildabletypes.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/units/deployment.h"
#include "source/units/leader.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"

namespace
{

// What every unit of a merge or reorganisation must share with the first:
// free to act, in its province, on or off a carrier alike, and at the
// first's base when the first is an air unit with one.
bool IsFreeToReorganise(const CUnit& unit)
{
    return !unit.IsInCombat() && !unit.IsRetreating() && !unit.IsMoving() && !unit.IsExpeditionary() &&
           unit.GetAttackDelay() <= CFixedPoint();
}

bool MatchesFirst(const CUnit& unit, const CUnit& first)
{
    if (unit.GetLocationProvince() != first.GetLocationProvince() ||
        unit.IsBasedOnCarrier() != first.IsBasedOnCarrier())
        return false;
    return !first.IsAir() || first.GetBase() == nullptr || unit.GetBase() == first.GetBase();
}

bool IsRightBranch(const CSubUnit& subUnit, const CUnit& target)
{
    if (subUnit.IsRegiment())
        return target.IsArmy();
    if (subUnit.IsWing())
        return target.IsAir();
    return subUnit.IsShip() && target.IsNavy();
}

// The unit the sub-unit leaves must be as free as the target and beside it;
// a led division keeps at least two sub-units.
bool MayLeave(const CUnit& from, const CUnit& target)
{
    if (from.IsBasedOnCarrier() != target.IsBasedOnCarrier() || from.IsExpeditionary() ||
        target.IsExpeditionary() || from.IsInCombat() || from.GetLocationProvince() != target.GetLocationProvince())
        return false;
    return !target.IsArmy() || !from.HasLeader() || from.GetSubUnitCount() >= 3;
}

void MoveUnitTo(CUnit& unit, const CCountryTag& owner, bool lent)
{
    unit.DetachFromParent();
    unit.SetExpeditionaryOwner(lent ? unit.GetOwner() : CCountryTag());
    // A force lent again is not due home on its earlier loan's date.
    unit.SetExpeditionaryDate(GetDefines()->GetEndDate());
    if (CCountry* old = unit.GetOwnerCountry())
        old->RemoveUnit(&unit);
    if (CCountry* country = owner.GetCountry())
        country->AddUnit(&unit);
}

} // namespace

void CCountry::SetIdler(CKovIdler* idler)
{
    m_idler = idler;
    for (const auto* node = m_units.GetHead(); node; node = node->next)
        node->value->SetIdler(idler);
    for (const auto* node = m_deploymentQueue.GetHead(); node; node = node->next)
        node->value->BindScreen(idler);
}

void CCountry::AddUnit(CUnit* unit)
{
    m_units.AddTail(unit);
    CUnit::NoteCommandChange();
    m_unitTotals.Enter(*unit);
    if (m_idler)
        unit->SetIdler(m_idler);
    unit->SetOwner(m_tag);
}

void CCountry::RemoveUnit(CUnit* unit)
{
    if (!m_units.Remove(unit))
        return;
    CUnit::NoteCommandChange();
    m_unitTotals.Leave(*unit);
}

int CCountry::GetMergeLimit() const
{
    const CFixedPoint brigades = GetDefines()->GetMilitary(kMilitaryBrigadesInDivision);
    return (brigades + m_technology->GetValue(kTechDivisionSize)).GetTruncated();
}

bool CCountry::CanMergeUnits(const CList<CUnit*>& units) const
{
    if (units.GetSize() < 2)
        return false;
    const CUnit& first = *units.GetHeadData();
    int subUnits = 0;
    for (const auto* node = units.GetHead(); node; node = node->next) {
        const CUnit& unit = *node->value;
        if (!IsFreeToReorganise(unit) || !MatchesFirst(unit, first) || unit.GetLevel() != first.GetLevel())
            return false;
        subUnits += unit.GetSubUnitCount();
    }
    return !first.IsArmy() || subUnits <= GetMergeLimit();
}

// Units under an AI unit plan are not told apart yet: plans are kept as
// read, so no unit counts as commanded by one.
bool CCountry::CanReorganizePair(const CList<CUnit*>& units) const
{
    if (units.GetSize() != 2)
        return false;
    const CUnit& first = *units.GetHeadData();
    for (const auto* node = units.GetHead(); node; node = node->next) {
        if (!IsFreeToReorganise(*node->value) || !MatchesFirst(*node->value, first))
            return false;
    }
    return first.GetSubUnitCount() + units.GetTailData()->GetSubUnitCount() != 2;
}

bool CCountry::CanTransferSubUnit(const CSubUnit& subUnit, const CUnit& target) const
{
    if (target.IsInCombat() || !subUnit.GetDefinition().IsBuildable() || !IsRightBranch(subUnit, target))
        return false;
    if (const CUnit* from = subUnit.GetUnit(); from && !MayLeave(*from, target))
        return false;
    return !target.IsArmy() || target.GetSubUnitCount() < GetMergeLimit();
}

bool CCountry::CanMergeDivisions(const CList<const CSubUnitDefinition*>& design) const
{
    if (design.GetSize() < 2 || design.GetSize() > GetMergeLimit())
        return false;
    CFixedPoint strength;
    for (const auto* node = design.GetHead(); node; node = node->next) {
        const CSubUnitDefinition& type = *node->value;
        if (!IsBuildableFor(*this, type))
            return false;
        strength += type.GetDefaultStrength();
    }
    return strength >= GetDefines()->GetMilitary(kMilitaryMinimumStrength);
}

void TransferUnitChildren(CUnit& parent, const CCountryTag& owner, bool lent)
{
    const CList<CUnit*> children = parent.GetChildren();
    for (const auto* node = children.GetHead(); node; node = node->next) {
        CUnit& child = *node->value;
        MoveUnitTo(child, owner, lent);
        child.AttachChild(parent);
        if (!child.GetChildren().IsEmpty())
            TransferUnitChildren(child, owner, lent);
    }
}

void HandOverUnitTree(CUnit& unit, const CCountryTag& owner, bool lent)
{
    MoveUnitTo(unit, owner, lent);
    TransferUnitChildren(unit, owner, lent);
}

// A copy per holder: a unit and a queued item may share a name, and the name
// stays used until the last of them lets it go.
void CCountry::AddUsedName(const CString& name)
{
    m_usedNames.Insert(new CString(name));
}

// The searches' starts hold while the name stays used: a finished item hands
// its name to the unit it made, and a moved unit takes its name along.
void CCountry::RemoveUsedName(const CString& name)
{
    if (CString* used = m_usedNames.Find(name)) {
        m_usedNames.RemoveItem(used);
        delete used;
        if (!IsNameUsed(name))
            m_nameSearchStarts.Clear();
    }
}

void CCountry::AddActiveLeader(CLeader* leader, bool record)
{
    if (record)
        m_history.AddLeaderChange(GetCurrentGameState().GetDate(), leader);
    for (auto* node = m_activeLeaders.GetTail(); node; node = node->prev) {
        if (node->value->GetSkill() >= leader->GetSkill()) {
            m_activeLeaders.InsertAfter(leader, node);
            return;
        }
    }
    m_activeLeaders.AddHead(leader);
}

// A list that a load or an earlier game filled is started afresh, so no
// leader is listed twice; it is ordered by skill as additions keep it.
void CCountry::RebuildActiveLeaders()
{
    m_activeLeaders.RemoveAll();
    for (const auto* node = m_leaders.GetHead(); node; node = node->next) {
        if (node->value->HasRank())
            AddActiveLeader(node->value, false);
    }
}
