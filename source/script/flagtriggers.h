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

class CMission;

// "active_mission": the scope's own country runs the named mission; a name
// no mission has stands for none.
class CActiveMissionTrigger final : public CTrigger
{
public:
    void HandleValue(const CToken& value) override;
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CActiveMissionTrigger"; }

private:
    CString m_name;
    const CMission* m_mission = nullptr;
};

// "is_mission_country": the scope's own country is the target of the THIS
// country's running mission, as the value says.
class CIsMissionCountryTrigger final : public CBoolTrigger
{
public:
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CIsMissionCountryTrigger"; }
};

// "is_mission_province": the scope's province is the target of the THIS
// country's running mission, as the value says.
class CIsMissionProvinceTrigger final : public CBoolTrigger
{
public:
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CIsMissionProvinceTrigger"; }
};
