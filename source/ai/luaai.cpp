/*
 * Connects the country AI with its Lua scripts in both directions. Towards Lua, the Bind functions
 * describe the classes to luabind, often through small adapters that check a script's arguments,
 * throw on bad ones and then hand the call to the AI, a minister or the strategy. Towards the
 * scripts, the two Call functions fetch the Lua state of the minister's country, push the
 * arguments and run a global function in protected mode. During such a call CScriptCallerScope
 * keeps the caller's country in g_scriptCaller, which the adapters that change a strategy compare
 * with the strategy's own country. PrepareAILuaState adapts a state's standard libraries for the
 * AI.
 */
#include "source/ai/luaai.h"

#include <lua.hpp>

#include <stdexcept>
#include <string>

#include "morvanelib/lua/luainterface.h"
#include "morvanelib/net/command.h"
#include "source/ai/aiagent.h"
#include "source/ai/aiintel.h"
#include "source/ai/aistrategy.h"
#include "source/ai/kovai.h"
#include "source/ai/luabinding.h"
#include "source/ai/luacommands.h"
#include "source/ai/luaiterator.h"
#include "source/ai/ministers.h"
#include "source/ai/preparewarcommand.h"
#include "source/ai/subunitconstructionentry.h"
#include "source/app/kovidler.h"
#include "source/country/country.h"
#include "source/diplomacy/declarewaraction.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/diplomaticaction.h"
#include "source/diplomacy/traderoute.h"
#include "source/diplomacy/war.h"
#include "source/economy/technology.h"
#include "source/events/decision.h"
#include "source/events/decisiondatabase.h"
#include "source/game/gamestate.h"
#include "source/map/theatre.h"
#include "source/script/eventscope.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"

