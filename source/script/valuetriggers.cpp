/*
 * Turns the token written after a trigger's keyword into the stored value, and tests and describes
 * country tags and constant conditions. "This" and "from" are kept as flags and resolved against
 * the event scope only when a trigger is tested or described, so the flags must be checked before
 * the stored value is used.
 */
#include "source/script/valuetriggers.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/token.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/script/eventscope.h"

void CIntTrigger::HandleValue(const CToken& value)
{
    // The 0 is only a filler when a scope word was read; the flag tells it from a written 0.
    m_value = ReadScopeWord(value) ? 0 : value.GetInt();
}

void CBoolTrigger::HandleValue(const CToken& value)
{
    m_value = value.IsType(kKeywordYes);
}

void CValueTrigger::HandleValue(const CToken& value)
{
    m_value = value.GetFixedPoint();
}

void CStringTrigger::HandleValue(const CToken& value)
{
    m_value = value.text;
}

CString CStringTrigger::GetDescription(CEventScope&, bool, int)
{
    return "No ToolTip defined for String Trigger\n";
}

void CTagTrigger::HandleValue(const CToken& value)
{
    // A scope word leaves m_tag as it was, since both getters look at the flags first.
    if (!ReadScopeWord(value))
        m_tag = LookupCountryTag(value.text);
}

CCountryTag CTagTrigger::GetDirectTag(const CEventScope& scope) const
{
    if (IsThisValue())
        return scope.GetThisScope().GetOwnCountry();
    return IsFromValue() ? scope.GetThisScope().GetFromCountry() : m_tag;
}

CCountryTag CTagTrigger::GetTag(const CEventScope& scope) const
{
    // Only this case differs from GetDirectTag; FROM and a written tag resolve alike in both.
    if (IsThisValue())
        return scope.GetCountry();
    return IsFromValue() ? scope.GetThisScope().GetFromCountry() : m_tag;
}

bool CTagTrigger::IsTrue(CEventScope& scope)
{
    // Compares tags alone, without looking up a country.
    return scope.GetOwnCountry() == GetDirectTag(scope);
}

CString CTagTrigger::GetDescription(CEventScope& scope, bool negated, int)
{
    const CString text = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), negated ? "IS_NOT" : "IS");
    return text + kColourNeutral + GetDirectTag(scope).GetName() + kColourEnd + "\n";
}

CString CAlwaysTrigger::GetDescription(CEventScope&, bool negated, int)
{
    // Yes when negated and no when not negated both read as false; the other two pairs read as
    // true.
    const char* key = negated == m_value ? "ALWAYS_FALSE" : "ALWAYS_TRUE";
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key) + "\n";
}
