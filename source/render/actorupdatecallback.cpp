#include "source/render/actorupdatecallback.h"

#include <algorithm>
#include <optional>

#include "morvanelib/graphics/actorinstance.h"
#include "source/render/emfxactorobject.h"

namespace
{
// The clock's reading at the previous update; none before the first.
std::optional<double>& LastUpdate()
{
    static std::optional<double> last;
    return last;
}

CEMFXActorObject* ObjectOf(const CActorInstance& instance)
{
    return static_cast<CEMFXActorObject*>(instance.GetUserData());
}
} // namespace

void CKovActorUpdateCallBack::OnUpdateVisibilityFlags(CActorInstance& instance)
{
    const CEMFXActorObject* object = ObjectOf(instance);
    instance.SetVisible(object && object->IsShown() && object->IsVisible());
}

void CKovActorUpdateCallBack::OnUpdate(CActorInstance& instance, float seconds)
{
    if (CEMFXActorObject* object = ObjectOf(instance))
        object->ApplySettings();
    instance.UpdateTransformations(seconds);
}

// Palettes are built only for an object about to draw: the render call-back
// runs once for every layer the map draws.
void CKovActorUpdateCallBack::OnRender(CActorInstance& instance)
{
    CEMFXActorObject* object = ObjectOf(instance);
    if (!object || !object->IsDrawRequested())
        return;
    object->BuildBonePalettes();
    object->DrawActor();
    object->ClearDrawRequest();
}

void StartGameActorKit()
{
    StartActorKit();
    GetActorManager()->SetCallBack(std::make_unique<CKovActorUpdateCallBack>());
    LastUpdate().reset();
}

void ShutdownGameActorKit()
{
    ShutdownActorKit();
}

void UpdateGameActorKit(double now)
{
    CActorManager* kit = GetActorManager();
    if (!kit)
        return;
    const double last = LastUpdate().value_or(now);
    LastUpdate() = now;
    kit->Update(static_cast<float>(std::max(now - last, 0.0)));
}