namespace
{

constexpr const char* kOnWarFunction = "ForeignMinister_OnWar";
constexpr const char* kEvaluateFunction = "ForeignMinister_EvaluateDecision";

// A script's tag must name a country of the game: anything else is the
// script's error, raised in Lua.
CCountry& ScriptCountry(const CCountryTag& tag)
{
    // The null tag is turned away before its index is used. Callers get a reference and need no
    // check of their own; several call this for the check alone and drop the result.
    CCountry* country = tag.IsNull() ? nullptr : GetCurrentGameState().GetCountryByIndex(tag.GetIndex());
    if (country == nullptr)
        throw std::range_error(std::string(tag.GetLetters()) + " is no country of the game");
    return *country;
}

int ScriptGoods(int goods)
{
    // Valid indices run from 0 to kGoodsKinds - 1, so kGoodsKinds itself is refused.
    if (goods < 0 || goods >= CTradeRoute::kGoodsKinds)
        throw std::range_error(std::to_string(goods) + " is no goods index");
    return goods;
}

// luabind hands a script's nil over as a null pointer. Here it becomes an error that names the
// kind of object, and the adapters can work with a reference.
template <class T>
T& ScriptObject(T* object, const char* kind)
{
    if (object == nullptr)
        throw std::invalid_argument(std::string("nil passed for a ") + kind);
    return *object;
}

CCountry* AICountry(const CKovAI& ai)
{
    return ai.GetCountry();
}

CKovDate CurrentDate(const CKovAI&)
{
    return GetCurrentGameState().GetDate();
}

CList<CSubUnitConstructionEntry>& ReqProdQueue(CKovAI& ai)
{
    return ai.GetReqProdQueue();
}

// luabind fills in the lua_State itself; a script calls this without arguments.
luabind::object ReqProdQueueIter(const CKovAI& ai, lua_State* state)
{
    return ListIteratorObject(state, ai.GetReqProdQueue());
}

void RequestSubUnit(CKovAI& ai, const CSubUnitDefinition* type, CScriptInt priority)
{
    ai.RequestSubUnit(&ScriptObject(type, "sub-unit type"), priority);
}

CDiplomacyStatus* Relation(const CKovAI&, const CCountryTag& first, const CCountryTag& second)
{
    // GetRelation takes the second country as a bare tag, so the tag is checked here first.
    ScriptCountry(second);
    return ScriptCountry(first).GetRelation(second);
}

int OwnedProvinces(const CKovAI&, const CCountryTag& tag)
{
    return ScriptCountry(tag).GetNumberOfOwnedProvinces();
}

void PrintConsole(const CKovAI&, CScriptText text)
{
    // Without a current idler there is no console to write to, and the text is dropped.
    if (CKovIdler* idler = GetCurrentIdler())
        idler->AddConsoleLine(text.text);
}

void MoveToNeighbor(const CKovAI&, const luabind::object&)
{
}

// An AI acts only for its own country; anything else is the script's error.
void RefuseOtherCountry(const CKovAI& ai, const CCountryTag& tag)
{
    if (!(tag == ai.GetCountryTag()))
        throw std::invalid_argument(std::string("the AI of ") + ai.GetTagLetters() + " acts not for " +
                                    tag.GetLetters());
}

// A unit of the AI's own country, to a province of the map.
bool MoveUnit(CKovAI& ai, CUnit* unit, CScriptInt province, CScriptInt recordOnly, bool allowRedeployment,
              bool moveFlag)
{
    CUnit& own = ScriptObject(unit, "unit");
    RefuseOtherCountry(ai, own.GetOwner());
    // CKovAI::MoveUnit would answer false for a foreign unit or an unknown province. Raising both
    // as errors here leaves false for cases a script can meet in normal play, such as a province
    // the unit cannot move to.
    if (GetCurrentGameState().GetProvince(province) == nullptr)
        throw std::range_error(std::to_string(province) + " is no province of the map");
    return ai.MoveUnit(own, province, recordOnly, allowRedeployment, moveFlag);
}

// False when this machine may not send the command, so that a script sees
// its post refused.
bool Post(const CKovAI& ai, const CCommand* command)
{
    // The country is read from the command itself, not taken from the script's word, and a nil
    // command fails before that.
    RefuseOtherCountry(ai, GetScriptCommandCountry(ScriptObject(command, "command")));
    return ai.Post(*command);
}

// A proposal is the actor's, an answer the recipient's.
bool PostAction(const CKovAI& ai, CDiplomaticAction* action)
{
    const CDiplomaticAction& own = ScriptObject(action, "diplomatic action");
    RefuseOtherCountry(ai, own.GetActingCountry());
    return ai.PostAction(*action);
}

bool CanDeclareWar(const CKovAI&, const CCountryTag& first, const CCountryTag& second)
{
    ScriptCountry(first);
    ScriptCountry(second);
    // The action is built just to be asked whether it can be chosen today; it is not posted.
    return CDeclareWarAction(first, second, GetCurrentGameState().GetDate()).IsSelectable();
}

// The flag picks the direction that is summed for each route. A null status has no routes and
// gives zero.
CFixedPoint SumRoutes(const CDiplomacyStatus* status, int goods, bool from)
{
    CFixedPoint sum;
    for (const auto* node = status ? status->GetTradeRoutes().GetHead() : nullptr; node; node = node->next)
        sum += from ? node->value->GetTradedFromOf(goods) : node->value->GetTradedToOf(goods);
    return sum;
}

CFixedPoint AmountTradedFrom(const CKovAI&, CScriptInt goods, const CCountryTag& first, const CCountryTag& second)
{
    ScriptGoods(goods);
    const CCountry& a = ScriptCountry(first);
    const CCountry& b = ScriptCountry(second);
    // Routes are read from both sides: those in the second country's relation to the first count
    // by what is traded from, those in the first's relation to the second by what is traded to.
    // Amounts of 3 and 2 give 5.
    return SumRoutes(b.GetRelation(first), goods, true) + SumRoutes(a.GetRelation(second), goods, false);
}

CFixedPoint NormalizedAlignmentDistance(const CKovAI& ai, const CCountry* first, const CCountry* second)
{
    return ai.GetNormalizedAlignmentDistance(ScriptObject(first, "country"), ScriptObject(second, "country"));
}

CFixedPoint CountryAlignmentDistance(const CKovAI& ai, const CCountry* first, const CCountry* second)
{
    return ai.GetCountryAlignmentDistance(ScriptObject(first, "country"), ScriptObject(second, "country"));
}

bool AlreadyTradingOtherWay(const CKovAI& ai, const CTradeRoute* route)
{
    return ai.AlreadyTradingResourceOtherWay(ScriptObject(route, "trade route"));
}

// Returns the tag it was given, so that the check fits inside an expression such as a base class
// initializer.
const CCountryTag& ScriptTag(const CCountryTag& tag)
{
    ScriptCountry(tag);
    return tag;
}

// The estimate a script makes, of countries of the game only.
class CScriptIntel : public CAIIntel
{
public:
    // The tags are checked in the initializer because CAIIntel is constructed before the body
    // runs; a check in the body would come too late.
    CScriptIntel(const CCountryTag& ours, const CCountryTag& theirs) : CAIIntel(ScriptTag(ours), ScriptTag(theirs)) {}
};

CCountry* AgentCountry(const CAIAgent& agent)
{
    return agent.GetCountry();
}

void Propose(CAIForeignMinister& minister, const CDiplomaticAction* action, float score)
{
    minister.Propose(ScriptObject(action, "diplomatic action"), score);
}

void ProposeWar(CAIForeignMinister& minister, const CCountryTag& tag, float score)
{
    ScriptCountry(tag);
    minister.ProposeWar(tag, score);
}

int PercOccupied(const CAIForeignMinister& minister, const CCountryTag& tag)
{
    ScriptCountry(tag);
    return minister.PercOccupied(tag);
}

bool HasTradeGoneStale(const CAIForeignMinister& minister, const CTradeRoute* route)
{
    return minister.HasTradeGoneStale(ScriptObject(route, "trade route"));
}

float SpamPenalty(const CAIForeignMinister& minister, const CCountryTag& tag)
{
    ScriptCountry(tag);
    return minister.GetSpamPenalty(tag);
}

bool CapitalSafe(const CAIPoliticsMinister& minister, const CCountryTag& tag)
{
    ScriptCountry(tag);
    return minister.IsCapitalSafeToLiberate(tag);
}

// The script gets a reference to the minister's own array, so what it writes there changes the
// minister's values directly.
CArray<float>& FolderModifiers(CAITechMinister& minister)
{
    return minister.GetFolderModifers();
}

CCountry* StrategyCountry(const CAIStrategy& strategy)
{
    return strategy.GetCountry();
}

int Personality(const CAIStrategy& strategy)
{
    return strategy.GetPersonality();
}

luabind::object Theatres(const CAIStrategy& strategy, lua_State* state)
{
    return ListIteratorObject(state, strategy.GetAreaTheatres());
}



// The country index of the minister whose script runs, or -1.
int g_scriptCaller = -1;

// With g_scriptCaller at -1 no minister's script is running and the change is let through.
// Otherwise the index must match: during a call for country 5, the strategy of country 7 is
// refused.
void RefuseOtherCountrysStrategy(const CAIStrategy& strategy)
{
    if (g_scriptCaller >= 0 && strategy.GetTag().GetIndex() != g_scriptCaller)
        throw std::invalid_argument(std::string("a script may not change the strategy of ") +
                                    strategy.GetTag().GetLetters());
}

// The count goes straight into the strategy object, without the command that the prepared wars go
// through.
void AddSubUnit(CAIStrategy& strategy, const CSubUnitDefinition& type, CScriptInt count)
{
    RefuseOtherCountrysStrategy(strategy);
    strategy.AddSubUnit(type, count);
}

// Every machine reads the prepared wars, but the AI runs only where the
// country is led: a script changes them through a command that the
// country's AI posts.
CKovAI& StrategyAI(const CAIStrategy& strategy)
{
    // Asking for the AI includes the check of the caller, so the functions that post through it
    // need no check of their own.
    RefuseOtherCountrysStrategy(strategy);
    const CCountry* country = strategy.GetCountry();
    CKovAI* ai = country ? country->GetAI() : nullptr;
    if (ai == nullptr)
        throw std::invalid_argument(std::string("no AI runs ") + strategy.GetTag().GetLetters());
    return *ai;
}

// A war score as the command carries it, to a thousandth.
CFixedPoint WarScore(double score)
{
    constexpr double kLargestScore = 1000000.0;
    // The range is tested in this negated form so that NaN fails too: its comparisons are false,
    // and the negation turns that into the error. Both limits themselves are accepted.
    if (!(score >= -kLargestScore && score <= kLargestScore))
        throw std::range_error(std::to_string(score) + " is no war score");
    return CFixedPoint(static_cast<float>(score));
}

// The null tag asks for nothing.
void PrepareWarDecision(const CAIStrategy& strategy, const CCountryTag& tag, double score, const CDecision* decision)
{
    // This must stand before ScriptCountry, which raises an error for the null tag.
    if (tag.IsNull())
        return;
    ScriptCountry(tag);
    // The decision must be the very object the database holds under its key among the diplomatic
    // decisions; an equal key on another object is not enough. A null decision is allowed and
    // means a war prepared without one.
    if (decision != nullptr && GetDecisionDataBase().GetDiplomaticDecision(decision->GetKey()) != decision)
        throw std::invalid_argument(std::string(decision->GetKey().GetCharPtr()) + " is no diplomatic decision");
    StrategyAI(strategy).Post(CPrepareWarCommand(strategy.GetTag(), tag, WarScore(score), decision));
}

void PrepareWar(const CAIStrategy& strategy, const CCountryTag& tag, double score)
{
    PrepareWarDecision(strategy, tag, score, nullptr);
}

void CancelPrepareWar(const CAIStrategy& strategy, const CCountryTag& tag)
{
    // When no such war is being prepared the function ends here, before StrategyAI could raise an
    // error and without a command.
    if (!strategy.IsPreparingWarWith(tag))
        return;
    // The constructor without a score and a decision makes the command that withdraws the
    // preparation.
    StrategyAI(strategy).Post(CPrepareWarCommand(strategy.GetTag(), tag));
}

// The war-target records are no class of the interface: scripts read the
// targets through IsPreparingWarWith and GetWarScoreWith.
luabind::object NoWarTarget(const CAIStrategy&, const CCountryTag&)
{
    return luabind::object();
}

luabind::object NoWarTargets(const CAIStrategy&)
{
    return luabind::object();
}

CCountryTag ScopeCountry(const CEventScope& scope)
{
    return scope.GetOwnCountry();
}

void SetScopeCountry(CEventScope& scope, const CCountryTag& country)
{
    scope.SetCountry(country);
}

int ScopeProvince(const CEventScope& scope)
{
    return scope.GetProvince();
}

void SetScopeProvince(CEventScope& scope, CScriptInt province)
{
    scope.SetProvince(province);
}

// Gives the minister classes their common start, with CAIAgent as base and GetOwnerAI defined.
// luabind looks up a base when it registers a derived class, so CAIAgent has to be registered
// before the ministers.
template <class TMinister>
luabind::class_<TMinister, CAIAgent> MinisterClass(const char* name)
{
    // def returns a reference to the temporary class_, which ends with this statement; the move
    // carries its contents into the returned value.
    return std::move(luabind::class_<TMinister, CAIAgent>(name).def("GetOwnerAI", &TMinister::GetOwnerAI));
}

// The Lua error text on top of the stack, popped.
std::string PopError(lua_State* state)
{
    // Lua owns this text and may free it after the pop, so it is copied into the string first. The
    // pointer is null when the error value is neither a string nor a number.
    const char* text = lua_tostring(state, -1);
    std::string error = text ? text : "an error without text";
    lua_pop(state, 1);
    return error;
}

// math.random as Lua defines it, drawn from the AI generator.
int DrawAIRandom(lua_State* state)
{
    const int arguments = lua_gettop(state);
    if (arguments == 0) {
        // The divisor is 2 to the power of 31, so a draw of 1073741824 gives 0.5.
        lua_pushnumber(state, static_cast<lua_Number>(DrawAI()) / 2147483648.0);
        return 1;
    }
    // A single argument is the upper end and the lower end is then 1: math.random(6) draws from 1
    // to 6.
    const lua_Integer low = arguments >= 2 ? luaL_checkinteger(state, 1) : 1;
    const lua_Integer high = luaL_checkinteger(state, arguments >= 2 ? 2 : 1);
    // An interval with its ends swapped is refused, and so is one whose number of values would
    // exceed 2147483647. The error names the argument that holds the upper end.
    luaL_argcheck(state, low <= high && high - low < 2147483647, arguments >= 2 ? 2 : 1, "interval is empty");
    // For 3 and 5 there are 5 - 3 + 1 = 3 values; a draw of 7 leaves 7 % 3 = 1 and gives 4.
    lua_pushinteger(state, low + DrawAI() % (high - low + 1));
    return 1;
}

void RemoveField(lua_State* state, const char* table, const char* field)
{
    lua_getglobal(state, table);
    // A library that was not loaded leaves nil here instead of a table, and there is nothing to
    // remove. The pop below takes off whichever value was fetched.
    if (lua_istable(state, -1)) {
        lua_pushnil(state);
        // With nil on top the table lies at -2. Setting a field to nil deletes it, and the call
        // pops the nil.
        lua_setfield(state, -2, field);
    }
    lua_pop(state, 1);
}

} // namespace

