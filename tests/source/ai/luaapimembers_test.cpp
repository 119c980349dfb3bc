/*
 * Registers the Lua interface in a new state and compares what each class holds there with a table
 * of expected names. Luabind keeps a class's members in a Lua table, so FindMembers walks that
 * table, asks FunctionAt for the overload chain behind an entry and leaves out what
 * InheritedFunction finds in a base. Static functions and constants are looked up one at a time
 * through the class global by FieldType. The test then adds up the expected rows, corrects the
 * sums with kMissingMembers and compares them with fixed totals.
 */
#include <gtest/gtest.h>

#include <lua.hpp>

#include <luabind/detail/call.hpp>
#include <luabind/detail/class_rep.hpp>
#include <luabind/luabind.hpp>
#include <luabind/make_function.hpp>

#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "morvanelib/lua/luainterface.h"
#include "source/ai/luaapi.h"

namespace
{

using luabind::detail::class_rep;
using luabind::detail::function_object;

// What a class of the interface holds, as Lua finds it.
struct CFoundMembers
{
    // Counts the overloads of __init, which share one entry in the class table: CFixedPoint has
    // two constructors and gives 2 here.
    int constructors = 0;
    // Names alone, so a method with several overloads appears once and their number is not
    // compared.
    std::set<std::string> functions;
    // Each operator with the number of its overloads.
    std::map<std::string, int> operators;
    // Entries that carry luabind's property tag, kept apart because they are C functions too.
    std::set<std::string> properties;
};

// The luabind function at the index, or the one a direct entry there stands
// in front of, its upvalue.
const function_object* FunctionAt(lua_State* state, int index)
{
    // A relative index such as -1 would name another slot once an upvalue is pushed, so it is made
    // absolute first.
    index = lua_absindex(state, index);
    if (!luabind::detail::is_luabind_function(state, index)) {
        // lua_getupvalue pushes nothing when there is no such upvalue, so this return leaves the
        // stack as it was. A value that is not a C function, nil included, also ends here with
        // null.
        if (!lua_iscfunction(state, index) || !lua_getupvalue(state, index, 1))
            return nullptr;
        // The upvalue is now on top, so the same search runs on it and may pass through several
        // such entries before it finds a luabind function or gives up.
        const function_object* function = FunctionAt(state, -1);
        lua_pop(state, 1);
        return function;
    }
    // The first upvalue of a luabind function is a userdata whose block holds a pointer to the
    // function_object, hence the extra dereference. The result is still good after the pop because
    // the closure keeps the userdata, but it must not be used once the state is closed.
    lua_getupvalue(state, index, 1);
    const auto* function = *static_cast<function_object* const*>(lua_touserdata(state, -1));
    lua_pop(state, 1);
    return function;
}

// The overloads of the function on top of the stack that the class added to
// those it took from its base, if any.
int CountOwnOverloads(const function_object* function, const function_object* inherited)
{
    // Overloads are linked by next, the class's own in front of those taken from the base. Two own
    // overloads before the inherited one give 2, and a chain that starts with the inherited one
    // gives 0. With a null inherited the whole chain counts, and a null function gives 0.
    int count = 0;
    for (; function != nullptr && function != inherited; function = function->next)
        ++count;
    return count;
}

// lua_tocfunction gives null for a value that is not a C function, so such entries simply compare
// unequal to the tag.
bool IsProperty(lua_State* state, int index)
{
    return lua_tocfunction(state, index) == &luabind::detail::property_tag;
}

// The member of the same name in the first base that has it.
const function_object* InheritedFunction(lua_State* state, const class_rep& cls, const char* name)
{
    // Each turn pushes the base's table and the field and pops both before the result is tested,
    // so the stack is level on either return. With no base, or none that has such a function, the
    // result is null and the caller counts the whole chain as the class's own.
    for (const class_rep* base : cls.bases()) {
        base->get_table(state);
        lua_getfield(state, -1, name);
        const function_object* function = FunctionAt(state, -1);
        lua_pop(state, 2);
        if (function != nullptr)
            return function;
    }
    return nullptr;
}

// Sorts the entries of one class table by kind and leaves the stack as it found it. A global that
// is not a userdata gives an empty result.
CFoundMembers FindMembers(lua_State* state, const char* className)
{
    CFoundMembers found;
    lua_getglobal(state, className);
    // The userdata block is the class_rep itself, so its address is used directly, unlike the
    // pointer read in FunctionAt. The global still refers to it after the pop, which keeps it
    // alive.
    const auto* cls = static_cast<const class_rep*>(lua_touserdata(state, -1));
    lua_pop(state, 1);
    if (cls == nullptr)
        return found;
    cls->get_table(state);
    // lua_next takes the old key and pushes the next key with its value. The step pops the value
    // alone, since the key must stay for the next turn, and it also runs after a continue. At the
    // end lua_next pushes nothing, so only the class table is left for the pop after the loop.
    for (lua_pushnil(state); lua_next(state, -2); lua_pop(state, 1)) {
        // Keys must be strings here. lua_tostring would change a number key in place, which
        // confuses lua_next, and it gives null for a key such as a boolean, which std::string
        // cannot take.
        const std::string name = lua_tostring(state, -2);
        // Asked before the functions, because FunctionAt would look through a property's C
        // function to its upvalue.
        if (IsProperty(state, -1)) {
            found.properties.insert(name);
            continue;
        }
        // The table also holds members taken from a base, so being in it does not make a member
        // the class's own. A name that is only inherited gets 0 and is dropped, as is an entry
        // with no luabind function behind it. An inherited name with one added overload gets 1 and
        // stays.
        const int own = CountOwnOverloads(FunctionAt(state, -1), InheritedFunction(state, *cls, name.c_str()));
        if (own == 0)
            continue;
        // __init has to be tested first, since it would pass the prefix test for operators as
        // well. Searching back from position 0 can match only at the start of the name, so a
        // single leading underscore is not enough.
        if (name == "__init")
            found.constructors = own;
        else if (name.rfind("__", 0) == 0)
            found.operators[name] = own;
        else
            found.functions.insert(name);
    }
    lua_pop(state, 1);
    return found;
}

// One class of the interface: its constructors, and its methods,
// operators (with their overloads), properties, static functions and
// constants, each list a text of names.
struct CExpectedClass
{
    // Both the name of the Lua global and the name that must be registered at this row's position.
    const char* name;
    int constructors;
    // Names parted by spaces, in no set order, without those only taken from a base. Adjacent
    // literals are joined with nothing between them, so each piece but the last needs its closing
    // space; without it GetCountry and GetCountryAlignmentDistance would become one word.
    const char* methods;
    // Words such as __add:3, the name and the number of its overloads.
    const char* operators;
    const char* properties;
    // Looked up by name and checked to be functions; their overloads are not counted.
    const char* statics;
    // Checked to be numbers; the values themselves are not compared.
    const char* constants;
};

// Every class in its order of registration.
const CExpectedClass kExpectedClasses[] = {
    {"CID", 1, "", "", "", "", ""},
    {"CArrayFloat", 1, "GetAt SetAt", "", "", "", ""},
    {"CArrayFix", 1, "GetAt SetAt", "", "", "", ""},
    {"CList_CSubUnitConstructionEntry", 0, "GetHeadData GetTailData IsEmpty RemoveHead RemoveTail", "", "", "", ""},
    {"CAI", 0,
     "AlreadyTradingResourceOtherWay CanDeclareWar GetAmountTradedFrom GetCountry "
     "GetCountryAlignmentDistance GetCurrentDate GetNormalizedAlignmentDistance "
     "GetNumberOfOwnedProvinces GetRelation GetReqProdQueue "
     "GetReqProdQueueIter MoveToNeighbor MoveUnit Post PostAction PrintConsole "
     "RequestSubUnit",
     "", "", "", ""},
    {"CFixedPoint", 2, "Get GetRounded GetTruncated",
     "__add:3 __div:3 __eq:1 __le:3 __lt:3 __mul:3 __sub:3 __tostring:1", "", "", ""},
    {"CString", 1, "GetCharPtr GetString", "__eq:1 __tostring:1", "", "", ""},
    {"CDate", 0, "AddDays GetDayOfMonth GetMonthOfYear GetYear", "", "", "", ""},
    {"CCountryTag", 0, "GetCountry GetIndex GetTag IsReal IsValid", "__eq:1 __tostring:1", "", "", ""},
    {"CNullTag", 1, "", "", "", "", ""},
    {"CCountryDataBase", 0, "", "", "", "GetTag", ""},
    {"CCountry", 0,
     "AccessIdeologyOrganization AccessIdeologyPopularity CanCreatePuppet "
     "Exists GetAbility GetActingCapitalLocation GetAirBases GetAlignment "
     "GetAlignmentCord GetAllies GetAllowedResearchSlots GetAvailableIC "
     "GetBuildCost GetBuildCostIC GetBuildCostMP GetBuildTime GetCapital "
     "GetCapitalLocation GetConvoyBuildCost GetConvoyBuildTime GetConvoys "
     "GetCountryTag GetCurrentAtWarWith GetDailyBalance GetDailyExpense "
     "GetDailyIncome GetDiplomacy GetDiplomaticDistance GetDiplomaticInfluence "
     "GetDissent GetEscortBuildCost GetEscortBuildTime GetEscorts GetFaction "
     "GetGlobalModifier GetGovernment GetHighestThreat GetICPart GetLaw "
     "GetLawFromIndex GetLeadershipDistributionAt GetManpower GetMaxIC "
     "GetMaxNeutralityForWarWith GetNationalUnity GetNavalBases GetNeighbours "
     "GetNeutrality GetNumOfAllies GetNumOfPorts "
     "GetNumberOfControlledProvinces GetNumberOfCurrentResearch "
     "GetNumberOfOwnedProvinces GetOfficerRatio GetOverlord GetOwnedProvinces "
     "GetPool GetPossibleLiberations GetPossiblePuppets "
     "GetProductionDistributionAt GetRelation GetRules GetRulingIdeology "
     "GetSpyPresence GetStrategicWarfare GetStrategy GetSupplyBalanceAverage "
     "GetSurrenderLevel GetTechnologyStatus GetTotalIC GetTotalLeadership "
     "GetTotalNeededTransports GetTradePartners GetTransports GetUnits GetUsedIC GetVassals "
     "HasConstruction HasDiplomatEnroute HasFaction IsAtWar IsBuildingAllowed "
     "IsEnemy IsFactionLeader IsFriend IsGovernmentInExile IsMajor IsMobilized "
     "IsNeighbour IsNeighbourToFactionHostile IsSubject MayLiberateCountries "
     "NeedConvoyToTradeWith isPuppet",
     "", "", "", ""},
    {"CLawGroup", 0, "GetIndex GetKey IsValid", "", "", "", ""},
    {"CLaw", 0, "GetGroup GetIndex GetKey IsValid ValidFor", "", "", "", ""},
    {"CIdeologyData", 0, "CalculateTotalSum GetValue", "", "", "", ""},
    {"CGovernment", 0, "IsValid", "__eq:1", "", "", ""},
    {"CModifier", 0, "GetValue", "", "", "", "_MODIFIER_MINIMUM_REVOLT_RISK_ _MODIFIER_OFFICER_RECRUITMENT_"},
    {"CRule", 0, "GetValue", "", "", "",
     "_RULE_NONE_ _RULE_LIMITED_WAR_ _RULE_ALLIANCE_GUARANTEE_ "
     "_RULE_FREE_RESOURCE_GIFTS_"},
    {"CCountryTagList", 0, "", "", "", "", ""},
    {"CCountryList", 0, "IsEnemy", "", "", "", ""},
    {"CAIStrategy", 0,
     "AddSubUnit CancelPrepareWar GetAccessScore GetAntagonism GetCountry "
     "GetCountryTag GetFriendliness GetPersonality GetProtectionism "
     "GetTheatres GetThreat GetWantedSubUnits GetWarScoreWith GetWarTarget "
     "GetWarTargets IsBalanced IsDiplomat IsIndustrialist IsMilitarist "
     "IsPreparingWar IsPreparingWarWith PrepareWar PrepareWarDecision",
     "", "", "",
     "_AI_UNDEFINED_ _AI_MILITARIST_ _AI_INDUSTRIALIST_ _AI_DIPLOMAT_ "
     "_AI_BALANCED_"},
    {"CSubUnitDataBase", 0, "", "", "", "GetSubUnitList GetSubUnit", ""},
    {"CSubUnitDefinition", 0,
     "CanParadrop GetBuildCostIC GetBuildCostMP GetBuildTime GetCombatWidth "
     "GetCompletionSize GetDefaultStrength GetDefensivness GetIndex GetKey "
     "GetName GetSoftness GetToughness IsBomber IsBuildable IsCag "
     "IsCapitalShip IsCarrier IsRegiment IsSecondRank IsShip IsSub IsTransport "
     "IsValid",
     "", "", "", ""},
    {"CUnit", 0, "GetChildren GetName IsMoving", "", "", "", ""},
    {"CContinent", 0, "GetName GetTag", "__eq:1", "", "", ""},
    {"CProvince", 0,
     "GetContinent GetController GetInfrastructure GetIntelLevel "
     "GetMaxInfrastructure GetOwner GetProvinceID GetUnits "
     "HasAdjacentEnemyOrCB HasBuilding IsFrontProvince",
     "", "", "", ""},
    {"CDiplomacyStatus", 0,
     "AllowDebts GetTarget GetThreat GetTradeRoutes GetValue GetWar "
     "HasAlliance HasAnyAgreement HasEmbargo HasFriendlyAgreement "
     "HasHostileAgreement HasMilitaryAccess HasNap HasTruce HasWar "
     "IsBeingInfluenced IsFightingWarTogether IsGuaranteed IsGuaranting",
     "", "", "", ""},
    {"CWar", 0, "GetAttackers GetDefenders IsLimited IsPartOfWar", "", "", "", ""},
    {"CIdeologyGroup", 0, "GetFaction GetPosition", "__eq:1", "", "", ""},
    {"CIdeology", 0, "GetGroup", "", "", "", ""},
    {"CFaction", 0,
     "GetFactionLeader GetIdeologyGroup GetMembers GetNormalizedProgress "
     "GetNumberOfMembers GetProgress GetTag IsValid",
     "__eq:1", "", "", ""},
    {"CAlignment", 0, "GetDistanceFrom GetLastDrift", "", "", "", ""},
    {"CGoodsPool", 0, "Get", "", "", "",
     "_SUPPLIES_ _FUEL_ _MONEY_ _CRUDE_OIL_ _METAL_ _ENERGY_ _RARE_MATERIALS_ "
     "_GC_NUMOF_"},
    {"CCurrentGameState", 0, "", "", "",
     "GetInstance GetCurrentDate GetCountries GetFactions GetFaction GetAIRand "
     "GetProvince",
     ""},
    {"CTradeRoute", 0,
     "GetConvoyResponsible GetFrom GetLastInactive GetTo GetTradedFromOf "
     "GetTradedToOf IsInactive IsValid",
     "", "", "GetCost", ""},
    {"CDiplomaticAction", 0, "GetAIAcceptance GetType GetValue IsSelectable IsValid SetValue", "", "", "",
     "PROPOSE DECLINE ACCEPT"},
    {"CTradeAction", 1, "GetRoute GetTrading IsConvoyPossible SetRoute SetTrading", "", "", "Create", ""},
    {"CDeclareWarAction", 1, "", "", "", "Create", ""},
    {"CGuaranteeAction", 1, "", "", "", "Create", ""},
    {"CInfluenceNation", 1, "", "", "", "Create", ""},
    {"CMilitaryAccessAction", 1, "", "", "", "Create", ""},
    {"CAllianceAction", 1, "", "", "", "Create", ""},
    {"COfferMilitaryAccessAction", 1, "", "", "", "Create", ""},
    {"CCallAllyAction", 1, "GetVersus SetVersus", "", "", "Create", ""},
    {"CNapAction", 1, "", "", "", "Create", ""},
    {"CInfluenceAllianceLeader", 1, "", "", "", "Create", ""},
    {"CEmbargoAction", 1, "", "", "", "Create", ""},
    {"CFactionAction", 1, "", "", "", "Create", ""},
    {"CAISubscriber", 0, "WantTicks", "", "", "", ""},
    {"CAIAgent", 0, "GetCountry GetCountryTag", "", "", "", ""},
    {"CAIForeignMinister", 0,
     "ClearWarProposal ExecuteDiploDecisions GetOwnerAI GetProposedWarTarget "
     "GetSpamPenalty HasTradeGoneStale PercOccupied Propose ProposeWar",
     "", "", "", ""},
    {"CAIProductionMinister", 0,
     "CountEscortsUnderConstruction CountTotalDesiredEscorts "
     "CountTransportsUnderConstruction GetOwnerAI",
     "", "", "", ""},
    {"CAIEspionageMinister", 0, "GetOwnerAI", "", "", "", ""},
    {"CAITechMinister", 0, "CanResearch GetFolderModifers GetOwnerAI", "", "", "", ""},
    {"CAIPoliticsMinister", 0, "GetOwnerAI IsCapitalSafeToLiberate", "", "", "", ""},
    {"CEventScope", 0, "", "", "_Country _nProvince", "", ""},
    {"CDecision", 0, "GetKey IsAllowed IsPotential", "", "", "", ""},
    {"CSimpleRandom", 1, "GetFixedPoint GetInteger GetNumber Seed", "", "", "", ""},
    {"CAIIntel", 1,
     "CalculateOurMilitaryStrength CalculateTheirPercievedMilitaryStrengh GetFactor GetTheirFactor "
     "GetUncertaintyFactor HasNoIntel",
     "", "", "", ""},
    {"CUnitList", 0, "GetTotalStrength", "", "", "", ""},
    {"CDistributionSetting", 0, "GetNeeded GetPercentage", "", "", "",
     "_PRODUCTION_CONSUMER_ _PRODUCTION_PRODUCTION_ _PRODUCTION_SUPPLY_ "
     "_PRODUCTION_REINFORCEMENT_ _PRODUCTION_UPGRADE_ _PRODUCTION_numof_ "
     "_LEADERSHIP_NCO_ _LEADERSHIP_DIPLOMACY_ _LEADERSHIP_ESPIONAGE_ "
     "_LEADERSHIP_RESEARCH_ _LEADERSHIP_numof_"},
    {"CCommand", 0, "Clone IsValid", "", "", "", ""},
    {"CConstructSingleUnitCommand", 0, "", "", "", "", ""},
    {"CConstructUnitCommand", 1, "", "", "", "", ""},
    {"CCancelUnitConstructionCommand", 1, "", "", "", "", ""},
    {"SubUnitList", 1, "GetSize", "", "", "Append", ""},
    {"CChangeInvestmentCommand", 1, "", "", "", "", ""},
    {"CChangeLeadershipCommand", 1, "", "", "", "", ""},
    {"CSubUnitConstructionEntry", 1, "", "", "nPrio pUnit", "", ""},
    {"CBuilding", 0, "GetIndex GetName", "", "", "", ""},
    {"CConstructBuildingCommand", 1, "", "", "", "", ""},
    {"CBuildingDataBase", 0, "", "", "", "GetBuilding GetBuildingFromIndex", ""},
    {"CStrategicWarfare", 0, "GetAlliesImpact GetBombingImpact GetConvoyImpact", "", "", "", ""},
    {"CChangeSpyPriority", 1, "", "", "", "", ""},
    {"CChangeSpyMission", 1, "", "", "", "", ""},
    {"SpyMission", 0, "", "", "", "",
     "SPYMISSION_NONE SPYMISSION_COUNTER_ESPIONAGE SPYMISSION_MILITARY "
     "SPYMISSION_TECH SPYMISSION_POLITICAL SPYMISSION_BOOST_RULING_PARTY "
     "SPYMISSION_BOOST_OUR_PARTY SPYMISSION_LOWER_NATIONAL_UNITY "
     "SPYMISSION_SUPPORT_RESISTANCE SPYMISSION_DISRUPT_RESEARCH "
     "SPYMISSION_DISRUPT_PRODUCTION SPYMISSION_LOWER_NEUTRALITY "
     "SPYMISSION_INCREASE_THREAT SPYMISSION_RAISE_NATIONAL_UNITY "
     "SPYMISSION_MAX"},
    {"CSpyPresence", 0, "GetLastMissionChangeDate GetLevel GetMission GetPriority", "", "", "MissionAllowed",
     "MAX_SPY_PRIORITY MAX_SPY_LEVEL"},
    {"CTechnologyCategory", 0, "GetIndex GetKey", "__eq:1", "", "", ""},
    {"CTechnologyStatus", 0, "CanResearch GetCost GetEffectiveYear GetLevel GetYear IsUnitAvailable", "", "", "", ""},
    {"CResearchBonus", 0, "", "", "_pCategory _vWeight", "", ""},
    {"CTechnologyFolder", 0, "GetIndex GetKey IsValid", "", "", "", ""},
    {"CTechnology", 0,
     "CanResearch CanUpgrade GetDifficulty GetEnableUnit GetFolder GetIndex "
     "GetKey GetResearchBonus IsOneLevelOnly IsValid",
     "__eq:1", "", "", ""},
    {"CNullTechnology", 0, "", "", "", "", ""},
    {"CTechnologyDataBase", 0, "", "", "", "GetTechnologies GetCategories", ""},
    {"CStartResearchCommand", 1, "", "", "", "", ""},
    {"CLawDataBase", 0, "", "", "",
     "GetLawList GetGroups GetNumberOfLaws GetNumberOfLawGroups GetLawGroup "
     "GetLaw",
     ""},
    {"CChangeLawCommand", 1, "", "", "", "", ""},
    {"CLiberateCountryCommand", 1, "", "", "", "", ""},
    {"CToggleMobilizationCommand", 1, "", "", "", "", ""},
    {"CConstructConvoyCommand", 1, "", "", "", "", ""},
    {"CConvoy", 0, "GetDesiredEscorts GetDesiredTransports GetEfficiency IsForTradeRoute", "", "", "", ""},
    {"CPeaceAction", 1, "", "", "", "", ""},
    {"CSendExpeditionaryForceAction", 1, "GetClaimType GetTag GetUnit", "", "", "", "TAKE SEND"},
    {"CLicenceTechnologyAction", 1, "GetMoney GetParalell GetSerial GetSubunit", "", "", "", ""},
    {"CDebtAction", 1, "", "", "", "", ""},
    {"CTheatre", 0, "GetPriority", "", "", "", ""},
};

// What the interface still lacks of its full size, and why, as counts.
struct CMissingMembers
{
    // A label for the reader; the sums take only the counts below.
    const char* why;
    int constructors;
    int methods;
    // Counts overloads and not names, so it enters the operator total but leaves the number of
    // operator pairs alone.
    int operators;
};

// Added to the sums of the expected rows before they meet the totals. Three Clone names with one
// binding leave 2 methods to add, and the two orders of the number comparison with the one
// constant tag make 3 operators.
const CMissingMembers kMissingMembers[] = {
    // Clone is bound once, on CCommand, for every command: the three
    // command classes that name it share that one.
    {"Clone", 0, 2, 0},
    // GetInstance is called through the class like the static functions,
    // and is bound as one of them.
    {"GetInstance", 0, 1, 0},
    // CFixedPoint's __eq with a number (both orders), which Lua never calls
    // for two operands of different types, and CCountryTag's __eq for a
    // constant tag, which Lua cannot tell from the other, are bound once.
    {"__eq", 0, 0, 3},
};

// Splits at any run of white space, and an empty text gives an empty set. A name written twice
// counts once, in the comparison and in the totals alike.
std::set<std::string> Names(const char* text)
{
    std::set<std::string> names;
    std::istringstream words(text);
    for (std::string word; words >> word;)
        names.insert(word);
    return names;
}

// "name:count" words.
std::map<std::string, int> Overloads(const char* text)
{
    std::map<std::string, int> overloads;
    // For __add:3 the colon is at 5, so the key is __add and the value 3. Each word needs its
    // colon: without one, find gives npos, adding 1 wraps to 0, and std::stoi throws on the whole
    // word.
    for (const std::string& word : Names(text))
        overloads[word.substr(0, word.find(':'))] = std::stoi(word.substr(word.find(':') + 1));
    return overloads;
}

// The class table's field after any lookup through its metatable: static
// functions and constants are found only that way.
int FieldType(lua_State* state, const char* className, const std::string& field)
{
    lua_getglobal(state, className);
    lua_getfield(state, -1, field.c_str());
    const int type = lua_type(state, -1);
    lua_pop(state, 2);
    return type;
}

TEST(LuaApiMembersTest, EveryClassHoldsItsMembersAndNoOthers)
{
    // The wrapper is a temporary that ends with this line. The test goes on with the raw state and
    // closes it itself.
    lua_State* state = CLuaState().m_state;
    RegisterLuaAPI(state);
    // Must stop the test on failure, because the loop runs to the registered count and would read
    // past the end of a shorter table.
    ASSERT_EQ(std::size(kExpectedClasses), static_cast<size_t>(GetLuaAPIClassCount()));
    int constructors = 0;
    int constructorClasses = 0;
    int methods = 0;
    int operators = 0;
    int operatorPairs = 0;
    int properties = 0;
    int statics = 0;
    int staticClasses = 0;
    int constants = 0;
    int constantClasses = 0;
    for (int position = 0; position < GetLuaAPIClassCount(); ++position) {
        const CExpectedClass& expected = kExpectedClasses[position];
        // Rows are matched by position, so a class added in the middle needs its row at the same
        // place. Going on after a mismatch would only compare the wrong classes.
        ASSERT_STREQ(expected.name, GetLuaAPIClassName(position));
        const CFoundMembers found = FindMembers(state, expected.name);
        EXPECT_EQ(found.constructors, expected.constructors) << expected.name;
        EXPECT_EQ(found.functions, Names(expected.methods)) << expected.name;
        EXPECT_EQ(found.operators, Overloads(expected.operators)) << expected.name;
        EXPECT_EQ(found.properties, Names(expected.properties)) << expected.name;
        for (const std::string& name : Names(expected.statics))
            EXPECT_EQ(FieldType(state, expected.name, name), LUA_TFUNCTION) << expected.name << "." << name;
        for (const std::string& name : Names(expected.constants))
            EXPECT_EQ(FieldType(state, expected.name, name), LUA_TNUMBER) << expected.name << "." << name;
        // The sums come from the expected rows, which the checks above tie to the state.
        // CFixedPoint, for example, adds 2 constructors, 3 methods, 20 operators and 8 operator
        // pairs.
        constructors += expected.constructors;
        // The comparison adds 1 or 0, so a class counts once however many constructors it has.
        constructorClasses += expected.constructors > 0;
        methods += static_cast<int>(Names(expected.methods).size());
        for (const auto& overloads : Overloads(expected.operators))
            operators += overloads.second;
        // One for each operator name in a class, whatever its number of overloads.
        operatorPairs += static_cast<int>(Overloads(expected.operators).size());
        properties += static_cast<int>(Names(expected.properties).size());
        statics += static_cast<int>(Names(expected.statics).size());
        staticClasses += !Names(expected.statics).empty();
        constants += static_cast<int>(Names(expected.constants).size());
        constantClasses += !Names(expected.constants).empty();
    }
    // Nothing below touches Lua; the rest works on the sums alone.
    lua_close(state);

    // CModifier's row names the first and the last of its 82 types; the
    // others are checked against the game's own table elsewhere.
    constexpr int kModifierTypesBetween = 80;
    constants += kModifierTypesBetween;
    // GetInstance counts as a method of the full interface.
    --statics;
    for (const CMissingMembers& missing : kMissingMembers) {
        constructors += missing.constructors;
        // The same number goes to both counts, which fits only while a missing constructor would
        // be the single one of its class. All rows have 0 now.
        constructorClasses += missing.constructors;
        methods += missing.methods;
        operators += missing.operators;
    }
    // One more than the classes below, because CFixedPoint alone has two.
    EXPECT_EQ(constructors, 39);
    EXPECT_EQ(constructorClasses, 38);
    EXPECT_EQ(methods, 355);
    // The rows give 30, and the three missing __eq overloads make 33.
    EXPECT_EQ(operators, 33);
    EXPECT_EQ(operatorPairs, 18);
    EXPECT_EQ(properties, 6);
    // The rows name 35, less GetInstance, which was moved to the methods.
    EXPECT_EQ(statics, 34);
    // Not lowered with the statics, since CCurrentGameState has six others besides GetInstance.
    EXPECT_EQ(staticClasses, 21);
    // The rows name 52, and the 80 modifier types between the first and the last make 132.
    EXPECT_EQ(constants, 132);
    EXPECT_EQ(constantClasses, 9);
}

} // namespace
