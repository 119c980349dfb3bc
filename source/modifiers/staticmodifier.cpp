/*
 * Gives static modifiers their texts and lets triggered ones read and test a condition. The
 * trigger block read from a data file fills m_condition, which IsActive later evaluates for one
 * country at a time.
 */
#include "source/modifiers/staticmodifier.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/common/localisedtext.h"
#include "source/country/countrytag.h"
#include "source/script/eventscope.h"

CStaticModifier& CStaticModifier::operator=(const CStaticModifier& other)
{
    // Keeps CopyValues from being run with the object as its own source.
    if (this != &other) {
        CopyValues(other);
        m_name = other.m_name;
    }
    return *this;
}

CString CStaticModifier::GetName() const
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), m_name);
}

CString CStaticModifier::GetDescriptionText() const
{
    // A modifier named "x" takes its description from the key "desc_x".
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "desc_" + m_name);
}

void CTriggeredModifier::ReadField(CTokenReader& reader, int key)
{
    if (key != kKeywordTrigger)
        CModifier::ReadField(reader, key);
    else if (ExpectBlock(reader))
        reader.ReadObject(&m_condition);
}

bool CTriggeredModifier::IsActive(const CCountryTag& country)
{
    // A fresh scope for each call keeps one country's test from carrying over into the next.
    CEventScope scope(0);
    scope.SetCountry(country);
    return m_condition.IsTrue(scope);
}
