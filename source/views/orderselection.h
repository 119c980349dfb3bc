#pragma once

// The air settings the in-game screen keeps from one air orders view to the
// next: priority, stance, target shape and the mission type (454 "none"
// while no mission was chosen).
struct SOrderSelection
{
    int priority = 0;
    int stance = 0;
    int shape = 0;
    int missionType = 454;
};
