#pragma once

#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"

class CAIStrategy;
class CEventScope;
struct CToken;

// A condition of a script: a tree read once from a data file and then asked,
// in a scope, whether it holds, how it reads to the player and which goals
// it gives the AI. A node owns its children, the conditions of its block.
class CTrigger : public CList<CTrigger*>, public CPersistent
{
public:
    CTrigger() = default;
    CTrigger(const CTrigger&) = delete;
    CTrigger& operator=(const CTrigger&) = delete;
    ~CTrigger() override;

    void ReadField(CTokenReader& reader, int key) override { HandleToken(reader, key); }
    // The keyword factory: makes the child the key names, keeps it and
    // reads its value or block.
    virtual void HandleToken(CTokenReader& reader, int key);
    virtual void HandleValue(const CToken&) {}
    // A single value after the key; the reader tells where bad data stands.
    virtual void ReadValue(CTokenReader& reader);

    virtual bool IsTrue(CEventScope& scope) = 0;
    // The trigger's own line; blocks have none.
    virtual CString GetDescription(CEventScope& scope, bool negated, int indent) = 0;
    // The lines of the children; a negative indent asks for a mark on each.
    virtual CString GetListDescription(CEventScope& scope, bool negated, int indent);
    // Runs only in the lock-step update: the goals are saved with the
    // strategy.
    virtual void AddAIGoals(CAIStrategy* strategy, CEventScope& scope, bool negated, int weight);
    // The name of the trigger's class, which tells the keyword it was made
    // for.
    virtual const char* GetClassName() const = 0;

    bool IsThisValue() const { return m_this; }
    bool IsFromValue() const { return m_from; }

protected:
    // The words "this" and "from" as a value; true when the token is one.
    bool ReadScopeWord(const CToken& value);

private:
    bool m_this = false;
    bool m_from = false;
};

// Holds when every child holds; an empty block holds. A plain condition
// block of an event, decision or modifier is one.
class CAndTrigger : public CTrigger
{
public:
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope&, bool, int) override { return CString(); }
    CString GetListDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CAndTrigger"; }

protected:
    bool AreAllTrue(CEventScope& scope);
};

// Holds when some child holds; an empty block does not.
class COrTrigger : public CTrigger
{
public:
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope&, bool, int) override { return CString(); }
    CString GetListDescription(CEventScope& scope, bool negated, int indent) override;
    // The weight is shared among the children.
    void AddAIGoals(CAIStrategy* strategy, CEventScope& scope, bool negated, int weight) override;
    const char* GetClassName() const override { return "COrTrigger"; }
};

// Holds when no child holds: the negation of their "or".
class CNotTrigger : public CTrigger
{
public:
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope&, bool, int) override { return CString(); }
    CString GetListDescription(CEventScope& scope, bool negated, int indent) override;
    void AddAIGoals(CAIStrategy* strategy, CEventScope& scope, bool negated, int weight) override;
    const char* GetClassName() const override { return "CNotTrigger"; }
};

// "(*)" in green when the trigger's truth differs from negated, else in red.
CString GetStatusMark(CTrigger& trigger, CEventScope& scope, bool negated);
// Three spaces per step; nothing for 0 or less.
CString GetIndentText(int indent);
// The lines of a block's header: the indent, the block's mark at indent 0,
// the title, ":" and a line break.
CString GetBlockHeader(CTrigger& block, CEventScope& scope, bool negated, int indent, const CString& title);
// The text the player sees of a condition: worked out in a reseeded copy of
// the scope, so that describing never moves a generator the game keeps.
CString DescribeCondition(CTrigger& condition, const CEventScope& scope, int indent);
