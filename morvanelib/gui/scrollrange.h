#pragma once

#include <cstdint>

// Scrollbar values are whole thousandths: v stands for v / 1000. The
// conversion rounds each step to single precision, as the values are kept.
int ToPerMille(float value);
float FromPerMille(int perMille);

// The values a scrollbar allows, in per mille: min + k * step for k below
// count, or every whole value between min and max when the step is 1.
struct CScrollRange
{
    CScrollRange() = default;
    CScrollRange(int first, int last, int steps);

    // The allowed value nearest to the value, the lower one on a tie.
    int Snap(int value) const;
    int Remainder(int value) const;

    int min = 0;
    int max = 0;
    int step = 0;
    int count = 1;
};
