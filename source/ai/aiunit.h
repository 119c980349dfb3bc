#pragma once

#include "morvanelib/tokens/cid.h"
#include "source/ai/aiagent.h"

class CKovAI;
class CTheatre;
class CUnit;

// The agent that commands one headquarters unit of its country AI: it holds
// the unit, whose AI link points back at it, and listens to the events of
// the country's units. Its planning comes with the military AI; until then
// it keeps the binding only.
class CAIUnit : public CAIAgent
{
public:
    explicit CAIUnit(CKovAI& countryAI);
    // Gives its unit up and leaves its events.
    ~CAIUnit() override;

    // Listens to the unit events and ticks every hour.
    void Activate() override;
    void Tick() override;
    // Only switches the unit's plan off; the agent stays as it is.
    void Release() override;
    // Takes the unit from any other agent; false when it holds one already.
    // A released or finished agent keeps the unit without claiming it.
    bool AttachUnit(CUnit* unit) override;
    void DetachUnit(CUnit* unit) override;
    bool IsUnitAgent() const override { return true; }

    CUnit* GetUnit() const { return m_unit; }
    CKovAI& GetCountryAI() const { return m_countryAI; }
    // Null for an agent of no theatre or of one that no longer exists.
    CTheatre* GetTheatre() const;
    bool HasTheatre() const { return m_theatreId.type != 0 || m_theatreId.number != 0; }
    // The operations area from the theatre; it comes with the theatre
    // planning.
    void SetUpFromTheatre(CTheatre*) {}
    // Stand-ins until the military unit agents come: no agent keeps a plan
    // yet, so none reviews one.
    virtual bool IsPlanner() const { return false; }
    void ReviewPlan() {}

protected:
    CID m_theatreId;

private:
    // Whether the unit held is still the one registered under its id: a unit
    // held without claiming it is not detached from here when it is deleted.
    bool HoldsLiveUnit() const;

    CKovAI& m_countryAI;
    CUnit* m_unit = nullptr;
    CID m_unitId;
};

// A top-level unit agent of the country AI: the agent of a theatre or of a
// unit the player handed to the AI.
class CAITacticalUnit final : public CAIUnit
{
public:
    using CAIUnit::CAIUnit;

    bool IsTacticalAgent() const override { return true; }
    void SetTheatreId(const CID& id) { m_theatreId = id; }
    // The command set-up; it comes with the theatre planning.
    void SetUpCommand() {}
};

// The unit changed parent: its agent, when it agrees, goes back to the
// owner's AI and the unit's link is cleared.
void ReleaseAgentOfMovedUnit(CUnit& unit);
