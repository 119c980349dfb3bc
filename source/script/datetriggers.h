#pragma once

#include "source/script/valuetriggers.h"

// "year": the current year is at least the value.
class CYearTrigger final : public CIntTrigger
{
public:
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CYearTrigger"; }
};

// "month": the month index of the current date, 0 for January, is at least
// the value; 12 is never reached.
class CMonthTrigger final : public CIntTrigger
{
public:
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CMonthTrigger"; }
};
