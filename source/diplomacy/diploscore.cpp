#include "source/diplomacy/diploscore.h"

#include <lua.hpp>

#include <climits>

#include "morvanelib/core/random.h"
#include "morvanelib/core/truncate.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/lua/luainterface.h"
#include "source/ai/luaapi.h"
#include "source/ai/luadiplomacy.h"
#include "source/country/countrytag.h"
#include "source/diplomacy/diplomaticaction.h"
#include "source/game/gamestate.h"

namespace
{

// Scores beyond the int range stay on their side of every draw; NaN is none.
int ScoreOf(double number)
{
    if (number != number)
        return 0;
    if (number >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (number <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return TruncateToInt(number);
}

} // namespace

// Until the AI's Lua class is bound, the AI object travels as nil.
int CallDiploScore(const CCountryTag& recipient, const char* function, const CCountryTag& first,
                   const CCountryTag& second, const CCountryTag& third, const CDiplomaticAction* action)
{
    lua_State* state = GetLuaState(static_cast<unsigned>(recipient.GetIndex()) % GetLuaStateCount())->m_state;
    // The tags and the action cross as objects of the game's classes, which
    // a state made without the game's start-up does not have yet.
    RegisterLuaAPI(state);
    const int top = lua_gettop(state);
    lua_getglobal(state, function);
    lua_pushnil(state);
    for (const CCountryTag* tag : {&first, &second, &third})
        PushScriptTag(state, *tag);
    if (action != nullptr)
        PushScriptProposal(state, *action);
    if (CallLuaProtected(state, action != nullptr ? 5 : 4, 1) != LUA_STATUS_OK) {
        ReportLuaError(state);
        lua_settop(state, top);
        return 0;
    }
    const int score = lua_type(state, -1) == LUA_TNUMBER ? ScoreOf(lua_tonumber(state, -1)) : 0;
    lua_settop(state, top);
    return score;
}

int GetLocalAcceptanceScore(const CDiplomaticAction& action)
{
    CCountedRandom& aiRandom = GetCurrentGameState().GetAIRandom();
    const CCountedRandom aiBefore = aiRandom;
    const int64_t globalBefore = GetGlobalRandomCount();
    const int score = action.GetAIAcceptance();
    if (aiRandom.GetCount() == aiBefore.GetCount() && GetGlobalRandomCount() == globalBefore)
        return score;
    aiRandom = aiBefore;
    SetGlobalRandomCount(globalBefore);
    ResyncGlobalRandom();
    static bool logged = false;
    if (!logged)
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "The acceptance score of " << action.GetMessageKey()
                                                  << " drew a random number on this machine alone; it counts as 0\n";
    logged = true;
    return 0;
}
