// What scripts read of a country's politics, economy and espionage: laws,
// ideologies, governments, modifiers, rules, alignment, factions, stockpiles,
// sliders, strategic warfare, spies and convoys. Nothing here changes the game.

#include "source/ai/luapolitics.h"

#include <stdexcept>
#include <string>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "source/ai/luabinding.h"
#include "source/ai/luaiterator.h"

#include <luabind/out_value_policy.hpp>

#include "source/config/rule.h"
#include "source/country/countrytag.h"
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
#include "source/modifiers/modifier.h"
#include "source/modifiers/modifiertype.h"

namespace
{

// The enumeration SpyMission holds only constants for scripts.
class CSpyMissionConstants
{
};

// In the order of the modifier types' indices.
const char* const kModifierConstants[] = {
    "_MODIFIER_MINIMUM_REVOLT_RISK_",
    "_MODIFIER_LOCAL_REVOLT_RISK_",
    "_MODIFIER_GLOBAL_REVOLT_RISK_",
    "_MODIFIER_LOCAL_MANPOWER_",
    "_MODIFIER_GLOBAL_MANPOWER_",
    "_MODIFIER_LOCAL_MANPOWER_MODIFIER_",
    "_MODIFIER_GLOBAL_MANPOWER_MODIFIER_",
    "_MODIFIER_ATTRITION_",
    "_MODIFIER_WAR_EXHAUSTION_",
    "_MODIFIER_MAX_WAR_EXHAUSTION_",
    "_MODIFIER_FORT_LEVEL_",
    "_MODIFIER_COASTAL_FORT_LEVEL_",
    "_MODIFIER_INFRASTRUCTURE_",
    "_MODIFIER_LOCAL_INFRASTRUCTURE_",
    "_MODIFIER_GLOBAL_INFRASTRUCTURE_",
    "_MODIFIER_IC_",
    "_MODIFIER_LOCAL_IC_",
    "_MODIFIER_GLOBAL_IC_",
    "_MODIFIER_LOCAL_CRUDE_OIL_",
    "_MODIFIER_GLOBAL_CRUDE_OIL_",
    "_MODIFIER_LOCAL_ENERGY_",
    "_MODIFIER_GLOBAL_ENERGY_",
    "_MODIFIER_LOCAL_METAL_",
    "_MODIFIER_GLOBAL_METAL_",
    "_MODIFIER_LOCAL_RARE_MATERIALS_",
    "_MODIFIER_GLOBAL_RARE_MATERIALS_",
    "_MODIFIER_LOCAL_SUPPLIES_",
    "_MODIFIER_GLOBAL_SUPPLIES_",
    "_MODIFIER_LOCAL_FUEL_",
    "_MODIFIER_GLOBAL_FUEL_",
    "_MODIFIER_LOCAL_MONEY_",
    "_MODIFIER_GLOBAL_MONEY_",
    "_MODIFIER_LOCAL_LEADERSHIP_",
    "_MODIFIER_GLOBAL_LEADERSHIP_",
    "_MODIFIER_LOCAL_LEADERSHIP_MODIFIER_",
    "_MODIFIER_GLOBAL_LEADERSHIP_MODIFIER_",
    "_MODIFIER_DRIFT_SPEED_",
    "_MODIFIER_SUSEPTIBILITY_",
    "_MODIFIER_INCORPORATE_COST_",
    "_MODIFIER_TERRITORIAL_PRIDE_",
    "_MODIFIER_WAR_CONSUMER_GOODS_DEMAND_",
    "_MODIFIER_PEACE_CONSUMER_GOODS_DEMAND_",
    "_MODIFIER_ESPIONAGE_BONUS_",
    "_MODIFIER_DISSENT_",
    "_MODIFIER_NATIONAL_UNITY_",
    "_MODIFIER_NAVAL_CAPACITY_",
    "_MODIFIER_AIR_CAPACITY_",
    "_MODIFIER_ALIGN_TOWARDS_",
    "_MODIFIER_RADAR_LEVEL_",
    "_MODIFIER_SUPPLY_CONSUMPTION_",
    "_MODIFIER_PEACETIME_MANPOWER_ROTATION_",
    "_MODIFIER_UNIT_RECRUITMENT_TIME_",
    "_MODIFIER_UNIT_START_EXPERIENCE_",
    "_MODIFIER_UNIT_REPAIR_",
    "_MODIFIER_COUNTER_INTELLIGENCE_",
    "_MODIFIER_COUNTER_ESPIONAGE_",
    "_MODIFIER_THREAT_IMPACT_",
    "_MODIFIER_PEACE_OFFMAP_INTEL_",
    "_MODIFIER_OFFMAP_LAND_INTEL_",
    "_MODIFIER_OFFMAP_NAVAL_INTEL_",
    "_MODIFIER_OFFMAP_INDUSTRY_INTEL_",
    "_MODIFIER_OFFMAP_POLITICAL_INTEL_",
    "_MODIFIER_COMBAT_MOVEMENT_SPEED_",
    "_MODIFIER_ATTACK_REINFORCE_CHANCE_",
    "_MODIFIER_DEFEND_REINFORCE_CHANCE_",
    "_MODIFIER_COMBAT_WIDTH_",
    "_MODIFIER_ORG_REGAIN_",
    "_MODIFIER_NATIONAL_UNITY_EFFECT_",
    "_MODIFIER_RULING_PARTY_SUPPORT_",
    "_MODIFIER_LAND_ORGANISATION_",
    "_MODIFIER_AIR_ORGANISATION_",
    "_MODIFIER_NAVAL_ORGANISATION_",
    "_MODIFIER_RESEARCH_EFFICIENCY_",
    "_MODIFIER_INDUSTRIAL_EFFICIENCY_",
    "_MODIFIER_LOCAL_ANTI_AIR_",
    "_MODIFIER_LOCAL_PARTISAN_SUPPORT_",
    "_MODIFIER_RESERVES_PENALTY_SIZE_",
    "_MODIFIER_NEUTRALITY_CHANGE_",
    "_MODIFIER_PARTISAN_EFFICENCY_",
    "_MODIFIER_NAVAL_BASE_EFFICIENCY_",
    "_MODIFIER_SUPPLY_THROUGHPUT_",
    "_MODIFIER_OFFICER_RECRUITMENT_",
};

// Taken from the table itself, so a name added or removed changes the count, and with it the
// numbers that scripts see and the range GetModifierConstantName accepts.
constexpr int kModifierConstantCount = sizeof(kModifierConstants) / sizeof(kModifierConstants[0]);
// Ties the table's length to the last modifier type: a name left out or added without its type
// stops the build. Two names swapped would pass, so the order has to be kept by hand.
static_assert(kModifierConstantCount == kModifierOfficerRecruitment + 1);

// Each name's place is the value scripts get: SPYMISSION_NONE is 0, SPYMISSION_TECH is 3. The
// order must therefore follow the values of the missions in the game.
const char* const kSpyMissionConstants[] = {
    "SPYMISSION_NONE",
    "SPYMISSION_COUNTER_ESPIONAGE",
    "SPYMISSION_MILITARY",
    "SPYMISSION_TECH",
    "SPYMISSION_POLITICAL",
    "SPYMISSION_BOOST_RULING_PARTY",
    "SPYMISSION_BOOST_OUR_PARTY",
    "SPYMISSION_LOWER_NATIONAL_UNITY",
    "SPYMISSION_SUPPORT_RESISTANCE",
    "SPYMISSION_DISRUPT_RESEARCH",
    "SPYMISSION_DISRUPT_PRODUCTION",
    "SPYMISSION_LOWER_NEUTRALITY",
    "SPYMISSION_INCREASE_THREAT",
    "SPYMISSION_RAISE_NATIONAL_UNITY",
    "SPYMISSION_MAX",
};

// The end marker is in the table too, hence the + 1: with 15 names, SPYMISSION_MAX has to be 14.
// As with the modifiers, this checks the length and not the order.
static_assert(sizeof(kSpyMissionConstants) / sizeof(kSpyMissionConstants[0]) == SPYMISSION_MAX + 1);

// Constants numbered from 0 in the order of the names.
luabind::value_vector Numbered(const char* const* names, int count)
{
    // luabind's value_vector, the form that enum_ takes between its brackets, so that a long table
    // of names can be registered without writing out each value.
    luabind::value_vector values;
    // The comma in the body is luabind's overloaded operator, which appends the value to the
    // vector; it is not a discarded expression. For the names A, B and C the result is A = 0, B =
    // 1, C = 2.
    for (int index = 0; index < count; ++index)
        values, luabind::value(names[index], index);
    return values;
}

// A free function over T gives luabind a first argument of exactly the bound class, even where
// IsValid is declared in a base class that luabind has not been told of.
template <class T>
bool IsValidItem(const T& item)
{
    return item.IsValid();
}

// The group is returned as a pointer, so Lua gets a reference to the game's object, or nil for a
// null pointer.
const CLawGroup* LawGroupOf(const CLaw& law)
{
    return law.GetGroup();
}

// The tag is checked before the law sees it: a tag without a country raises an error in the
// script, so ValidFor runs only for a country that exists.
bool LawValidFor(const CLaw& law, const CCountryTag& country)
{
    return law.ValidFor(CheckScriptCountry(country));
}

// The check returns the index it was given, so it can stand inside the call and is done before the
// database is read. With 8 groups, 0 to 7 pass and 8 raises "8 is no law group index".
const CLawGroup* LawGroupAt(CScriptInt index)
{
    const CLawDataBase& laws = GetLawDataBase();
    return laws.GetLawGroupAt(CheckScriptIndex(index, laws.GetNumberOfLawGroups(), "law group"));
}

const CLaw* LawAt(CScriptInt index)
{
    const CLawDataBase& laws = GetLawDataBase();
    return laws.GetLawAt(CheckScriptIndex(index, laws.GetNumberOfLaws(), "law"));
}

int NumberOfLaws()
{
    return GetLawDataBase().GetNumberOfLaws();
}

int NumberOfLawGroups()
{
    return GetLawDataBase().GetNumberOfLawGroups();
}

// Returned by reference, as the iterator policy keeps the address of the array for the length of
// the script's loop. The same holds for the list of groups.
const CArray<CLaw*>& LawList()
{
    return GetLawDataBase().GetLawList();
}

const CArray<CLawGroup*>& LawGroups()
{
    return GetLawDataBase().GetGroups();
}

CFixedPoint IdeologyValue(const CIdeologyData& data, const CIdeology& ideology)
{
    // Called for its exception alone, so the result is dropped. The limit is the count of this
    // data object, not of the ideologies as a whole, because that is what GetValue is about to
    // read from.
    CheckScriptIndex(ideology.GetIndex(), data.GetCount(), "ideology");
    return data.GetValue(ideology);
}

const CIdeologyGroup* IdeologyGroupOf(const CIdeology& ideology)
{
    return ideology.GetGroup();
}

// The group's corner as two numbers, x then y: the point has no class of its own.
void GroupPosition(const CIdeologyGroup& group, CFixedPoint& x, CFixedPoint& y)
{
    // Both parameters are outputs only: BindIdeologyGroup marks them so, and their values on entry
    // are not read. The coordinates are converted to fixed point, the type in which Lua receives
    // them.
    x = CFixedPoint(group.GetX());
    y = CFixedPoint(group.GetY());
}

// Groups are compared by index, like governments below, so two objects with the same index are
// equal wherever they are stored. Factions are compared by address instead.
bool SameIdeologyGroup(const CIdeologyGroup& a, const CIdeologyGroup& b)
{
    return a.GetIndex() == b.GetIndex();
}

bool SameGovernment(const CGovernment& a, const CGovernment& b)
{
    return a.GetIndex() == b.GetIndex();
}

// The limit is the number of modifier types that the game reports, not the number of named
// constants, so a type without a constant of its own can still be read by its number.
CFixedPoint ModifierValue(const CModifier& modifier, CScriptInt type)
{
    return modifier.GetValue(CheckScriptIndex(type, GetModifierTypeCount(), "modifier type"));
}

bool RuleValue(const CRule& rule, CScriptInt type)
{
    return rule.GetValue(CheckScriptIndex(type, kRuleTypeCount, "rule type"));
}

const CIdeologyGroup* FactionGroup(const CFaction& faction)
{
    return faction.GetIdeologyGroup();
}

bool SameFaction(const CFaction& a, const CFaction& b)
{
    return &a == &b;
}

// The check accepts the goods from 0 up to kGoodsCount less one. The constant _GC_NUMOF_ that
// scripts see equals kGoodsCount, so it serves as the end of a loop and is refused as a category.
CFixedPoint GoodsOf(const CGoodsPool& pool, CScriptInt category)
{
    return pool.Get(CheckGoodsCategory(category));
}

bool MissionAllowed(CScriptInt mission, const CCountryTag& actor, const CCountryTag& target)
{
    return CSpyPresence::MissionAllowed(mission, actor, target);
}

// Builds the text of the error, such as "12 is no law index" for index 12 and kind "law". Being
// noreturn, it lets CheckScriptIndex go on to its return with the index known to be in range.
[[noreturn]] void RefuseIndex(int index, const char* kind)
{
    throw std::out_of_range(std::to_string(index) + " is no " + kind + " index");
}

} // namespace

