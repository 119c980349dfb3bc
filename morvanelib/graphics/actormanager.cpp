/*
 * Holds the kit's single manager and walks the live instances to update and draw them. The list
 * has plain pointers, since callers own the instances; a manager that goes first makes each
 * remaining one forget it, so that none turns to a deleted manager. Update and Render share Walk,
 * which starts at the instances without an attach parent and goes down through their attachments.
 */
#include "morvanelib/graphics/actormanager.h"

#include <algorithm>

#include "morvanelib/graphics/actorinstance.h"

namespace
{
std::unique_ptr<CActorManager>& Kit()
{
    static std::unique_ptr<CActorManager> manager;
    return manager;
}

template <class TVisit>
void WalkTree(CActorInstance& instance, TVisit& visit)
{
    visit(instance);
    for (CActorInstance* child : instance.GetAttachments())
        WalkTree(*child, visit);
}
} // namespace

CActorManager::~CActorManager()
{
    for (CActorInstance* instance : m_instances)
        instance->ForgetManager();
}

std::unique_ptr<CActorInstance> CActorManager::CreateInstance(const CActor& actor)
{
    auto instance = std::make_unique<CActorInstance>(actor, this);
    m_instances.push_back(instance.get());
    return instance;
}

void CActorManager::RemoveInstance(CActorInstance* instance)
{
    m_instances.erase(std::remove(m_instances.begin(), m_instances.end(), instance), m_instances.end());
}

template <class TVisit>
void CActorManager::Walk(TVisit visit)
{
    // The visit must not create or remove instances: either one changes m_instances and breaks the
    // running loop.
    for (CActorInstance* instance : m_instances) {
        if (!instance->GetAttachParent())
            WalkTree(*instance, visit);
    }
}

void CActorManager::Update(float seconds)
{
    Walk([this, seconds](CActorInstance& instance) {
        // This return ends the visit of one instance, not the walk.
        if (!m_callBack)
            return instance.UpdateTransformations(seconds);
        m_callBack->OnUpdateVisibilityFlags(instance);
        m_callBack->OnUpdate(instance, seconds);
    });
}

void CActorManager::Render()
{
    if (!m_callBack)
        return;
    Walk([this](CActorInstance& instance) {
        if (instance.IsVisible())
            m_callBack->OnRender(instance);
    });
}

CActorManager* GetActorManager()
{
    return Kit().get();
}

void StartActorKit()
{
    Kit() = std::make_unique<CActorManager>();
}

void ShutdownActorKit()
{
    Kit().reset();
}