luabind::scope BindAI(const char* name)
{
    // The quoted names are what scripts call, so changing one breaks the scripts that use it. No
    // constructor is defined: scripts are given an AI, for example by a minister's GetOwnerAI, and
    // cannot make one.
    return luabind::class_<CKovAI>(name)
        .def("GetCountry", &AICountry)
        .def("MoveUnit", &MoveUnit)
        .def("MoveToNeighbor", &MoveToNeighbor)
        .def("GetReqProdQueue", &ReqProdQueue)
        .def("GetReqProdQueueIter", &ReqProdQueueIter)
        .def("RequestSubUnit", &RequestSubUnit)
        .def("GetCurrentDate", &CurrentDate)
        .def("GetRelation", &Relation)
        .def("GetNumberOfOwnedProvinces", &OwnedProvinces)
        .def("PrintConsole", &PrintConsole)
        .def("Post", &Post)
        .def("PostAction", &PostAction)
        .def("CanDeclareWar", &CanDeclareWar)
        .def("GetAmountTradedFrom", &AmountTradedFrom)
        .def("GetNormalizedAlignmentDistance", &NormalizedAlignmentDistance)
        .def("GetCountryAlignmentDistance", &CountryAlignmentDistance)
        .def("AlreadyTradingResourceOtherWay", &AlreadyTradingOtherWay);
}

