/*
 * Runs the cycle that a country's AI ministers share, and answers a few questions for the
 * production and politics scripts. Update draws the first countdown, and Tick draws each later
 * one, then wraps the Lua call between BeforeCall and AfterCall, which the minister classes
 * override for their own work. The last day called and the state of the first draw decide when a
 * script runs again, so both pass through SaveState and RestoreState. Activate and Deactivate walk
 * the same event list and must stay a pair.
 */
#include "source/ai/ministers.h"

#include <lua.hpp>

#include "morvanelib/core/random.h"
#include "morvanelib/lua/luainterface.h"
#include "source/ai/aisavedstate.h"
#include "source/ai/kovai.h"
#include "source/ai/luaai.h"
#include "source/country/country.h"
#include "source/economy/construction.h"
#include "source/economy/convoy.h"
#include "source/game/commandauthority.h"
#include "source/game/gamestate.h"
#include "source/map/neighbours.h"

const std::vector<int> kWarAndControlEvents = {kAIEventWarLeft, kAIEventWarJoined, kAIEventControllerChanged};

// The generator's draws run over the whole signed range: a negative one
// would make a countdown that never reaches 0 again.
int DrawAI()
{
    // Clearing the sign bit works for every draw: -1 becomes 2147483647 and the lowest integer
    // becomes 0, where taking the absolute value would overflow.
    return GetCurrentGameState().GetAIRandom().GetInteger() & 0x7FFFFFFF;
}

// The timing is kept by reference, so it must outlive the minister; the ministers pass constants
// of namespace scope.
CAIMinister::CAIMinister(CKovAI& owner, const CTiming& timing)
    : CAIAgent(owner.GetCountryTag()), m_owner(owner), m_timing(timing)
{
}

void CAIMinister::Activate()
{
    CAIAgent::Activate();
    for (int eventId : m_timing.events)
        Subscribe(eventId, false);
}

void CAIMinister::Update()
{
    if (!m_firstCountdownDrawn && WantTicks()) {
        m_firstCountdownDrawn = true;
        // A spread of 3 gives a countdown of 1 to 3. It is set before the base class updates, so
        // that update already works with it.
        SetCountdown(DrawAI() % m_timing.firstSpread + 1);
    }
    CAIAgent::Update();
}

void CAIMinister::SaveState(CSavedMinister& saved) const
{
    saved.present = true;
    // A saved 0 means that the first draw is still to come, which RestoreState recognises by
    // testing for a value above 0.
    saved.countdown = m_firstCountdownDrawn ? GetCountdown() : 0;
    saved.lastDay = m_lastDay;
}

// A countdown still to be drawn is drawn at the next update, as in the game
// that was saved.
void CAIMinister::RestoreState(const CSavedMinister& saved)
{
    m_firstCountdownDrawn = saved.countdown > 0;
    SetCountdown(saved.countdown);
    m_lastDay = saved.lastDay;
}

void CAIMinister::Deactivate()
{
    for (int eventId : m_timing.events)
        Unsubscribe(eventId);
    CAIAgent::Deactivate();
}

// A failed call is reported and the minister goes on with its own work.
void CAIMinister::Tick()
{
    // A spread of 17 gives 10 to 26. The countdown is set before the day check, so a tick that is
    // dropped for falling on the same day still leads to another one.
    SetCountdown(DrawAI() % m_timing.nextSpread + 10);
    const int day = GetCurrentGameState().GetDate().GetDayOfMonth();
    if (day == m_lastDay)
        return;
    const int previousDay = m_lastDay;
    // Stored before the call, so a script that fails is not tried again on the same day.
    m_lastDay = day;
    BeforeCall(previousDay);
    lua_State* state = GetAILuaState(GetCountryTag());
    const int top = lua_gettop(state);
    // A game without AI scripts leaves its ministers idle.
    lua_getglobal(state, m_timing.function);
    if (lua_isfunction(state, -1)) {
        const CScriptCallerScope caller(GetCountryTag());
        PushToLua(state);
        if (CallLuaProtected(state, 1, 0) != LUA_STATUS_OK)
            ReportLuaError(state);
    }
    // Restores the stack on every path, also when the global was no function and is still lying on
    // it.
    lua_settop(state, top);
    AfterCall();
}

namespace
{

// The first countdown is 1 to 3 and the later ones are 10 to 26.
const CAIMinister::CTiming kProductionTiming = {"ProductionMinister_Tick", 3, 17, kWarAndControlEvents};
const CAIMinister::CTiming kEspionageTiming = {"IntelligenceMinister_Tick", 10, 17, kWarAndControlEvents};
const CAIMinister::CTiming kPoliticsTiming = {"PoliticsMinister_Tick", 3, 17, {}};

} // namespace

CAIProductionMinister::CAIProductionMinister(CKovAI& owner) : CAIMinister(owner, kProductionTiming)
{
}

int CAIProductionMinister::CountTotalDesiredEscorts() const
{
    const CCountry* country = GetCountry();
    int total = 0;
    for (const auto* node = country ? country->GetConvoys().GetHead() : nullptr; node; node = node->next)
        total += node->value->GetDesiredEscorts();
    return total;
}

int CAIProductionMinister::CountConvoyShipsUnderConstruction(bool escorts) const
{
    const CCountry* country = GetCountry();
    int pieces = 0;
    for (const auto* node = country ? country->GetProductionQueue().GetHead() : nullptr; node; node = node->next) {
        const CConstruction* item = node->value;
        // IsConvoy must be tested first, because the cast to the convoy type is unchecked.
        if (item->IsConvoy() && static_cast<const CConvoyConstruction*>(item)->IsEscort() == escorts)
            pieces += item->GetSize();
    }
    // Sizes count pieces, so items of size 2 and 3 give five times the ships of one piece.
    return pieces * CConvoyConstruction::GetShipsPerPiece();
}

CAIEspionageMinister::CAIEspionageMinister(CKovAI& owner) : CAIMinister(owner, kEspionageTiming)
{
}

CAIPoliticsMinister::CAIPoliticsMinister(CKovAI& owner) : CAIMinister(owner, kPoliticsTiming)
{
}

bool CAIPoliticsMinister::IsCapitalSafeToLiberate(const CCountryTag& tag) const
{
    const CCountry* country = GetCommandCountry(tag);
    const CProvince* capital = country ? GetCurrentGameState().GetProvince(country->GetTrueCapital()) : nullptr;
    // A tag without a country or a capital province has nothing to endanger and counts as safe.
    if (capital == nullptr)
        return true;
    bool safe = true;
    ForEachNeighbour(*capital, false, [&](const CProvince& neighbour) {
        const CCountry* controller = GetCommandCountry(neighbour.GetController());
        // Only land that the tag owns and has lost to an enemy counts; an enemy's own province
        // beside the capital does not.
        if (neighbour.GetOwner() == tag && !(neighbour.GetController() == tag) && controller != nullptr &&
            controller->IsEnemy(tag))
            safe = false;
    });
    return safe;
}
