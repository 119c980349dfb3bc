#pragma once

// Takes every province's unit markers out of the graphical map, which goes:
// the counters are deleted and the shields and stacks unlinked
// (source/map/unitmarkers.cpp).
void DisconnectAllUnitMarkers();
