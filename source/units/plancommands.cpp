/*
 * Changes a unit's plan through commands that are written and read as keyed fields. The values
 * come from a constructor or from ReadOwnField, and Execute looks the unit up again and applies
 * them, so a command whose unit has gone does nothing. Where a class checks its provinces or force
 * counts, Execute repeats that check before touching the plan. Some changes are followed by a
 * recount of the unit's sub-unit types, others by RefreshPlan, which acts only for the local
 * player's own units. CSetAIParamCommand differs in writing to an army and not to a plan.
 */
#include "source/units/plancommands.h"

#include <algorithm>

#include "morvanelib/core/random.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/blockvalue.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/ai/aiunit.h"
#include "source/ai/kovai.h"
#include "source/app/kovidler.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"

namespace
{

// 0 for none, or a province of the map.
bool IsOptionalProvince(int id)
{
    // Zero is accepted before the map is asked, so "none" never depends on a lookup.
    return id == 0 || FindMapProvince(id) != nullptr;
}

bool AreObjectivesOnMap(const CList<CObjective>& objectives)
{
    // Only the province ids matter here, so they are gathered into a plain list for the same check
    // that the paths go through.
    CList<int> provinces;
    for (const auto* node = objectives.GetHead(); node; node = node->next)
        provinces.AddTail(node->value.GetProvince());
    return AreMapProvinces(provinces);
}

// One count per sub-unit type, so that the plan's counts can be indexed by
// every type, none below zero.
bool IsForce(const CArray<int>& counts)
{
    // The length is compared first and must match exactly: with 40 types loaded, 39 counts are
    // refused, and so are 40 with a -1 among them. Zero is a valid count.
    return counts.GetSize() == GetSubUnitDataBase().GetCount() &&
           std::none_of(counts.begin(), counts.end(), [](int count) { return count < 0; });
}

// Only on the machine whose player leads the unit's owner: its view is
// refreshed and, with review, the agent that keeps its plan reviews it.
void RefreshPlan(CUnit& unit, bool review)
{
    // Everything below is skipped on other machines. A change to the plan itself therefore belongs
    // before the call, as in CSetPlanAxisCommand::Execute.
    if (!(unit.GetOwner() == GetCurrentGameState().GetPlayerCountry()))
        return;
    CKovIdler* idler = GetCurrentIdler();
    // A missing idler or an unselected unit skips only the view; the review below still takes
    // place.
    if (idler && unit.IsSelected())
        idler->RefreshUnit(&unit);
    if (!review)
        return;
    auto* agent = dynamic_cast<CAIUnit*>(unit.GetControllingAIUnit());
    // The controlling agent must also be the unit's own. A unit run by some other agent, or by
    // none, gets no review, and the cast gives null for an agent of another type.
    if (agent && agent == unit.GetAIUnit() && agent->IsPlanner())
        agent->ReviewPlan();
}

// A line of the debug log, while it is switched on.
void LogPlanChange(const char* what, const CUnit& unit, const CString& tail)
{
    // Spares the formatting while the log is off, but a tail is built by the caller beforehand in
    // either case.
    if (IsDebugLogEnabled())
        CLogStream(__FILE__, __LINE__, LOG_RANDOM) << what << unit.GetName() << " : " << unit.GetID().type << "."
                                                   << unit.GetID().number << tail << "\n";
}

} // namespace

void CUnitPlanCommand::WriteOwnFields(CTokenWriter& writer)
{
    writer.WriteObject(kKeywordPlan, m_plan);
}

bool CUnitPlanCommand::ReadOwnField(CTokenReader& reader, int key)
{
    if (key != kKeywordPlan)
        return false;
    // A new plan, whose forces have a count for every type loaded by now.
    m_plan = CUnitPlan();
    // The result is not looked at here; IsValid asks the plan whether it was read cleanly. True is
    // returned regardless, because the key was this command's.
    ReadBlockInto(reader, m_plan);
    return true;
}

