#pragma once

#include "morvanelib/core/string.h"
#include "morvanelib/graphics/3dobject.h"

// A unit's figure on the map: a model that plays named animations and
// counters that stand in for it.
class CSmallAvatarBase : public C3dObject
{
public:
    using C3dObject::PlayAnimation;

    virtual bool PlayAnimation(const CString& name) = 0;
    virtual C3dObject* GetModel() const = 0;
    // Hit tests go to the counter instead of the model.
    virtual void SetCounterMode(bool counterMode) = 0;
    virtual void PlayModelAnimation(const CString& name) = 0;
    virtual int GetModelState() const = 0;
    virtual bool IsModelBusy() const { return false; }
};
