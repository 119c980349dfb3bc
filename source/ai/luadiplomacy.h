#pragma once

// The Lua classes of relations, wars, trade routes and diplomatic actions.

namespace luabind
{
struct scope;
}

struct lua_State;
class CCountryTag;
class CDiplomaticAction;

// Push a copy of the tag, and the action as an object that scripts may read
// but not change: a proposal the game scores is game state on every machine.
void PushScriptTag(lua_State* state, const CCountryTag& tag);
void PushScriptProposal(lua_State* state, const CDiplomaticAction& action);

luabind::scope BindDiplomacyStatus(const char* name);
luabind::scope BindWar(const char* name);
luabind::scope BindTradeRoute(const char* name);
luabind::scope BindDiplomaticAction(const char* name);
luabind::scope BindTradeAction(const char* name);
luabind::scope BindDeclareWarAction(const char* name);
luabind::scope BindGuaranteeAction(const char* name);
luabind::scope BindInfluenceNation(const char* name);
luabind::scope BindMilitaryAccessAction(const char* name);
luabind::scope BindAllianceAction(const char* name);
luabind::scope BindOfferMilitaryAccessAction(const char* name);
luabind::scope BindCallAllyAction(const char* name);
luabind::scope BindNapAction(const char* name);
luabind::scope BindInfluenceAllianceLeader(const char* name);
luabind::scope BindEmbargoAction(const char* name);
luabind::scope BindFactionAction(const char* name);
luabind::scope BindPeaceAction(const char* name);
luabind::scope BindSendExpeditionaryForceAction(const char* name);
luabind::scope BindLicenceTechnologyAction(const char* name);
luabind::scope BindDebtAction(const char* name);