bool CUnitPlanCommand::IsValid()
{
    // Execute replaces the whole plan at once, so every province and both forces are checked
    // together. One bad id in either path or among the objectives refuses all of it. The unit
    // comes first, which ends the check early when it is gone.
    return ResolveUnit() && m_plan.WasReadCleanly() && AreMapProvinces(m_plan.GetPath()) &&
           AreMapProvinces(m_plan.GetPath2()) && AreObjectivesOnMap(m_plan.GetObjectives()) &&
           IsOptionalProvince(m_plan.GetEmbark()) && IsOptionalProvince(m_plan.GetDebark()) &&
           IsForce(m_plan.GetMinForce()) && IsForce(m_plan.GetOptForce());
}

void CUnitPlanCommand::Execute()
{
    // GetPlan gives a reference, so this assignment overwrites the unit's own plan, including the
    // parts that the sender left unchanged.
    if (IsValid())
        ResolveUnit()->GetPlan() = m_plan;
}

std::unique_ptr<CCommand> CUnitPlanCommand::Clone(const CString&) const
{
    return std::make_unique<CUnitPlanCommand>(*this);
}

void CActivateUnitPlanCommand::WriteOwnFields(CTokenWriter& writer)
{
    writer.WriteBool(kKeywordActive, m_active);
    // Written only when set. A command read without this key leaves m_byPlayer as the default
    // constructor made it.
    if (m_byPlayer)
        writer.WriteBool(kKeywordPlayer, true);
}

bool CActivateUnitPlanCommand::ReadOwnField(CTokenReader& reader, int key)
{
    if (key == kKeywordPlayer) {
        reader.ReadBool(m_byPlayer);
        return true;
    }
    if (key != kKeywordActive)
        return false;
    reader.ReadBool(m_active);
    return true;
}

void CActivateUnitPlanCommand::Execute()
{
    CUnit* unit = ResolveUnit();
    if (unit == nullptr)
        return;
    // Applies on every machine that runs the command, with or without an AI there. HandToAI comes
    // after it, so a new agent's first planning cycle finds the plan already active.
    unit->GetPlan().SetActive(m_active);
    if (m_byPlayer)
        HandToAI(*unit);
}

// Only a machine holding the owner's AI has one to ask; an agent already
// there, or none to remove, leaves it as it is.
void CActivateUnitPlanCommand::HandToAI(CUnit& unit) const
{
    const CCountry* owner = unit.GetOwner().GetCountry();
    CKovAI* ai = owner != nullptr ? owner->GetAI() : nullptr;
    if (ai == nullptr)
        return;
    // Switching off ends here, so an inactive plan never reaches the creation of an agent below.
    if (!m_active) {
        ai->RemoveAgent(unit.GetAIUnit());
        return;
    }
    // An existing agent is kept, so activating twice neither replaces it nor starts another cycle.
    // A new one plans at once, and CreateUnitAgent has to return an agent because its result is
    // used directly.
    if (unit.GetAIUnit() == nullptr)
        ai->CreateUnitAgent(&unit)->RunPlanningCycle();
}

std::unique_ptr<CCommand> CActivateUnitPlanCommand::Clone(const CString&) const
{
    return std::make_unique<CActivateUnitPlanCommand>(*this);
}

CSetPlanAttributesCommand::CSetPlanAttributesCommand(CUnit& unit, bool active, int stance, CFixedPoint ourPower,
                                                     CFixedPoint theirPower)
    : CUnitCommand(kType, unit), m_active(active), m_stance(stance), m_ourPower(ourPower), m_theirPower(theirPower)
{
}

void CSetPlanAttributesCommand::WriteOwnFields(CTokenWriter& writer)
{
    writer.WriteBool(kKeywordActive, m_active);
    writer.WriteInt(kKeywordStance, m_stance);
    writer.WriteFixedPoint(kKeywordOurPower, m_ourPower);
    writer.WriteFixedPoint(kKeywordTheirPower, m_theirPower);
}

