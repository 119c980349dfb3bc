/*
 * Pieces that a text template joins into its output: fixed text, grammar words and references to
 * variables or other keys. References keep only names and look up their values in each Render, so
 * one parsed template serves changing variables. The request carries the wanted grammatical form
 * and language.
 */
#pragma once

#include "morvanelib/core/string.h"
#include "morvanelib/text/grammartags.h"

#include <memory>

class CTextDatabase;
class CTextVariables;

// One piece of a parsed text template.
class CTextPart
{
public:
    virtual ~CTextPart() = default;
    // Templates hold their parts by unique_ptr, so copying a template needs this to duplicate
    // them.
    virtual std::unique_ptr<CTextPart> Clone() const = 0;
    virtual CString Render(const CTextVariables& variables, const CGrammarTags& request) const = 0;
    virtual CGrammarTags GetTags() const;
};

class CTextLiteral : public CTextPart
{
public:
    explicit CTextLiteral(const CString& text);
    std::unique_ptr<CTextPart> Clone() const override;
    CString Render(const CTextVariables& variables, const CGrammarTags& request) const override;

private:
    CString m_text;
};

// A word written with the grammatical form it stands in.
class CTextGrammarWord : public CTextLiteral
{
public:
    CTextGrammarWord(const CString& word, const CGrammarTags& tags);
    std::unique_ptr<CTextPart> Clone() const override;
    CGrammarTags GetTags() const override;

private:
    CGrammarTags m_tags;
};

class CTextVariableRef : public CTextPart
{
public:
    explicit CTextVariableRef(const CString& name);
    std::unique_ptr<CTextPart> Clone() const override;
    CString Render(const CTextVariables& variables, const CGrammarTags& request) const override;

private:
    CString m_name;
};

class CTextFormattedRef : public CTextPart
{
public:
    CTextFormattedRef(const CString& name, const CString& format);
    std::unique_ptr<CTextPart> Clone() const override;
    CString Render(const CTextVariables& variables, const CGrammarTags& request) const override;

private:
    CString m_name;
    CString m_format;
};

// Another key's text, in the grammatical form of a variable.
class CTextAgreementRef : public CTextPart
{
public:
    CTextAgreementRef(CTextDatabase* database, const CString& key, const CString& variable);
    std::unique_ptr<CTextPart> Clone() const override;
    // Number, case and gender come from the variable, the language from the request.
    CString Render(const CTextVariables& variables, const CGrammarTags& request) const override;

private:
    // Not owned; each Render calls FindOrAdd on it, so it must outlive the part.
    CTextDatabase* m_database;
    CString m_key;
    CString m_variable;
};

// A format that does not begin with "%" yields a literal error text, not null.
std::unique_ptr<CTextPart> ParseVariableFormat(const CString& name, const CString& format);
// With the value 5, "%d%%" gives "5%"; "%5d" is refused and gives "Unknown format: %5d".
CString FormatVariable(const CTextVariables& variables, const CString& name, const CString& format,
                       const CGrammarTags& request);