luabind::scope BindAIStrategy(const char* name)
{
    using T = CAIStrategy;
    using luabind::value;
    // AddSubUnit and the calls that prepare or cancel a war are bound to the adapters above, not
    // to the members of CAIStrategy, because the adapters refuse a script of another country.
    // GetPersonality is bound through an adapter that returns int, the form in which luabind gives
    // scripts the constants below.
    return luabind::class_<T>(name)
        .def("GetCountry", &StrategyCountry)
        .def("GetCountryTag", &T::GetCountryTag)
        .def("GetFriendliness", &T::GetFriendliness)
        .def("GetThreat", &T::GetThreat)
        .def("GetAntagonism", &T::GetAntagonism)
        .def("GetProtectionism", &T::GetProtectionism)
        .def("GetAccessScore", &T::GetAccessScore)
        .def("GetPersonality", &Personality)
        .def("IsMilitarist", &T::IsMilitarist)
        .def("IsIndustrialist", &T::IsIndustrialist)
        .def("IsDiplomat", &T::IsDiplomat)
        .def("IsBalanced", &T::IsBalanced)
        .def("GetTheatres", &Theatres)
        .def("GetWantedSubUnits", &T::GetWantedSubUnits)
        .def("AddSubUnit", &AddSubUnit)
        .def("PrepareWar", &PrepareWar)
        .def("PrepareWarDecision", &PrepareWarDecision)
        .def("CancelPrepareWar", &CancelPrepareWar)
        .def("IsPreparingWar", &T::IsPreparingWar)
        .def("IsPreparingWarWith", &T::IsPreparingWarWith)
        .def("GetWarScoreWith", &T::GetWarScoreWith)
        .def("GetWarTarget", &NoWarTarget)
        .def("GetWarTargets", &NoWarTargets)
        .enum_("constants")[(value("_AI_UNDEFINED_", T::kUndefined), value("_AI_MILITARIST_", T::kMilitarist),
                             value("_AI_INDUSTRIALIST_", T::kIndustrialist), value("_AI_DIPLOMAT_", T::kDiplomat),
                             value("_AI_BALANCED_", T::kBalanced))];
}