bool CSetPlanAttributesCommand::ReadOwnField(CTokenReader& reader, int key)
{
    // Each key sets one field, so the entries may come in any order and a missing one leaves its
    // field at its initial value.
    switch (key) {
    case kKeywordActive:
        reader.ReadBool(m_active);
        return true;
    case kKeywordStance:
        reader.ReadInt(m_stance);
        return true;
    case kKeywordOurPower:
        reader.ReadFixedPoint(m_ourPower);
        return true;
    case kKeywordTheirPower:
        reader.ReadFixedPoint(m_theirPower);
        return true;
    default:
        return false;
    }
}

void CSetPlanAttributesCommand::Execute()
{
    CUnit* unit = ResolveUnit();
    if (!unit)
        return;
    CUnitPlan& plan = unit->GetPlan();
    plan.SetActive(m_active);
    // kKeepStance means that the plan's stance stays, and the recount is then skipped too.
    // Otherwise the stance is set before the recount, so that the recount can see it.
    if (m_stance != kKeepStance) {
        plan.SetStance(m_stance);
        unit->RecountSubUnitTypes();
    }
    // A power below the default CFixedPoint leaves the plan's value alone, while one equal to it
    // is stored. The two powers are tested separately, so either can be changed without the other.
    if (m_ourPower >= CFixedPoint())
        plan.SetOurPower(m_ourPower);
    if (m_theirPower >= CFixedPoint())
        plan.SetTheirPower(m_theirPower);
}

std::unique_ptr<CCommand> CSetPlanAttributesCommand::Clone(const CString&) const
{
    return std::make_unique<CSetPlanAttributesCommand>(*this);
}

CSetPlanAxisCommand::CSetPlanAxisCommand(CUnit& unit, const CList<int>& path, const CList<int>& path2)
    : CUnitCommand(kType, unit), m_path(path), m_path2(path2)
{
}

void CSetPlanAxisCommand::WriteOwnFields(CTokenWriter& writer)
{
    writer.WriteIntList(kKeywordPath, m_path);
    writer.WriteIntList(kKeywordPath2, m_path2);
}

bool CSetPlanAxisCommand::ReadOwnField(CTokenReader& reader, int key)
{
    if (key == kKeywordPath)
        reader.ReadIntList(m_path);
    else if (key == kKeywordPath2)
        reader.ReadIntList(m_path2);
    else
        return false;
    return true;
}

bool CSetPlanAxisCommand::IsValid()
{
    // Both paths are checked before Execute sets either, so a bad province in the second cannot
    // leave the plan with only its first axis changed.
    return ResolveUnit() && AreMapProvinces(m_path) && AreMapProvinces(m_path2);
}

void CSetPlanAxisCommand::Execute()
{
    if (!IsValid())
        return;
    CUnit& unit = *ResolveUnit();
    unit.GetPlan().SetFirstAxis(m_path);
    unit.GetPlan().SetSecondAxis(m_path2);
    // Comes after both axes are set, since the refreshed view and the reviewing agent should meet
    // the finished plan.
    RefreshPlan(unit, true);
}

std::unique_ptr<CCommand> CSetPlanAxisCommand::Clone(const CString&) const
{
    return std::make_unique<CSetPlanAxisCommand>(*this);
}

CSetPlanForcesCommand::CSetPlanForcesCommand(CUnit& unit, const CArray<int>& minimum, const CArray<int>& optimum)
    : CUnitCommand(kType, unit), m_min(minimum), m_optForce(optimum)
{
}

void CSetPlanForcesCommand::WriteOwnFields(CTokenWriter& writer)
{
    writer.WriteIntVector(kKeywordMin, m_min);
    writer.WriteIntVector(kKeywordOptForce, m_optForce);
}

bool CSetPlanForcesCommand::ReadOwnField(CTokenReader& reader, int key)
{
    if (key == kKeywordMin)
        reader.ReadIntVectorAppend(m_min);
    else if (key == kKeywordOptForce)
        reader.ReadIntVectorAppend(m_optForce);
    else
        return false;
    return true;
}

