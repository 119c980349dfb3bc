// What every minister reads first: the game state's date, countries,
// factions and provinces, and one country's standing. Nothing here changes
// the game but the AI generator's draw and the country's candidate list.

#include "source/ai/luacountry.h"

#include <new>
#include <stdexcept>
#include <string>

#include <luabind/out_value_policy.hpp>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/random.h"
#include "morvanelib/core/string.h"
#include "source/ai/aistrategy.h"
#include "source/ai/luaiterator.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/alignment.h"
#include "source/economy/convoy.h"
#include "source/economy/distributionsetting.h"
#include "source/economy/faction.h"
#include "source/economy/goodspool.h"
#include "source/economy/government.h"
#include "source/economy/ideology.h"
#include "source/economy/ideologydata.h"
#include "source/economy/law.h"
#include "source/economy/spypresence.h"
#include "source/economy/strategicwarfare.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/map/building.h"
#include "source/map/province.h"
#include "source/modifiers/modifier.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"

namespace
{

// The value on top of the stack, taken off it.
luabind::object PopObject(lua_State* state)
{
    // The object takes its own registry reference here, so the value stays alive once its stack
    // slot is gone. The pop must come after: done first, index -1 would name whatever lay beneath.
    luabind::object value(luabind::from_stack(state, -1));
    lua_pop(state, 1);
    return value;
}

// What an index walk remembers between two steps. It lives in a Lua userdata that no metatable
// finalizes, so no destructor ever runs: keep its members to plain values that own nothing.
struct CIndexIteratorState
{
    // The next index to look at, not the last one returned. -1 means the walk has ended for good.
    int position;
    // The serial of the call into Lua during which the iterator was made. IndexIteratorNext
    // compares it before touching anything else, the viewer pointer included.
    unsigned int call;
    // The country whose own view picks the entries, if any.
    const CCountry* viewer;
};

// The filter of a walk that leaves out nothing but null entries. It never reads the state, so such
// a walk may leave the viewer null.
template <class T>
bool EveryEntry(const CIndexIteratorState&, const T&)
{
    return true;
}

// Walks the entries 0 … kCount() - 1 as they stand at each step, passing
// over the null ones and those kVisits leaves out.
template <class T, int (*kCount)(), T* (*kAt)(int),
          bool (*kVisits)(const CIndexIteratorState&, const T&) = &EveryEntry<T>>
int IndexIteratorNext(lua_State* state)
{
    // Upvalue 1 is the userdata that MakeIndexIterator bound to this closure. The two arguments
    // Lua's for loop passes at each step are ignored; the position is kept only in the userdata.
    auto* iterator = static_cast<CIndexIteratorState*>(lua_touserdata(state, lua_upvalueindex(1)));
    // This raises a Lua error and does not return if the iterator was kept beyond its call, so the
    // viewer is never read through a pointer from an earlier call.
    RefuseStaleIterator(state, iterator->call);
    // The count is asked again on every pass, so a table that shrinks during the walk ends it
    // instead of being read past its end. The test against 0 keeps a finished iterator finished.
    while (iterator->position >= 0 && iterator->position < kCount()) {
        // The position moves on before the entry is judged, so a skipped entry cannot hold up the
        // loop and a returned one is not met twice. With a first index of 1, a count of 4 and a
        // null entry at 2, the steps give entry 1, entry 3 and then nil.
        T* entry = kAt(iterator->position++);
        if (entry && kVisits(*iterator, *entry))
            return PushIteratorElement(state, entry);
    }
    // Without this mark the position would stay at the old count, and a table that grew afterwards
    // would bring a finished iterator back to life.
    iterator->position = -1;
    // A nil first result is what ends a for loop in Lua.
    lua_pushnil(state);
    return 1;
}

// Builds the function a script puts after "in" in a for loop. The table and the filter are fixed
// by the template arguments; only the start, the call serial and the viewer are stored at run
// time. A filter that reads the viewer, such as TradesWithViewer, needs a caller that passes one.
template <class T, int (*kCount)(), T* (*kAt)(int),
          bool (*kVisits)(const CIndexIteratorState&, const T&) = &EveryEntry<T>>
luabind::object MakeIndexIterator(lua_State* state, int first, const CCountry* viewer = nullptr)
{
    // Lua's collector owns this block and frees it some time after the closure is gone; nothing
    // here may delete it.
    void* storage = lua_newuserdata(state, sizeof(CIndexIteratorState));
    new (storage) CIndexIteratorState{first, GetLuaCallSerial(), viewer};
    // The closure takes the userdata off the stack as its upvalue and leaves itself in its place.
    // PopObject then removes the closure, so the stack ends at the height it had on entry.
    lua_pushcclosure(state, &IndexIteratorNext<T, kCount, kAt, kVisits>, 1);
    return PopObject(state);
}

// A free function because the iterator takes its count and its access as template arguments. It is
// called at every step of a walk, so it should stay cheap.
int CountryCount()
{
    return GetCurrentGameState().GetNumCountries();
}

CCountry* CountryAt(int index)
{
    return GetCurrentGameState().GetCountryByIndex(index);
}

int FactionCount()
{
    return GetIdeologyDataBase().GetGroupCount();
}

CFaction* FactionAt(int index)
{
    // The group is used without a test, so the index must lie from 0 to FactionCount() - 1, which
    // IndexIteratorNext sees to. A group whose faction is null is passed over by the walk.
    return GetIdeologyDataBase().GetGroupByIndex(index)->GetFaction();
}

// Maps one element of an id list to its province for ListIteratorObject, hence the parameter by
// reference. Unlike GetProvince below, it raises no error for an id without a province but passes
// the null on.
CProvince* ProvinceOfId(const int& id)
{
    return GetCurrentGameState().GetProvince(id);
}

const CCurrentGameState* GetInstance()
{
    return CCurrentGameState::GetInstance();
}

const CKovDate& GetCurrentDate()
{
    return GetCurrentGameState().GetDate();
}

// Index 0 is the null country, no country of the game.
luabind::object GetCountries(lua_State* state)
{
    return MakeIndexIterator<CCountry, &CountryCount, &CountryAt>(state, 1);
}

// The filter behind GetTradePartners, the one walk that sets a viewer. It runs at each step, so a
// route opened or closed during the walk counts for the countries not yet reached.
bool TradesWithViewer(const CIndexIteratorState& iterator, const CCountry& other)
{
    // The relation is looked up from the viewer's side. A country to which the viewer has no
    // relation is left out, not treated as an error.
    const CDiplomacyStatus* relation = iterator.viewer->GetRelation(other.GetCountryTag());
    return relation && !relation->GetTradeRoutes().IsEmpty();
}

// The countries with which the country has a trade route, in the order of
// GetCountries: a trade minister's walk over all countries that asks each
// relation for its routes, without the Lua objects for every country.
luabind::object GetTradePartners(const CCountry& country, lua_State* state)
{
    // The iterator stores the country's address, not a copy; the serial check keeps that address
    // from being used in a later call into Lua.
    return MakeIndexIterator<CCountry, &CountryCount, &CountryAt, &TradesWithViewer>(state, 1, &country);
}

// Starts at 0, unlike the walk over countries. luabind supplies the lua_State itself, so a script
// calls this without arguments.
luabind::object GetFactions(lua_State* state)
{
    return MakeIndexIterator<CFaction, &FactionCount, &FactionAt>(state, 0);
}

// A null result reaches the script as nil rather than as an error, so a script should test what it
// gets for a name that may not exist.
const CFaction* GetFaction(CScriptText name)
{
    return GetCurrentGameState().FindFactionByName(CString(name.text));
}

// Each call takes a number from the AI's shared generator, so a call added or dropped in one
// script shifts what every later draw returns.
int GetAIRand()
{
    return GetCurrentGameState().GetAIRandom().GetInteger();
}

CProvince& GetProvince(CScriptInt id)
{
    CProvince* province = GetCurrentGameState().GetProvince(id);
    // The function returns a reference, so a missing province has to be refused before the
    // dereference. luabind turns the exception into a Lua error that carries this message.
    if (province == nullptr)
        throw std::out_of_range("no province has the id " + std::to_string(id.value));
    return *province;
}

// Never returning is part of the contract: callers dereference their pointer right after the null
// test, with no else branch.
[[noreturn]] void RefuseTag(const CCountryTag& tag)
{
    throw std::out_of_range("no country has the tag index " + std::to_string(tag.GetIndex()));
}

// The first argument is the kind of thing looked for, as it should read in the message: "slider"
// and 9 give "no slider has the index 9".
[[noreturn]] void RefuseIndex(const char* table, int index)
{
    throw std::out_of_range(std::string("no ") + table + " has the index " + std::to_string(index));
}

// The one place where a tag is checked against the country's relations. CheckedTag and
// GetRelationOf build on it, so a change to what it refuses changes every binding that takes a tag
// through them.
CDiplomacyStatus& GetRelation(const CCountry& country, const CCountryTag& tag)
{
    CDiplomacyStatus* relation = country.GetRelation(tag);
    if (relation == nullptr)
        RefuseTag(tag);
    return *relation;
}

// The country tables are indexed by the tag: a tag outside them is refused.
const CCountryTag& CheckedTag(const CCountry& country, const CCountryTag& tag)
{
    // Only the throw matters here; the relation itself is dropped. The tag comes back unchanged,
    // so the check can be wrapped around an argument and is done before the country's method is
    // entered.
    GetRelation(country, tag);
    return tag;
}

// The same lookup as a pointer, which is never null because GetRelation throws first. Both the
// class and its direct members bind this function.
CDiplomacyStatus* GetRelationOf(const CCountry& country, const CCountryTag& tag)
{
    return &GetRelation(country, tag);
}

bool IsNeighbour(const CCountry& country, const CCountryTag& tag)
{
    return country.IsNeighbour(CheckedTag(country, tag));
}

bool HasDiplomatEnroute(const CCountry& country, const CCountryTag& tag)
{
    return country.HasDiplomatEnroute(CheckedTag(country, tag));
}

// The country's method takes the bare index here, not the tag, so the check has to happen while
// the tag is still at hand.
CFixedPoint GetMaxNeutralityForWarWith(const CCountry& country, const CCountryTag& tag)
{
    return country.GetMaxNeutralityForWarWith(CheckedTag(country, tag).GetIndex());
}

const CSpyPresence& GetSpyPresence(const CCountry& country, const CCountryTag& tag)
{
    // Spy presences have a lookup of their own, so its result is tested directly instead of going
    // through CheckedTag.
    const CSpyPresence* presence = country.GetSpyPresence(tag);
    if (presence == nullptr)
        RefuseTag(tag);
    return *presence;
}

const CLaw* GetLawFromIndex(const CCountry& country, CScriptInt group)
{
    // Valid groups run from 0 to the number of groups less one: with 5 groups, 4 passes while 5
    // and -1 are refused. The check comes first, so the country is never asked for a group outside
    // that range.
    if (group < 0 || group >= GetLawDataBase().GetNumberOfLawGroups())
        RefuseIndex("law group", group);
    return country.GetLawFromIndex(group);
}

// One body for the production and the leadership sliders; the member given as kSlider decides
// which table is read.
template <CDistributionSetting* (CCountry::*kSlider)(int) const>
const CDistributionSetting* GetSlider(const CCountry& country, CScriptInt index)
{
    // The index goes on unchecked, and null is the only refusal recognised here. A further member
    // used as kSlider must therefore answer null for an index outside its table.
    const CDistributionSetting* slider = (country.*kSlider)(index);
    if (slider == nullptr)
        RefuseIndex("slider", index);
    return slider;
}

// Two values, the point's x and y.
void GetAlignmentCord(const CCountry& country, CFixedPoint& x, CFixedPoint& y)
{
    const CAlignmentPoint& point = country.GetAlignmentCord();
    // The binding marks arguments 2 and 3 as pure outputs: the script passes only the country and
    // receives both numbers as results. They are copies, so a later move of the point does not
    // reach them.
    x = point.x;
    y = point.y;
}

// Takes a country that is not const, so luabind does not match this for a country the script holds
// as const.
CAIStrategy& GetStrategy(CCountry& country)
{
    return country.GetStrategy();
}

// The result must stay a reference to the country's own list: the binding's iterator policy walks
// it after this function has returned, when a list built here would be gone.
const CList<CUnit*>& GetUnits(const CCountry& country)
{
    return country.GetUnits();
}

const CAlignment& GetAlignment(const CCountry& country)
{
    return country.GetAlignment();
}

const CList<CCountryTag>& GetAllies(const CCountry& country)
{
    return country.GetAllies();
}

const CModifier& GetGlobalModifier(const CCountry& country)
{
    return country.GetGlobalModifier();
}

CGoodsPool& GetPool(CCountry& country)
{
    return *country.GetPool();
}

// The address of a reference, so the script never receives nil here.
CTechnologyStatus* GetTechnologyStatus(const CCountry& country)
{
    return &country.GetTechnologyStatus();
}

int GetNumberOfCurrentResearch(const CCountry& country)
{
    return country.GetResearchQueue().GetSize();
}

// The provinces of a list of ids, walked as the list stands.
template <const CList<int>& (CCountry::*kIds)() const>
luabind::object GetProvinces(const CCountry& country, lua_State* state)
{
    // The country is asked for its list once, when the iterator is made; each id is turned into a
    // province through ProvinceOfId. The member must return a list that outlives this call, which
    // is why kIds is typed to return a reference.
    return ListIteratorObject<int, &ProvinceOfId>(state, (country.*kIds)());
}

// Puppets and liberations share the country's candidate list, so that a walk
// of one ends when the other is asked for.
bool CanCreatePuppet(CCountry& country)
{
    // The question has a side effect: the list is refilled before it is tested, which is why the
    // country is not const. Ask it before a walk over puppets or liberations begins, not inside
    // the loop.
    return !country.RefillPossiblePuppets().IsEmpty();
}

} // namespace