// Returns the index unchanged when it is from 0 to count less one, and throws otherwise. With a
// count of 0 every index is refused. The kind is used just for the error text, which luabind hands
// to the script.
int CheckScriptIndex(int index, int count, const char* kind)
{
    if (index < 0 || index >= count)
        RefuseIndex(index, kind);
    return index;
}

int CheckGoodsCategory(int category)
{
    return CheckScriptIndex(category, kGoodsCount, "goods");
}

// Answers the very reference it was given, so the result lives no longer than the argument; use it
// within the same call. A tag that has letters but no country is refused, and the letters appear
// in the error.
const CCountryTag& CheckScriptCountry(const CCountryTag& tag)
{
    if (tag.GetCountry() == nullptr)
        throw std::invalid_argument(std::string("the tag ") + tag.GetLetters() + " names no country");
    return tag;
}

// Together with GetModifierConstantName this lets other code walk the names from 0 up to, but not
// including, this count; asking for the name at the count itself throws.
int GetModifierConstantCount()
{
    return kModifierConstantCount;
}

const char* GetModifierConstantName(int index)
{
    return kModifierConstants[CheckScriptIndex(index, kModifierConstantCount, "modifier constant")];
}

luabind::scope BindLawGroup(const char* name)
{
    return luabind::class_<CLawGroup>(name)
        .def("IsValid", &IsValidItem<CLawGroup>)
        .def("GetIndex", &CLawGroup::GetIndex)
        .def("GetKey", &CLawGroup::GetKey);
}