bool CSetPlanForcesCommand::IsValid()
{
    // Both arrays need a count for every type. A command that carries only one of them is refused
    // once any types are loaded, as an array left empty has the wrong length.
    return ResolveUnit() && IsForce(m_min) && IsForce(m_optForce);
}

void CSetPlanForcesCommand::Execute()
{
    if (!IsValid())
        return;
    CUnit& unit = *ResolveUnit();
    unit.GetPlan().SetMinForce(m_min);
    unit.GetPlan().SetOptForce(m_optForce);
    // One recount after both forces are set, so it does not run on a new minimum with an old
    // optimum.
    unit.RecountSubUnitTypes();
}

std::unique_ptr<CCommand> CSetPlanForcesCommand::Clone(const CString&) const
{
    return std::make_unique<CSetPlanForcesCommand>(*this);
}

CSetPlanOpsAreaCommand::CSetPlanOpsAreaCommand(CUnit& unit, const CList<int>& area)
    : CUnitCommand(kType, unit), m_area(area)
{
}

void CSetPlanOpsAreaCommand::WriteOwnFields(CTokenWriter& writer)
{
    writer.WriteIntList(kKeywordArea, m_area);
}

bool CSetPlanOpsAreaCommand::ReadOwnField(CTokenReader& reader, int key)
{
    if (key != kKeywordArea)
        return false;
    reader.ReadIntList(m_area);
    return true;
}

bool CSetPlanOpsAreaCommand::IsValid()
{
    return ResolveUnit() && AreMapProvinces(m_area);
}

void CSetPlanOpsAreaCommand::Execute()
{
    if (!IsValid())
        return;
    CUnit& unit = *ResolveUnit();
    unit.GetPlan().SetOpsArea(m_area);
    unit.RecountSubUnitTypes();
    // Refreshes the view of a selected unit but asks for no review, unlike a change of the axis.
    RefreshPlan(unit, false);
}

std::unique_ptr<CCommand> CSetPlanOpsAreaCommand::Clone(const CString&) const
{
    return std::make_unique<CSetPlanOpsAreaCommand>(*this);
}

CSetPlanObjectivesCommand::CSetPlanObjectivesCommand(CUnit& unit, const CList<CObjective>& objectives)
    : CUnitCommand(kType, unit), m_objectives(objectives)
{
}

void CSetPlanObjectivesCommand::WriteOwnFields(CTokenWriter& writer)
{
    // Each objective gets an entry of its own under the same key, where the province lists put all
    // their ids under one. An empty list writes nothing.
    for (auto* node = m_objectives.GetHead(); node; node = node->next)
        writer.WriteObject(kKeywordObjective, node->value);
}

bool CSetPlanObjectivesCommand::ReadOwnField(CTokenReader& reader, int key)
{
    if (key != kKeywordObjective)
        return false;
    CObjective objective;
    // An objective that cannot be read is left out and those around it are kept. The key still
    // counts as handled.
    if (ReadBlockInto(reader, objective))
        m_objectives.AddTail(objective);
    return true;
}

bool CSetPlanObjectivesCommand::IsValid()
{
    // Checks the provinces of the objectives only; the list may hold any number of them.
    return ResolveUnit() && AreObjectivesOnMap(m_objectives);
}

void CSetPlanObjectivesCommand::Execute()
{
    if (!IsValid())
        return;
    CUnit& unit = *ResolveUnit();
    LogPlanChange("setting plan objective for", unit, CString());
    // Replaces the whole list, in contrast to CTogglePlanObjectiveCommand, which works on a single
    // province.
    unit.GetPlan().SetObjectives(m_objectives);
}

std::unique_ptr<CCommand> CSetPlanObjectivesCommand::Clone(const CString&) const
{
    return std::make_unique<CSetPlanObjectivesCommand>(*this);
}

