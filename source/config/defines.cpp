/*
 * Copies the game's constants out of the Lua table "defines" into fixed-length arrays and hands
 * them out through one lazily created object. Each group has a key list here; a key's position in
 * that list is the index that game code passes to the getters, so the lists, the counts in the
 * header and the callers' indexes must change together. LoadFromLua reads dates and texts first,
 * then each group through ReadLuaGroup, while ReadField fills the same members from the text form.
 * The reloader runs the script again in the Lua states before it throws the object away and builds
 * a new one, so pointers from GetDefines must not be kept across a reload.
 */
#include "source/config/defines.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>
#include <luabind/object.hpp>

#include <exception>
#include <string>

#include "morvanelib/core/truncate.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/lua/luainterface.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/fieldforms.h"

namespace {

// The Lua keys of each group in index order. They are part of the data model,
// misspellings included.
const char* const kCountryKeys[] = {
    "CORE_LOSE", "CORE_GAIN", "YEARS_OF_NATIONALISM", "YEARS_UNTIL_BROKEN",
    "REBEL_ACCEPTANCE_MONTHS", "ELECTION_RANDOMNESS", "ELECTION_MINISTER_DISSENT_PENALTY",
    "MAX_NUMBER_OF_SPIES", "SPY_DETECTION_CHANCE", "SPY_MISSION_CHANGE_DAYS",
    "SPY_CONNECTION_DETECTION_CHANCE", "SPY_BASE_CONNECTION_DETECTION_CHANCE",
    "SPY_UNIT_DETECTION_CHANCE", "SPY_INTEL_MISSION_BONUS", "SPY_PARTY_ORGANIZATION_BOOST",
    "BASE_TECH_DECAY", "NUKE_UNITY_IMPACT", "MOBILIZE_THREAT_IMPACT", "SPY_THREAT_INCREASE_ACTION",
    "POPULARITIY_RANDOMNESS", "PARTY_POP_CHANGE_RATE",
};

// Position is meaning: GetEconomy(3) returns IC_TO_MONEY because that key stands fourth.
// Reordering the list compiles without complaint but gives callers other constants.
const char* const kEconomyKeys[] = {
    "MAX_PROVINCE_SELL_PRICE", "LEADERSHIP_TO_DIPLOMACY", "CONSUMER_GOODS_DISSENT_MOD",
    "IC_TO_MONEY", "IC_TO_CONSUMER_GOODS", "IC_TO_SUPPLIES", "CONVOY_BUILD_COST",
    "CONVOY_BUILD_TIME", "ESCORT_BUILD_COST", "ESCORT_BUILD_TIME", "LEADERSHIP_TO_SPIES",
    "BUILDING_REPAIR_SPEED", "LEADERSHIP_TO_OFFICERS", "THREAT_FROM_CONVOYS_MODIFIER",
    "CONVOY_CONSTRUCTION_SIZE", "MAX_DAILY_TRADE",
};

// A key added or removed above LAND_COMBAT_ORG_DICE_SIZE shifts the four land dice sizes, so
// kFirstLandDiceSize and kLastLandDiceSize must move with it. The length check further down cannot
// notice that, as it compares only the number of keys.
const char* const kMilitaryKeys[] = {
    "MAX_MANPOWER", "HISTORICAL_MODEL_MAX", "BASE_CHANCE_TO_AVOID_HIT",
    "CHANCE_TO_AVOID_HIT_AT_NO_DEF", "RIVER_CROSSING_PENALTY", "AMPHIBIOUS_LANDING_PENALTY",
    "PARADROP_PENALTY", "MULTIPLE_COMBATS_PENALTY", "ENVELOPMENT_PENALTY", "ENCIRCLED_PENALTY",
    "DIG_IN_FACTOR", "COMBAT_SUPPLY_LACK_IMPACT", "COMBAT_DISSENT_IMPACT", "COMBINED_ARMS_BONUS",
    "SUPPLY_TAX", "SUPPLYPOOL_DAYS", "RADAR_RANGE", "BASE_RADIO_STRENGTH", "EXP_GAIN_LAND",
    "EXP_GAIN_NAVAL", "EXP_GAIN_AIR", "EXP_GAIN_DIV", "EXP_GAIN_LEADER", "LAND_SPEED_MODIFIER",
    "NAVAL_SPEED_MODIFIER", "AIR_SPEED_MODIFIER", "MINIMUM_STRENGTH", "BRIGADES_IN_DIVISION",
    "COMBAT_LEADER_IMPACT", "COMBAT_MOVEMENT_SPEED", "COMBAT_PUSHBACK_DAMAGE",
    "COMBAT_PUSHBACK_CHANCE_FOR_DAMAGE", "UNIT_ATTACK_DELAY", "UNIT_ATTACK_DELAY_MODIFY",
    "UNIT_DIGIN_CAP", "BOMB_STRATEGIC_RESOURCES", "BOMB_STRATEGIC_PRODUCTION",
    "BOMB_STRATEGIC_BUILDINGS", "OFFICER_COMBAT_LOSS", "AGGRESSIVE_ORGANISATION_LIMIT",
    "DEFENSIVE_ORGANISATION_LIMIT", "PASSIVE_ORGANISATION_LIMIT", "AGGRESSIVE_STRENGTH_LIMIT",
    "DEFENSIVE_STRENGTH_LIMIT", "PASSIVE_STRENGTH_LIMIT", "LAND_COMBAT_THREAT_IMPACT",
    "NAVAL_COMBAT_THREAT_IMPACT", "AIR_COMBAT_THREAT_IMPACT", "BOMBING_THREAT_IMPACT",
    "LAND_DOCTRINE_INCREASE", "NAVAL_DOCTRINE_INCREASE", "AIR_DOCTRINE_INCREASE",
    "BOMBING_DOCTRINE_INCREASE", "COMBAT_DIFFICULTY_IMPACT", "BASE_COMBAT_WIDTH",
    "ADDITIONAL_COMBAT_WIDTH", "RETREAT_PROGRESS", "BASE_NIGHT_PENALTY", "BASE_FORT_PENALTY",
    "BASE_STACKING_PENALTY", "RADAR_COMBAT_IMPACT", "COMBAT_EVENT_DURATION",
    "STRAT_RAIDER_FOUGHT_IMPACT", "STRAT_BOMBER_FOUGHT_IMPACT", "STRAT_AIR_RAIDER_FOUGHT_IMPACT",
    "STRAT_NO_ALLIES_HELP_PENALTY", "STRAT_ALLIES_HELP", "STRAT_BOMBING_PENALTY",
    "STRAT_CONVOY_DAMAGE", "LAND_COMBAT_ORG_DICE_SIZE", "LAND_COMBAT_STR_DICE_SIZE",
    "LAND_COMBAT_STR_ARMOR_ON_SOFT_DICE_SIZE", "LAND_COMBAT_ORG_ARMOR_ON_SOFT_DICE_SIZE",
    "LAND_COMBAT_STR_DAMAGE_MODIFIER", "LAND_COMBAT_ORG_DAMAGE_MODIFIER",
    "AIR_COMBAT_ORG_DICE_SIZE", "AIR_COMBAT_STR_DICE_SIZE", "AIR_COMBAT_CRITICAL_HIT_DAMAGE_MUL",
    "AIR_COMBAT_CRITICAL_HIT_DAMAGE_CHANCE", "AIR_COMBAT_STR_DAMAGE_MODIFIER",
    "AIR_COMBAT_ORG_DAMAGE_MODIFIER", "NAVAL_COMBAT_ORG_DICE_SIZE", "NAVAL_COMBAT_STR_DICE_SIZE",
    "NAVAL_COMBAT_CRITICAL_HIT_DAMAGE_CHANCE", "NAVAL_COMBAT_CRITICAL_HIT_DAMAGE_MUL",
    "NAVAL_COMBAT_STR_DAMAGE_MODIFIER", "NAVAL_COMBAT_ORG_DAMAGE_MODIFIER", "AIR_COMBAT_ON_BOMBING",
    "BASE_PROXIMITY_BONUS", "INTERCEPT_ATTACK_BONUS", "AIR_SUP_DEFEND_BONUS",
    "SHORE_BOMBARDMENT_MOD", "SHORE_BOMBARDMENT_CAP", "AIR_STACKING_PENALTY",
    "NAVAL_STACKING_PENALTY", "STRAT_REDEP_BASE_SPEED", "STRAT_REDEP_SUPPLY_MOD",
    "STRAT_REDEP_ORG_LOSS", "AIR_RANK_1", "AIR_RANK_2", "AIR_RANK_3", "AIR_RANK_4", "NAVAL_RANK_1",
    "NAVAL_RANK_2", "NAVAL_RANK_3", "NAVAL_RANK_4", "RADIO_CORPS_LEADER_DISTANCE",
    "RADIO_ARMY_LEADER_DISTANCE", "RADIO_ARMYGROUP_LEADER_DISTANCE",
    "RADIO_THEATHRE_LEADER_DISTANCE", "OWNED_AND_CONTROLLED_THROUGHPUT_CAP_BONUS",
    "INFRA_THROUGHPUT_IMPACT", "SURPRISE_BONUS",
};

const char* const kDiplomacyKeys[] = {
    "WARDEC_BELIGERENCY", "WARDEC_WAR_DIPLOMACY_HIT", "WARDEC_INFLUENCE_COST",
    "JOIN_ALLIANCE_INFLUENCE_COST", "LEAVE_ALLIANCE_INFLUENCE_COST", "GUARANTEE_INFLUENCE_COST",
    "REVOKE_GUARANTEE_INFLUENCE_COST", "CALLALLY_INFLUENCE_COST", "NAP_INFLUENCE_COST",
    "PURCHASE_INFLUENCE_COST", "EMBARGO_INFLUENCE_COST", "MILACCESS_INFLUENCE_COST",
    "INFLUENCE_INFLUENCE_COST", "RELATION_INFLUENCE_COST", "JOINBLOCK_INFLUENCE_COST",
    "ALLIANCE_NEUTRALITY_LIMIT", "ALLIANCE_RELATION_CHANGE", "ALLIANCE_REJECT_RELATION_CHANGE",
    "GUARANTEE_NEUTRALITY_LIMIT", "NAP_RELATION_CHANGE", "LEAVE_NAP_RELATION_CHANGE",
    "NAP_JOIN_INFLUENCE_COST", "NAP_REJECT_RELATION_CHANGE", "LEAVE_NAP_INFLUENCE_COST",
    "LEAVE_NAP_THREAT_COST", "MILACC_ACCEPT_RELATION_CHANGE", "MILACC_DECLINE_RELATION_CHANGE",
    "MILACC_CANCEL_RELATION_CHANGE", "REVOKE_GUARANTEE_RELATION_CHANGE",
    "DAYS_OF_INFLUENCE_RELATION_CHANGE", "DAYS_OF_ALIGN_RELATION_CHANGE", "ALIGN_INFLUENCE_COST",
    "EMBARGO_RELATION_CHANGE", "EMBARGO_NETRALITY", "EMBARGO_THREAT_COST",
    "JOIN_FACTION_INFLUENCE_COST", "INVITE_FACTION_INFLUENCE_COST", "JOIN_FACTION_NEUTRALITY",
    "INVITE_FACTION_NEUTRALITY", "TRADE_RELATION_CHANGES", "TRADE_INFLUENCE_COST",
    "TRADE_CANCEL_INFLUENCE_COST", "TRADE_CANCEL_RELATION_COST", "EXPEDITION_INFLUENCE_COST",
    "EXPEDITION_RETURN_TIME", "EXPEDITION_RECLAIM_TIME", "LICENCE_INFLUENCE_COST",
    "ALLOW_DEBT_INFLUENCE_COST", "REVOKE_DEBT_INFLUENCE_COST", "YEARS_TO_REPAY_DEBT",
    "INFLUENCE_UPKEEP", "REGULAR_CONSTRUCTION_THREAT_IMPACT", "NEUT_INCREASE_DIFF_CONTINENT",
    "NEUT_REDUCTION_AT_CLAIMS",
};

const char* const kAlignmentKeys[] = {
    "ALIGNMENT_INTERVAL", "RELATION_WEIGHT", "IDEOLOGY_WEIGHT", "PROXIMITY_WEIGHT",
    "REVANCHISM_WEIGHT", "THREAT_WEIGHT", "REPULSION_WEIGHT", "FACTION_JOIN_DIST", "WAR_THREAT",
};

// The keys come in pairs: an even index holds a place and the next odd index its blocker, such as
// PANAMA at 2 and PANAMA_BLOCKER at 3. This is the one group read as whole numbers.
const char* const kMapKeys[] = {
    "SUEZ", "SUEZ_BLOCKER", "PANAMA", "PANAMA_BLOCKER", "BALTIC", "BALTIC_BLOCKER", "BLACKSEA",
    "BLACKSEA_BLOCKER", "GIBRALTAR", "GIBRALTAR_BLOCKER",
};

const char* const kWeatherKeys[] = {
    "PRESSUREMIN", "PRESSUREMAX", "PRESSUREDEFAULT", "PRESSURESTEP", "PRESSUREREDUCTION",
    "PRESSUREPROPAGATION", "PRESSURETHRESHOLD", "MAXHUMIDITY", "MINHUMIDITY", "MAXFROMEACHPRESSURE",
    "HIGHTEMPERATUREATTRITIONTHRESHOLD", "LOWTEMPERATUREATTRITIONTHRESHOLD",
    "WINDATTRITIONTHRESHOLD", "CLOUDCOVERAGETEMPERATUREDROP", "LANDRAINIMPACTMODIFIER",
    "LANDRAINIMPACTCAP", "LANDLOWTEMPERATURETHRESHOLD", "LANDLOWTEMPERATUREIMPACT",
    "LANDHIGHTEMPERATURETHRESHOLD", "LANDHIGHTEMPERATUREIMPACT", "AIRLOWTEMPERATURETHRESHOLD",
    "AIRLOWTEMPERATUREIMPACT", "AIRHIGHTEMPERATURETHRESHOLD", "AIRHIGHTEMPERATUREIMPACT",
    "AIRWINDSPEEDMODIFIER", "AIRCLOUDMODIFIER", "AIRRAINMODIFIER", "BOMBLOWTEMPERATURETHRESHOLD",
    "BOMBLOWTEMPERATUREIMPACT", "BOMBHIGHTEMPERATURETHRESHOLD", "BOMBHIGHTEMPERATUREIMPACT",
    "BOMBWINDSPEEDMODIFIER", "BOMBCLOUDMODIFIER", "BOMBRAINMODIFIER", "NAVALWINDSPEEDMODIFIER",
    "NAVALRAINMODIFIER", "MUDDYNESSMOVEMENTMODIFIER", "HOURLYFROZENINCREASE", "HOURLYTHAW",
    "TEMPERATURECHANGESPEED", "WEATHERMOVEMENTDELAY", "LOWPRESSUREBASE", "LOWPRESSUREOFFSET",
    "ALLOWEDTOFLYTHRESHOLD", "SPOTTINGCLOUDMODIFIER", "SPOTTINGRAINMODIFIER",
    "MUDDYNESSSUPPLYTAXMODIFIER", "FIRINGRANGEMODIFIER", "GFX_RAIN_LIMIT", "GFX_SNOW_LIMIT",
    "GFX_STORM_LIMIT", "GFX_SNOW_STORM_LIMIT", "GFX_PARTIAL_CLOUD_LIMIT", "GFX_CLOUD_LIMIT",
};

// The same index rule holds for goods: GetGoodsCost(3) is the cost of CRUDE_OIL.
const char* const kGoodsCostKeys[] = {
    "SUPPLIES", "FUEL", "MONEY", "CRUDE_OIL", "METAL", "ENERGY", "RARE_MATERIALS",
};

// LAND_COMBAT_ORG_DICE_SIZE to LAND_COMBAT_ORG_ARMOR_ON_SOFT_DICE_SIZE.
constexpr int kFirstLandDiceSize = 69;
// Inclusive, so MendDiceSizes visits 69, 70, 71 and 72.
constexpr int kLastLandDiceSize = 72;

// Owned by this file. Null until the first GetDefines and again after DestroyDefines.
CDefines* g_defines = nullptr;

// Takes the list by reference so that N is deduced from the array type; a plain pointer would not
// compile here.
template <int N>
constexpr int CountOf(const char* const (&)[N])
{
    return N;
}

// Ties each key list to the count that sizes its array. Without these checks a longer list would
// make ReadLuaGroup store past the end of the array, and a shorter one would leave the last
// entries unread. A key added to a list therefore needs its count in the header raised too.
static_assert(CountOf(kCountryKeys) == CDefines::kCountryCount);
static_assert(CountOf(kEconomyKeys) == CDefines::kEconomyCount);
static_assert(CountOf(kMilitaryKeys) == CDefines::kMilitaryCount);
static_assert(CountOf(kDiplomacyKeys) == CDefines::kDiplomacyCount);
static_assert(CountOf(kAlignmentKeys) == CDefines::kAlignmentCount);
static_assert(CountOf(kMapKeys) == CDefines::kMapCount);
static_assert(CountOf(kWeatherKeys) == CDefines::kWeatherCount);
static_assert(CountOf(kGoodsCostKeys) == CDefines::kGoodsCostCount);

// Lookups never run metamethods: a script's table cannot raise a Lua error
// here, outside any protected call.
luabind::object GetTable(const luabind::object& parent, const char* key)
{
    // A raw lookup needs a real table as parent. That holds for the globals table, and for
    // everything this function returns.
    luabind::object table = luabind::rawget(parent, key);
    if (luabind::type(table) == LUA_TTABLE)
        return table;
    // An empty table stands in for the missing one, so the callers need no check of their own. A
    // missing group is then logged once and reads as default values throughout, while a missing
    // "defines" is logged and then ends in a cast failure at "start_date", because an absent text
    // throws.
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "The defines have no table " << key << ".\n";
    return luabind::newtable(parent.interpreter());
}

// Throws luabind::cast_failed for anything but a Lua string.
CString ReadLuaString(const luabind::object& table, const char* key)
{
    // The size is passed along with the characters, so the length does not depend on finding a
    // terminating zero.
    const std::string text = luabind::object_cast<std::string>(luabind::rawget(table, key));
    return CString(text.c_str(), static_cast<int>(text.size()));
}

// A numeric text is no number here.
bool ReadLuaNumber(const luabind::object& table, const char* key, double& number)
{
    // The type is tested before the cast: a missing key gives nil, which would make the cast
    // throw. Returning false instead lets one absent constant fall back to a default without
    // ending the whole load. The output is left untouched in that case.
    const luabind::object value = luabind::rawget(table, key);
    if (luabind::type(value) != LUA_TNUMBER)
        return false;
    number = luabind::object_cast<double>(value);
    return true;
}

// In single precision, so that a constant gives the same thousandth as
// every other float read into fixed point.
CFixedPoint ReadLuaFixedPoint(const luabind::object& table, const char* key)
{
    double number = 0;
    return ReadLuaNumber(table, key, number) ? CFixedPoint(static_cast<float>(number)) : CFixedPoint();
}

// Reads the entries of the map group; a missing or non-numeric entry gives 0.
int ReadLuaInt(const luabind::object& table, const char* key)
{
    double number = 0;
    return ReadLuaNumber(table, key, number) ? TruncateToInt(number) : 0;
}

// Walks the key list and stores each value at its key's index. N comes from the list, and T from
// both the array and the read function, which must agree: ReadLuaFixedPoint goes with the
// fixed-point groups and ReadLuaInt with the map. The array must already have N entries, since
// SetAt does not grow it. Keys in the Lua table that are not in the list are ignored.
template <typename T, int N>
void ReadLuaGroup(const luabind::object& defines, const char* name, const char* const (&keys)[N],
                  CArray<T>& values, T (*read)(const luabind::object&, const char*))
{
    const luabind::object group = GetTable(defines, name);
    for (int index = 0; index < N; ++index)
        values.SetAt(index, read(group, keys[index]));
}

} // namespace

