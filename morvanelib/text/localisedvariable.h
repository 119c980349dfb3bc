/*
 * Declares the common interface of values inserted into texts and its string, integer and text
 * versions. Rendering code works through the base class alone: it finds a value by name, asks for
 * its form and takes its text or number.
 */
#pragma once

#include "morvanelib/core/string.h"
#include "morvanelib/text/grammartags.h"
#include "morvanelib/text/internationalizedtext.h"

#include <memory>

// A named value that a caller adds to a text before rendering it.
class CLocalisedVariable
{
public:
    explicit CLocalisedVariable(const CString& name);
    // Virtual, because variables are owned and destroyed through pointers to the base class.
    virtual ~CLocalisedVariable() = default;
    // Copies a variable whose concrete class the caller does not know; the caller owns the result.
    virtual std::unique_ptr<CLocalisedVariable> Clone() const = 0;
    // The grammatical form of the value, which agreement references follow.
    virtual CGrammarTags GetTags(const CGrammarTags& request) const = 0;
    // The request gives the wanted form; only a nested text makes use of it.
    virtual CString Render(const CGrammarTags& request) const = 0;
    virtual int GetInt() const = 0;

    const CString& GetName() const;

private:
    CString m_name;
};

class CLocalisedStringVariable : public CLocalisedVariable
{
public:
    CLocalisedStringVariable(const CString& name, const CString& value);
    std::unique_ptr<CLocalisedVariable> Clone() const override;
    CGrammarTags GetTags(const CGrammarTags& request) const override;
    CString Render(const CGrammarTags& request) const override;
    int GetInt() const override;

private:
    CString m_value;
};

class CLocalisedIntVariable : public CLocalisedVariable
{
public:
    CLocalisedIntVariable(const CString& name, int value);
    std::unique_ptr<CLocalisedVariable> Clone() const override;
    CGrammarTags GetTags(const CGrammarTags& request) const override;
    CString Render(const CGrammarTags& request) const override;
    int GetInt() const override;

private:
    int m_value;
};

class CLocalisedTextVariable : public CLocalisedVariable
{
public:
    CLocalisedTextVariable(const CString& name, const CInternationalizedText& value);
    std::unique_ptr<CLocalisedVariable> Clone() const override;
    CGrammarTags GetTags(const CGrammarTags& request) const override;
    CString Render(const CGrammarTags& request) const override;
    int GetInt() const override;

private:
    // Held by value, but it still points to an entry of the text database, which must outlive this
    // variable.
    CInternationalizedText m_value;
};
