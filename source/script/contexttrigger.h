#pragma once

#include "source/script/scopekey.h"
#include "source/script/trigger.h"

// A block keyed by a country tag, a province number or a scope word: its
// children are tested in the scope the key derives. A key that finds no
// scope ("ally" without allies) makes the block false.
class CContextTrigger : public CAndTrigger
{
public:
    explicit CContextTrigger(const CToken& key) : m_key(key) {}

    bool IsTrue(CEventScope& scope) override;
    CString GetListDescription(CEventScope& scope, bool negated, int indent) override;
    void AddAIGoals(CAIStrategy* strategy, CEventScope& scope, bool negated, int weight) override;
    const char* GetClassName() const override { return "CContextTrigger"; }

    const CScopeKey& GetKey() const { return m_key; }

private:
    CString GetBlockName() const;

    CScopeKey m_key;
};
