#pragma once

// A share in [0, 1] from the C runtime's generator, for visual effects only:
// the game's own generators must never feed or be fed by it. Only the low 15
// bits of a draw count, as every runtime gives at least those.
float DrawVisualShare();
