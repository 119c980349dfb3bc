#pragma once

// Gradient noise in three dimensions over 256-entry tables, about -1 to 1;
// 0 at integer coordinates and the same again 256 further on. The tables
// are filled on the first call from a generator of their own, seeded once,
// so that every machine and every run draws the same noise.
float Noise3(const float point[3]);