// Gives every group its full length before anything is loaded, so that ReadLuaGroup can store by
// index and the getters accept each valid index even on an object that was never loaded.
CDefines::CDefines()
{
    m_economy.SetSize(kEconomyCount);
    m_military.SetSize(kMilitaryCount);
    m_diplomacy.SetSize(kDiplomacyCount);
    m_country.SetSize(kCountryCount);
    m_alignment.SetSize(kAlignmentCount);
    m_weather.SetSize(kWeatherCount);
    m_map.SetSize(kMapCount);
    m_goodsCost.SetSize(kGoodsCostCount);
}

// Dates and texts are read before the groups because only they throw on a wrong type. If "bombing"
// is missing, for example, both dates and the land, naval and air texts are already new, while
// m_bombing, m_baseMilitia and all groups keep what they held before.
void CDefines::LoadFromLua()
{
    lua_State* state = GetLuaState(0)->m_state;
    const luabind::object defines = GetTable(luabind::globals(state), "defines");
    m_startDate.Parse(ReadLuaString(defines, "start_date"));
    m_endDate.Parse(ReadLuaString(defines, "end_date"));
    m_landCombat = ReadLuaString(defines, "land_combat");
    m_navalCombat = ReadLuaString(defines, "naval_combat");
    m_airCombat = ReadLuaString(defines, "air_combat");
    m_bombing = ReadLuaString(defines, "bombing");
    m_baseMilitia = ReadLuaString(defines, "base_militia");
    ReadLuaGroup(defines, "country", kCountryKeys, m_country, ReadLuaFixedPoint);
    ReadLuaGroup(defines, "economy", kEconomyKeys, m_economy, ReadLuaFixedPoint);
    ReadLuaGroup(defines, "military", kMilitaryKeys, m_military, ReadLuaFixedPoint);
    // Must follow the military group, which would otherwise overwrite the mended values.
    MendDiceSizes();
    ReadLuaGroup(defines, "diplomacy", kDiplomacyKeys, m_diplomacy, ReadLuaFixedPoint);
    ReadLuaGroup(defines, "alignment", kAlignmentKeys, m_alignment, ReadLuaFixedPoint);
    ReadLuaGroup(defines, "map", kMapKeys, m_map, ReadLuaInt);
    ReadLuaGroup(defines, "weather", kWeatherKeys, m_weather, ReadLuaFixedPoint);
    ReadLuaGroup(defines, "goods_cost", kGoodsCostKeys, m_goodsCost, ReadLuaFixedPoint);
}

