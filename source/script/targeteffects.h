#pragma once

#include "source/script/effect.h"
#include "source/script/trigger.h"

// A block that runs its children for several targets, each in a copy of
// the scope; "limit" holds the conditions a target must meet (an empty
// limit lets every target through).
class CMultipleTargetEffect : public CEffect
{
public:
    void HandleToken(CTokenReader& reader, int key) override;

protected:
    bool IsLimitMet(CEventScope& scope) { return m_limit.IsTrue(scope); }

private:
    CAndTrigger m_limit;
};

// "any_country": every existing country but the scope's own, in index
// order, in one copy of the scope; the null country is never visited.
class CAnyCountryEffect : public CMultipleTargetEffect
{
public:
    void Execute(CEventScope& scope, int argument) override;
    CString GetListDescription(CEventScope& scope, int depth, const CString& prefix, int index) override;
    const char* GetClassName() const override { return "CAnyCountryEffect"; }

private:
    // Hands each country that passes, set in the copy, to the action.
    void ForEachTarget(const CEventScope& scope, CEventScope& copy, auto&& action);
};
