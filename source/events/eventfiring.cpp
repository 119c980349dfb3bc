/*
 * Starts events and keeps the list of firings that still await an answer. FireEvent records the
 * firing, then has the AI choose or opens a window where local conditions call for it, and runs
 * the immediate effects last. A firing is matched by event id, scope seed and country index
 * together, so all three must be unchanged when it is checked or consumed.
 */
#include "source/events/eventfiring.h"

#include <memory>

#include "morvanelib/core/list.h"
#include "morvanelib/core/random.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/app/kovidler.h"
#include "source/country/countrytag.h"
#include "source/events/event.h"
#include "source/events/eventwindow.h"
#include "source/events/selecteventoptioncommand.h"
#include "source/game/gamestate.h"
#include "source/game/player.h"
#include "source/map/province.h"
#include "source/script/eventscope.h"

namespace
{

bool Matches(const CFiring& firing, int eventId, int seed, const CCountryTag& country)
{
    return firing.eventId == eventId && firing.seed == seed && firing.countryIndex == country.GetIndex();
}

CList<CFiring>& PendingFirings()
{
    static CList<CFiring> firings;
    return firings;
}

bool RunsAIHere(const CCountryTag& country)
{
    CCurrentGameState& state = GetCurrentGameState();
    // The tick master condition keeps other machines from posting a choice of their own for the
    // same country.
    return !country.IsNull() && state.IsAIControlled(country) && state.IsTickMaster() &&
           state.FindAI(country.GetIndex()) != nullptr;
}

// The local player answers in a window: the active player of the event's
// country, and not while a window of the same event is open.
bool OpensWindowHere(const CEvent& event, const CCountryTag& country)
{
    CCurrentGameState& state = GetCurrentGameState();
    const CKovIdler* idler = GetCurrentIdler();
    return !country.IsNull() && country == state.GetPlayerCountry() && state.GetLocalPlayer().primaryLocal &&
           idler != nullptr && !idler->IsEventOpen(event);
}

} // namespace

CCountryTag GetEventCountry(const CEventScope& scope)
{
    if (!scope.GetOwnCountry().IsNull())
        return scope.GetOwnCountry();
    const CProvince* province = FindScopeProvince(scope.GetProvince());
    // With a null result FireEvent neither asks the AI nor opens a window, but still records the
    // firing and runs the immediate effects.
    return province ? province->GetOwner() : kNullCountryTag;
}

int ChooseAIOption(CEvent& event, CEventScope& scope, int draw)
{
    float sum = 0.0f;
    for (int index = 0; index < event.GetOptionCount(); ++index)
        sum += event.GetOption(index).GetWeight(scope);
    // Written as a negation so that a sum that is not a number also takes option 0, before
    // anything is divided by it.
    if (!(sum > 0.0f))
        return 0;
    const float hundredth = static_cast<float>(sum / 100.0);
    int total = 0;
    for (int index = 0; index < event.GetOptionCount(); ++index) {
        // Each share is truncated. Three weights of 1 give running totals 33, 66 and 99, so draw
        // 33 takes option 0 and draw 34 option 1. Seven equal weights reach just 98, so draw 99
        // falls through to option 0. Draw 0 takes option 0 even if its weight is 0.
        total += static_cast<int>(event.GetOption(index).GetWeight(scope) / hundredth);
        if (total >= draw)
            return index;
    }
    return 0;
}

void FireEvent(CEvent& event, const CEventScope& scope)
{
    CEventScope fired(scope);
    fired.MakeOwnOrigin();
    const CCountryTag country = GetEventCountry(fired);
    // Recorded before a choice is posted or a window opens, so the answer finds the firing
    // pending.
    PendingFirings().AddTail(CFiring{event.GetEventId(), fired.GetSeed(), country.GetIndex()});
    CLogStream(__FILE__, __LINE__, LOG_GAME) << "Event " << event.GetEventId() << " fires for " << country.GetLetters() << "\n";
    if (RunsAIHere(country)) {
        const int draw = GetCurrentGameState().GetAIRandom().GetInteger() % 100;
        const int option = ChooseAIOption(event, fired, draw);
        GetCurrentGameState().Post(std::make_unique<CSelectEventOptionCommand>(event, fired, option));
    } else if (OpensWindowHere(event, country)) {
        CKovIdler& idler = *GetCurrentIdler();
        idler.AddUpdateable(std::make_unique<CEventWindow>(idler, event, fired));
    }
    // The AI has chosen by now, so its weights were computed before the immediate effects changed
    // anything.
    event.ExecuteImmediate(fired);
}

bool IsFiringPending(int eventId, int seed, const CCountryTag& country)
{
    for (const auto* node = PendingFirings().GetHead(); node; node = node->next) {
        if (Matches(node->value, eventId, seed, country))
            return true;
    }
    return false;
}

void ConsumeFiring(int eventId, int seed, const CCountryTag& country)
{
    CList<CFiring>& firings = PendingFirings();
    for (auto* node = firings.GetHead(); node; node = node->next) {
        if (Matches(node->value, eventId, seed, country)) {
            // Just the first match goes, so of two identical firings one stays pending. The loop
            // must end here, since the node is no longer in the list.
            firings.RemoveNode(node);
            return;
        }
    }
}

void ClearPendingFirings()
{
    PendingFirings().RemoveAll();
}

const CList<CFiring>& GetPendingFirings()
{
    return PendingFirings();
}

void AddPendingFiring(const CFiring& firing)
{
    // Appends without looking for duplicates, so adding firings in their saved order restores that
    // order.
    PendingFirings().AddTail(firing);
}
