#pragma once

#include "source/script/valuetriggers.h"

class CCountry;

// How a diplomacy condition finds the other country of its test.
enum ELinkTarget
{
    kTargetStandard,  // THIS: the THIS scope's country, else its province's owner
    kTargetDirect,    // THIS: the THIS scope's own country as it stands
    kTargetLiteral,   // only the tag as written
};

// How a diplomacy condition's line names the two countries.
enum ELinkLine
{
    kLineKeyThenTarget,  // the key's text, then the other country
    kLineTargetThenKey,  // the other country, then the key's text
    kLineBothVariables,  // the key's text with $COUNTRY$ and $TARGET_COUNTRY$
};

// One keyword that tests how the scope's own country stands towards another.
struct CCountryLinkKeyword
{
    const char* className;
    // The scope's country towards the other.
    bool (*test)(const CCountry& country, const CCountryTag& target);
    ELinkTarget target;
    const char* key;
    const char* negatedKey;
    ELinkLine line;
};

// A link of the scope's own country to the country of the value; a scope
// without a country fails. One class serves every such keyword; its row
// tells which.
class CCountryLinkTrigger : public CTagTrigger
{
public:
    explicit CCountryLinkTrigger(const CCountryLinkKeyword& keyword) : m_keyword(keyword) {}

    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return m_keyword.className; }

protected:
    CCountryTag GetTarget(const CEventScope& scope) const;

private:
    const CCountryLinkKeyword& m_keyword;
};

// "war_with": antagonizes the other side of a war it asks for.
class CWarWithTrigger final : public CCountryLinkTrigger
{
public:
    CWarWithTrigger();
    void AddAIGoals(CAIStrategy* strategy, CEventScope& scope, bool negated, int weight) override;
};

// "alliance_with": befriends the other side of an alliance it asks for.
class CAllianceWithTrigger final : public CCountryLinkTrigger
{
public:
    CAllianceWithTrigger();
    void AddAIGoals(CAIStrategy* strategy, CEventScope& scope, bool negated, int weight) override;
};

// "vassal_of": the AI country named as overlord wants the scope's country as
// its vassal.
class CVassalOfTrigger final : public CCountryLinkTrigger
{
public:
    CVassalOfTrigger();
    void AddAIGoals(CAIStrategy* strategy, CEventScope& scope, bool negated, int weight) override;
};

// "threat = { which = .. value = .. }": the threat the scope's country feels
// from the other is at least the value, in whole points.
class CThreatTrigger final : public CTagTrigger
{
public:
    void HandleToken(CTokenReader& reader, int key) override;
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CThreatTrigger"; }

private:
    int m_value = 0;
};

// "relation = { who = .. value = .. }": the relation value towards the other
// is at least the value. THIS and FROM without a country take the
// controller of the THIS scope's province or FROM province.
class CRelationTrigger final : public CTagTrigger
{
public:
    void HandleToken(CTokenReader& reader, int key) override;
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    void AddAIGoals(CAIStrategy* strategy, CEventScope& scope, bool negated, int weight) override;
    const char* GetClassName() const override { return "CRelationTrigger"; }

private:
    CCountryTag GetTarget(const CEventScope& scope) const;

    int m_value = 0;
};

// "exists": a tag's country owns a province; "yes" or "no" (any other word
// that is no tag reads as "no") compares whether the scope's country does.
class CExistsTrigger final : public CTrigger
{
public:
    void HandleValue(const CToken& value) override;
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    // Negated, a country that exists is one to fight.
    void AddAIGoals(CAIStrategy* strategy, CEventScope& scope, bool negated, int weight) override;
    const char* GetClassName() const override { return "CExistsTrigger"; }

private:
    bool m_value = false;
    CCountryTag m_tag;
};

// The trigger of the class name, or none when no link keyword without AI
// goals makes that class.
CTrigger* MakeCountryLinkTrigger(const char* className);
