/*
 * Converts packed ARGB colours to texel bytes in the order blue, green, red, alpha, and computes
 * texel offsets, border entries and blended fog values from its arguments alone.
 */
#include "source/render/mapmodetexels.h"

namespace
{
constexpr float kSelectionTint = 0.1f;

std::uint8_t ToByte(float component)
{
    // Cuts off the fraction, so 0.5 gives 127; components must lie within 0 to 1.
    return static_cast<std::uint8_t>(component * 255.0f);
}

float ToComponent(std::uint32_t argb, int shift)
{
    return static_cast<float>(argb >> shift & 0xFF) / 255.0f;
}
} // namespace

CTexelBytes ProcessMapModeColor(std::uint32_t argb, bool selected, int mapModeWord)
{
    float red = ToComponent(argb, 16);
    float green = ToComponent(argb, 8);
    float blue = ToComponent(argb, 0);
    float alpha = ToComponent(argb, 24);
    // In this case green only carries the selection mark: its old value is dropped, while red and
    // blue pass through.
    if (mapModeWord == 0)
    {
        green = selected ? kSelectionTint : 0.0f;
        alpha = 1.0f;
    }
    else if (selected)
    {
        red = std::min(red + kSelectionTint, 1.0f);
        green = std::min(green + kSelectionTint, 1.0f);
        blue = std::min(blue + kSelectionTint, 1.0f);
        alpha = 1.0f;
    }
    return {ToByte(blue), ToByte(green), ToByte(red), ToByte(alpha)};
}

CTexelBytes ToTexelBytes(std::uint32_t argb)
{
    // The low byte comes first: 0x11223344 becomes 44, 33, 22, 11.
    return {static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 8),
            static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 24)};
}

std::size_t GetColorTexelOffset(int provinceId)
{
    return static_cast<std::size_t>(provinceId) * 4;
}

std::size_t GetBorderTexelOffset(int provinceId, int entry)
{
    return (static_cast<std::size_t>(provinceId) * kBorderEntriesPerProvince + entry) * 4;
}

std::uint32_t GetNeighbourEntryColor(bool sameController)
{
    return sameController ? 0x000000FFu : 0x400000FFu;
}

std::uint32_t GetBorderKeyEntryColor(int valueA, int valueC, int valueD)
{
    // Only the low byte is kept: 5 gives 40, but 32 gives 256 and wraps to 0.
    const auto channel = [](int value) { return static_cast<std::uint32_t>(value * 8) & 0xFF; };
    return channel(valueA) << 24 | channel(valueC) << 16 | channel(valueD) << 8;
}

std::uint8_t BlendFogSamples(int topLeft, int topRight, int bottomLeft, int bottomRight, float fx, float fy)
{
    const float top = static_cast<float>(topLeft) + static_cast<float>(topRight - topLeft) * fx;
    const float bottom = static_cast<float>(bottomLeft) + static_cast<float>(bottomRight - bottomLeft) * fx;
    // With samples 0, 1 above 1, 1 and both fractions 0.5, the rows give 0.5 and 1, the blend 0.75
    // and the byte 191.
    return static_cast<std::uint8_t>((top + (bottom - top) * fy) * 255.0f);
}
