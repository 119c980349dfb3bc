#pragma once

struct lua_State;

// Registers the game's classes into the Lua state of the index, as globals
// named by their Lua names, once per state: a second call does nothing. Runs
// before the state's first script, "script/autoexec.lua".
void RegisterLuaAPI(int index);
void RegisterLuaAPI(lua_State* state);

// The Lua names of the classes in the order of their registration.
int GetLuaAPIClassCount();
const char* GetLuaAPIClassName(int position);