// GetKey and GetIndex come from CPoliticalItem, which is not named here as a base of CLaw.
// ScriptMethod is therefore told the class CLaw, so that the methods can be called on a law
// object.
luabind::scope BindLaw(const char* name)
{
    return luabind::class_<CLaw>(name)
        .def("IsValid", &IsValidItem<CLaw>)
        .def("GetKey", ScriptMethod<CLaw, &CPoliticalItem::GetKey>)
        .def("GetIndex", ScriptMethod<CLaw, &CPoliticalItem::GetIndex>)
        .def("ValidFor", &LawValidFor)
        .def("GetGroup", &LawGroupOf);
}

// GetValue is bound through the helper that checks the ideology's index first; CalculateTotalSum
// takes nothing from the script that needs checking and is bound directly.
luabind::scope BindIdeologyData(const char* name)
{
    return luabind::class_<CIdeologyData>(name)
        .def("GetValue", &IdeologyValue)
        .def("CalculateTotalSum", &CIdeologyData::CalculateTotalSum);
}

luabind::scope BindGovernment(const char* name)
{
    return luabind::class_<CGovernment>(name)
        .def("IsValid", &IsValidItem<CGovernment>)
        .def("__eq", &SameGovernment);
}

// The constants become members of the class in Lua, to be passed to GetValue, as in
// modifier:GetValue(CModifier._MODIFIER_IC_) if the class is registered as CModifier. luabind
// ignores the word given to enum_.
luabind::scope BindModifier(const char* name)
{
    return luabind::class_<CModifier>(name)
        .def("GetValue", &ModifierValue)
        .enum_("constants")[Numbered(kModifierConstants, kModifierConstantCount)];
}

