#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"
#include "source/country/countrytag.h"
#include "source/script/trigger.h"

// The value kinds of keyword triggers: each reads the one value written
// after its keyword; the keyword's class tests and describes it.

// A whole number; "this" and "from" set their flag and read as 0, a text
// that is no number as 0.
class CIntTrigger : public CTrigger
{
public:
    void HandleValue(const CToken& value) override;
    int GetValue() const { return m_value; }

protected:
    int m_value = 0;
};

// Only the keyword "yes" is true.
class CBoolTrigger : public CTrigger
{
public:
    void HandleValue(const CToken& value) override;
    bool GetValue() const { return m_value; }

protected:
    bool m_value = false;
};

// A fixed-point number: "0.5" is 500.
class CValueTrigger : public CTrigger
{
public:
    void HandleValue(const CToken& value) override;
    CFixedPoint GetValue() const { return m_value; }

protected:
    CFixedPoint m_value;
};

// A name as written.
class CStringTrigger : public CTrigger
{
public:
    void HandleValue(const CToken& value) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const CString& GetValue() const { return m_value; }

protected:
    CString m_value;
};

// A country: a tag, or "this" or "from"; a word that is no tag is the null
// tag. As the keyword "tag" it holds when the scope's own country is that
// country.
class CTagTrigger : public CTrigger
{
public:
    void HandleValue(const CToken& value) override;
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CTagTrigger"; }

    const CCountryTag& GetStoredTag() const { return m_tag; }

protected:
    // THIS and FROM taken from the THIS scope as they stand, without the
    // owner of its province.
    CCountryTag GetDirectTag(const CEventScope& scope) const;
    // THIS as the THIS scope's country, else its province's owner; FROM as
    // the THIS scope's FROM country.
    CCountryTag GetTag(const CEventScope& scope) const;

private:
    CCountryTag m_tag;
};

// "always": holds when its value is yes.
class CAlwaysTrigger : public CBoolTrigger
{
public:
    bool IsTrue(CEventScope&) override { return m_value; }
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CAlwaysTrigger"; }
};