// The land battles take their dice sizes as moduli.
void CDefines::MendDiceSizes()
{
    // A modulus of 0 would divide by zero, and a dice size missing from the script arrives here as
    // a default value. A size of 0.5 becomes 1, whereas 3.5 stays as it is.
    for (int index = kFirstLandDiceSize; index <= kLastLandDiceSize; ++index) {
        if (m_military.GetAt(index) >= CFixedPoint(1))
            continue;
        // The index into the array is also the index into the key list, which gives the log line
        // its name.
        CLogStream(__FILE__, __LINE__, LOG_ERROR)
            << "defines.military." << kMilitaryKeys[index] << " below 1 is taken as 1.\n";
        m_military.SetAt(index, CFixedPoint(1));
    }
}

// The number lists carry no key names, so an entry's place in the list is its index, and
// reordering a key list also changes the meaning of lists already written. The five texts from
// Lua, such as m_landCombat, have no case here; their keys would go to the base class like other
// unknown ones.
void CDefines::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordStartDate:
        m_startDate = ReadDate(reader);
        break;
    case kKeywordEndDate:
        m_endDate = ReadDate(reader);
        break;
    case kKeywordCountry:
        reader.ReadFixedPointVector(m_country);
        break;
    case kKeywordEconomy:
        reader.ReadFixedPointVector(m_economy);
        break;
    case kKeywordMilitary:
        reader.ReadFixedPointVector(m_military);
        break;
    case kKeywordDiplomacy:
        reader.ReadFixedPointVector(m_diplomacy);
        break;
    case kKeywordAlignment:
        reader.ReadFixedPointVector(m_alignment);
        break;
    case kKeywordWeather:
        reader.ReadFixedPointVector(m_weather);
        break;
    case kKeywordGoodsCost:
        reader.ReadFixedPointVector(m_goodsCost);
        break;
    // The ids are plain integers, hence a different reader call from the fixed-point groups.
    case kKeywordMap:
        reader.ReadIntsIntoArray(m_map);
        break;
    default:
        CPersistent::ReadField(reader, key);
        break;
    }
}

