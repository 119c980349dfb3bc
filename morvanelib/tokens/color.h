/*
 * Holds a colour as four floats beside a cached white flag, and converts it to packed integers and
 * to and from tokens. Set and Read refresh the flag through UpdateWhite once the components are in
 * place.
 */
#pragma once

#include <cstdint>

#include "morvanelib/tokens/persistent.h"

// A colour of four single-precision components, written in the text format as
// a brace block of 0-255 integers.
class CColor : public CPersistent
{
public:
    struct RGBA
    {
        float r;
        float g;
        float b;
        float a;
    };

    CColor() = default;
    CColor(float r, float g, float b, float a);

    void Set(float r, float g, float b, float a);

    float GetRed() const { return m_r; }
    float GetGreen() const { return m_g; }
    float GetBlue() const { return m_b; }
    float GetAlpha() const { return m_a; }
    RGBA GetRGBA() const { return {m_r, m_g, m_b, m_a}; }
    bool IsWhite() const { return m_white; }

    uint32_t ToARGB() const;
    void FromARGB(uint32_t argb);
    // Blue takes the lowest bits: widths 5, 6, 5, 0 put green at bit 5 and red at bit 11, so white
    // packs to 0xFFFF.
    uint32_t PackBits(int blueBits, int greenBits, int redBits, int alphaBits) const;

    void Write(CTokenWriter& writer) override;
    void Read(CTokenReader& reader) override;

private:
    void UpdateWhite();

    float m_r = 1.0f;
    float m_g = 1.0f;
    float m_b = 1.0f;
    float m_a = 1.0f;
    // Must agree with the defaults above, as the default constructor does not call UpdateWhite.
    bool m_white = true;
};
