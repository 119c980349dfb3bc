#pragma once

#include <memory>
#include <vector>

class CActor;
class CActorInstance;

// What the program does with each instance when the manager updates them;
// it deletes no instance.
class CActorUpdateCallBack
{
public:
    virtual ~CActorUpdateCallBack() = default;

    virtual void OnUpdateVisibilityFlags(CActorInstance& instance) = 0;
    // Expected to update the instance's transformations for the time step.
    virtual void OnUpdate(CActorInstance& instance, float seconds) = 0;
    virtual void OnRender(CActorInstance& instance) = 0;
};

// Keeps every live actor instance and walks them, parents before the
// instances hanging on them, the rest in the order they were made.
class CActorManager
{
public:
    CActorManager() = default;
    CActorManager(const CActorManager&) = delete;
    CActorManager& operator=(const CActorManager&) = delete;
    ~CActorManager();

    void SetCallBack(std::unique_ptr<CActorUpdateCallBack> callBack) { m_callBack = std::move(callBack); }
    // Owned by the caller; it leaves the manager when deleted.
    std::unique_ptr<CActorInstance> CreateInstance(const CActor& actor);
    void RemoveInstance(CActorInstance* instance);
    int GetInstanceCount() const { return static_cast<int>(m_instances.size()); }

    // Without a call-back the instances are only posed.
    void Update(float seconds);
    // The call-back's OnRender for every visible instance.
    void Render();

private:
    template <class TVisit>
    void Walk(TVisit visit);

    std::unique_ptr<CActorUpdateCallBack> m_callBack;
    std::vector<CActorInstance*> m_instances;
};

// The kit's one manager, from StartActorKit to ShutdownActorKit; null outside.
CActorManager* GetActorManager();
void StartActorKit();
void ShutdownActorKit();