luabind::scope BindCurrentGameState(const char* name)
{
    // The functions stand in the class's scope, so a script calls them on the class itself and
    // needs no instance. The inner parentheses keep the commas as luabind's operator that chains
    // the definitions; C++23 would otherwise read them as separate subscripts.
    return luabind::class_<CCurrentGameState>(name).scope[(
        luabind::def("GetInstance", &GetInstance),
        luabind::def("GetCurrentDate", &GetCurrentDate),
        luabind::def("GetCountries", &GetCountries),
        luabind::def("GetFactions", &GetFactions),
        luabind::def("GetFaction", &GetFaction),
        luabind::def("GetAIRand", &GetAIRand),
        luabind::def("GetProvince", &GetProvince))];
}

// Members that need no help are bound through ScriptMethod; the free functions above stand in
// where an argument is checked or a result reshaped. Lists carry the iterator policy, so a script
// gets a walk instead of the container. Two names differ from their members: "GetPossiblePuppets"
// refills the candidates on every call, and "isPuppet" is a second name for IsSubject.
luabind::scope BindCountry(const char* name)
{
    using T = CCountry;
    // The comma is luabind's operator joining two registrations, the class and its direct members,
    // into one scope. Each direct member repeats a name and function from the chain of
    // definitions; change both together, or one name will stand for two different functions.
    return (luabind::class_<T>(name)
        .def("Exists", ScriptMethod<T, &T::Exists>)
        .def("GetStrategy", &GetStrategy)
        .def("GetCountryTag", ScriptMethod<T, &T::GetCountryTag>)
        .def("GetUnits", &GetUnits, morvane_iterator_policy)
        .def("GetOwnedProvinces", ScriptMethod<T, &T::GetOwnedProvinces>, morvane_iterator_policy)
        .def("GetAlignmentCord", &GetAlignmentCord, luabind::pure_out_value(boost::arg<2>()) +
                                                        luabind::pure_out_value(boost::arg<3>()))
        .def("GetAlignment", &GetAlignment)
        .def("GetDissent", ScriptMethod<T, &T::GetDissent>)
        .def("GetNationalUnity", ScriptMethod<T, &T::GetNationalUnity>)
        .def("GetDailyExpense", ScriptMethod<T, &T::GetDailyExpense>)
        .def("GetDailyBalance", ScriptMethod<T, &T::GetDailyBalance>)
        .def("GetDailyIncome", ScriptMethod<T, &T::GetDailyIncome>)
        .def("GetOfficerRatio", ScriptMethod<T, &T::GetOfficerRatio>)
        .def("GetDiplomaticInfluence", ScriptMethod<T, &T::GetDiplomaticInfluence>)
        .def("IsNeighbour", &IsNeighbour)
        .def("GetNeighbours", ScriptMethod<T, &T::GetNeighbours>, morvane_iterator_policy)
        .def("GetActingCapitalLocation", ScriptMethod<T, &T::GetActingCapitalLocation>)
        .def("GetCapitalLocation", ScriptMethod<T, &T::GetCapitalLocation>)
        .def("GetCurrentAtWarWith", ScriptMethod<T, &T::GetCurrentAtWarWith>, morvane_iterator_policy)
        .def("IsAtWar", ScriptMethod<T, &T::IsAtWar>)
        .def("IsEnemy", ScriptMethod<T, &T::IsEnemy>)
        .def("IsFriend", ScriptMethod<T, &T::IsFriend>)
        .def("GetManpower", ScriptMethod<T, &T::GetManpower>)
        .def("GetDiplomaticDistance", ScriptMethod<T, &T::GetDiplomaticDistance>)
        .def("GetNumOfAllies", ScriptMethod<T, &T::GetNumOfAllies>)
        .def("GetAllies", &GetAllies, morvane_iterator_policy)
        .def("GetCapital", ScriptMethod<T, &T::GetCapital>)
        .def("GetRules", ScriptMethod<T, &T::GetRules>)
        .def("GetNumberOfControlledProvinces", ScriptMethod<T, &T::GetNumberOfControlledProvinces>)
        .def("GetNumberOfOwnedProvinces", ScriptMethod<T, &T::GetNumberOfOwnedProvinces>)
        .def("HasDiplomatEnroute", &HasDiplomatEnroute)
        .def("GetRelation", &GetRelationOf)
        .def("GetTradePartners", &GetTradePartners)
        .def("GetFaction", ScriptMethod<T, &T::GetFaction>)
        .def("HasFaction", ScriptMethod<T, &T::HasFaction>)
        .def("IsFactionLeader", ScriptMethod<T, &T::IsFactionLeader>)
        .def("GetGovernment", ScriptMethod<T, &T::GetGovernment>)
        .def("IsMajor", ScriptMethod<T, &T::IsMajor>)
        .def("HasConstruction", ScriptMethod<T, &T::HasConstruction>)
        .def("GetProductionDistributionAt", &GetSlider<&T::GetProductionDistributionAt>)
        .def("GetLeadershipDistributionAt", &GetSlider<&T::GetLeadershipDistributionAt>)
        .def("GetTotalIC", ScriptMethod<T, &T::GetTotalIC>)
        .def("GetAvailableIC", ScriptMethod<T, &T::GetAvailableIC>)
        .def("GetPool", &GetPool)
        .def("GetBuildCostMP", ScriptMethod<T, &T::GetBuildCostMP>)
        .def("GetBuildCostIC", ScriptMethod<T, &T::GetBuildCostIC>)
        .def("GetBuildTime", ScriptMethod<T, &T::GetBuildTime>)
        .def("GetBuildCost", ScriptMethod<T, &T::GetBuildCost>)
        .def("IsBuildingAllowed", ScriptMethod<T, &T::IsBuildingAllowed>)
        .def("GetUsedIC", ScriptMethod<T, &T::GetUsedIC>)
        .def("GetICPart", ScriptMethod<T, &T::GetICPart>)
        .def("GetStrategicWarfare", ScriptMethod<T, &T::GetStrategicWarfare>)
        .def("GetNavalBases", &GetProvinces<&T::GetNavalBases>)
        .def("GetAirBases", &GetProvinces<&T::GetAirBases>)
        .def("GetSpyPresence", &GetSpyPresence)
        .def("GetRulingIdeology", ScriptMethod<T, &T::GetRulingIdeology>)
        .def("AccessIdeologyPopularity", ScriptMethod<T, &T::AccessIdeologyPopularity>)
        .def("AccessIdeologyOrganization", ScriptMethod<T, &T::AccessIdeologyOrganization>)
        .def("IsGovernmentInExile", ScriptMethod<T, &T::IsGovernmentInExile>)
        .def("GetSurrenderLevel", ScriptMethod<T, &T::GetSurrenderLevel>)
        .def("GetGlobalModifier", &GetGlobalModifier)
        .def("GetAbility", ScriptMethod<T, &T::GetAbility>)
        .def("GetTechnologyStatus", &GetTechnologyStatus)
        .def("GetAllowedResearchSlots", ScriptMethod<T, &T::GetAllowedResearchSlots>)
        .def("GetNumberOfCurrentResearch", &GetNumberOfCurrentResearch)
        .def("GetLaw", ScriptMethod<T, &T::GetLaw>)
        .def("GetLawFromIndex", &GetLawFromIndex)
        .def("IsMobilized", ScriptMethod<T, &T::IsMobilized>)
        .def("MayLiberateCountries", ScriptMethod<T, &T::MayLiberateCountries>)
        .def("GetPossibleLiberations", ScriptMethod<T, &T::GetPossibleLiberations>, morvane_iterator_policy)
        .def("CanCreatePuppet", &CanCreatePuppet)
        .def("GetPossiblePuppets", ScriptMethod<T, &T::RefillPossiblePuppets>, morvane_iterator_policy)
        .def("GetTotalLeadership", ScriptMethod<T, &T::GetTotalLeadership>)
        .def("GetConvoyBuildCost", ScriptMethod<T, &T::GetConvoyBuildCost>)
        .def("GetConvoyBuildTime", ScriptMethod<T, &T::GetConvoyBuildTime>)
        .def("GetEscortBuildCost", ScriptMethod<T, &T::GetEscortBuildCost>)
        .def("GetEscortBuildTime", ScriptMethod<T, &T::GetEscortBuildTime>)
        .def("GetConvoys", ScriptMethod<T, &T::GetConvoys>, morvane_iterator_policy)
        .def("NeedConvoyToTradeWith", ScriptMethod<T, &T::NeedConvoyToTradeWith>)
        .def("GetTotalNeededTransports", ScriptMethod<T, &T::GetTotalNeededTransports>)
        .def("GetTransports", ScriptMethod<T, &T::GetTransports>)
        .def("GetEscorts", ScriptMethod<T, &T::GetEscorts>)
        .def("GetMaxNeutralityForWarWith", &GetMaxNeutralityForWarWith)
        .def("GetNumOfPorts", ScriptMethod<T, &T::GetNumOfPorts>)
        .def("GetDiplomacy", ScriptMethod<T, &T::GetDiplomacy>, morvane_iterator_policy)
        .def("GetOverlord", ScriptMethod<T, &T::GetOverlord>)
        .def("GetVassals", ScriptMethod<T, &T::GetVassals>, morvane_iterator_policy)
        .def("GetMaxIC", ScriptMethod<T, &T::GetMaxIC>)
        .def("GetNeutrality", ScriptMethod<T, &T::GetNeutrality>)
        .def("GetHighestThreat", ScriptMethod<T, &T::GetHighestThreat>)
        .def("GetSupplyBalanceAverage", ScriptMethod<T, &T::GetSupplyBalanceAverage>)
        .def("IsSubject", ScriptMethod<T, &T::IsSubject>)
        .def("isPuppet", ScriptMethod<T, &T::IsSubject>)
        .def("IsNeighbourToFactionHostile", ScriptMethod<T, &T::IsNeighbourToFactionHostile>),
            DirectMembers(luabind::detail::registered_class<T>::id,
                          {DirectMember<ScriptMethod<T, &T::GetCountryTag>>("GetCountryTag"),
                           DirectMember<ScriptMethod<T, &T::GetDailyExpense>>("GetDailyExpense"),
                           DirectMember<ScriptMethod<T, &T::GetDailyBalance>>("GetDailyBalance"),
                           DirectMember<ScriptMethod<T, &T::GetDailyIncome>>("GetDailyIncome"),
                           DirectMember<ScriptMethod<T, &T::GetNumberOfControlledProvinces>>(
                               "GetNumberOfControlledProvinces"),
                           DirectMember<&GetRelationOf>("GetRelation"),
                           DirectMember<&GetSlider<&T::GetProductionDistributionAt>>("GetProductionDistributionAt"),
                           DirectMember<&GetSlider<&T::GetLeadershipDistributionAt>>("GetLeadershipDistributionAt"),
                           DirectMember<&GetPool>("GetPool"),
                           DirectMember<ScriptMethod<T, &T::GetMaxIC>>("GetMaxIC")}));
}
