/*
 * Changes units and brigades through commands that can be written, read, checked and run. A
 * command keeps references instead of pointers and resolves them again whenever it needs the
 * object, so a unit or brigade that has gone is noticed when the command runs. Commands on a list
 * of units share their reading, resolving and permission checks in CUnitListCommand. Those on a
 * single unit rest on CUnitCommand and add only their own fields, while the two brigade commands
 * handle their reference themselves.
 */
#include "source/units/organisationcommands.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/units/subunit.h"
#include "source/units/unit.h"

namespace
{

// The levels of fleets and air units; land units take 0 to kDivisionLevel.
constexpr int kFleetLevel = 5;
constexpr int kAirLevel = 6;

bool IsLevelOf(const CUnit& unit, int level)
{
    if (unit.IsNavy())
        return level == kFleetLevel;
    if (unit.IsAir())
        return level == kAirLevel;
    // Reached only by units that are neither navy nor air. The ranges do not overlap: a fleet
    // passes with 5 alone, and an army given 5 is refused.
    return level >= 0 && level <= kDivisionLevel;
}

int GetSubUnitOwnerIndex(CRef& reference)
{
    const CSubUnit* subUnit = ResolveSubUnit(reference);
    // A brigade that no longer resolves, or that stands in no unit, yields no acting country
    // instead of a null access.
    return subUnit && subUnit->GetUnit() ? subUnit->GetUnit()->GetOwner().GetIndex() : CCommand::kNoActingCountry;
}

} // namespace

void CDisbandRegimentCommand::WriteFields(CTokenWriter& writer)
{
    m_subUnit.Write(writer, kKeywordSubUnit);
    CCommand::WriteFields(writer);
}

void CDisbandRegimentCommand::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordSubUnit)
        m_subUnit.Read(reader);
    else
        CCommand::ReadField(reader, key);
}

bool CDisbandRegimentCommand::IsValid()
{
    const CSubUnit* subUnit = ResolveSubUnit(m_subUnit);
    // A brigade without a unit is refused because Execute goes through GetUnit to remove it.
    return subUnit && subUnit->GetUnit() && !subUnit->GetUnit()->IsInCombat();
}

bool CDisbandRegimentCommand::IsAllowedFrom(const CCommandSender& sender)
{
    return ControlsSubUnitOf(sender, m_subUnit);
}

int CDisbandRegimentCommand::GetActingCountryIndex()
{
    return GetSubUnitOwnerIndex(m_subUnit);
}

void CDisbandRegimentCommand::Execute()
{
    if (!IsValid())
        return;
    // Resolves to a brigade with a unit, since IsValid has just established both in the same call.
    CSubUnit* subUnit = ResolveSubUnit(m_subUnit);
    subUnit->GetUnit()->RemoveSubUnit(subUnit);
    // Called for every disbanded brigade, ship or not; this method does not tell them apart. It
    // comes after the removal, so the unit has already been asked to let go of the brigade.
    GetCurrentGameState().AddSunkShip(subUnit);
}

std::unique_ptr<CCommand> CDisbandRegimentCommand::Clone(const CString&) const
{
    return std::make_unique<CDisbandRegimentCommand>(*this);
}

// Keeps the order of the units, which carries meaning: a merge takes the first as survivor, and
// the last one's owner acts. Every pointer in the list must be non-null, as its name is read here.
CUnitListCommand::CUnitListCommand(int type, const CList<CUnit*>& units) : CCommand(type)
{
    for (const auto* node = units.GetHead(); node; node = node->next)
        m_units.AddTail(CRef(node->value, node->value->GetName()));
}

void CUnitListCommand::WriteFields(CTokenWriter& writer)
{
    WriteRefList(writer, kKeywordUnit, m_units);
    CCommand::WriteFields(writer);
}

void CUnitListCommand::ReadField(CTokenReader& reader, int key)
{
    // Runs once for each "unit" entry, so the list is built up over several calls.
    if (key == kKeywordUnit)
        ReadRefInto(reader, m_units);
    else
        CCommand::ReadField(reader, key);
}

