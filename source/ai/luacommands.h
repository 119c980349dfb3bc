#pragma once

namespace luabind
{
struct scope;
}

// The command classes of the game's Lua interface, each registered under the
// name given, at its place in RegisterLuaAPI.
luabind::scope BindCommand(const char* name);
luabind::scope BindChangeInvestmentCommand(const char* name);
luabind::scope BindChangeLeadershipCommand(const char* name);
luabind::scope BindChangeLawCommand(const char* name);
