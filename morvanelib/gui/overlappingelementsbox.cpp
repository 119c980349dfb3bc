/*
 * Computes the x offsets of a row from numbers alone, touching no widget.
 */
#include "morvanelib/gui/overlappingelementsbox.h"

#include <algorithm>

namespace
{
constexpr int kFormatCentre = 0;
constexpr int kFormatRight = 1;
} // namespace

std::vector<short> LayOutOverlappingRow(int width, int count, int elementWidth, int spacing, int format)
{
    // Also keeps the division by count below from dividing by zero.
    if (count <= 0)
        return {};
    // Width 400, four elements of 40, spacing 5: min(45, 360 / 4) is 45, the extent 180, the
    // centred start 110.
    const float step = std::min(static_cast<float>(elementWidth + spacing),
                                static_cast<float>(width - elementWidth) / static_cast<float>(count));
    const int extent = static_cast<int>(step * static_cast<float>(count) + 0.5f);
    int start = 0;
    if (format == kFormatCentre)
        start = static_cast<int>(static_cast<float>(width / 2) - 0.5f * static_cast<float>(extent));
    else if (format == kFormatRight)
        start = width - extent;
    std::vector<short> offsets;
    offsets.reserve(static_cast<std::size_t>(count));
    // Each offset is rounded from index * step, so rounding errors do not add up along the row.
    for (int index = 0; index < count; ++index)
        offsets.push_back(static_cast<short>(static_cast<int>(static_cast<float>(index) * step + 0.5f) + start));
    return offsets;
}
