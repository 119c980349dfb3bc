#pragma once

namespace luabind
{
struct scope;
}

// The map, unit, building and technology classes of the game's Lua
// interface, each registered under the name given, at its place in
// RegisterLuaAPI.
luabind::scope BindSubUnitDataBase(const char* name);
luabind::scope BindSubUnitDefinition(const char* name);
luabind::scope BindUnit(const char* name);
luabind::scope BindContinent(const char* name);
luabind::scope BindProvince(const char* name);
luabind::scope BindSubUnitConstructionEntry(const char* name);
luabind::scope BindBuilding(const char* name);
luabind::scope BindBuildingDataBase(const char* name);
luabind::scope BindTechnologyCategory(const char* name);
luabind::scope BindTechnologyStatus(const char* name);
luabind::scope BindResearchBonus(const char* name);
luabind::scope BindTechnologyFolder(const char* name);
luabind::scope BindTechnology(const char* name);
luabind::scope BindNullTechnology(const char* name);
luabind::scope BindTechnologyDataBase(const char* name);
luabind::scope BindTheatre(const char* name);
