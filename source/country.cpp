/*
 * Saves and loads a country's manpower as a fixed-point number and its capital as an integer;
 * WriteFields and ReadField must agree on key and type.
 */
#include "source/country.h"

#include "morvanelib/tokenreader.h"
#include "morvanelib/tokenwriter.h"

namespace
{

constexpr int kKeywordManpower = 431;
constexpr int kKeywordCapital = 446;

} // namespace

void CCountry::WriteFields(CTokenWriter& writer)
{
    writer.WriteFixedPoint(kKeywordManpower, m_manpower);
    writer.WriteInt(kKeywordCapital, m_capital);
}

void CCountry::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordManpower:
        reader.ReadFixedPoint(m_manpower);
        break;
    case kKeywordCapital:
        reader.ReadInt(m_capital);
        break;
    default:
        // Without this the reader would still stand before the unknown key's value.
        reader.SkipValue();
        break;
    }
}

void CCountry::Reset()
{
    m_capital = 0;
    m_manpower = CFixedPoint();
}
