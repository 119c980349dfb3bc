/*
 * Exposes the game's classes to Lua through luabind, driven by one constant table that pairs each
 * Lua name with the function that builds its binding. Registration walks the table from top to
 * bottom, gathers the bindings into one scope, and hands that to luabind in a single step. A mark
 * in the state's own registry then makes a later call for the same state return early. The count
 * and name queries read the same table and need no Lua state, so they answer the same before and
 * after registration.
 */
#include "source/ai/luaapi.h"

#include <stdexcept>

#include "morvanelib/lua/luainterface.h"
#include "source/ai/luabinding.h"
#include "source/ai/luacommands.h"
#include "source/ai/luacontainers.h"
#include "source/ai/luacountry.h"
#include "source/ai/luadiplomacy.h"
#include "source/ai/luamapunits.h"
#include "source/ai/luapolitics.h"

namespace
{

// One row of the table. The bind function gets the name from its own row, so the name that is
// registered and the name that GetLuaAPIClassName reports cannot differ.
struct CLuaClass
{
    const char* name;
    // Takes no Lua state: it only describes the class, and the state is first touched when the
    // gathered scope goes to luabind::module.
    luabind::scope (*bind)(const char* name);
};

// Every base comes before the classes derived from it.
const CLuaClass kLuaClasses[] = {
    {"CID", BindID},
    {"CArrayFloat", BindArrayFloat},
    {"CArrayFix", BindArrayFix},
    {"CList_CSubUnitConstructionEntry", BindSubUnitConstructionQueue},
    {"CAI", BindAI},
    {"CFixedPoint", BindFixedPoint},
    {"CString", BindString},
    {"CDate", BindDate},
    {"CCountryTag", BindCountryTag},
    {"CNullTag", BindNullTag},
    {"CCountryDataBase", BindCountryDataBase},
    {"CCountry", BindCountry},
    {"CLawGroup", BindLawGroup},
    {"CLaw", BindLaw},
    {"CIdeologyData", BindIdeologyData},
    {"CGovernment", BindGovernment},
    {"CModifier", BindModifier},
    {"CRule", BindRule},
    {"CCountryTagList", BindCountryTagList},
    {"CCountryList", BindCountryList},
    {"CAIStrategy", BindAIStrategy},
    {"CSubUnitDataBase", BindSubUnitDataBase},
    {"CSubUnitDefinition", BindSubUnitDefinition},
    {"CUnit", BindUnit},
    {"CContinent", BindContinent},
    {"CProvince", BindProvince},
    {"CDiplomacyStatus", BindDiplomacyStatus},
    {"CWar", BindWar},
    {"CIdeologyGroup", BindIdeologyGroup},
    {"CIdeology", BindIdeology},
    {"CFaction", BindFaction},
    {"CAlignment", BindAlignment},
    {"CGoodsPool", BindGoodsPool},
    {"CCurrentGameState", BindCurrentGameState},
    {"CTradeRoute", BindTradeRoute},
    {"CDiplomaticAction", BindDiplomaticAction},
    {"CTradeAction", BindTradeAction},
    {"CDeclareWarAction", BindDeclareWarAction},
    {"CGuaranteeAction", BindGuaranteeAction},
    {"CInfluenceNation", BindInfluenceNation},
    {"CMilitaryAccessAction", BindMilitaryAccessAction},
    {"CAllianceAction", BindAllianceAction},
    {"COfferMilitaryAccessAction", BindOfferMilitaryAccessAction},
    {"CCallAllyAction", BindCallAllyAction},
    {"CNapAction", BindNapAction},
    {"CInfluenceAllianceLeader", BindInfluenceAllianceLeader},
    {"CEmbargoAction", BindEmbargoAction},
    {"CFactionAction", BindFactionAction},
    {"CAISubscriber", BindAISubscriber},
    {"CAIAgent", BindAIAgent},
    {"CAIForeignMinister", BindForeignMinister},
    {"CAIProductionMinister", BindProductionMinister},
    {"CAIEspionageMinister", BindEspionageMinister},
    {"CAITechMinister", BindTechMinister},
    {"CAIPoliticsMinister", BindPoliticsMinister},
    {"CEventScope", BindEventScope},
    {"CDecision", BindDecision},
    {"CSimpleRandom", BindSimpleRandom},
    {"CAIIntel", BindAIIntel},
    {"CUnitList", BindUnitList},
    {"CDistributionSetting", BindDistributionSetting},
    {"CCommand", BindCommand},
    {"CConstructSingleUnitCommand", BindConstructSingleUnitCommand},
    {"CConstructUnitCommand", BindConstructUnitCommand},
    {"CCancelUnitConstructionCommand", BindCancelUnitConstructionCommand},
    {"SubUnitList", BindSubUnitList},
    {"CChangeInvestmentCommand", BindChangeInvestmentCommand},
    {"CChangeLeadershipCommand", BindChangeLeadershipCommand},
    {"CSubUnitConstructionEntry", BindSubUnitConstructionEntry},
    {"CBuilding", BindBuilding},
    {"CConstructBuildingCommand", BindConstructBuildingCommand},
    {"CBuildingDataBase", BindBuildingDataBase},
    {"CStrategicWarfare", BindStrategicWarfare},
    {"CChangeSpyPriority", BindChangeSpyPriority},
    {"CChangeSpyMission", BindChangeSpyMission},
    {"SpyMission", BindSpyMission},
    {"CSpyPresence", BindSpyPresence},
    {"CTechnologyCategory", BindTechnologyCategory},
    {"CTechnologyStatus", BindTechnologyStatus},
    {"CResearchBonus", BindResearchBonus},
    {"CTechnologyFolder", BindTechnologyFolder},
    {"CTechnology", BindTechnology},
    {"CNullTechnology", BindNullTechnology},
    {"CTechnologyDataBase", BindTechnologyDataBase},
    {"CStartResearchCommand", BindStartResearchCommand},
    {"CLawDataBase", BindLawDataBase},
    {"CChangeLawCommand", BindChangeLawCommand},
    {"CLiberateCountryCommand", BindLiberateCountryCommand},
    {"CToggleMobilizationCommand", BindToggleMobilizationCommand},
    {"CConstructConvoyCommand", BindConstructConvoyCommand},
    {"CConvoy", BindConvoy},
    {"CPeaceAction", BindPeaceAction},
    {"CSendExpeditionaryForceAction", BindSendExpeditionaryForceAction},
    {"CLicenceTechnologyAction", BindLicenceTechnologyAction},
    {"CDebtAction", BindDebtAction},
    {"CTheatre", BindTheatre},
};

constexpr int kLuaClassCount = sizeof(kLuaClasses) / sizeof(kLuaClasses[0]);
// A row added or dropped stops the build until this number is changed too; a 97th row, for
// example, would compare 97 with 96.
static_assert(kLuaClassCount == 96);

// The address is the key of the state's registration mark.
const char kRegisteredMark = 0;

bool IsRegistered(lua_State* state)
{
    // A state without the mark yields nil here, which lua_toboolean turns into false.
    lua_rawgetp(state, LUA_REGISTRYINDEX, &kRegisteredMark);
    const bool registered = lua_toboolean(state, -1);
    // Takes the looked-up value off again, so that the caller's stack keeps its height.
    lua_pop(state, 1);
    return registered;
}

void MarkRegistered(lua_State* state)
{
    lua_pushboolean(state, 1);
    // Pops the pushed boolean as it stores it, which leaves the stack balanced.
    lua_rawsetp(state, LUA_REGISTRYINDEX, &kRegisteredMark);
}

} // namespace

