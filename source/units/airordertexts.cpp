/*
 * Builds the description and status line of an air order from one constant table keyed by the
 * order's type. GetDescription needs just the row's description key. GetStatusText first turns the
 * group's situation into an inner text, chosen by the row's rule, and then passes that text as the
 * named variable of the row's outer text. A new kind of order gets its texts by a new row, and
 * needs a new rule only if its situations differ.
 */
#include <algorithm>
#include <iterator>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/common/localisedtext.h"
#include "source/common/nameorempty.h"
#include "source/map/province.h"
#include "source/units/airorder.h"
#include "source/units/unit.h"

namespace {

// How a kind's status line tells the group's situation.
enum EStatusRule
{
    // Tells returning, attacking a named province and waiting apart; the one rule that reads
    // attackingKey.
    kRuleStrike,
    kRuleFlight,
    // Like the flight rule, but a group that is neither returning nor fighting counts as waiting,
    // wherever it is.
    kRuleCarrier,
    kRuleTransport,
    // The home province's name.
    kRuleHomeName,
    // The outer text alone.
    kRulePlain,
};

struct CAirKindTexts
{
    int type;
    const char* descriptionKey;
    const char* statusKey;
    // The variable of the outer text that receives the inner one. It may be null only under
    // kRulePlain, which returns before it is read.
    const char* variable;
    EStatusRule rule;
    // Must be set in a kRuleStrike row, and is null in the others.
    const char* attackingKey;
};

constexpr const char* kAttacking = "STRAT_BOMB_ATTACKING";
constexpr const char* kAirAttacking = "AIRSUP_ATTACKING";

// The join air kind tells the group it joins itself.
constexpr CAirKindTexts kAirKindTexts[] = {
    {kKeywordStrategicBomb, "STRAT_BOMB_DESC", "STRAT_BOMB_SHORT_DESC", "TYPE", kRuleStrike, kAttacking},
    {kKeywordLogisticalStrike, "LOG_BOMB_DESC", "LOG_BOMB_SHORT_DESC", "TYPE", kRuleStrike, kAttacking},
    {kKeywordRunwayCratering, "AIRFIELD_BOMB_DESC", "AIRFIELD_BOMB_SHORT_DESC", "TYPE", kRuleStrike, kAttacking},
    {kKeywordInstallationStrike, "INSTALLATION_BOMB_DESC", "INSTALLATION_BOMB_SHORT_DESC", "TYPE", kRuleStrike,
     kAttacking},
    {kKeywordInterdiction, "INTERDICT_BOMB_DESC", "INTERDICT_BOMB_SHORT_DESC", "TYPE", kRuleStrike, kAttacking},
    {kKeywordGroundAttack, "GROUNDATTACK_BOMB_DESC", "GROUNDATTACK_BOMB_SHORT_DESC", "TYPE", kRuleStrike, kAttacking},
    {kKeywordPortStrike, "PORTSTRIKE_BOMB_DESC", "PORTSTRIKE_BOMB_SHORT_DESC", "TYPE", kRuleStrike, kAttacking},
    {kKeywordNavalStrike, "NAVALSTRIKE_BOMB_DESC", "NAVALSTRIKE_BOMB_SHORT_DESC", "TYPE", kRuleStrike, kAttacking},
    {kKeywordAirConvoyRaid, "AIR_CONVOY_DESC", "AIR_CONVOY_SHORT_DESC", "UNIT", kRuleStrike, kAttacking},
    {kKeywordAirIntercept, "INTERCEPT_DESC", "INTERCEPT_SHORT_DESC", "TYPE", kRuleStrike, kAirAttacking},
    {kKeywordAirSuperiority, "AIRSUP_DESC", "AIRSUP_SHORT_DESC", "TYPE", kRuleStrike, kAirAttacking},
    {kKeywordParadropMission, "PARA_MISSION_DESC", "PARADROP_MISSION_SHORT_DESC", "TYPE", kRuleFlight, nullptr},
    {kKeywordRebaseToCarrier, "REB_CAG_MISSION_DESC", "REBASE_TO_CAG_MISSION_SHORT_DESC", "TYPE", kRuleFlight,
     nullptr},
    {kKeywordNukeMission, "NUKE_MISSION_DESC", "NUKE_MISSION_SHORT_DESC", "TYPE", kRuleFlight, nullptr},
    {kKeywordCarrierProtection, "CAG_DUTY_DESC", "CAG_DUTY_SHORT_DESC", "TYPE", kRuleCarrier, nullptr},
    {kKeywordTransportSuppliesMission, "TRANS_SUP_MISSION_DESC", "TRANS_SUP_MISSION_SHORT_DESC", "TYPE",
     kRuleTransport, nullptr},
    {kKeywordRebaseAir, "ORDER_AIR_REBASE_DESC", "ORDER_AIR_REBASE_SHORT_DESC", "PROV", kRuleHomeName, nullptr},
    {kKeywordAirReserve, "ORDER_AIR_RESERVE_DESC", "ORDER_AIR_RESERVE_SHORT_DESC", nullptr, kRulePlain, nullptr},
    {kKeywordJoinAir, "ORDER_JOIN_AIR_DESC", "ORDER_JOIN_AIR_SHORT_DESC", "UNIT", kRulePlain, nullptr},
};

// Returns a pointer into the constant table, so it stays valid for the whole run, or null for a
// type without a row.
const CAirKindTexts* FindTexts(int type)
{
    const auto found = std::find_if(std::begin(kAirKindTexts), std::end(kAirKindTexts),
                                    [type](const CAirKindTexts& texts) { return texts.type == type; });
    return found == std::end(kAirKindTexts) ? nullptr : found;
}

CString Localised(const char* key)
{
    // __LINE__ expands here, so each text fetched through this helper carries the same source
    // line, whoever asked for it.
    return GetLocalisedText(CSourceLocation("orders_air", __LINE__), key);
}

} // namespace