void CTogglePlanObjectiveCommand::WriteOwnFields(CTokenWriter& writer)
{
    writer.WriteInt(kKeywordProvince, m_province);
}

bool CTogglePlanObjectiveCommand::ReadOwnField(CTokenReader& reader, int key)
{
    if (key != kKeywordProvince)
        return false;
    reader.ReadInt(m_province);
    return true;
}

bool CTogglePlanObjectiveCommand::IsValid()
{
    // Zero gets no special treatment here as it does in IsOptionalProvince, because a toggle needs
    // an actual province to act on.
    return ResolveUnit() && FindMapProvince(m_province);
}

void CTogglePlanObjectiveCommand::Execute()
{
    if (!IsValid())
        return;
    CUnit& unit = *ResolveUnit();
    LogPlanChange("toggling plan objective for", unit, " Province: " + CString::FromInt(m_province));
    // The effect depends on the plan at the moment the command runs, so the order in which such
    // commands arrive matters. The refresh with review follows it and works from the changed
    // objectives.
    unit.GetPlan().ToggleObjective(m_province);
    RefreshPlan(unit, true);
}

std::unique_ptr<CCommand> CTogglePlanObjectiveCommand::Clone(const CString&) const
{
    return std::make_unique<CTogglePlanObjectiveCommand>(*this);
}

void CSetPlanTransportStateCommand::WriteOwnFields(CTokenWriter& writer)
{
    // Both ends are written even when they are 0, so "none" is sent explicitly and can clear an
    // earlier province.
    writer.WriteInt(kKeywordEmbark, m_embark);
    writer.WriteInt(kKeywordDebark, m_debark);
}

bool CSetPlanTransportStateCommand::ReadOwnField(CTokenReader& reader, int key)
{
    if (key == kKeywordEmbark)
        reader.ReadInt(m_embark);
    else if (key == kKeywordDebark)
        reader.ReadInt(m_debark);
    else
        return false;
    return true;
}

bool CSetPlanTransportStateCommand::IsValid()
{
    // Each end is optional by itself: embark 0 with debark 120 passes as long as province 120 is
    // on the map.
    return ResolveUnit() && IsOptionalProvince(m_embark) && IsOptionalProvince(m_debark);
}

void CSetPlanTransportStateCommand::Execute()
{
    if (IsValid())
        ResolveUnit()->GetPlan().SetTransportState(m_embark, m_debark);
}

std::unique_ptr<CCommand> CSetPlanTransportStateCommand::Clone(const CString&) const
{
    return std::make_unique<CSetPlanTransportStateCommand>(*this);
}

void CSetAIParamCommand::WriteOwnFields(CTokenWriter& writer)
{
    writer.WriteInt(kKeywordTarget, m_target);
    writer.WriteInt(kKeywordStagingProvince, m_stagingProvince);
}

bool CSetAIParamCommand::ReadOwnField(CTokenReader& reader, int key)
{
    if (key == kKeywordTarget)
        reader.ReadInt(m_target);
    else if (key == kKeywordStagingProvince)
        reader.ReadInt(m_stagingProvince);
    else
        return false;
    return true;
}

bool CSetAIParamCommand::IsValid()
{
    return ResolveUnit() && IsOptionalProvince(m_target) && IsOptionalProvince(m_stagingProvince);
}

void CSetAIParamCommand::Execute()
{
    // Null stands both for a command that fails its check and for a unit that is no army, so the
    // single test below covers the two cases.
    CArmy* army = IsValid() ? ResolveUnit()->AsArmy() : nullptr;
    if (!army)
        return;
    // Either value may be 0 for none, and both are set every time, so a command meant to change
    // one must also carry the present value of the other.
    army->SetTarget(m_target);
    army->SetStagingProvince(m_stagingProvince);
}

std::unique_ptr<CCommand> CSetAIParamCommand::Clone(const CString&) const
{
    return std::make_unique<CSetAIParamCommand>(*this);
}
