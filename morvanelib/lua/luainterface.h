#pragma once

#include "morvanelib/core/string.h"

// Lua's own headers stay in luainterface.cpp and the few files that work on
// a state directly; everyone else sees the state only as a pointer.
struct lua_State;

// Lua status codes as the engine reports them. These keep the Lua 5.1
// numbering whatever the numbering of the Lua library linked in.
enum ELuaStatus
{
    LUA_STATUS_OK = 0,
    LUA_STATUS_RUN_ERROR = 2,
    LUA_STATUS_SYNTAX_ERROR = 3,
    LUA_STATUS_MEMORY_ERROR = 4,
    LUA_STATUS_HANDLER_ERROR = 5,
    LUA_STATUS_FILE_ERROR = 6,
};

// One Lua state of the pool. Users work on m_state directly with the Lua C
// API and the binding layer.
class CLuaState
{
public:
    CLuaState();
    CLuaState(const CLuaState&) = delete;
    CLuaState& operator=(const CLuaState&) = delete;

    // Errors are reported through ReportLuaError; nothing is returned.
    void RunString(const CString& text);
    // Calls a global function with no arguments and no results.
    int CallGlobal(const CString& name);
    // Runs a file, then the named global when the name is not empty. A
    // failure of that call is reported but does not change the result.
    int RunFile(const CString& fileName, const CString& functionName);

    lua_State* m_state;
};

// A fresh state, as luaL_newstate makes one, whose userdata is aligned for
// any object; null when memory runs out.
lua_State* NewLuaState();

// Calls the function below its arguments on top of the stack, in protected
// mode, as lua_pcall does, and gives an engine status. An error raised by a C
// function (a bound game function among them) gets the position of the
// calling script line in front of its text, and a call that runs more than
// kMaxLuaInstructions instructions is stopped with an error. Every call from
// the game into Lua goes through here; calls from Lua back into the game and
// on into Lua share the budget of the outermost call.
int CallLuaProtected(lua_State* state, int arguments, int results);
// The message handler of CallLuaProtected, for callers of lua_pcall made by a
// library.
int AddScriptPosition(lua_State* state);

constexpr long long kMaxLuaInstructions = 100000000;

// Names the outermost call from the game into Lua that runs, and changes
// when it ends: what a script keeps from one call to the next (an iterator
// over a container that may be gone) can tell that it is stale.
unsigned int GetLuaCallSerial();
// Whether a call from the game into Lua runs: between calls the game goes on
// and may free what scripts were given.
bool IsInLuaCall();

int GetLuaStateCount();
// The state of an index below GetLuaStateCount, made on first use and never
// closed. An index out of range throws std::out_of_range.
CLuaState* GetLuaState(unsigned index);

// Logs the error value on top of the stack, pops it, and asks for the script
// file named in it to be reloaded, at most 10 times in a row.
void ReportLuaError(lua_State* state);
// The "script/...lua" file named in an error text, or the empty text.
CString GetScriptNameFromError(CString text);
