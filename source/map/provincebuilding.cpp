/*
 * Keeps the level and size of a building in a province, and saves and loads them as two bare
 * numbers. No keys are written, so the writer and reader must agree on the order.
 */
#include "source/map/provincebuilding.h"

#include "morvanelib/tokens/token.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/map/building.h"
#include "source/map/province.h"

CProvinceBuilding::CProvinceBuilding(CBuilding* building, CProvince* province)
    : CModifierEntry(CFixedPoint(), building->type), m_building(building), m_province(province)
{
}

void CProvinceBuilding::WriteFields(CTokenWriter& writer)
{
    writer.WriteIndent();
    for (const CFixedPoint value : {m_level, m_size}) {
        CToken token;
        writer.WriteToken(token.SetFixedPoint(value));
        writer.WriteTokenId(kTokenSpace);
    }
}

void CProvinceBuilding::Read(CTokenReader& reader)
{
    // The level, then the size; values past them are read and dropped.
    int index = 0;
    // Goes through SetSize so that loading a different size also advances the stamp.
    reader.ReadEachFixedPoint([&](CFixedPoint value) {
        if (index == 0)
            m_level = value;
        else if (index == 1)
            SetSize(value);
        ++index;
    });
}

void CProvinceBuilding::SetSize(CFixedPoint size)
{
    // Setting the same size again leaves the stamp alone.
    if (size != m_size)
        AdvanceAreaAndPortStamp();
    m_size = size;
}

void CProvinceBuilding::Damage(CFixedPoint amount)
{
    m_level -= amount;
    // Damage of 3 on level 2 leaves 0; size is untouched.
    if (m_level < CFixedPoint())
        m_level = CFixedPoint();
}
