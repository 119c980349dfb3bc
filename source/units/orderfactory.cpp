/*
 * Turns a type keyword into a new order object of the matching class. The idle and land kinds are
 * tried first, then the naval ones, then the air ones; null from one group means "not mine" and
 * passes the keyword on to the next. The keyword alone decides, with no check that the unit suits
 * the kind.
 */
#include "morvanelib/tokens/keywordids.h"
#include "source/units/airfighterorders.h"
#include "source/units/airreserveorders.h"
#include "source/units/airspecialorders.h"
#include "source/units/airstrikeorders.h"
#include "source/units/airunitstrikeorders.h"
#include "source/units/landorders.h"
#include "source/units/navalconvoyorders.h"
#include "source/units/navalorder.h"
#include "source/units/navalpatrolorders.h"
#include "source/units/navalsortieorder.h"
#include "source/units/navaltransportorders.h"
#include "source/units/order.h"

namespace {

// Null means that the keyword is not a naval one, which is no error here: the caller goes on to
// the air kinds.
COrder* CreateNavalOrderByType(CUnit* unit, int type, CProvince* target)
{
    switch (type) {
    case kKeywordPatrol:
        return new CPatrolOrder(unit, target);
    case kKeywordIntercept:
        return new CNavalInterceptOrder(unit, target);
    case kKeywordSortie:
        // With a null target the sortie starts with no waypoints, as loading needs.
        return new CNavalSortieOrder(unit, target);
    case kKeywordConvoyEscort:
        return new CConvoyEscortOrder(unit, target);
    case kKeywordConvoyRaid:
        return new CConvoyRaid(unit, target);
    case kKeywordTransport:
        return new CNavalTransportOrder(unit, target);
    case kKeywordInvasion:
        return new CNavalInvasionOrder(unit, target);
    default:
        return nullptr;
    }
}

// Tried last, so its null is the final answer for a keyword that is no order kind.
COrder* CreateAirOrderByType(CUnit* unit, int type, CProvince* target)
{
    switch (type) {
    case kKeywordStrategicBomb:
        return new CStrategicBombOrder(unit, target);
    case kKeywordLogisticalStrike:
        return new CBombLogisiticsOrder(unit, target);
    case kKeywordRunwayCratering:
        return new CBombRunwayOrder(unit, target);
    case kKeywordInstallationStrike:
        return new CBombInstallationOrder(unit, target);
    case kKeywordPortStrike:
        return new CPortStrikeOrder(unit, target);
    case kKeywordInterdiction:
        return new CAirInterdictionOrder(unit, target);
    case kKeywordGroundAttack:
        return new CGroundAttackOrder(unit, target);
    case kKeywordNavalStrike:
        return new CNavalStrikeOrder(unit, target);
    // Air kinds have keywords apart from their naval namesakes: kKeywordConvoyRaid gives the fleet
    // order CConvoyRaid, this one the air order. Mixing them up would still compile, as every
    // class here is returned as a COrder.
    case kKeywordAirConvoyRaid:
        return new CAirConvoyRaid(unit, target);
    case kKeywordAirIntercept:
        return new CAirInterceptOrder(unit, target);
    // The class name does not follow the keyword: CAirPatrol belongs to air superiority, while
    // kKeywordPatrol creates the naval CPatrolOrder.
    case kKeywordAirSuperiority:
        return new CAirPatrol(unit, target);
    case kKeywordCarrierProtection:
        return new CCarrierProtection(unit, target);
    case kKeywordTransportSuppliesMission:
        return new CTransportSuppliesOrder(unit, target);
    case kKeywordParadropMission:
        return new CParadropMission(unit, target);
    case kKeywordNukeMission:
        return new CNukeMission(unit, target);
    case kKeywordRebaseAir:
        return new CRebaseAirOrder(unit, target);
    case kKeywordRebaseToCarrier:
        return new CRebaseToCarrierMission(unit, target);
    case kKeywordAirReserve:
        return new CAirReserveOrder(unit, target);
    case kKeywordJoinAir:
        return new CJoinAirOrder(unit, target);
    default:
        return nullptr;
    }
}

} // namespace

// The order is made with new and handed to the caller, which has to see that it gets an owner. It
// is built but not begun: neither CanExecute nor OnStart is called here. Orders are saved under
// their type keyword, so a case must create the class whose GetType returns that keyword, or a
// loaded order would come back as another kind. A new kind needs a case in one of the three
// switches, or its keyword yields null.
COrder* CreateOrderByType(CUnit* unit, int type, CProvince* target)
{
    switch (type) {
    case kKeywordNone:
        return new CNullOrder(unit, target);
    case kKeywordMoveOrder:
        return new CMoveOrder(unit, target);
    case kKeywordSupportAttack:
        return new CSupportAttackOrder(unit, target);
    case kKeywordStrategicRedeployment:
        return new CStrategicRedeploymentOrder(unit, target);
    case kKeywordRebase:
        return new CRebaseOrder(unit, target);
    case kKeywordReserves:
        return new CReserveOrder(unit, target);
    case kKeywordJoinFleet:
        return new CJoinFleetOrder(unit, target);
    default:
        // Leaves the switch instead of returning null, because the keyword may still be a naval or
        // air one. kKeywordNukeMission, for example, gets null from the naval switch and its
        // object from the air switch.
        break;
    }
    if (COrder* mission = CreateNavalOrderByType(unit, type, target))
        return mission;
    return CreateAirOrderByType(unit, type, target);
}
