/*
 * Changes the AI strategy of the scope's own country, and does nothing when the scope has no
 * country.
 */
#include "source/script/aistrategyeffects.h"

#include "source/country/country.h"
#include "source/script/eventscope.h"

void CAddAIStrategyEffect::Execute(CEventScope& scope, int)
{
    CCountry* country = CountryOf(scope.GetOwnCountry());
    if (!country)
        return;
    CAIStrategy& scripted = country->GetHardStrategy();
    scripted.Merge(m_strategy);
    if (m_strategy.GetPersonality() != CAIStrategy::kUndefined)
        scripted.SetPersonality(m_strategy.GetPersonality());
    // Runs last, so that the evaluation comes after both the merged keys and the personality are
    // in place.
    country->GetStrategy().Update();
}

void CFixedAIStrategyEffect::Execute(CEventScope& scope, int)
{
    if (CCountry* country = CountryOf(scope.GetOwnCountry()))
        country->GetStrategy().SetStatic(m_value);
}
