#include "morvanelib/tokens/color.h"

#include <climits>

#include "morvanelib/tokens/lexer.h"
#include "morvanelib/tokens/token.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

namespace {

// The float nearest 0.999, compared strictly.
constexpr float kWhiteBound = 0.999f;

// Truncation toward zero. Out of the int range, and for NaN, the answer is
// INT_MIN, as the processor's own conversion gives, instead of undefined
// behaviour.
int Truncate(float value)
{
    if (!(value >= -2147483648.0f && value < 2147483648.0f))
        return INT_MIN;
    return static_cast<int>(value);
}

std::uint32_t ShiftLeft(std::uint32_t value, int bits)
{
    return bits >= 0 && bits < 32 ? value << bits : 0;
}

std::uint32_t Field(float component, int bits)
{
    const float maximum = static_cast<float>(bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1);
    return static_cast<std::uint32_t>(Truncate(component * maximum));
}

void WriteComponent(CTokenWriter& writer, float component)
{
    writer.WriteIntValue(Truncate(component * 255.0f));
    writer.WriteTokenId(kTokenSpace);
}

// One number of the block: a fraction from 0 to 1, 255ths above 1.
void ReadComponent(CTokenReader& reader, float& component)
{
    const CToken& token = reader.GetLexer()->GetToken();
    if (token.type != kTokenNumber)
        reader.SetMalformed();
    float value;
    if (token.GetFloat(value))
        component = value > 1.0f ? value / 255.0f : value;
}

} // namespace

CColor::CColor(float r, float g, float b, float a)
{
    Set(r, g, b, a);
}

void CColor::Set(float r, float g, float b, float a)
{
    m_r = r;
    m_g = g;
    m_b = b;
    m_a = a;
    UpdateWhite();
}

std::uint32_t CColor::ToARGB() const
{
    const auto byte = [](float component) { return static_cast<std::uint32_t>(Truncate(component * 255.0f)) & 0xFF; };
    const std::uint32_t alpha = static_cast<std::uint32_t>(Truncate(m_a * 255.0f));
    return (alpha << 24) | (byte(m_r) << 16) | (byte(m_g) << 8) | byte(m_b);
}

// Only the components change: the white flag, which renderers read to skip
// tinting, keeps its value.
void CColor::FromARGB(std::uint32_t argb)
{
    const auto fraction = [](std::uint32_t byte) { return static_cast<float>(byte & 0xFF) / 255.0f; };
    m_r = fraction(argb >> 16);
    m_g = fraction(argb >> 8);
    m_b = fraction(argb);
    m_a = fraction(argb >> 24);
}

std::uint32_t CColor::PackBits(int blueBits, int greenBits, int redBits, int alphaBits) const
{
    return Field(m_b, blueBits) + ShiftLeft(Field(m_g, greenBits), blueBits)
        + ShiftLeft(Field(m_r, redBits), blueBits + greenBits)
        + ShiftLeft(Field(m_a, alphaBits), blueBits + greenBits + redBits);
}

// Laid out as " { 255 0 0  }" and a line break in text; the layout tokens
// drop out of the binary form, which keeps the braces and numbers.
void CColor::Write(CTokenWriter& writer)
{
    writer.WriteTokenId(kTokenSpace);
    writer.WriteTokenId(kTokenOpenBrace);
    writer.WriteTokenId(kTokenSpace);
    for (float component : {m_r, m_g, m_b})
        WriteComponent(writer, component);
    if (m_a != 1.0f)
        WriteComponent(writer, m_a);
    writer.WriteTokenId(kTokenSpace);
    writer.WriteTokenId(kTokenCloseBrace);
    writer.WriteTokenId(kTokenLineBreak);
}

void CColor::Read(CTokenReader& reader)
{
    CLexer& lexer = *reader.GetLexer();
    if (lexer.GetToken().type != kTokenOpenBrace)
        reader.SetMalformed();
    for (float* component : {&m_r, &m_g, &m_b}) {
        lexer.NextToken();
        ReadComponent(reader, *component);
    }
    m_a = 1.0f;
    lexer.NextToken();
    if (lexer.GetToken().type != kTokenCloseBrace) {
        ReadComponent(reader, m_a);
        lexer.NextToken();
    }
    UpdateWhite();
    if (lexer.GetToken().type != kTokenCloseBrace)
        reader.SetMalformed();
}

void CColor::UpdateWhite()
{
    m_white = m_r > kWhiteBound && m_g > kWhiteBound && m_b > kWhiteBound && m_a > kWhiteBound;
}
