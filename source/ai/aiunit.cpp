/*
 * Ties an AI agent to one unit and turns its decisions into commands posted through the country's
 * AI. Activate joins the unit events and starts a countdown of 1, after which each Tick runs a
 * planning cycle and sets the countdown again. AttachUnit and DetachUnit keep the agent's pointer,
 * the unit's link back and the plan's active state in step. The tactical agent's handlers raise a
 * transport flag, attach units it asked for and drop deleted units from its lists.
 */
#include "source/ai/aiunit.h"

#include <algorithm>

#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/ai/kovai.h"
#include "source/ai/unitplan.h"
#include "source/country/country.h"
#include "source/country/createunitcommand.h"
#include "source/economy/convoy.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/map/theatre.h"
#include "source/units/hierarchycommands.h"
#include "source/units/plancommands.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"

namespace
{

// The unit events every unit agent listens to, in the order it joins them.
constexpr int kUnitAgentEvents[] = {
    kAIEventArmyArrived,  kAIEventArmyUnloaded, kAIEventArmyLoaded, kAIEventNavyArrived,
    kAIEventArmyDeleted,  kAIEventAirDeleted,   kAIEventNavyDeleted, kAIEventNewNavy,
    kAIEventNewArmy,      kAIEventNewAir,       kAIEventConvoyAttacked, kAIEventControllerChanged,
};

} // namespace

CAIUnit::CAIUnit(CKovAI& countryAI)
    : CAIAgent(countryAI.GetCountryTag()), m_typeCounters(GetSubUnitDataBase().GetCount(), 0),
      m_countryAI(countryAI)
{
}

CAIUnit::~CAIUnit()
{
    if (m_unit != nullptr)
        DetachUnit(m_unit);
    for (int eventId : kUnitAgentEvents)
        Unsubscribe(eventId);
    m_provinceValues.DeleteAll();
}

void CAIUnit::Activate()
{
    CAIAgent::Activate();
    for (int eventId : kUnitAgentEvents)
        Subscribe(eventId, false);
    SetCountdown(1);
}

void CAIUnit::Tick()
{
    // Requests still unmatched are dropped here, so AttachRequested can match just those made
    // since the last Tick began.
    m_requestedUnits.RemoveAll();
    RunPlanningCycle();
    SetCountdown(1);
}

void CAIUnit::Release()
{
    if (m_unit != nullptr && m_unit->GetPlan().IsActive())
        m_countryAI.Post(CActivateUnitPlanCommand(*m_unit, false));
}

bool CAIUnit::AttachUnit(CUnit* unit)
{
    if (m_unit != nullptr || unit == nullptr)
        return false;
    CAIAgent* holder = unit->GetAIUnit();
    // The former holder gives the unit up before this agent takes it; when that is a CAIUnit, its
    // command to switch the plan off is posted ahead of the one below that switches it on.
    if (holder != nullptr && holder != this)
        holder->DetachUnit(unit);
    // A released or finished agent still stores the unit but does not become its AI unit.
    if (!IsReleased() && !IsFinished())
        unit->SetAIUnit(this);
    m_unit = unit;
    m_unitId = unit->GetID();
    // Only a theatre's own agent takes its area from the theatre.
    if (HasTheatre())
        SetUpFromTheatre(GetTheatre());
    m_countryAI.Post(CActivateUnitPlanCommand(*unit, true));
    return true;
}

// The army's target is shared, saved state: it is cleared through a command
// only, which every machine runs alike.
void CAIUnit::DetachUnit(CUnit* unit)
{
    if (unit == nullptr || unit != m_unit)
        return;
    // The unit is already gone, so the pointer is dropped without reading through it or posting
    // commands for it.
    if (!HoldsLiveUnit()) {
        m_unit = nullptr;
        return;
    }
    ClearUnitAIState(*unit);
    const CArmy* army = unit->AsArmy();
    if (army != nullptr && army->GetTarget() > 0)
        m_countryAI.Post(CSetAIParamCommand(*unit, 0, 0));
    m_countryAI.Post(CActivateUnitPlanCommand(*unit, false));
    if (unit->GetAIUnit() == this)
        unit->SetAIUnit(nullptr);
    m_unit = nullptr;
}

