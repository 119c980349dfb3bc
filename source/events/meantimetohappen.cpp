#include "source/events/meantimetohappen.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"

void CMTTHModifier::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordFactor)
        reader.ReadFixedPoint(m_factor);
    else
        CAndTrigger::ReadField(reader, key);
}

CMeanTimeToHappen::~CMeanTimeToHappen()
{
    m_modifiers.DeleteAll();
}

void CMeanTimeToHappen::ReadField(CTokenReader& reader, int key)
{
    // A fraction in the base is cut to its integer part.
    const int number = CString(reader.GetValue().text).ToInt();
    switch (key) {
    case kKeywordFactor:
    case kKeywordDays:
        m_base = number;
        return;
    case kKeywordMonths:
        m_base = number * 30;
        return;
    case kKeywordYears:
        m_base = number * 365;
        return;
    case kKeywordModifier: {
        CMTTHModifier* modifier = new CMTTHModifier;
        m_modifiers.AddTail(modifier);
        reader.ReadObject(modifier);
        return;
    }
    default:
        LogDataError(reader, CString("Unexpected key ") + reader.GetKey().text + " in a mean time to happen");
        reader.SkipValue();
    }
}

CFixedPoint CMeanTimeToHappen::Calculate(CEventScope& scope) const
{
    CFixedPoint value(m_base);
    for (const auto* node = m_modifiers.GetHead(); node; node = node->next) {
        if (node->value->IsTrue(scope))
            value = value * node->value->GetFactor();
    }
    return value;
}