// Creates an object with sized but unloaded groups; filling it is a separate step through
// LoadFromLua or ReadField.
CDefines* GetDefines()
{
    if (!g_defines)
        g_defines = new CDefines();
    return g_defines;
}

void DestroyDefines()
{
    // The global is cleared before the delete, so anything that asks for the defines during
    // destruction cannot get the dying object. Calling this with no object does nothing.
    CDefines* defines = g_defines;
    g_defines = nullptr;
    delete defines;
}

// A bad text in the edited file must not end the running game: the reload
// then fails with a log line, keeping what was read before the bad text.
bool CDefinesReloader::Reload()
{
    // Every Lua state runs the script, although LoadFromLua copies only from state 0, so that
    // scripts in the other states also work with the edited file.
    for (int index = 0; index < GetLuaStateCount(); ++index)
        GetLuaState(index)->RunFile("common/defines.lua", CString());
    // The old object goes before the new one is read, so a failed load does not bring the former
    // constants back: what was not reached stays as the constructor left it. With "land_combat"
    // missing, the dates are new and all groups are still unloaded.
    DestroyDefines();
    try {
        GetDefines()->LoadFromLua();
    } catch (const std::exception& failure) {
        // The binding's cast failure derives from std::exception, so it ends here rather than in
        // the caller.
        CLogStream(__FILE__, __LINE__, LOG_ERROR)
            << "Reloading the defines failed: " << failure.what() << "\n";
        return false;
    }
    return true;
}
