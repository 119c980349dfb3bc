/*
 * Gathers named variables for one text entry and has the entry render them. The three Add methods
 * wrap their values in variable objects of different classes, which the list owns, so the entry
 * can treat them alike.
 */
#include "morvanelib/text/internationalizedtext.h"

#include "morvanelib/text/localisedvariable.h"
#include "morvanelib/text/textentry.h"

#include <memory>

CInternationalizedText::CInternationalizedText(CTextEntry& entry) : m_entry(&entry)
{
}

void CInternationalizedText::AddString(const CString& name, const CString& value)
{
    m_variables.Add(std::make_unique<CLocalisedStringVariable>(name, value));
}

void CInternationalizedText::AddInt(const CString& name, int value)
{
    m_variables.Add(std::make_unique<CLocalisedIntVariable>(name, value));
}

void CInternationalizedText::AddText(const CString& name, const CInternationalizedText& text)
{
    m_variables.Add(std::make_unique<CLocalisedTextVariable>(name, text));
}

// The "*" test looks at the finished text, so a variable's value can produce it too.
CString CInternationalizedText::GetString(CGrammarTags request) const
{
    CString text = m_entry->Render(m_variables, request);
    return text == CString("*") ? CString() : text;
}

const CTextEntry& CInternationalizedText::GetEntry() const
{
    return *m_entry;
}