// Adds to the list it is given and, on failure, leaves there the units found before the missing
// one. Callers therefore pass an empty list and use it only when the result is true.
bool CUnitListCommand::ResolveUnits(CList<CUnit*>& units)
{
    for (auto* node = m_units.GetHead(); node; node = node->next) {
        CUnit* unit = node->value.ResolveUnit();
        if (!unit)
            return false;
        units.AddTail(unit);
    }
    return true;
}

// A unit named twice would be merged into itself and deleted.
bool CUnitListCommand::IsValid()
{
    CList<CUnit*> units;
    if (m_units.IsEmpty() || !ResolveUnits(units))
        return false;
    for (const auto* node = units.GetHead(); node; node = node->next) {
        // Compares each unit with those after it only, which covers every pair once. For A, B, A
        // the first A meets the third entry and the list is refused. The resolved units are
        // compared, so two references to the same unit count as a repeat.
        for (const auto* later = node->next; later; later = later->next) {
            if (later->value == node->value)
                return false;
        }
    }
    return true;
}

bool CUnitListCommand::IsAllowedFrom(const CCommandSender& sender)
{
    for (auto* node = m_units.GetHead(); node; node = node->next) {
        // A single unit outside the sender's control refuses the whole command.
        if (!ControlsUnitOf(sender, node->value))
            return false;
    }
    // An empty list passes the loop untested, so it has to be refused here.
    return !m_units.IsEmpty();
}

int CUnitListCommand::GetActingCountryIndex()
{
    return m_units.IsEmpty() ? kNoActingCountry : GetOwnerIndexOf(m_units.GetTailData());
}

bool CMergeCommand::IsValid()
{
    CList<CUnit*> units;
    // The base check comes first because it guarantees a non-empty list, which GetTailData below
    // relies on. The units are resolved again since the base keeps its own list to itself.
    if (!CUnitListCommand::IsValid() || !ResolveUnits(units))
        return false;
    const CCountry* owner = units.GetTailData()->GetOwnerCountry();
    return owner && owner->CanMergeUnits(units);
}

void CMergeCommand::Execute()
{
    CList<CUnit*> units;
    if (!IsValid() || !ResolveUnits(units))
        return;
    CUnit& survivor = *units.GetHeadData();
    // Starts at the second unit, as the first is the survivor. For A, B, C, A takes in B and B is
    // deleted, then the same happens with C. Each unit must be merged before it is deleted, and
    // after the deletion only the list node is used, not the unit.
    for (const auto* node = units.GetHead()->next; node; node = node->next) {
        survivor.Merge(*node->value);
        GetCurrentGameState().DeleteUnit(node->value);
    }
}

std::unique_ptr<CCommand> CMergeCommand::Clone(const CString&) const
{
    auto clone = std::make_unique<CMergeCommand>();
    // The list is carried over by hand, so a field added to this class would have to be copied
    // here as well.
    clone->m_units = m_units;
    return clone;
}

std::unique_ptr<CCommand> CReinforceCommand::Clone(const CString&) const
{
    auto clone = std::make_unique<CReinforceCommand>();
    clone->m_units = m_units;
    return clone;
}

void CRenameUnitCommand::WriteOwnFields(CTokenWriter& writer)
{
    writer.WriteString(kKeywordName, m_newName);
}

bool CRenameUnitCommand::ReadOwnField(CTokenReader& reader, int key)
{
    // False tells the caller that the key is not this class's own.
    if (key != kKeywordName)
        return false;
    reader.ReadString(m_newName);
    return true;
}

bool CRenameUnitCommand::IsValid()
{
    // The name is tested here and not where it is read, so typed and received names meet the same
    // rule before Execute applies them.
    return ResolveUnit() && IsAcceptableName(m_newName);
}

void CRenameUnitCommand::Execute()
{
    if (IsValid())
        ResolveUnit()->SetName(m_newName);
}

std::unique_ptr<CCommand> CRenameUnitCommand::Clone(const CString&) const
{
    return std::make_unique<CRenameUnitCommand>(*this);
}

