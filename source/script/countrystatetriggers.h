#pragma once

#include "source/script/valuetriggers.h"

// "ai": whether the scope's own country is led by the AI equals the value;
// a scope without a country fails.
class CIsAiTrigger final : public CBoolTrigger
{
public:
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CIsAiTrigger"; }
};

// "government_in_exile": whether the scope's own country is in exile equals
// the value; a scope without a country fails.
class CIsGovernmentInExileTrigger final : public CBoolTrigger
{
public:
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CIsGovernmentInExileTrigger"; }
};
