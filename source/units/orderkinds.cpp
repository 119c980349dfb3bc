/*
 * Translates between three ways of naming an order kind: its display index, the keyword id of its
 * type token and the keys of its localised texts. One table row holds them together and the row's
 * position is the display index, so going from index to token is a direct access and going back is
 * a search. The text functions check their index first and then fetch the text from the
 * localisation. Stance names work the same way from a small table of their own.
 */
#include "source/units/orderkinds.h"

#include <iterator>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/common/localisedtext.h"

namespace {

// A row's position in the table below is its display index, so moving or inserting a row renumbers
// the rows after it. A new row needs kOrderKindCount raised with it: surplus rows do not compile,
// while missing ones would be filled with a zero token and null keys.
struct COrderKind
{
    int token;
    const char* nameKey;
    // Spelled out in each row because it cannot be built from the name key: ORDER_AIR_CONVOY_RAID
    // goes with AIR_CONVOY_DESC.
    const char* descriptionKey;
};

// In display-index order; the order of the token ids differs.
constexpr COrderKind kOrderKinds[kOrderKindCount] = {
    {kKeywordNone, "NO_ORDERS", "NO_ORDERS"},
    {kKeywordSupportAttack, "SUPPORT_ATTACK", "SUPPORT_ATTACK_DESC"},
    {kKeywordStrategicRedeployment, "ORDER_STRATEGIC_REDEPLOYMENT", "ORDER_STRATEGIC_REDEPLOYMENT_DESC"},
    {kKeywordMoveOrder, "MOVE_ORDER", "MOVE_ORDER_DESC"},
    {kKeywordRebase, "ORDER_REBASE", "ORDER_REBASE_DESC"},
    {kKeywordReserves, "ORDER_RESERVE", "ORDER_RESERVE_DESC"},
    {kKeywordPatrol, "ORDER_PATROL", "ORDER_PATROL_DESC"},
    {kKeywordIntercept, "ORDER_INTERCEPT", "ORDER_INTERCEPT_DESC"},
    {kKeywordSortie, "ORDER_SORTIE", "ORDER_SORTIE_DESC"},
    {kKeywordConvoyEscort, "ORDER_CONVOY_ESCORT", "ORDER_CONVOY_ESCORT_DESC"},
    {kKeywordConvoyRaid, "ORDER_CONVOY_RAID", "ORDER_CONVOY_RAID_DESC"},
    {kKeywordAirConvoyRaid, "ORDER_AIR_CONVOY_RAID", "AIR_CONVOY_DESC"},
    {kKeywordTransport, "ORDER_TRANSPORT", "ORDER_TRANSPORT_DESC"},
    {kKeywordInvasion, "ORDER_INVADE", "ORDER_INVADE_DESC"},
    {kKeywordStrategicBomb, "STRAT_BOMB", "STRAT_BOMB_DESC"},
    {kKeywordLogisticalStrike, "LOG_BOMB", "LOG_BOMB_DESC"},
    {kKeywordRunwayCratering, "AIRFIELD_BOMB", "AIRFIELD_BOMB_DESC"},
    {kKeywordInstallationStrike, "INSTALLATION_BOMB", "INSTALLATION_BOMB_DESC"},
    {kKeywordGroundAttack, "GROUNDATTACK_BOMB", "GROUNDATTACK_BOMB_DESC"},
    {kKeywordInterdiction, "INTERDICT_BOMB", "INTERDICT_BOMB_DESC"},
    {kKeywordAirIntercept, "INTERCEPT", "INTERCEPT_DESC"},
    {kKeywordCarrierProtection, "CAG_DUTY", "CAG_DUTY_DESC"},
    {kKeywordParadropMission, "PARADROP_MISSION", "PARADROP_MISSION_DESC"},
    {kKeywordPortStrike, "PORTSTRIKE_BOMB", "PORTSTRIKE_BOMB_DESC"},
    {kKeywordNavalStrike, "NAVALSTRIKE_BOMB", "NAVALSTRIKE_BOMB_DESC"},
    {kKeywordRebaseToCarrier, "REBASE_TO_CAG_MISSION", "REBASE_TO_CAG_MISSION_DESC"},
    {kKeywordNukeMission, "NUKE_MISSION", "NUKE_MISSION_DESC"},
    {kKeywordTransportSuppliesMission, "TRANS_SUP_MISSION", "TRANS_SUP_MISSION_DESC"},
    {kKeywordRebaseAir, "ORDER_AIR_REBASE", "ORDER_AIR_REBASE_DESC"},
    {kKeywordAirReserve, "ORDER_AIR_RESERVE", "ORDER_AIR_RESERVE_DESC"},
    {kKeywordAirSuperiority, "AIRSUP", "AIRSUP_DESC"},
    {kKeywordJoinFleet, "ORDER_JOIN_FLEET", "ORDER_JOIN_FLEET_DESC"},
    {kKeywordJoinAir, "ORDER_JOIN_AIR", "ORDER_JOIN_AIR_DESC"},
};

const char* const kStanceKeys[] = {"STAN_AGRESSIVE", "STAN_DEFENSIVE", "STAN_PASSIVE"};

bool IsOrderKindIndex(int index)
{
    return index >= 0 && index < kOrderKindCount;
}

CString Localised(const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

} // namespace

int GetOrderTypeToken(int index)
{
    // The index is not checked. The result of GetOrderTypeIndex must be compared with
    // kOrderKindCount before it is passed here, or an unknown token would read past the table.
    return kOrderKinds[index].token;
}

int GetOrderTypeIndex(int token)
{
    for (int index = 0; index < kOrderKindCount; ++index) {
        if (kOrderKinds[index].token == token)
            return index;
    }
    // One past the last row, which IsOrderKindIndex refuses: an unknown token gives 33, and
    // OrderNameKey(33) is then empty.
    return kOrderKindCount;
}

CString OrderNameKey(int index)
{
    return IsOrderKindIndex(index) ? Localised(kOrderKinds[index].nameKey) : CString();
}

CString OrderDescKey(int index)
{
    return IsOrderKindIndex(index) ? Localised(kOrderKinds[index].descriptionKey) : CString();
}

CString GetStanceName(int stance)
{
    // The cast keeps the comparison between signed numbers, and the size follows the table, so a
    // fourth key would be accepted as stance 3 without a change here.
    if (stance >= 0 && stance < static_cast<int>(std::size(kStanceKeys)))
        return Localised(kStanceKeys[stance]);
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Getting name of non-existant stance\n";
    return CString();
}
