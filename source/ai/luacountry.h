#pragma once

namespace luabind
{
struct scope;
}

// The game state and country classes of the game's Lua interface, each
// registered under the name given, at its place in RegisterLuaAPI.
luabind::scope BindCurrentGameState(const char* name);
luabind::scope BindCountry(const char* name);
