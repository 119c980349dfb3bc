/*
 * Sets or adds to a named variable of the scope's own country. Both effects find the country's
 * variables at execution and skip the change when there is no country.
 */
#include "source/script/variableeffects.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "source/config/variables.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/script/eventscope.h"

namespace
{

CVariables* FindCountryVariables(const CEventScope& scope)
{
    CCountry* country = CountryOf(scope.GetOwnCountry());
    return country ? &country->GetVariables() : nullptr;
}

CFixedPoint AddSaturated(CFixedPoint a, CFixedPoint b)
{
    // The sum is taken in 64 bits because two 32-bit raw values can overflow: 2000000000 +
    // 200000000 is held at 2147483647.
    return CFixedPoint::FromRawSaturated(static_cast<std::int64_t>(a.GetRaw()) + b.GetRaw());
}

} // namespace

void CSetVariableEffect::Execute(CEventScope& scope, int)
{
    if (CVariables* variables = FindCountryVariables(scope))
        variables->SetVariable(m_keys.name, m_keys.value);
}

void CChangeVariableEffect::Execute(CEventScope& scope, int)
{
    // Reads and writes under the same name, so running the effect again adds the value again.
    if (CVariables* variables = FindCountryVariables(scope))
        variables->SetVariable(m_keys.name, AddSaturated(variables->GetVariable(m_keys.name), m_keys.value));
}
