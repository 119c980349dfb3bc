#pragma once

#include <memory>
#include <vector>

#include "morvanelib/core/list.h"
#include "source/ai/aisubscriber.h"
#include "source/country/countrytag.h"

class CCountry;
class CUnit;

// An agent of one country's AI. Agents form trees: a parent owns its
// children, updates them after itself and deletes those still listed when
// it goes. The unit agents are saved with their country AI's state.
class CAIAgent : public CAISubscriber
{
public:
    explicit CAIAgent(const CCountryTag& country) : m_country(country) {}
    // Deletes the children still listed and those given up, and clears the
    // AI link of every unit of the country that still points here.
    ~CAIAgent() override;

    bool WantTicks() const override { return m_active; }
    // Itself, then every child in list order, whether or not this one is
    // active; then deletes the children given up since the last update.
    void Update() override;

    // Stores the parent and takes a new identity.
    virtual void SetParent(CAIAgent* parent);
    // A loaded agent takes back its parent, with the identity it was saved
    // with, and its state flags.
    void RestoreParent(CAIAgent* parent) { m_parent = parent; }
    void RestoreAgentFlags(bool active, bool released, bool finished)
    {
        m_active = active;
        m_released = released;
        m_finished = finished;
    }
    // Leaves active; an active child is released, an inactive one handed to
    // ReleaseChild, until no child is left.
    virtual void Deactivate();
    virtual void OnReleased() {}
    virtual void Activate() { m_active = true; }
    void Finish();
    virtual void Release();
    virtual const char* GetTypeName() const { return "Agent"; }

    // An agent given up and taken back is no longer the parent's to delete.
    void AddChild(CAIAgent* agent);
    void RemoveChild(CAIAgent* agent);
    // Gives the child up; it lives on until this agent's next update, as the
    // caller may still be inside it.
    void ReleaseChild(CAIAgent* agent);
    void DeleteChild(CAIAgent* agent);
    virtual bool AttachUnit(CUnit*) { return false; }
    virtual void DetachUnit(CUnit*) {}
    virtual bool IsUnitAgent() const { return false; }
    virtual bool IsTacticalAgent() const { return false; }
    virtual void OnChildFinished(CAIAgent* agent) { ReleaseChild(agent); }
    virtual void OnChildReleased(CAIAgent* agent) { ReleaseChild(agent); }

    CCountry* GetCountry() const;
    const CCountryTag& GetCountryTag() const { return m_country; }
    bool IsActive() const { return m_active; }
    bool IsReleased() const { return m_released; }
    bool IsFinished() const { return m_finished; }
    CAIAgent* GetParent() const { return m_parent; }
    const CList<CAIAgent*>& GetChildren() const { return m_children; }

private:
    // Takes the child out of the list and deletes it at the next update.
    void GiveUpChild(CAIAgent* agent);

    CCountryTag m_country;
    bool m_active = false;
    bool m_released = false;
    bool m_finished = false;
    CAIAgent* m_parent = nullptr;
    CList<CAIAgent*> m_children;
    // Children given up and not yet deleted.
    std::vector<std::unique_ptr<CAIAgent>> m_givenUp;
};
