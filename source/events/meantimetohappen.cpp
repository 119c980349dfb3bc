/*
 * Turns a scripted time in days, with its conditional modifiers, into a chance or a weight.
 * Reading fills the base and a list of modifiers, each a trigger with a factor. GetChance and
 * Calculate both start from the base and multiply in the factors whose trigger holds, in the order
 * read. The first works in floats and gives a probability, the second in whole thousandths and
 * gives a weight.
 */
#include "source/events/meantimetohappen.h"

#include <cstdint>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/events/portablemath.h"

namespace
{

float RoundedLog(float value)
{
    // The result is cut to float at once, so that each step of GetChance carries the same
    // precision.
    return static_cast<float>(PortableLog(value));
}

float RoundedExp(float value)
{
    return static_cast<float>(PortableExp(value));
}

} // namespace

void CMTTHModifier::ReadField(CTokenReader& reader, int key)
{
    // Every other key is a condition, and belongs to the trigger this class extends.
    if (key == kKeywordFactor)
        reader.ReadFixedPoint(m_factor);
    else
        CAndTrigger::ReadField(reader, key);
}

CMeanTimeToHappen::~CMeanTimeToHappen()
{
    for (const auto* node = m_modifiers.GetHead(); node; node = node->next)
        delete node->value;
}

void CMeanTimeToHappen::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordDays:
    case kKeywordFactor:
        // Each of these keys replaces the base instead of adding to it: months = 2 gives 60, and a
        // later days = 10 makes it 10.
        m_base = reader.GetValue().GetInt();
        break;
    case kKeywordMonths:
        m_base = reader.GetValue().GetInt() * 30;
        break;
    case kKeywordYears:
        m_base = reader.GetValue().GetInt() * 365;
        break;
    case kKeywordModifier:
        if (ExpectBlock(reader)) {
            auto* modifier = new CMTTHModifier;
            // The list owns the modifier from here on; the destructor deletes it.
            m_modifiers.AddTail(modifier);
            reader.ReadObject(modifier);
        }
        break;
    default:
        CLogStream(__FILE__, __LINE__, LOG_ERROR)
            << "unknown command '" << reader.GetKey().text << "' for MTTH in file " << reader.GetFileName()
            << " - line " << reader.GetLineNumber() << "\n";
        reader.SkipValue();
        break;
    }
}

float CMeanTimeToHappen::GetChance(CEventScope& scope, int days)
{
    float meanDays = static_cast<float>(m_base);
    for (const auto* node = m_modifiers.GetHead(); node; node = node->next) {
        if (node->value->IsTrue(scope)) {
            const float factor = static_cast<float>(node->value->GetFactor().GetRaw() / 1000.0);
            meanDays = factor * meanDays;
        }
    }
    // Zero or less means the event is certain, and the test also catches a value that is not a
    // number. It keeps the division below from a zero divisor.
    if (!(meanDays > 0.0f))
        return 1.0f;
    // The days work as a half-life: after that many days the chance is one half. For 100 days,
    // stay is exp(ln 0.5 / 100), about 0.9931, so one day gives about 0.0069 and 30 days about
    // 0.188. The steps are rounded one by one; merging them can change the last digits, and with
    // them a close roll.
    float stay = RoundedLog(0.5f);
    stay = stay / meanDays;
    stay = RoundedExp(stay);
    const float daily = 1.0f - stay;
    float none = 1.0f - daily;
    none = RoundedLog(none);
    none = none * static_cast<float>(days);
    none = RoundedExp(none);
    return 1.0f - none;
}

void CAIMTTHChance::ReadField(CTokenReader& reader, int key)
{
    // Here the key is a separate multiplier for GetWeight and does not set the base, as it does in
    // the parent class.
    if (key == kKeywordFactor)
        reader.ReadFloat(m_factor);
    else
        CMeanTimeToHappen::ReadField(reader, key);
}

CFixedPoint CMeanTimeToHappen::Calculate(CEventScope& scope) const
{
    auto weight = static_cast<std::int32_t>(static_cast<std::int64_t>(GetBase()) * 1000);
    for (const auto* node = GetModifiers().GetHead(); node; node = node->next) {
        if (node->value->IsTrue(scope)) {
            // Multiplied in 64 bits, then cut to whole thousandths. A base of 1 with three factors
            // of 0.333 goes 1000, 333, 110, 36. The weight itself must fit 32 bits, so it has to
            // stay below about 2.1 million.
            const std::int64_t product = static_cast<std::int64_t>(weight) * node->value->GetFactor().GetRaw();
            weight = static_cast<std::int32_t>(product / 1000);
        }
    }
    CFixedPoint result;
    result.SetRaw(weight);
    return result;
}

float CAIMTTHChance::GetWeight(CEventScope& scope)
{
    // Back from thousandths: a raw 150000 is 150, and a factor of 2 makes the weight 300.
    const float thousandths = static_cast<float>(Calculate(scope).GetRaw() / 1000.0);
    return thousandths * m_factor;
}
