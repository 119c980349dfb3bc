/*
 * Reads the four changes one key at a time and combines them value by value, in place. For an
 * average, sum with Add and Divide once, so that truncation happens once.
 */
#include "source/units/unitadjuster.h"

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

void CUnitAdjuster::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordAttack:
        reader.ReadFixedPoint(m_attack);
        break;
    case kKeywordDefence:
        reader.ReadFixedPoint(m_defence);
        break;
    case kKeywordMovement:
        reader.ReadFixedPoint(m_movement);
        break;
    case kKeywordAttrition:
        reader.ReadFixedPoint(m_attrition);
        break;
    default:
        // The value is skipped too, or the reader would take it for the next key.
        CLogStream(__FILE__, __LINE__, LOG_ERROR)
            << "unknown key '" << reader.GetKey().text << "' in file " << reader.GetFileName() << "\n";
        reader.SkipValue();
        break;
    }
}

void CUnitAdjuster::Add(const CUnitAdjuster& other)
{
    m_attack += other.m_attack;
    m_defence += other.m_defence;
    m_movement += other.m_movement;
    m_attrition += other.m_attrition;
}

void CUnitAdjuster::Scale(CFixedPoint factor)
{
    m_attack *= factor;
    m_defence *= factor;
    m_movement *= factor;
    m_attrition *= factor;
}

// By 3, 1 and 2 smallest steps would each truncate to 0, while their sum gives 1. The divisor must
// not be 0.
void CUnitAdjuster::Divide(CFixedPoint divisor)
{
    m_attack /= divisor;
    m_defence /= divisor;
    m_movement /= divisor;
    m_attrition /= divisor;
}
