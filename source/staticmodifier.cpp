/*
 * Gives modifiers their display texts and copying, and lets a triggered one hold a condition
 * beside its values, tested per country.
 */
#include "source/staticmodifier.h"

#include "morvanelib/sourcelocation.h"
#include "morvanelib/tokenreader.h"
#include "source/countrytag.h"
#include "source/datafile.h"
#include "source/eventscope.h"
#include "source/keywords.h"
#include "source/localisedtext.h"

CStaticModifier& CStaticModifier::operator=(const CStaticModifier& other)
{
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

// The key is the name behind "desc_": a modifier named "shock" looks up "desc_shock".
CString CStaticModifier::GetDescriptionText() const
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "desc_" + m_name);
}

void CTriggeredModifier::ReadField(CTokenReader& reader, int key)
{
    // Only the trigger is handled here; the base class reads the other keys.
    if (key != kKeywordTrigger)
        CModifier::ReadField(reader, key);
    else if (ExpectBlock(reader))
        reader.ReadObject(&m_condition);
}

bool CTriggeredModifier::IsActive(const CCountryTag& country)
{
    CEventScope scope(nullptr, country);
    return m_condition.IsTrue(scope);
}