luabind::scope BindAISubscriber(const char* name)
{
    return luabind::class_<CAISubscriber>(name).def("WantTicks", &CAISubscriber::WantTicks);
}

luabind::scope BindAIAgent(const char* name)
{
    // The outer parentheses make the comma luabind's operator, which joins the class and the
    // direct members into one scope. GetCountryTag is given in both.
    return (luabind::class_<CAIAgent, CAISubscriber>(name)
                .def("GetCountry", &AgentCountry)
                .def("GetCountryTag", &CAIAgent::GetCountryTag),
            DirectMembers(luabind::detail::registered_class<CAIAgent>::id,
                          {DirectMember<ScriptMethod<CAIAgent, &CAIAgent::GetCountryTag>>("GetCountryTag")}));
}

luabind::scope BindForeignMinister(const char* name)
{
    // Calls that take a country tag, an action or a trade route from the script go through
    // adapters, so a bad argument ends as a Lua error before it reaches the minister.
    return MinisterClass<CAIForeignMinister>(name)
        .def("Propose", &Propose)
        .def("ProposeWar", &ProposeWar)
        .def("ClearWarProposal", &CAIForeignMinister::ClearWarProposal)
        .def("GetProposedWarTarget", &CAIForeignMinister::GetProposedWarTarget)
        .def("ExecuteDiploDecisions", &CAIForeignMinister::ExecuteDiploDecisions)
        .def("PercOccupied", &PercOccupied)
        .def("HasTradeGoneStale", &HasTradeGoneStale)
        .def("GetSpamPenalty", &SpamPenalty);
}