// Resolves the index to its lua_State and passes it on, so both overloads share one mark: a state
// registered by index is skipped when it comes again by pointer. The index must name an existing
// state, as the result is used at once.
void RegisterLuaAPI(int index)
{
    RegisterLuaAPI(GetLuaState(static_cast<unsigned>(index))->m_state);
}

void RegisterLuaAPI(lua_State* state)
{
    if (IsRegistered(state))
        return;
    // Errors of calls that luabind makes name the script line as ours do.
    luabind::set_pcall_callback(AddScriptPosition);
    // Sets up luabind's own tables in the state; module below relies on them, so this has to come
    // first.
    luabind::open(state);
    luabind::scope classes;
    // The comma is luabind's operator that appends to the scope, not a separator. Appending order
    // becomes registration order, which is how the table's rule of bases first reaches luabind.
    for (const CLuaClass& entry : kLuaClasses)
        classes, entry.bind(entry.name);
    // Without a name, module puts the classes among the globals rather than in a table of their
    // own.
    luabind::module(state)[classes];
    // Comes last, so an exception thrown during registration leaves the state unmarked.
    MarkRegistered(state);
}

int GetLuaAPIClassCount()
{
    return kLuaClassCount;
}

// Valid positions run from 0 to the count less one, so 0 gives "CID", 95 gives "CTheatre", and -1
// or 96 throws. The text is a literal from the table: the caller must not free it.
const char* GetLuaAPIClassName(int position)
{
    if (position < 0 || position >= kLuaClassCount)
        throw std::out_of_range("no Lua class at this position");
    return kLuaClasses[position].name;
}
