#pragma once

#include "morvanelib/core/string.h"
#include "source/script/trigger.h"
#include "source/script/valuetriggers.h"
#include "source/script/variablekeys.h"

// "has_country_flag": the scope's own country has the flag set; a scope
// without a country has no flags.
class CHasCountryFlagTrigger final : public CStringTrigger
{
public:
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CHasCountryFlagTrigger"; }
};

// "has_global_flag": the game has the flag set.
class CHasGlobalFlagTrigger final : public CStringTrigger
{
public:
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CHasGlobalFlagTrigger"; }
};

// "check_variable": the scope's own country's variable is at least the
// value; a variable never set counts as 0, a scope without a country fails.
class CVariableTrigger final : public CTrigger
{
public:
    void HandleToken(CTokenReader& reader, int key) override { m_keys.HandleToken(reader, key); }
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CVariableTrigger"; }

private:
    CVariableKeys m_keys;
};

// "last_mission": the mission the scope's own country ran last has exactly
// that key.
class CLastMissionTrigger final : public CStringTrigger
{
public:
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CLastMissionTrigger"; }
};
