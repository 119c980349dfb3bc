#pragma once

#include "source/script/effect.h"
#include "source/script/scopekey.h"

// A block keyed by a country tag, a province number or a scope word: its
// children run in the scope the key derives, and not at all when the key
// finds none. The scope is derived once per run or description, so that
// "ally" names in the text the country it acts on.
class CContextEffect : public CEffect
{
public:
    explicit CContextEffect(const CToken& key) : m_key(key) {}

    void Execute(CEventScope& scope, int argument) override;
    CString GetDescription(CEventScope& scope, const CString& prefix, int index) override;
    CString GetListDescription(CEventScope& scope, int depth, const CString& prefix, int index) override;
    const char* GetClassName() const override { return "CContextEffect"; }

    const CScopeKey& GetKey() const { return m_key; }

private:
    CScopeKey m_key;
};
