#include "source/script/flagtriggers.h"

#include "morvanelib/core/sourcelocation.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/config/flags.h"
#include "source/config/variables.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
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
