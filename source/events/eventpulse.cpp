/*
 * Finds and fires the events that come about by chance. One pass tests the triggers of all
 * eligible events for the landed countries and stores the hits in the registry. The daily pass
 * walks only those stored lists, tests each trigger again and rolls the chance. An event whose
 * trigger first becomes true between two rebuilds therefore waits for the next rebuild.
 */
#include "morvanelib/core/random.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/events/event.h"
#include "source/events/eventfiring.h"
#include "source/events/eventregistry.h"
#include "source/script/eventscope.h"

namespace
{

// The scope of one pass over the countries; the pass sets its country.
CEventScope MakePassScope()
{
    return CEventScope(GetRandomInteger(kEventPulseSeedSite));
}

// The countries that own land, in index order.
template <class TVisit>
void ForEachLandedCountry(TVisit visit)
{
    const CCountryDataBase& countries = GetCountryDataBase();
    for (int index = 0; index < countries.GetCount(); ++index) {
        CCountry* country = countries.GetCountry(index);
        if (country != nullptr && !country->GetOwnedProvinces().IsEmpty())
            visit(index, *country);
    }
}

} // namespace

void RebuildEventCandidates()
{
    CEventRegistry& registry = GetEventRegistry();
    CEventScope scope = MakePassScope();
    // Must come before the loop: it makes one list per country index, and AddCandidate uses the
    // index without a check.
    registry.ClearCandidates(GetCountryDataBase().GetCount());
    for (const auto* node = registry.GetEvents().GetHead(); node; node = node->next) {
        CEvent* event = node->value;
        if (event->GetOptionCount() == 0 || event->IsTriggeredOnly())
            continue;
        ForEachLandedCountry([&](int index, CCountry& country) {
            scope.SetCountry(country.GetCountryTag());
            if (event->CheckTrigger(scope))
                registry.AddCandidate(index, event);
        });
    }
}

void DailyEventPulse()
{
    const CEventRegistry& registry = GetEventRegistry();
    CEventScope scope = MakePassScope();
    ForEachLandedCountry([&](int index, CCountry& country) {
        scope.SetCountry(country.GetCountryTag());
        for (const auto* node = registry.GetCandidates(index).GetHead(); node; node = node->next) {
            CEvent* event = node->value;
            // The trigger held at the rebuild but may have lapsed since.
            if (!event->CheckTrigger(scope))
                continue;
            const float chance = event->GetChance(scope, 1);
            // A number is drawn only once the trigger holds, so a change to the order or count of
            // these tests changes the roll that later candidates get.
            if (chance > GetRandomNumber(kEventPulseSeedSite))
                FireEvent(*event, scope);
        }
    });
}
