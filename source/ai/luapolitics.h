#pragma once

// The Lua classes of a country's politics, economy and espionage, and the
// checks that the Lua classes share for what scripts pass in.

namespace luabind
{
struct scope;
}

class CCountryTag;

// The index when it lies in 0 ... count - 1; otherwise a Lua error naming the
// index and the kind of table.
int CheckScriptIndex(int index, int count, const char* kind);
int CheckGoodsCategory(int category);
// The tag when it names a country; otherwise a Lua error.
const CCountryTag& CheckScriptCountry(const CCountryTag& tag);

// The names of CModifier's constants, by modifier type index.
int GetModifierConstantCount();
const char* GetModifierConstantName(int index);

luabind::scope BindLawGroup(const char* name);
luabind::scope BindLaw(const char* name);
luabind::scope BindIdeologyData(const char* name);
luabind::scope BindGovernment(const char* name);
luabind::scope BindModifier(const char* name);
luabind::scope BindRule(const char* name);
luabind::scope BindIdeologyGroup(const char* name);
luabind::scope BindIdeology(const char* name);
luabind::scope BindFaction(const char* name);
luabind::scope BindAlignment(const char* name);
luabind::scope BindGoodsPool(const char* name);
luabind::scope BindDistributionSetting(const char* name);
luabind::scope BindStrategicWarfare(const char* name);
luabind::scope BindSpyMission(const char* name);
luabind::scope BindSpyPresence(const char* name);
luabind::scope BindLawDataBase(const char* name);
luabind::scope BindConvoy(const char* name);
