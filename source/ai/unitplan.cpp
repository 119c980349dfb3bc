/*
 * Keeps a unit's plan and its objectives, edits them and moves them to and from token streams.
 * Setters and toggles change the plan in memory, WriteFields saves it, and ReadField rebuilds it
 * key by key. Provinces are held as pointers but written as ids, so reading resolves them again in
 * the game state being loaded. Faulty data is logged and skipped or fitted, and clears one flag
 * that callers can ask for afterwards. The force vectors are sized by the sub-unit database, one
 * count per type.
 */
#include "source/ai/unitplan.h"

#include <algorithm>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/datafile.h"
#include "source/common/fieldreading.h"
#include "source/common/localisedtext.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/units/subunitdatabase.h"

namespace
{

constexpr int kObjectiveFields = 3;

// Indexed by stance, so the order must follow the kStance constants; the count below comes from
// the array itself.
const char* const kStanceKeys[] = {"STANCE_PREPARE", "STANCE_DEFEND", "STANCE_ATTACK", "STANCE_BLITZ"};
constexpr int kStanceCount = sizeof(kStanceKeys) / sizeof(kStanceKeys[0]);

CString GetStanceText(int stance, const char* suffix)
{
    // Tested before the table is indexed: stance 2 with "_DESC" gives the text of
    // STANCE_ATTACK_DESC, while stance 4 gives an empty string.
    if (stance < 0 || stance >= kStanceCount)
        return CString();
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), CString(kStanceKeys[stance]) + suffix);
}

} // namespace

CObjective::CObjective(int province, int priority, bool hold, int invasion)
    : m_province(province), m_priority(priority), m_invasion(invasion), m_hold(hold)
{
}

// Zero and false are left out, since a new CObjective already starts with them; the province is
// written regardless.
void CObjective::WriteFields(CTokenWriter& writer)
{
    writer.WriteInt(kKeywordProvince, m_province);
    if (m_priority > 0)
        writer.WriteInt(kKeywordPriority, m_priority);
    if (m_invasion > 0)
        writer.WriteInt(kKeywordInvasion, m_invasion);
    if (m_hold)
        writer.WriteBool(kKeywordHold, true);
}

void CObjective::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordProvince:
        reader.ReadInt(m_province);
        return;
    case kKeywordPriority:
        reader.ReadInt(m_priority);
        return;
    case kKeywordInvasion:
        reader.ReadInt(m_invasion);
        return;
    case kKeywordHold:
        reader.ReadBool(m_hold);
        return;
    default:
        CPersistent::ReadField(reader, key);
    }
}

CUnitPlan::CUnitPlan()
{
    // The size is fixed from the database as it stands now, so the sub-unit types must be loaded
    // before a plan is made.
    const int types = GetSubUnitDataBase().GetCount();
    m_minForce.SetSize(types);
    m_optForce.SetSize(types);
}

// Switching on only sets the flag. Switching off keeps the two axes, so an inactive plan with a
// path still counts as holding data.
void CUnitPlan::SetActive(bool active)
{
    if (!active) {
        m_operationsArea.RemoveAll();
        // During a walk RemoveNode only marks a node, which keeps node->next usable in the loop;
        // RemoveMarked then takes the marked ones out.
        m_objectives.BeginWalk();
        for (auto* node = m_objectives.GetHead(); node; node = node->next)
            m_objectives.RemoveNode(node);
        m_objectives.RemoveMarked();
        m_stance = kStanceDefend;
        m_ourPower = m_theirPower = CFixedPoint();
        m_ownForce = m_enemyForce = 0;
        m_embark = m_debark = 0;
        ZeroForces();
    }
    m_active = active;
}

// One zero per type of the database, whatever the vectors held.
void CUnitPlan::ZeroForces()
{
    const int types = GetSubUnitDataBase().GetCount();
    // Emptied first so that SetSize makes every element anew; resizing alone could keep old
    // counts.
    m_minForce.RemoveAll();
    m_optForce.RemoveAll();
    m_minForce.SetSize(types);
    m_optForce.SetSize(types);
}