luabind::scope BindProductionMinister(const char* name)
{
    return MinisterClass<CAIProductionMinister>(name)
        .def("CountTransportsUnderConstruction", &CAIProductionMinister::CountTransportsUnderConstruction)
        .def("CountEscortsUnderConstruction", &CAIProductionMinister::CountEscortsUnderConstruction)
        .def("CountTotalDesiredEscorts", &CAIProductionMinister::CountTotalDesiredEscorts);
}

luabind::scope BindEspionageMinister(const char* name)
{
    return MinisterClass<CAIEspionageMinister>(name);
}

luabind::scope BindTechMinister(const char* name)
{
    return MinisterClass<CAITechMinister>(name)
        .def("CanResearch", &CAITechMinister::CanResearch)
        .def("GetFolderModifers", &FolderModifiers);
}

luabind::scope BindPoliticsMinister(const char* name)
{
    return MinisterClass<CAIPoliticsMinister>(name).def("IsCapitalSafeToLiberate", &CapitalSafe);
}

luabind::scope BindAIIntel(const char* name)
{
    // Scripts construct CScriptIntel under the given name, so the tags are checked on each
    // construction, while the methods are those of its base CAIIntel.
    return luabind::class_<CScriptIntel>(name)
        .def(luabind::constructor<const CCountryTag&, const CCountryTag&>())
        .def("GetFactor", &CAIIntel::GetFactor)
        .def("GetUncertaintyFactor", &CAIIntel::GetUncertaintyFactor)
        .def("GetTheirFactor", &CAIIntel::GetTheirFactor)
        .def("HasNoIntel", &CAIIntel::HasNoIntel)
        .def("CalculateOurMilitaryStrength", &CAIIntel::CalculateOurMilitaryStrength)
        .def("CalculateTheirPercievedMilitaryStrengh", &CAIIntel::CalculateTheirPercievedMilitaryStrengh);
}

luabind::scope BindDecision(const char* name)
{
    return luabind::class_<CDecision>(name)
        .def("GetKey", &CDecision::GetKey)
        .def("IsPotential", &CDecision::IsPotential)
        .def("IsAllowed", &CDecision::IsAllowed);
}

luabind::scope BindEventScope(const char* name)
{
    // Scripts use both entries like plain fields; reading and assigning call the adapters.
    return luabind::class_<CEventScope>(name)
        .property("_Country", &ScopeCountry, &SetScopeCountry)
        .property("_nProvince", &ScopeProvince, &SetScopeProvince);
}

// Leaves one value on the stack. Lua receives a bare pointer and does not own the minister, so a
// script must not keep it beyond the minister's life. The other PushToLua functions work alike.
void CAIForeignMinister::PushToLua(lua_State* state)
{
    luabind::object(state, this).push(state);
}

void CAIProductionMinister::PushToLua(lua_State* state)
{
    luabind::object(state, this).push(state);
}

void CAIEspionageMinister::PushToLua(lua_State* state)
{
    luabind::object(state, this).push(state);
}

