#pragma once

class CCommand;
class CCountryTag;

namespace luabind
{
struct scope;
}

// The command classes of the game's Lua interface, each registered under the
// name given, at its place in RegisterLuaAPI.
luabind::scope BindCommand(const char* name);
luabind::scope BindConstructSingleUnitCommand(const char* name);
luabind::scope BindConstructUnitCommand(const char* name);
luabind::scope BindCancelUnitConstructionCommand(const char* name);
luabind::scope BindChangeInvestmentCommand(const char* name);
luabind::scope BindChangeLeadershipCommand(const char* name);
luabind::scope BindConstructBuildingCommand(const char* name);
luabind::scope BindChangeSpyPriority(const char* name);
luabind::scope BindChangeSpyMission(const char* name);
luabind::scope BindStartResearchCommand(const char* name);
luabind::scope BindChangeLawCommand(const char* name);
luabind::scope BindLiberateCountryCommand(const char* name);
luabind::scope BindToggleMobilizationCommand(const char* name);
luabind::scope BindConstructConvoyCommand(const char* name);

// The country a command of the Lua interface was built for; a command no
// script built throws std::invalid_argument.
const CCountryTag& GetScriptCommandCountry(const CCommand& command);