// Replaces the area using the current game state, unlike ReadOperationsArea, which appends from
// the state being read. Ids that repeat are kept as often as they occur.
void CUnitPlan::SetOpsArea(const CList<int>& provinces)
{
    m_operationsArea.RemoveAll();
    const CGameState& state = GetCurrentGameState();
    for (const auto* node = provinces.GetHead(); node; node = node->next) {
        // Ids of zero or below are dropped without asking the state for a province.
        if (CProvince* province = node->value > 0 ? state.GetProvince(node->value) : nullptr)
            m_operationsArea.AddTail(province);
    }
}

const CObjective* CUnitPlan::FindObjective(int province) const
{
    for (const auto* node = m_objectives.GetHead(); node; node = node->next) {
        // A marked node may still be in the list during a walk, so it has to be passed over. With
        // several objectives for one province the first one wins.
        if (!node->deleted && node->value.GetProvince() == province)
            return &node->value;
    }
    return nullptr;
}

// Toggling the same province twice within a walk removes and then adds: the marked objective is
// skipped the second time, and a new one goes to the tail.
void CUnitPlan::ToggleObjective(int province)
{
    for (auto* node = m_objectives.GetHead(); node; node = node->next) {
        if (!node->deleted && node->value.GetProvince() == province) {
            m_objectives.RemoveNode(node);
            // Leaves at once, so the removed node is not touched again and only the first match
            // goes.
            return;
        }
    }
    // The new objective is one to hold, with no invasion number.
    m_objectives.AddTail(CObjective(province, kToggledPriority, true, 0));
}

bool CUnitPlan::HoldsData() const
{
    // The vectors are judged by their counts, not their length, because a new plan already has one
    // zero per type.
    const auto counted = [](const CArray<int>& counts) {
        return std::any_of(counts.begin(), counts.end(), [](int count) { return count != 0; });
    };
    return m_active || m_stance != kStanceDefend || !m_path.IsEmpty() || !m_path2.IsEmpty() ||
           !m_operationsArea.IsEmpty() || !m_objectives.IsEmpty() || m_ourPower != CFixedPoint() ||
           m_theirPower != CFixedPoint() || m_embark != 0 || m_debark != 0 || counted(m_minForce) ||
           counted(m_optForce) || m_ownForce != 0 || m_enemyForce != 0;
}

void CUnitPlan::WriteFields(CTokenWriter& writer)
{
    writer.WriteBool(kKeywordActive, m_active);
    writer.WriteInt(kKeywordStance, m_stance);
    writer.WriteIntList(kKeywordPath, m_path);
    writer.WriteIntList(kKeywordPath2, m_path2);
    writer.WriteFixedPoint(kKeywordOurPower, m_ourPower);
    writer.WriteFixedPoint(kKeywordTheirPower, m_theirPower);
    writer.WriteInt(kKeywordEmbark, m_embark);
    writer.WriteInt(kKeywordDebark, m_debark);
    // The pointers mean nothing outside this game state, so the area is saved as province ids in
    // the same order.
    CList<int> area;
    for (const auto* node = m_operationsArea.GetHead(); node; node = node->next)
        area.AddTail(node->value->GetId());
    writer.WriteIntList(kKeywordOpsArea, area);
    // Each objective becomes a block of its own under the same key, and ReadField appends them one
    // by one in that order.
    for (auto* node = m_objectives.GetHead(); node; node = node->next)
        writer.WriteObject(kKeywordObjective, node->value);
    writer.WriteIntVector(kKeywordMin, m_minForce);
    writer.WriteIntVector(kKeywordOptForce, m_optForce);
    // The AI reads the recount's totals between the daily recounts, and a
    // theatre's plan keeps them while it is active.
    if (m_ownForce != 0)
        writer.WriteInt(kKeywordOwnForce, m_ownForce);
    if (m_enemyForce != 0)
        writer.WriteInt(kKeywordEnemyForce, m_enemyForce);
}