// The values come from the game's own enumerators, so they follow a renumbering there without a
// change here, unlike the tables of names above, where the place in the table decides.
luabind::scope BindRule(const char* name)
{
    using luabind::value;
    return luabind::class_<CRule>(name)
        .def("GetValue", &RuleValue)
        .enum_("constants")[(value("_RULE_NONE_", kRuleNone), value("_RULE_LIMITED_WAR_", kRuleLimitedWar),
                            value("_RULE_ALLIANCE_GUARANTEE_", kRuleAllianceGuarantee),
                            value("_RULE_FREE_RESOURCE_GIFTS_", kRuleFreeResourceGifts))];
}

luabind::scope BindIdeologyGroup(const char* name)
{
    // luabind counts the arguments of the bound function from 1, and the group is the first, so x
    // is 2 and y is 3. A parameter put before them in GroupPosition would shift both numbers.
    const boost::arg<2> x;
    const boost::arg<3> y;
    // pure_out_value takes the two parameters out of the Lua call and returns them after it: a
    // script passes only the group and writes local x, y = group:GetPosition().
    return luabind::class_<CIdeologyGroup>(name)
        .def("GetPosition", &GroupPosition, luabind::pure_out_value(x) + luabind::pure_out_value(y))
        .def("GetFaction", &CIdeologyGroup::GetFaction)
        .def("__eq", &SameIdeologyGroup);
}

