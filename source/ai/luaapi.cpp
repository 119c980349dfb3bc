#include "source/ai/luaapi.h"

#include <stdexcept>

#include "morvanelib/lua/luainterface.h"
#include "morvanelib/net/command.h"
#include "source/ai/aistrategy.h"
#include "source/ai/luabinding.h"
#include "source/ai/luacommands.h"
#include "source/ai/luacontainers.h"
#include "source/ai/luacountry.h"
#include "source/ai/luadiplomacy.h"
#include "source/ai/luamapunits.h"
#include "source/ai/luapolitics.h"

namespace
{

// Stands for a game class that is not built yet, so that the class keeps its
// place and its Lua name; each position gives a type of its own.
template <int kPosition>
class CPendingClass
{
};

template <int kPosition, class TBase>
class CPendingDerivedClass : public TBase
{
};

// A class whose members come with a later part of the interface.
template <class T>
luabind::scope Empty(const char* name)
{
    return luabind::class_<T>(name);
}

template <class T, class TBase>
luabind::scope EmptyDerived(const char* name)
{
    return luabind::class_<T, TBase>(name);
}

template <int kPosition>
luabind::scope Pending(const char* name)
{
    return Empty<CPendingClass<kPosition>>(name);
}

template <int kPosition, class TBase>
luabind::scope PendingDerived(const char* name)
{
    return EmptyDerived<CPendingDerivedClass<kPosition, TBase>, TBase>(name);
}

struct CLuaClass
{
    const char* name;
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
    {"CAIStrategy", Empty<CAIStrategy>},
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
    {"CConstructSingleUnitCommand", PendingDerived<63, CCommand>},
    {"CConstructUnitCommand", PendingDerived<64, CCommand>},
    {"CCancelUnitConstructionCommand", PendingDerived<65, CCommand>},
    {"SubUnitList", BindSubUnitList},
    {"CChangeInvestmentCommand", BindChangeInvestmentCommand},
    {"CChangeLeadershipCommand", BindChangeLeadershipCommand},
    {"CSubUnitConstructionEntry", BindSubUnitConstructionEntry},
    {"CBuilding", BindBuilding},
    {"CConstructBuildingCommand", PendingDerived<71, CCommand>},
    {"CBuildingDataBase", BindBuildingDataBase},
    {"CStrategicWarfare", BindStrategicWarfare},
    {"CChangeSpyPriority", PendingDerived<74, CCommand>},
    {"CChangeSpyMission", PendingDerived<75, CCommand>},
    {"SpyMission", BindSpyMission},
    {"CSpyPresence", BindSpyPresence},
    {"CTechnologyCategory", BindTechnologyCategory},
    {"CTechnologyStatus", BindTechnologyStatus},
    {"CResearchBonus", BindResearchBonus},
    {"CTechnologyFolder", BindTechnologyFolder},
    {"CTechnology", BindTechnology},
    {"CNullTechnology", BindNullTechnology},
    {"CTechnologyDataBase", BindTechnologyDataBase},
    {"CStartResearchCommand", PendingDerived<85, CCommand>},
    {"CLawDataBase", BindLawDataBase},
    {"CChangeLawCommand", BindChangeLawCommand},
    {"CLiberateCountryCommand", PendingDerived<88, CCommand>},
    {"CToggleMobilizationCommand", PendingDerived<89, CCommand>},
    {"CConstructConvoyCommand", PendingDerived<90, CCommand>},
    {"CConvoy", BindConvoy},
    {"CPeaceAction", BindPeaceAction},
    {"CSendExpeditionaryForceAction", BindSendExpeditionaryForceAction},
    {"CLicenceTechnologyAction", BindLicenceTechnologyAction},
    {"CDebtAction", BindDebtAction},
    {"CTheatre", BindTheatre},
};

constexpr int kLuaClassCount = sizeof(kLuaClasses) / sizeof(kLuaClasses[0]);
static_assert(kLuaClassCount == 96);

// The address is the key of the state's registration mark.
const char kRegisteredMark = 0;

bool IsRegistered(lua_State* state)
{
    lua_rawgetp(state, LUA_REGISTRYINDEX, &kRegisteredMark);
    const bool registered = lua_toboolean(state, -1);
    lua_pop(state, 1);
    return registered;
}

void MarkRegistered(lua_State* state)
{
    lua_pushboolean(state, 1);
    lua_rawsetp(state, LUA_REGISTRYINDEX, &kRegisteredMark);
}

} // namespace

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
    luabind::open(state);
    luabind::scope classes;
    for (const CLuaClass& entry : kLuaClasses)
        classes, entry.bind(entry.name);
    luabind::module(state)[classes];
    MarkRegistered(state);
}

int GetLuaAPIClassCount()
{
    return kLuaClassCount;
}

const char* GetLuaAPIClassName(int position)
{
    if (position < 0 || position >= kLuaClassCount)
        throw std::out_of_range("no Lua class at this position");
    return kLuaClasses[position].name;
}
