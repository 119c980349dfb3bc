/*
 * Keeps a tree of agents in which a child given up is not destroyed at once: it moves from
 * m_children to m_givenUp and dies at the end of the parent's Update, so code still running inside
 * it stays valid. Finish and Release first empty the agent's own subtree through Deactivate and
 * then tell the parent, whose default handlers call ReleaseChild.
 */
#include "source/ai/aiagent.h"

#include "source/country/country.h"
#include "source/game/commandauthority.h"
#include "source/units/unit.h"

CAIAgent::~CAIAgent()
{
    m_givenUp.clear();
    while (!m_children.IsEmpty()) {
        CAIAgent* child = m_children.GetHeadData();
        m_children.RemoveHead();
        delete child;
    }
    if (const CCountry* country = GetCountry()) {
        for (const auto* node = country->GetUnits().GetHead(); node; node = node->next) {
            if (node->value->GetAIUnit() == this)
                node->value->SetAIUnit(nullptr);
        }
    }
}

// A child finishing in its own update leaves the list only after the walk.
void CAIAgent::Update()
{
    CAISubscriber::Update();
    m_children.BeginWalk();
    for (const auto* node = m_children.GetHead(); node; node = node->next) {
        if (!node->deleted)
            node->value->Update();
    }
    m_children.RemoveMarked();
    // By now the update of each child has returned, so the agents given up during the walk can be
    // destroyed.
    m_givenUp.clear();
}

void CAIAgent::SetParent(CAIAgent* parent)
{
    m_parent = parent;
    AssignNewID();
}

void CAIAgent::Deactivate()
{
    m_active = false;
    while (!m_children.IsEmpty()) {
        CAIAgent* child = m_children.GetHeadData();
        if (child->IsActive())
            child->Release();
        else
            ReleaseChild(child);
        // A parent that does not give the child up still ends the loop.
        if (!m_children.IsEmpty() && m_children.GetHeadData() == child)
            GiveUpChild(child);
    }
}

void CAIAgent::Finish()
{
    m_finished = true;
    Deactivate();
    if (m_parent != nullptr)
        m_parent->OnChildFinished(this);
}

void CAIAgent::Release()
{
    m_released = true;
    Deactivate();
    if (m_parent != nullptr)
        m_parent->OnChildReleased(this);
    else
        OnReleased();
}

void CAIAgent::RemoveChild(CAIAgent* agent)
{
    m_children.Remove(agent);
}

void CAIAgent::ReleaseChild(CAIAgent* agent)
{
    GiveUpChild(agent);
    // An agent that SetParent has already moved to another parent is not told that it was
    // released.
    if (agent->m_parent == this)
        agent->OnReleased();
}

void CAIAgent::GiveUpChild(CAIAgent* agent)
{
    // Only a listed agent is taken over. Without the test, giving up the same agent twice would
    // leave two owners of one pointer.
    if (m_children.Remove(agent))
        m_givenUp.emplace_back(agent);
}

void CAIAgent::DeleteChild(CAIAgent* agent)
{
    if (m_children.Remove(agent))
        delete agent;
}

CCountry* CAIAgent::GetCountry() const
{
    return GetCommandCountry(m_country);
}

void CAIAgent::AddChild(CAIAgent* agent)
{
    for (auto kept = m_givenUp.begin(); kept != m_givenUp.end(); ++kept) {
        if (kept->get() == agent) {
            // Lets go of the pointer without deleting it; erasing the entry alone would destroy
            // the agent about to be listed.
            static_cast<void>(kept->release());
            m_givenUp.erase(kept);
            break;
        }
    }
    m_children.AddTail(agent);
}
