#pragma once

#include "source/script/valuetriggers.h"

class CCountry;
class CFaction;

// One yes/no keyword of the scope's own country's standing.
struct CStandingStateKeyword
{
    const char* className;
    bool (*read)(const CCountry& country);
    // The key of a line showing the state holds, and the one showing it
    // does not.
    const char* key;
    const char* notKey;
    // The line ends with a line break.
    bool endsLine;
};

// The state of the scope's own country equals the value; a scope without a
// country fails.
class CStandingStateTrigger final : public CBoolTrigger
{
public:
    explicit CStandingStateTrigger(const CStandingStateKeyword& keyword) : m_keyword(keyword) {}

    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return m_keyword.className; }

private:
    const CStandingStateKeyword& m_keyword;
};

// One count of the scope's own country.
struct CStandingCountKeyword
{
    const char* className;
    int (*read)(const CCountry& country);
    const char* key;
    const char* negatedKey;
    // The value as the variable $VAL$ of the key's text; else after it.
    bool asVariable;
};

// A count of the scope's own country is at least the value; a scope
// without a country fails.
class CStandingCountTrigger final : public CIntTrigger
{
public:
    explicit CStandingCountTrigger(const CStandingCountKeyword& keyword) : m_keyword(keyword) {}

    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return m_keyword.className; }

private:
    const CStandingCountKeyword& m_keyword;
};

// "is_threatend": some neighbour threatens the scope's own country at
// least as much as the value.
class CIsThreatendTrigger final : public CValueTrigger
{
public:
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CIsThreatendTrigger"; }
};

// "faction_progress": the progress of the scope's own country's faction, in
// percent, is at least the value.
class CFactionProgressTrigger final : public CValueTrigger
{
public:
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CFactionProgressTrigger"; }
};

// "faction": the scope's own country is in the faction of the tag, written
// in its exact case; an unknown tag stands for no faction.
class CFactionTrigger final : public CTrigger
{
public:
    void HandleValue(const CToken& value) override;
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CFactionTrigger"; }

private:
    CFaction* m_faction = nullptr;
};

// The trigger of the class name, or none when no standing state or count
// keyword makes that class.
CTrigger* MakeCountryStandingTrigger(const char* className);
