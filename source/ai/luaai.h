#pragma once

class CAIForeignMinister;
class CCountryTag;
class CDecision;
class CEventScope;
class CWar;
struct lua_State;

// The calls of the AI into its scripts.

// While it lives, the scripts run for the country's minister: a script then
// changes no other country's strategy. Outside, nothing is checked.
class CScriptCallerScope
{
public:
    explicit CScriptCallerScope(const CCountryTag& tag);
    ~CScriptCallerScope();
    CScriptCallerScope(const CScriptCallerScope&) = delete;
    CScriptCallerScope& operator=(const CScriptCallerScope&) = delete;

private:
    int m_previous;
};

// "ForeignMinister_OnWar" with the minister, the two countries and their
// war; an error is reported and the AI goes on.
void CallForeignMinisterOnWar(CAIForeignMinister& minister, const CCountryTag& joining, const CCountryTag& enemy,
                              CWar* war);
// The number "ForeignMinister_EvaluateDecision" gives the decision in the
// scope. A Lua error or a result that is no number throws std::runtime_error.
double CallEvaluateDecision(CAIForeignMinister& minister, CDecision& decision, CEventScope& scope);

// The AI's Lua state reads no clock, and math.random draws from the game
// state's AI generator, so that one seed plays one game.
void PrepareAILuaState(lua_State* state);
// The Lua state that the country's AI runs its scripts in.
lua_State* GetAILuaState(const CCountryTag& tag);