void CAIUnit::ClearUnitAIState(CUnit& unit) const
{
    unit.SetAIValue(0, 0.0f);
    unit.SetAIValue(1, 0.0f);
    unit.SetAIReserve(false);
    unit.SetAIAssigned(false);
}

bool CAIUnit::HoldsLiveUnit() const
{
    // The stored id must still lead to this same object. The pointers are compared and not read
    // through, so the test also works after the unit was destroyed.
    return m_unit != nullptr && LookupPersistentObject(m_unitId) == static_cast<CReferenceObject*>(m_unit);
}

CTheatre* CAIUnit::GetTheatre() const
{
    if (HasTheatre())
        return dynamic_cast<CTheatre*>(LookupPersistentObject(m_theatreId));
    // An agent without its own theatre asks the top of its parent chain. The comparison with this
    // ends the recursion: a top agent without a theatre returns null instead of asking itself
    // again.
    const CAIAgent* root = this;
    while (root->GetParent() != nullptr)
        root = root->GetParent();
    if (root == this || !root->IsUnitAgent())
        return nullptr;
    return static_cast<const CAIUnit*>(root)->GetTheatre();
}

void CAIUnit::RequestNewUnit(const std::vector<CSubUnit*>& subUnits, int province, int kind, int baseProvince)
{
    if (subUnits.empty())
        return;
    m_countryAI.Post(CCreateUnitCommand(GetCountryTag(), province, kind, baseProvince, subUnits));
    // The first sub-unit's id is the key by which AttachRequested later recognises the new unit.
    m_requestedUnits.AddTail(subUnits.front()->GetID());
}

void CAIUnit::OnConvoyAttacked(CConvoy* convoy)
{
    if (convoy == nullptr || convoy->GetCountryTag().GetIndex() != GetCountryTag().GetIndex())
        return;
    if (m_attackedConvoys.Find(convoy->GetID()) == nullptr)
        m_attackedConvoys.AddTail(convoy->GetID());
}

void CAIUnit::OnProvinceControllerChanged(CCountry* country, CProvince* province)
{
    CounterAttack(country, province);
}

void CAIUnit::RefreshWorkingObjectives()
{
    if (m_unit == nullptr)
        return;
    std::vector<CObjective>& working = m_unit->GetAIObjectives();
    // Emptied first, so repeated calls mirror the plan's present objectives instead of piling them
    // up.
    working.clear();
    for (const auto* node = m_unit->GetPlan().GetObjectives().GetHead(); node; node = node->next)
        working.push_back(node->value);
}

bool CAIUnit::Controls(const CUnit& unit) const
{
    return unit.GetControllingAIUnit() == this;
}

bool CAIUnit::OwnsByCountry(const CUnit& unit) const
{
    return unit.GetOwner().GetIndex() == GetCountryTag().GetIndex();
}

bool CAIUnit::IsComputerControlled() const
{
    return m_countryAI.IsComputerControlled();
}

void CAIUnit::ForgetLandUnit(CUnit* unit)
{
    for (CList<CUnit*>* list : {&m_reserveDivisions, &m_subCommands, &m_availableDivisions, &m_landUnits})
        list->RemoveEvery(unit);
}

void CAIUnit::PostAreaCommand(const CList<CProvince*>& provinces)
{
    CList<int> ids;
    for (const auto* node = provinces.GetHead(); node; node = node->next)
        ids.AddTail(node->value->GetId());
    m_countryAI.Post(CSetPlanOpsAreaCommand(*m_unit, ids));
}

void CAIUnit::PostTransfer(CUnit& unit, CUnit& parent)
{
    if (CUnit* old = unit.GetParent()) {
        // The pending counts move at once while the commands are only posted: going from a parent
        // at 4 to one at 2 leaves both at 3. The detach is posted before the attach.
        old->SetPendingSubordinates(old->GetPendingSubordinates() - 1);
        m_countryAI.Post(CDetachUnitCommand(unit));
    }
    parent.SetPendingSubordinates(parent.GetPendingSubordinates() + 1);
    m_countryAI.Post(CAttachUnitCommand(unit, parent));
}

