#pragma once

namespace luabind
{
struct scope;
}

// The container classes of the game's Lua interface, each registered under
// the name given, at its place in RegisterLuaAPI.
luabind::scope BindArrayFloat(const char* name);
luabind::scope BindArrayFix(const char* name);
luabind::scope BindSubUnitConstructionQueue(const char* name);
luabind::scope BindCountryTagList(const char* name);
luabind::scope BindCountryList(const char* name);
luabind::scope BindUnitList(const char* name);
luabind::scope BindSubUnitList(const char* name);
