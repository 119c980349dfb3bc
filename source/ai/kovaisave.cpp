// The country AI's unit agents and its marks on the country's units in its
// save: a loaded game's AI goes on with the agents, identities and marks the
// saved one had, instead of making new ones.

#include <bit>
#include <memory>

#include "morvanelib/tokens/id.h"
#include "source/ai/aisavedstate.h"
#include "source/ai/aiunit.h"
#include "source/ai/kovai.h"
#include "source/country/country.h"
#include "source/units/unit.h"

namespace
{

// Integers per unit, in the order SaveAgents writes them: two for the identity, three flags and
// two float values. RestoreUnitMarks reads them by position, so both must change together.
constexpr std::size_t kMarksPerUnit = 7;

// Writes an agent before its children, because RestoreAgents looks for a parent only among the
// agents already taken back. An agent that is not a unit agent ends its branch, and nothing below
// it is saved.
void SaveTree(const CAIAgent& agent, CSavedAIState& saved)
{
    if (!agent.IsUnitAgent())
        return;
    auto record = std::make_unique<CSavedAgent>();
    static_cast<const CAIUnit&>(agent).SaveTo(*record);
    saved.agents.push_back(std::move(record));
    for (const auto* node = agent.GetChildren().GetHead(); node; node = node->next)
        SaveTree(*node->value, saved);
}

// Units with default marks are left out to keep the save small; loading does not touch them.
bool HasMarks(const CUnit& unit)
{
    return unit.IsAIReserve() || unit.IsAIGarrison() || unit.IsAIAssigned() || unit.GetAIValue(0) != 0.0f ||
           unit.GetAIValue(1) != 0.0f;
}

} // namespace

void CKovAI::SaveAgents(CSavedAIState& saved) const
{
    // 0 means not started, 1 started, and 2 started with the first set-up still to be done.
    // RestoreAgents reads the same three values.
    saved.started = !m_started ? 0 : m_initialSetUpPending ? 2 : 1;
    for (const auto* node = m_theatreAgents.GetHead(); node; node = node->next)
        SaveTree(*node->value, saved);
    const CCountry* country = GetCountry();
    for (const auto* node = country ? country->GetUnits().GetHead() : nullptr; node; node = node->next) {
        const CUnit& unit = *node->value;
        if (!HasMarks(unit))
            continue;
        // The floats are stored by their bits, so they come back exactly through a list of
        // integers.
        saved.unitMarks.insert(saved.unitMarks.end(),
                               {static_cast<int>(unit.GetID().type), static_cast<int>(unit.GetID().number),
                                unit.IsAIReserve() ? 1 : 0, unit.IsAIGarrison() ? 1 : 0, unit.IsAIAssigned() ? 1 : 0,
                                std::bit_cast<int>(unit.GetAIValue(0)), std::bit_cast<int>(unit.GetAIValue(1))});
    }
}

// An agent whose parent was not taken back, whose identity another object
// holds, or that names nothing of the country is dropped.
void CKovAI::RestoreAgents(const CSavedAIState& saved)
{
    if (saved.started > 0) {
        m_started = true;
        m_initialSetUpPending = saved.started == 2;
    } else {
        SkipInitialSetUp();
    }
    std::vector<CAIUnit*> restored;
    for (const std::unique_ptr<CSavedAgent>& record : saved.agents) {
        CAIUnit* parent = nullptr;
        // An empty parent identity marks a theatre agent at the top. Any other must match an agent
        // restored earlier, so dropping an agent also drops everything below it.
        if (!(record->parent == CID())) {
            for (CAIUnit* candidate : restored)
                parent = candidate->GetID() == record->parent ? candidate : parent;
            if (parent == nullptr)
                continue;
        }
        auto agent = std::make_unique<CAITacticalUnit>(*this);
        // The checks run from left to right: the identity must be set and unclaimed before the
        // agent takes it, and only then is the record read. On a failure the unique_ptr destroys
        // the agent.
        if (record->id == CID() || LookupPersistentObject(record->id) != nullptr || !agent->SetID(record->id) ||
            !agent->RestoreFrom(*record))
            continue;
        // From here the agent is held by raw pointer, in its parent's children or in the list of
        // theatre agents.
        CAIUnit* kept = agent.release();
        restored.push_back(kept);
        if (parent != nullptr) {
            kept->RestoreParent(parent);
            parent->AddChild(kept);
        } else {
            m_theatreAgents.AddTail(kept);
        }
    }
    RestoreUnitMarks(saved.unitMarks);
}

void CKovAI::RestoreUnitMarks(const std::vector<int>& marks)
{
    // Reads whole records only: of 15 integers, two units are restored and the last one is
    // ignored.
    for (std::size_t index = 0; index + kMarksPerUnit <= marks.size(); index += kMarksPerUnit) {
        const CID id{static_cast<unsigned int>(marks[index]), static_cast<unsigned int>(marks[index + 1])};
        auto* unit = dynamic_cast<CUnit*>(LookupPersistentObject(id));
        // The identity may lead to nothing, to an object that is no unit or to a unit of another
        // country; such a record is skipped.
        if (unit == nullptr || unit->GetOwner().GetIndex() != m_country.GetIndex())
            continue;
        unit->SetAIReserve(marks[index + 2] != 0);
        unit->SetAIGarrison(marks[index + 3] != 0);
        unit->SetAIAssigned(marks[index + 4] != 0);
        unit->SetAIValue(0, std::bit_cast<float>(marks[index + 5]));
        unit->SetAIValue(1, std::bit_cast<float>(marks[index + 6]));
    }
}