void CAITacticalUnit::OnArmyArrived(CUnit* army)
{
    if (army == nullptr || !Controls(*army))
        return;
    const CProvince* previous = army->GetPreviousProvince();
    if (previous != nullptr && !previous->IsLand()) {
        m_transportDirty = true;
        return;
    }
    const CArmy* asArmy = army->AsArmy();
    const int target = asArmy != nullptr ? asArmy->GetTarget() : 0;
    const CProvince* targetProvince = target >= 1 ? GetCurrentGameState().GetProvince(target) : nullptr;
    const CProvince* location = army->GetLocationProvince();
    // The owner area must be non-null, or two provinces that belong to no area would pass as lying
    // in the same one.
    if (targetProvince != nullptr && location != nullptr && targetProvince->GetOwnerArea() != nullptr &&
        location->GetOwnerArea() == targetProvince->GetOwnerArea())
        m_transportDirty = true;
}

void CAITacticalUnit::OnArmyUnloaded(CUnit* army)
{
    if (army == nullptr || !Controls(*army))
        return;
    CArmy* asArmy = army->AsArmy();
    CNavy* fleet = asArmy != nullptr ? asArmy->GetTransport() : nullptr;
    const CUnitBase* base = fleet != nullptr ? fleet->GetBase() : nullptr;
    // The fleet is ordered to its base's province only when its list holds a single unit; with 2
    // or more it gets no order here.
    if (base != nullptr && fleet->GetLoadedUnits().GetSize() == 1 && base->GetProvince() != nullptr)
        GetCountryAI().PostOrder(kKeywordNone, *fleet, base->GetProvince()->GetId());
    m_transportDirty = true;
}

void CAITacticalUnit::AttachRequested(CUnit* unit)
{
    if (unit == nullptr || GetUnit() == nullptr)
        return;
    const CList<CSubUnit*>& subUnits = unit->GetSubUnitList();
    auto* node = subUnits.IsEmpty() ? nullptr : m_requestedUnits.Find(subUnits.GetHead()->value->GetID());
    if (node == nullptr)
        return;
    GetCountryAI().Post(CAttachUnitCommand(*unit, *GetUnit()));
    // The request is used up once its command is posted, so a later call for the same unit does
    // not attach it again.
    m_requestedUnits.RemoveNode(node);
}

void CAITacticalUnit::OnArmyDeleted(CUnit* unit)
{
    if (unit != nullptr && OwnsByCountry(*unit))
        ForgetLandUnit(unit);
}

void CAITacticalUnit::OnNavyDeleted(CUnit* unit)
{
    if (unit == nullptr || !OwnsByCountry(*unit))
        return;
    m_fleets.RemoveEvery(unit);
    m_transportFleets.RemoveEvery(unit);
}

void CAITacticalUnit::OnAirDeleted(CUnit* unit)
{
    if (unit != nullptr && OwnsByCountry(*unit))
        m_airUnits.RemoveEvery(unit);
}

void ReleaseAgentOfMovedUnit(CUnit& unit)
{
    CAIAgent* agent = unit.GetAIUnit();
    if (agent == nullptr || !(agent->IsReleased() || agent->IsFinished()))
        return;
    const CCountry* owner = unit.GetOwnerCountry();
    // The agent is not touched after RemoveAgent; just the link is cleared, so the unit does not
    // keep pointing at an agent its owner's AI was told to remove.
    if (owner != nullptr && owner->GetAI() != nullptr)
        owner->GetAI()->RemoveAgent(agent);
    unit.SetAIUnit(nullptr);
}

void CAIUnit::ResetTypeCounters()
{
    std::fill(m_typeCounters.begin(), m_typeCounters.end(), 0);
}

void CAIUnit::ClearNavalTargets()
{
    // The weight is the sum over the convoy list, so both are reset together.
    m_convoyRaidWeight = 0;
    m_convoyTargets.RemoveAll();
    m_fleetTargets.RemoveAll();
}

void CAIUnit::AddConvoyTarget(const CID& convoy, int weight)
{
    // Weights 3 and 5 bring the total to 8. A convoy added twice is listed twice and counts twice.
    m_convoyRaidWeight += weight;
    m_convoyTargets.AddTail(convoy);
}
