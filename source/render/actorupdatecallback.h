#pragma once

#include "morvanelib/graphics/actormanager.h"

// The program's handling of the kit's actor instances, each of which points
// to its actor object.
class CKovActorUpdateCallBack : public CActorUpdateCallBack
{
public:
    // Visible exactly when its object is shown and visible.
    void OnUpdateVisibilityFlags(CActorInstance& instance) override;
    // The object's transform first, then the pose for the time step.
    void OnUpdate(CActorInstance& instance, float seconds) override;
    // Draws an object that asked for a draw since the last render, once.
    void OnRender(CActorInstance& instance) override;
};

// The kit with the program's call-back, from the application's start to its
// end.
void StartGameActorKit();
void ShutdownGameActorKit();
// Hands the kit the time the clock read now has moved on since the previous
// call: 0 the first time and when the clock went back, so that a map whose
// clock stands still poses its actors alike in every run.
void UpdateGameActorKit(double now);