luabind::scope BindIdeology(const char* name)
{
    return luabind::class_<CIdeology>(name).def("GetGroup", &IdeologyGroupOf);
}

// GetMembers yields the members one by one through an iterator function, while GetNumberOfMembers
// gives the count, which that function cannot tell without walking to its end.
luabind::scope BindFaction(const char* name)
{
    return luabind::class_<CFaction>(name)
        .def("IsValid", &IsValidItem<CFaction>)
        .def("GetFactionLeader", &CFaction::GetFactionLeader)
        .def("GetProgress", &CFaction::GetProgress)
        .def("GetNormalizedProgress", &CFaction::GetNormalizedProgress)
        .def("GetIdeologyGroup", &FactionGroup)
        .def("GetNumberOfMembers", &CFaction::GetNumberOfMembers)
        .def("GetMembers", &CFaction::GetMembers, morvane_iterator_policy)
        .def("GetTag", &CFaction::GetTag)
        .def("__eq", &SameFaction);
}

luabind::scope BindAlignment(const char* name)
{
    return luabind::class_<CAlignment>(name)
        .def("GetLastDrift", &CAlignment::GetLastDrift)
        .def("GetDistanceFrom", &CAlignment::GetDistanceFrom);
}

// Get is given twice under one name, once to luabind and once to DirectMembers, both times with
// GoodsOf, so either entry checks the category. Change the two together, or the same call could
// act differently by the way it is reached.
luabind::scope BindGoodsPool(const char* name)
{
    using luabind::value;
    return (luabind::class_<CGoodsPool>(name)
        .def("Get", &GoodsOf)
        .enum_("constants")[(value("_SUPPLIES_", kGoodsSupplies), value("_FUEL_", kGoodsFuel),
                            value("_MONEY_", kGoodsMoney), value("_CRUDE_OIL_", kGoodsCrudeOil),
                            value("_METAL_", kGoodsMetal), value("_ENERGY_", kGoodsEnergy),
                            value("_RARE_MATERIALS_", kGoodsRareMaterials), value("_GC_NUMOF_", kGoodsCount))],
            DirectMembers(luabind::detail::registered_class<CGoodsPool>::id, {DirectMember<&GoodsOf>("Get")}));
}