CString CAirOrder::GetDescription() const
{
    const CAirKindTexts* texts = FindTexts(GetType());
    // A type without a row has an empty description, whereas GetStatusText falls back to the
    // order's name.
    return texts ? Localised(texts->descriptionKey) : CString();
}

CString CAirOrder::GetStatusText() const
{
    const CAirKindTexts* texts = FindTexts(GetType());
    if (!texts)
        return GetName();
    const CUnit& unit = *GetUnit();
    const bool fighting = unit.IsInCombat() || unit.IsInBombing();
    CString value;
    // The inner text for the outer one. An intercept order with a current target, away from its
    // base province, fetches AIRSUP_ATTACKING with that target's name as PROV, and the result
    // becomes TYPE in INTERCEPT_SHORT_DESC.
    switch (texts->rule) {
    case kRuleStrike:
        // Returning is tested first, so a group on its way back is not shown as attacking even if
        // a target is still set. In the base province, a target counts only once the group is
        // ready.
        if (IsReturningToBase())
            value = Localised("STRAT_BOMB_RETURNING");
        else if ((!IsInBaseProvince() || IsReady()) && GetCurrentTarget())
            value = GetLocalisedText(CSourceLocation("orders_air", __LINE__), texts->attackingKey, "PROV",
                                     GetCurrentTarget()->GetName());
        else
            value = Localised("STRAT_BOMB_WAITING");
        break;
    case kRuleFlight:
        // The order of the tests decides: a group in its base province shows as waiting even while
        // fighting.
        value = Localised(IsReturningToBase() ? "STRAT_BOMB_RETURNING"
                          : IsInBaseProvince()  ? "STRAT_BOMB_WAITING"
                          : fighting            ? "CAG_FIGHTING"
                                                : "PARA_FLYING");
        break;
    case kRuleCarrier:
        value = Localised(IsReturningToBase() ? "STRAT_BOMB_RETURNING" : fighting ? "CAG_FIGHTING"
                                                                                    : "STRAT_BOMB_WAITING");
        break;
    case kRuleTransport:
        // A group still at its base but already moving counts as supplying.
        value = Localised(IsReturningToBase()                     ? "TS_RETURNING"
                          : !unit.IsAtBase() || unit.IsMoving() ? "TS_SUPPLYING"
                                                                  : "TS_WAITING");
        break;
    case kRuleHomeName:
        value = NameOrEmpty(GetTargetProvince());
        break;
    case kRulePlain:
        // Leaves before the shared call below, because the air reserve's row has no variable to
        // fill.
        return Localised(texts->statusKey);
    }
    return GetLocalisedText(CSourceLocation("orders_air", __LINE__), texts->statusKey, texts->variable, value);
}