// A repeated plain value overwrites the earlier one, while objectives and the operations area add
// to what is there.
void CUnitPlan::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordActive:
        reader.ReadBool(m_active);
        return;
    case kKeywordStance:
        reader.ReadInt(m_stance);
        return;
    case kKeywordPath:
        reader.ReadIntList(m_path);
        return;
    case kKeywordPath2:
        reader.ReadIntList(m_path2);
        return;
    case kKeywordOurPower:
        reader.ReadFixedPoint(m_ourPower);
        return;
    case kKeywordTheirPower:
        reader.ReadFixedPoint(m_theirPower);
        return;
    case kKeywordEmbark:
        reader.ReadInt(m_embark);
        return;
    case kKeywordDebark:
        reader.ReadInt(m_debark);
        return;
    case kKeywordOpsArea:
        ReadOperationsArea(reader);
        return;
    case kKeywordObjective: {
        CObjective objective;
        // An objective whose block cannot be read is not added, so no half-filled entry enters the
        // list.
        if (ReadBlockInto(reader, objective))
            m_objectives.AddTail(objective);
        return;
    }
    // A second, flat form of the objectives that is accepted on reading; WriteFields writes blocks
    // instead.
    case kKeywordObjectives:
        ReadObjectiveTriples(reader);
        return;
    case kKeywordMin:
        ReadForce(reader, m_minForce);
        return;
    case kKeywordOptForce:
        ReadForce(reader, m_optForce);
        return;
    case kKeywordOwnForce:
        reader.ReadInt(m_ownForce);
        return;
    case kKeywordEnemyForce:
        reader.ReadInt(m_enemyForce);
        return;
    default:
        CPersistent::ReadField(reader, key);
    }
}

void CUnitPlan::ReadOperationsArea(CTokenReader& reader)
{
    CArray<int> ids;
    reader.ReadIntVectorAppend(ids);
    // Provinces must come from the state being loaded, since the current game state may be a
    // different one.
    const CGameState& state = GetStateBeingRead();
    for (int id : ids) {
        CProvince* province = id > 0 ? state.GetProvince(id) : nullptr;
        if (province)
            m_operationsArea.AddTail(province);
        else
            ReportProblem(reader, "no province " + CString::FromInt(id) + " for the operations area of a plan");
    }
}

// A flat list of (province, priority, hold flag); the hold flag is 1 for true.
void CUnitPlan::ReadObjectiveTriples(CTokenReader& reader)
{
    CArray<int> numbers;
    reader.ReadIntVectorAppend(numbers);
    // Rounds down to whole triples: 8 numbers give 8 - 8 % 3 = 6, so two objectives are read and
    // the last two numbers are reported and dropped.
    const int complete = numbers.GetSize() - numbers.GetSize() % kObjectiveFields;
    if (complete != numbers.GetSize())
        ReportProblem(reader, "an incomplete objective at the end of a plan's objectives");
    // The numbers 120, 400, 1 make an objective for province 120 at priority 400 that is to be
    // held. A third number other than 1 means not held, and the invasion number is 0 because this
    // form has none.
    for (int index = 0; index < complete; index += kObjectiveFields)
        m_objectives.AddTail(CObjective(numbers.GetAt(index), numbers.GetAt(index + 1),
                                        numbers.GetAt(index + 2) == 1, 0));
}

void CUnitPlan::ReadForce(CTokenReader& reader, CArray<int>& counts)
{
    // A failed read clears the flag without a message from here, unlike ReportProblem, which logs
    // as well.
    if (!ReadCountsPerSubUnitType(reader, counts, "a plan's force"))
        m_readCleanly = false;
}

void CUnitPlan::ReportProblem(CTokenReader& reader, const CString& problem)
{
    LogDataError(reader, problem);
    // Later good values do not set the flag again, so one fault marks the whole read.
    m_readCleanly = false;
}

// An unknown stance gives empty text here, whereas GetStanceKey falls back to defend.
CString GetPlanStanceName(int stance)
{
    return GetStanceText(stance, "");
}

CString GetPlanStanceDescription(int stance)
{
    return GetStanceText(stance, "_DESC");
}
