/*
 * Divides the masked draw by 32767, so 32767 gives exactly one.
 */
#include "morvanelib/graphics/visualrandom.h"

#include <cstdlib>

namespace
{
constexpr int kFifteenBits = 0x7FFF;
} // namespace

float DrawVisualShare()
{
    return static_cast<float>(std::rand() & kFifteenBits) / static_cast<float>(kFifteenBits);
}
