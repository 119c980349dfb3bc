#pragma once

#include "morvanelib/core/string.h"
#include "morvanelib/text/grammartags.h"
#include "morvanelib/text/textvariables.h"

class CTextEntry;

// A localised text being built: the key's entry and the variables that the
// caller adds before rendering it. It refers to an entry of the text
// database and must not outlive that database.
class CInternationalizedText
{
public:
    explicit CInternationalizedText(CTextEntry& entry);

    void AddString(const CString& name, const CString& value);
    void AddInt(const CString& name, int value);
    void AddText(const CString& name, const CInternationalizedText& text);

    // The text in the best-fitting variant; a text of one "*" renders empty.
    CString GetString(CGrammarTags request) const;
    const CTextEntry& GetEntry() const;

private:
    CTextEntry* m_entry;
    CTextVariables m_variables;
};
