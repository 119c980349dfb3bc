#include "morvanelib/graphics/3dobject.h"

void C3dObject::UpdateWorldMatrices(const glm::mat4& parentWorld)
{
    for (C3dObject* object = this; object != nullptr; object = object->GetNextSibling())
    {
        object->SetWorldMatrix(parentWorld * object->GetLocalMatrix());
        if (object->GetFirstChild() != nullptr)
            object->GetFirstChild()->UpdateWorldMatrices(object->GetWorldMatrix());
    }
}
