#include "source/ai/aiunit.h"

#include "morvanelib/tokens/id.h"
#include "source/ai/kovai.h"
#include "source/country/country.h"
#include "source/map/theatre.h"
#include "source/units/plancommands.h"
#include "source/units/unit.h"

namespace
{

// The unit events every unit agent listens to, in the order it joins them.
constexpr int kUnitAgentEvents[] = {
    kAIEventArmyArrived,  kAIEventArmyUnloaded, kAIEventArmyLoaded, kAIEventNavyArrived,
    kAIEventArmyDeleted,  kAIEventAirDeleted,   kAIEventNavyDeleted, kAIEventNewNavy,
    kAIEventNewArmy,      kAIEventNewAir,       kAIEventConvoyAttacked, kAIEventControllerChanged,
};

} // namespace

CAIUnit::CAIUnit(CKovAI& countryAI) : CAIAgent(countryAI.GetCountryTag()), m_countryAI(countryAI)
{
}

CAIUnit::~CAIUnit()
{
    if (m_unit != nullptr)
        DetachUnit(m_unit);
}

void CAIUnit::Activate()
{
    CAIAgent::Activate();
    for (int eventId : kUnitAgentEvents)
        Subscribe(eventId, false);
    SetCountdown(1);
}

// The planning cycle comes with the military AI.
void CAIUnit::Tick()
{
    SetCountdown(1);
}

void CAIUnit::Release()
{
    if (m_unit != nullptr)
        m_countryAI.Post(CActivateUnitPlanCommand(*m_unit, false));
}

bool CAIUnit::AttachUnit(CUnit* unit)
{
    if (m_unit != nullptr || unit == nullptr)
        return false;
    CAIAgent* holder = unit->GetAIUnit();
    if (holder != nullptr && holder != this)
        holder->DetachUnit(unit);
    if (!IsReleased() && !IsFinished())
        unit->SetAIUnit(this);
    m_unit = unit;
    m_unitId = unit->GetID();
    SetUpFromTheatre(GetTheatre());
    m_countryAI.Post(CActivateUnitPlanCommand(*unit, true));
    return true;
}

// The army's landing target is cleared through a command: the AI changes no
// shared state of its own accord.
void CAIUnit::DetachUnit(CUnit* unit)
{
    if (unit == nullptr || unit != m_unit)
        return;
    if (!HoldsLiveUnit()) {
        m_unit = nullptr;
        return;
    }
    const CArmy* army = unit->AsArmy();
    if (army != nullptr && army->GetTarget() > 0)
        m_countryAI.Post(CSetAIParamCommand(*unit, 0, 0));
    m_countryAI.Post(CActivateUnitPlanCommand(*unit, false));
    if (unit->GetAIUnit() == this)
        unit->SetAIUnit(nullptr);
    m_unit = nullptr;
}

bool CAIUnit::HoldsLiveUnit() const
{
    return m_unit != nullptr && LookupPersistentObject(m_unitId) == static_cast<CReferenceObject*>(m_unit);
}

CTheatre* CAIUnit::GetTheatre() const
{
    return HasTheatre() ? dynamic_cast<CTheatre*>(LookupPersistentObject(m_theatreId)) : nullptr;
}

void ReleaseAgentOfMovedUnit(CUnit& unit)
{
    CAIAgent* agent = unit.GetAIUnit();
    if (agent == nullptr || !(agent->IsReleased() || agent->IsFinished()))
        return;
    const CCountry* owner = unit.GetOwnerCountry();
    if (owner != nullptr && owner->GetAI() != nullptr)
        owner->GetAI()->RemoveAgent(agent);
    unit.SetAIUnit(nullptr);
}
