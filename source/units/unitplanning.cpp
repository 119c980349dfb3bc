/*
 * Plans a headquarters' axis of provinces and keeps its force bookkeeping per sub-unit type. A new
 * axis is not written into the plan here but posted as a command. RecountSubUnitTypes fits the
 * plan's wanted forces to the type database, compares them with the sub-units present in the whole
 * tree and fills four vectors. Writing and reading those vectors share one table of keywords, so
 * the two stay in step.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/ai/unitplan.h"
#include "source/game/gamestate.h"
#include "source/map/pathfind.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "source/units/plancommands.h"

namespace {

// At least one entry per type; the entries held keep their values.
CArray<int> FittedToTypes(const CArray<int>& counts, int types)
{
    CArray<int> fitted = counts;
    if (fitted.GetSize() < types)
        fitted.SetSize(types);
    return fitted;
}

} // namespace

bool CUnit::IsHeadquarters() const
{
    return m_level < kDivisionLevel;
}

bool CUnit::PlanAxis(CProvince& target, bool append)
{
    if (!IsHeadquarters() || m_subUnits.IsEmpty() || !m_location)
        return false;
    CList<int> axis;
    CProvince* start = m_location;
    // Appending goes on from the last province of the existing path; if that path is empty, the
    // axis starts at the unit's location like a new one.
    if (append && !m_plan->GetPath().IsEmpty()) {
        axis = m_plan->GetPath();
        start = GetCurrentGameState().GetProvince(axis.GetTailData());
    }
    CList<int> leg;
    // Without a path nothing is posted, so the plan keeps its old axis.
    if (!CPathFind::FindPath(CPlannedPathFind(), this, start, &target, leg))
        return false;
    axis.AppendAll(leg);
    GetCurrentGameState().Post(std::make_unique<CSetPlanAxisCommand>(*this, axis, m_plan->GetPath2()));
    return true;
}

void CUnit::RecountSubUnitTypes()
{
    const CSubUnitDataBase& database = GetSubUnitDataBase();
    const int types = database.GetCount();
    CUnitPlan& plan = *m_plan;
    plan.SetMinForce(FittedToTypes(plan.GetMinForce(), types));
    plan.SetOptForce(FittedToTypes(plan.GetOptForce(), types));
    m_groupShortfall.assign(types, 0);
    m_assignableCount.assign(types, 0);
    // Recount is skipped only under a root of level 0 whose own plan is active.
    const CUnit* top = GetRoot();
    if (!top->m_plan->IsActive() || top->m_level != 0)
        plan.Recount(*this);

    // Left empty so that the recursive count sizes it to the database; children with an AI agent
    // of their own are counted too.
    std::vector<int> present;
    CountSubUnitsByTypeRecursive(present, false);
    m_firstShortfall.assign(types, 0);
    m_secondShortfall.assign(types, 0);
    for (int type = 0; type < types; ++type) {
        // Positive means missing, negative means surplus. The second shortfall holds only what
        // lies beyond the first: minimum 4, optimum 6 and 3 present give 1 and 2.
        m_firstShortfall[type] = plan.GetMinForce().GetAt(type) - present[type];
        m_secondShortfall[type] = plan.GetOptForce().GetAt(type) - present[type];
        if (m_firstShortfall[type] > 0)
            m_secondShortfall[type] -= m_firstShortfall[type];
        // Surpluses enter the sum as well, so an extra sub-unit of one type offsets a lack of
        // another in its group.
        if (m_firstShortfall[type] != 0)
            m_groupShortfall[database.GetPlanCountType(type)] += m_firstShortfall[type];
    }
    // Hands out each group's net shortfall in type order: shortfalls of 3, 2 and -1 in one group
    // leave a budget of 4, so the first type gets 3 and the second 1.
    std::vector<int> budget = m_groupShortfall;
    for (int type = 0; type < types; ++type) {
        int& groupBudget = budget[database.GetPlanCountType(type)];
        const int assigned = std::min(m_firstShortfall[type], groupBudget);
        if (m_firstShortfall[type] > 0 && assigned > 0) {
            m_assignableCount[type] = assigned;
            groupBudget -= assigned;
        }
    }
}

std::array<std::pair<int, std::vector<int>*>, 4> CUnit::GetShortfallFields()
{
    return {{{kKeywordFirstShortfall, &m_firstShortfall},
             {kKeywordSecondShortfall, &m_secondShortfall},
             {kKeywordGroupShortfall, &m_groupShortfall},
             {kKeywordAssignableCount, &m_assignableCount}}};
}

void CUnit::WriteShortfalls(CTokenWriter& writer)
{
    for (const auto& [keyword, counts] : GetShortfallFields()) {
        // A field of zeros is left out, so reading meets no key for it and leaves its vector as it
        // was.
        if (std::none_of(counts->begin(), counts->end(), [](int count) { return count != 0; }))
            continue;
        CArray<int> written;
        for (int count : *counts)
            written.Add(count);
        writer.WriteIntVector(keyword, written);
    }
}

bool CUnit::ReadShortfall(CTokenReader& reader)
{
    for (const auto& [keyword, counts] : GetShortfallFields()) {
        if (reader.GetKey().type != keyword)
            continue;
        CArray<int> read;
        ReadCountsPerSubUnitType(reader, read, "the force bookkeeping of unit ", m_name);
        counts->assign(read.begin(), read.end());
        return true;
    }
    return false;
}
