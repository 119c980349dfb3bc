/*
 * Implements the three kinds of values that can be put into a text: strings, integers and other
 * localised texts. Each one answers with its grammatical form, its displayed text and its integer
 * value. Strings and integers ignore the requested form, while a nested text passes it on to its
 * own entry.
 */
#include "morvanelib/text/localisedvariable.h"

#include "morvanelib/text/textentry.h"

CLocalisedVariable::CLocalisedVariable(const CString& name) : m_name(name)
{
}

const CString& CLocalisedVariable::GetName() const
{
    return m_name;
}

CLocalisedStringVariable::CLocalisedStringVariable(const CString& name, const CString& value)
    : CLocalisedVariable(name), m_value(value)
{
}

std::unique_ptr<CLocalisedVariable> CLocalisedStringVariable::Clone() const
{
    return std::make_unique<CLocalisedStringVariable>(*this);
}

// A plain string carries no grammar, so it counts as singular, subject, masculine and of any
// language.
CGrammarTags CLocalisedStringVariable::GetTags(const CGrammarTags&) const
{
    return CGrammarTags();
}

CString CLocalisedStringVariable::Render(const CGrammarTags&) const
{
    return m_value;
}

int CLocalisedStringVariable::GetInt() const
{
    return m_value.ToInt();
}

CLocalisedIntVariable::CLocalisedIntVariable(const CString& name, int value)
    : CLocalisedVariable(name), m_value(value)
{
}

std::unique_ptr<CLocalisedVariable> CLocalisedIntVariable::Clone() const
{
    return std::make_unique<CLocalisedIntVariable>(*this);
}

// Only the value 1 is singular; zero and negative counts read as plural.
CGrammarTags CLocalisedIntVariable::GetTags(const CGrammarTags&) const
{
    // Case, gender and language keep their defaults; a value of 5 gives number 1.
    CGrammarTags tags;
    tags.m_number = m_value == 1 ? 0 : 1;
    return tags;
}

CString CLocalisedIntVariable::Render(const CGrammarTags&) const
{
    return CString::FromInt(m_value);
}

int CLocalisedIntVariable::GetInt() const
{
    return m_value;
}

CLocalisedTextVariable::CLocalisedTextVariable(const CString& name, const CInternationalizedText& value)
    : CLocalisedVariable(name), m_value(value)
{
}

std::unique_ptr<CLocalisedVariable> CLocalisedTextVariable::Clone() const
{
    return std::make_unique<CLocalisedTextVariable>(*this);
}

// Asks the entry for the variant that suits the request, so that other words can agree with the
// nested text, for instance with its gender.
CGrammarTags CLocalisedTextVariable::GetTags(const CGrammarTags& request) const
{
    return m_value.GetEntry().SelectVariant(request).GetTags();
}

CString CLocalisedTextVariable::Render(const CGrammarTags& request) const
{
    return m_value.GetString(request);
}

// A nested text has no numeric value.
int CLocalisedTextVariable::GetInt() const
{
    return 0;
}
