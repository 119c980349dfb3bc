#pragma once

class CCounterObject;

// Takes every province's unit markers out of the graphical map, which goes:
// the stacks let go of the avatars' counters and the shields are deleted,
// the shields and stacks unlinked (source/map/unitmarkers.cpp).
void DisconnectAllUnitMarkers();

// Whether the counter is the top one of a stack of a province linked into
// the graphical map.
bool IsTopOfACounterStack(const CCounterObject& counter);
