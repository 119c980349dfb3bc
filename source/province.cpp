/*
 * Saves and restores a province's victory points, skipping the value of any other key so that
 * reading continues at the next one.
 */
#include "source/province.h"

#include "morvanelib/tokenreader.h"
#include "morvanelib/tokenwriter.h"
#include "source/keywords.h"

void CProvince::WriteFields(CTokenWriter& writer)
{
    writer.WriteInt(kKeywordPoints, m_points);
}

void CProvince::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordPoints)
        reader.ReadInt(m_points);
    else
        reader.SkipValue();
}
