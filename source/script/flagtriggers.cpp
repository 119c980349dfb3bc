#include "source/script/flagtriggers.h"

#include "source/config/flags.h"
#include "source/country/country.h"
#include "source/script/eventscope.h"

bool CHasCountryFlagTrigger::IsTrue(CEventScope& scope)
{
    CCountry* country = CountryOf(scope.GetOwnCountry());
    return country != nullptr && country->GetFlags().HasFlag(m_value);
}
