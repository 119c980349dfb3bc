/*
 * Tests script conditions on flags, a variable and missions against an event scope, and builds the
 * text that describes each one. Most tests look up the scope's own country and fail when there is
 * none; the two mission target triggers instead start from the THIS country and compare what they
 * find with a yes or no value, so they can hold without a country. Negation reaches only the
 * descriptions, where it picks the text key; IsTrue knows nothing of it. The active mission's name
 * is resolved once, when the value is read, and later tests compare pointers.
 */
#include "source/script/flagtriggers.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/token.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/common/nameorempty.h"
#include "source/config/flags.h"
#include "source/config/variables.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/economy/activemission.h"
#include "source/events/missiondatabase.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/script/eventscope.h"

namespace
{

CString GetTriggerText(const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

// The key's text and the flag's name quoted.
CString DescribeFlag(const char* key, const CString& name)
{
    return GetTriggerText(key) + "'" + kColourNeutral + name + kColourEnd + "'\n";
}

// The running mission of the THIS country; null without one.
const CActiveMission* GetThisMission(const CEventScope& scope)
{
    const CCountry* country = CountryOf(scope.GetCountry());
    // The country's mission object is there even while no mission runs, so HasMission decides
    // below. The pointer refers into the country and must not outlive it.
    const CActiveMission* mission = country ? &country->GetActiveMission() : nullptr;
    return mission && mission->HasMission() ? mission : nullptr;
}

// The target of THIS's mission is named, as the value says: "not a target"
// when the negation equals the value.
CString DescribeMissionTarget(const CEventScope& scope, const CString& target, bool negated, bool value)
{
    // With the value yes and no negation, false == true picks IS_MISSION_TARGET. The value no
    // flips that, and a negated no flips it back, as true == false.
    return CString(kColourNeutral) + target + kColourEnd + " " +
           GetTriggerText(negated == value ? "IS_NOT_MISSION_TARGET" : "IS_MISSION_TARGET") + " " + kColourNeutral +
           scope.GetCountry().GetName() + kColourEnd + "\n";
}

} // namespace

bool CHasCountryFlagTrigger::IsTrue(CEventScope& scope)
{
    CCountry* country = CountryOf(scope.GetOwnCountry());
    return country && country->GetFlags().HasFlag(m_value);
}

CString CHasCountryFlagTrigger::GetDescription(CEventScope&, bool negated, int)
{
    return DescribeFlag(negated ? "HAVE_NOT_COUNTRY_FLAG" : "HAVE_COUNTRY_FLAG", m_value);
}

bool CHasGlobalFlagTrigger::IsTrue(CEventScope&)
{
    return GetCurrentGameState().GetFlags().HasFlag(m_value);
}

CString CHasGlobalFlagTrigger::GetDescription(CEventScope&, bool negated, int)
{
    return DescribeFlag(negated ? "HAVE_NOT_GLOBAL_FLAG" : "HAVE_GLOBAL_FLAG", m_value);
}

bool CVariableTrigger::IsTrue(CEventScope& scope)
{
    CCountry* country = CountryOf(scope.GetOwnCountry());
    return country && country->GetVariables().GetVariable(m_keys.name) >= m_keys.value;
}

CString CVariableTrigger::GetDescription(CEventScope&, bool negated, int)
{
    return GetTriggerText("VARIABLE") + m_keys.name + GetTriggerText(negated ? "IS_EQUAL_OR_LESS_THAN" : "IS_GREATER_THAN") +
           kColourNeutral + CString::FromFixedPointDecimals(m_keys.value, 2) + kColourEnd + "\n";
}

bool CLastMissionTrigger::IsTrue(CEventScope& scope)
{
    const CCountry* country = CountryOf(scope.GetOwnCountry());
    return country && country->GetLastMission() == m_value;
}

CString CLastMissionTrigger::GetDescription(CEventScope&, bool negated, int)
{
    return DescribeFlag(negated ? "PREVIOUS_MISSION_WASNT" : "PREVIOUS_MISSION_WAS", m_value);
}

void CActiveMissionTrigger::HandleValue(const CToken& value)
{
    m_name = value.text;
    m_mission = GetMissionDataBase().Find(m_name);
    // The null mission stands in for an unknown name, so that IsTrue can compare and
    // GetDescription can call IsMission without a null check. A mission added to the database
    // after this point is not picked up.
    if (m_mission == nullptr)
        m_mission = GetNullMission();
}

bool CActiveMissionTrigger::IsTrue(CEventScope& scope)
{
    const CCountry* country = CountryOf(scope.GetOwnCountry());
    return country && country->GetActiveMission().GetMission() == m_mission;
}

// A name that matched no mission is shown as written.
CString CActiveMissionTrigger::GetDescription(CEventScope& scope, bool negated, int)
{
    // HandleValue must have run before this, as m_mission starts out null. The title of a real
    // mission is itself a text key and is looked up.
    const CString title = m_mission->IsMission() ? GetTriggerText(m_mission->GetTitle().GetCharPtr()) : m_name;
    return CString(kColourNeutral) + title + kColourEnd + " " +
           GetTriggerText(negated ? "IS_NOT_MISSION_OF" : "IS_MISSION_OF") + " " + kColourNeutral +
           scope.GetOwnCountry().GetName() + kColourEnd + "\n";
}

bool CIsMissionCountryTrigger::IsTrue(CEventScope& scope)
{
    const CActiveMission* mission = GetThisMission(scope);
    // Without a running mission the scope's country is no target, so a trigger with the value no
    // is then true.
    const bool target = mission && mission->GetScopeCountry() == scope.GetOwnCountry();
    return target == m_value;
}

CString CIsMissionCountryTrigger::GetDescription(CEventScope& scope, bool negated, int)
{
    return DescribeMissionTarget(scope, scope.GetOwnCountry().GetName(), negated, m_value);
}

bool CIsMissionProvinceTrigger::IsTrue(CEventScope& scope)
{
    const CActiveMission* mission = GetThisMission(scope);
    // The ids are compared directly, so the scope's province need not be looked up here, unlike in
    // the description, which needs its name.
    const bool target = mission && mission->GetScopeProvince() == scope.GetProvince();
    return target == m_value;
}

CString CIsMissionProvinceTrigger::GetDescription(CEventScope& scope, bool negated, int)
{
    const CProvince* province = FindScopeProvince(scope.GetProvince());
    return DescribeMissionTarget(scope, NameOrEmpty(province), negated, m_value);
}