// Two sets of constants share one class and both start at 0, so 2 is _PRODUCTION_SUPPLY_ as well
// as _LEADERSHIP_ESPIONAGE_; which is meant depends on the setting the script holds. The numof
// values, 5 and 4, are the sizes of the sets. The numbers are written out here, so a change in the
// game's order has to be repeated.
luabind::scope BindDistributionSetting(const char* name)
{
    using luabind::value;
    using T = CDistributionSetting;
    return (luabind::class_<T>(name)
        .def("GetNeeded", &T::GetNeeded)
        .def("GetPercentage", &CDistributionSetting::GetPercentage)
        .enum_("constants")[(value("_PRODUCTION_CONSUMER_", 0), value("_PRODUCTION_PRODUCTION_", 1),
                            value("_PRODUCTION_SUPPLY_", 2), value("_PRODUCTION_REINFORCEMENT_", 3),
                            value("_PRODUCTION_UPGRADE_", 4), value("_PRODUCTION_numof_", 5),
                            value("_LEADERSHIP_NCO_", 0), value("_LEADERSHIP_DIPLOMACY_", 1),
                            value("_LEADERSHIP_ESPIONAGE_", 2), value("_LEADERSHIP_RESEARCH_", 3),
                            value("_LEADERSHIP_numof_", 4))],
            DirectMembers(luabind::detail::registered_class<T>::id,
                          {DirectMember<ScriptMethod<T, &T::GetNeeded>>("GetNeeded"),
                           DirectMember<ScriptMethod<T, &T::GetPercentage>>("GetPercentage")}));
}

luabind::scope BindStrategicWarfare(const char* name)
{
    return luabind::class_<CStrategicWarfare>(name)
        .def("GetBombingImpact", &CStrategicWarfare::GetBombingImpact)
        .def("GetAlliesImpact", &CStrategicWarfare::GetAlliesImpact)
        .def("GetConvoyImpact", &CStrategicWarfare::GetConvoyImpact);
}

// The empty class serves as a place for the constants, and no constructor is bound, so scripts
// cannot create one. The count takes in SPYMISSION_MAX itself, which a script can use as the end
// of a loop.
luabind::scope BindSpyMission(const char* name)
{
    return luabind::class_<CSpyMissionConstants>(name).enum_("constants")[Numbered(
        kSpyMissionConstants, SPYMISSION_MAX + 1)];
}

// MissionAllowed is in the scope of the class and needs no spy presence: scripts call it with a
// dot and pass the mission, the acting country and the target. The other functions are called on
// an object.
luabind::scope BindSpyPresence(const char* name)
{
    using luabind::value;
    return luabind::class_<CSpyPresence>(name)
        .def("GetLevel", &CSpyPresence::GetLevel)
        .def("GetPriority", &CSpyPresence::GetPriority)
        .def("GetMission", &CSpyPresence::GetMission)
        .def("GetLastMissionChangeDate", &CSpyPresence::GetLastMissionChangeDate)
        .scope[luabind::def("MissionAllowed", &MissionAllowed)]
        .enum_("constants")[(value("MAX_SPY_PRIORITY", kMaxSpyPriority),
                            value("MAX_SPY_LEVEL", kMaxSpyLevel))];
}

// Everything here is called on the class, without a database object, and the helpers fetch the
// database on each call. GetLawList and GetGroups are for walking; GetLaw and GetLawGroup take an
// index below the matching count and raise an error for others.
luabind::scope BindLawDataBase(const char* name)
{
    using luabind::def;
    return luabind::class_<CLawDataBase>(name).scope[(def("GetLawList", &LawList, morvane_iterator_policy),
                                                      def("GetGroups", &LawGroups, morvane_iterator_policy),
                                                      def("GetNumberOfLaws", &NumberOfLaws),
                                                      def("GetNumberOfLawGroups", &NumberOfLawGroups),
                                                      def("GetLawGroup", &LawGroupAt), def("GetLaw", &LawAt))];
}

luabind::scope BindConvoy(const char* name)
{
    return luabind::class_<CConvoy>(name)
        .def("GetDesiredTransports", &CConvoy::GetDesiredTransports)
        .def("GetDesiredEscorts", &CConvoy::GetDesiredEscorts)
        .def("GetEfficiency", &CConvoy::GetEfficiency)
        .def("IsForTradeRoute", &CConvoy::IsForTradeRoute);
}