void CAITechMinister::PushToLua(lua_State* state)
{
    luabind::object(state, this).push(state);
}

void CAIPoliticsMinister::PushToLua(lua_State* state)
{
    luabind::object(state, this).push(state);
}

// The previous caller is kept so that calls can nest: if a call for country 7 starts during one
// for country 3, the index goes from 3 to 7 and back to 3.
CScriptCallerScope::CScriptCallerScope(const CCountryTag& tag) : m_previous(g_scriptCaller)
{
    g_scriptCaller = tag.GetIndex();
}

// A destructor restores the caller on each way out, including an exception.
CScriptCallerScope::~CScriptCallerScope()
{
    g_scriptCaller = m_previous;
}

void CallForeignMinisterOnWar(CAIForeignMinister& minister, const CCountryTag& joining, const CCountryTag& enemy,
                              CWar* war)
{
    lua_State* state = GetAILuaState(minister.GetCountryTag());
    const int top = lua_gettop(state);
    lua_getglobal(state, kOnWarFunction);
    // This function is optional: a script that does not define it is passed over without an error.
    if (lua_isfunction(state, -1)) {
        const CScriptCallerScope caller(minister.GetCountryTag());
        minister.PushToLua(state);
        luabind::object(state, joining).push(state);
        luabind::object(state, enemy).push(state);
        luabind::object(state, war).push(state);
        // Four arguments go in and no result is expected. A failing script is reported and nothing
        // is thrown, so the caller carries on as if it had run.
        if (CallLuaProtected(state, 4, 0) != LUA_STATUS_OK)
            ReportLuaError(state);
    }
    // Resetting the top clears what is left in each case, be it a value that was no function or an
    // error text, so the shared stack does not grow from call to call.
    lua_settop(state, top);
}

double CallEvaluateDecision(CAIForeignMinister& minister, CDecision& decision, CEventScope& scope)
{
    lua_State* state = GetAILuaState(minister.GetCountryTag());
    const int top = lua_gettop(state);
    // No test for the function here: if the script lacks it, the protected call fails on nil and
    // the failure is thrown like any other script error.
    lua_getglobal(state, kEvaluateFunction);
    minister.PushToLua(state);
    luabind::object(state, &decision).push(state);
    // The scope is passed by pointer, so a script that assigns to its fields changes the caller's
    // object.
    luabind::object(state, &scope).push(state);
    const CScriptCallerScope caller(minister.GetCountryTag());
    if (CallLuaProtected(state, 3, 1) != LUA_STATUS_OK) {
        // The text has to be taken off the stack before the reset, which would discard it.
        const std::string error = PopError(state);
        lua_settop(state, top);
        throw std::runtime_error(error);
    }
    // The type is compared strictly because lua_tonumber would also convert a string such as "5";
    // that counts as no number here.
    const bool number = lua_type(state, -1) == LUA_TNUMBER;
    const double value = number ? lua_tonumber(state, -1) : 0.0;
    // The stack is restored before the throw below, so it is balanced on the error path as well.
    lua_settop(state, top);
    if (!number)
        throw std::runtime_error(std::string(kEvaluateFunction) + " gave no number for " +
                                 decision.GetKey().GetCharPtr());
    return value;
}

void PrepareAILuaState(lua_State* state)
{
    // Without these functions a script cannot read the machine's clock through os, and its
    // decisions cannot depend on it that way.
    for (const char* field : {"time", "clock", "date"})
        RemoveField(state, "os", field);
    lua_getglobal(state, "math");
    // The libraries must be open before this runs; without a math table nothing is replaced.
    if (lua_istable(state, -1)) {
        lua_pushcfunction(state, DrawAIRandom);
        lua_setfield(state, -2, "random");
    }
    lua_pop(state, 1);
}

lua_State* GetAILuaState(const CCountryTag& tag)
{
    // Countries share states when there are more of them than states: with 4 states, the indices
    // 2, 6 and 10 all give state 2, so their scripts see the same globals. The unsigned casts keep
    // a negative index in range: -1 becomes 4294967295, and the remainder by 4 is 3. The count
    // must not be zero.
    return GetLuaState(static_cast<unsigned>(tag.GetIndex()) % static_cast<unsigned>(GetLuaStateCount()))->m_state;
}
