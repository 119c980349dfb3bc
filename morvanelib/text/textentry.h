#pragma once

#include "morvanelib/core/string.h"
#include "morvanelib/text/grammartags.h"
#include "morvanelib/text/texttemplate.h"

#include <vector>

class CTextDatabase;
class CTextVariables;

// One grammatical form of a key's text.
struct CTextVariant
{
    CGrammarTags m_tags;
    CTextTemplate m_template;
};

// The text of one key: its variants in the order they were added.
class CTextEntry
{
public:
    explicit CTextEntry(CTextDatabase* database);

    // Splits a loaded text into its variants, each in the given language.
    void SetText(const CString& text, int language);
    void AddVariant(const CString& templateText, const CGrammarTags& tags);
    const CTextTemplate& SelectVariant(const CGrammarTags& request) const;
    CString Render(const CTextVariables& variables, const CGrammarTags& request) const;
    int GetHighestLanguage() const;
    bool HasVariants() const;

private:
    CTextDatabase* m_database;
    std::vector<CTextVariant> m_variants;
};
