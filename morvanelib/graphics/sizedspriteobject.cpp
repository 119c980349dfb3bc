/*
 * Splits a packed size: 0x00200040 gives width 64 and height 32.
 */
#include "morvanelib/graphics/sizedspriteobject.h"

CPoint<short> UnpackSizeParameter(int value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    return {static_cast<short>(bits & 0xffffu), static_cast<short>(bits >> 16)};
}
