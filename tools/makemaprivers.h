#pragma once

struct CWorld;

// Gives the river pixels of the world (any value but 255, drawn on land)
// the values the renderer traces: each river a source (0) and widths 2 to
// 11 growing downstream; a tributary ends beside a junction (1) next to the
// river it joins; a river reaching the sea ends in two mouth pixels (12 to
// 22), the second one pixel into the sea. Values stay below 254.
void ShapeRivers(CWorld& world);