CRenameSubUnitCommand::CRenameSubUnitCommand(CSubUnit& subUnit, const CString& name)
    : CCommand(kType), m_subUnit(&subUnit, subUnit.GetName()), m_newName(name)
{
}

void CRenameSubUnitCommand::WriteFields(CTokenWriter& writer)
{
    m_subUnit.Write(writer, kKeywordSubUnit);
    writer.WriteString(kKeywordName, m_newName);
    CCommand::WriteFields(writer);
}

void CRenameSubUnitCommand::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordSubUnit)
        m_subUnit.Read(reader);
    else if (key == kKeywordName)
        reader.ReadString(m_newName);
    else
        CCommand::ReadField(reader, key);
}

bool CRenameSubUnitCommand::IsValid()
{
    return ResolveSubUnit(m_subUnit) && IsAcceptableName(m_newName);
}

bool CRenameSubUnitCommand::IsAllowedFrom(const CCommandSender& sender)
{
    return ControlsSubUnitOf(sender, m_subUnit);
}

int CRenameSubUnitCommand::GetActingCountryIndex()
{
    return GetSubUnitOwnerIndex(m_subUnit);
}

void CRenameSubUnitCommand::Execute()
{
    if (IsValid())
        ResolveSubUnit(m_subUnit)->SetName(m_newName);
}

std::unique_ptr<CCommand> CRenameSubUnitCommand::Clone(const CString&) const
{
    return std::make_unique<CRenameSubUnitCommand>(*this);
}

void CToggleUnitCommand::Execute()
{
    // Resolves the unit once for all the toggles, so a Toggle override can count on a living unit.
    if (CUnit* unit = ResolveUnit())
        Toggle(*unit);
}

void CToggleReinforceCommand::Toggle(CUnit& unit)
{
    unit.ToggleReinforce();
}

std::unique_ptr<CCommand> CToggleReinforceCommand::Clone(const CString&) const
{
    return std::make_unique<CToggleReinforceCommand>(*this);
}

void CToggleUpgradeCommand::Toggle(CUnit& unit)
{
    // The new value comes from the unit's state when the command runs, not when it was given, so
    // two such commands in a row cancel out.
    unit.SetCanUpgrade(!unit.CanUpgrade());
}

std::unique_ptr<CCommand> CToggleUpgradeCommand::Clone(const CString&) const
{
    return std::make_unique<CToggleUpgradeCommand>(*this);
}

void CTogglePrioritizeCommand::Toggle(CUnit& unit)
{
    unit.SetPrioritized(!unit.IsPrioritized());
}

std::unique_ptr<CCommand> CTogglePrioritizeCommand::Clone(const CString&) const
{
    return std::make_unique<CTogglePrioritizeCommand>(*this);
}

void CSetCommandLevel::WriteOwnFields(CTokenWriter& writer)
{
    writer.WriteInt(kKeywordLevel, m_level);
}

bool CSetCommandLevel::ReadOwnField(CTokenReader& reader, int key)
{
    if (key != kKeywordLevel)
        return false;
    reader.ReadInt(m_level);
    return true;
}

bool CSetCommandLevel::IsValid()
{
    const CUnit* unit = ResolveUnit();
    // The level is judged against the kind of unit found now. A command read without a level keeps
    // 0, which suits a land unit but is refused for a fleet or an air unit.
    return unit && IsLevelOf(*unit, m_level);
}

void CSetCommandLevel::Execute()
{
    if (!IsValid())
        return;
    CUnit& unit = *ResolveUnit();
    // Set before the name is asked for, because GetUnitName receives the unit and should see its
    // new level. A unit without an owner still changes level but keeps its name.
    unit.SetLevel(m_level);
    if (CCountry* owner = unit.GetOwnerCountry())
        unit.SetName(owner->GetUnitName(unit, unit.GetLocationProvince()));
}

std::unique_ptr<CCommand> CSetCommandLevel::Clone(const CString&) const
{
    return std::make_unique<CSetCommandLevel>(*this);
}
