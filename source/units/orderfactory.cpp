#include <algorithm>
#include <cstddef>
#include <iterator>

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/rawblock.h"
#include "source/units/airfighterorders.h"
#include "source/units/airstrikeorders.h"
#include "source/units/airunitstrikeorders.h"
#include "source/units/landorders.h"
#include "source/units/navalorder.h"
#include "source/units/order.h"
#include "source/units/orderkinds.h"

namespace {

// The kinds whose classes come later, by what they answer.
constexpr int kNavalKinds[] = {kKeywordPatrol,     kKeywordIntercept, kKeywordSortie,  kKeywordConvoyEscort,
                               kKeywordConvoyRaid, kKeywordTransport, kKeywordInvasion};
constexpr int kEngagementKinds[] = {kKeywordConvoyRaid, kKeywordTransport,    kKeywordInvasion,
                                    kKeywordPatrol,     kKeywordIntercept,    kKeywordConvoyEscort,
                                    kKeywordTransportSuppliesMission};
// The air kinds that fly to a single destination or carry supplies.
constexpr int kTargetProvinceKinds[] = {kKeywordTransportSuppliesMission, kKeywordParadropMission,
                                        kKeywordNukeMission, kKeywordRebaseAir, kKeywordRebaseToCarrier};

template <std::size_t TCount>
bool IsOneOf(int type, const int (&kinds)[TCount])
{
    return std::find(std::begin(kinds), std::end(kinds), type) != std::end(kinds);
}

// A kind whose rules come later: it is never given, runs for ever, and
// keeps the pairs after the base keys as read, so a save holding it is
// written back unchanged.
class CPendingOrder : public COrder
{
public:
    CPendingOrder(CUnit* unit, CProvince* target, int type) : COrder(unit, target), m_type(type) {}

    void WriteFields(CTokenWriter& writer) override
    {
        COrder::WriteFields(writer);
        m_kept.WriteFields(writer);
    }

    // The base keys up to "stop", which every order writes last of them;
    // every pair after it is the kind's own and kept.
    void ReadField(CTokenReader& reader, int key) override
    {
        if (m_pastBaseKeys || !IsBaseKey(key)) {
            m_kept.KeepPair(reader);
            return;
        }
        COrder::ReadField(reader, key);
        m_pastBaseKeys = key == kKeywordStop;
    }

    bool CanExecute() override { return false; }
    void OnStart() override {}
    bool HourlyUpdate() override { return true; }
    CString GetStatusText() const override { return GetName(); }
    int GetType() const override { return m_type; }
    bool IsEngagementMission() const override { return IsOneOf(m_type, kEngagementKinds); }
    bool IsNavalOrder() const override { return IsOneOf(m_type, kNavalKinds); }
    bool TakesTargetProvinces() const override { return IsOneOf(m_type, kTargetProvinceKinds); }

private:
    static bool IsBaseKey(int key)
    {
        switch (key) {
        case kKeywordProvince:
        case kKeywordTarget:
        case kKeywordStance:
        case kKeywordStartDate:
        case kKeywordDeathDate:
        case kKeywordReturnToBase:
        case kKeywordTime:
        case kKeywordPriority:
        case kKeywordStop:
            return true;
        default:
            return false;
        }
    }

    int m_type;
    bool m_pastBaseKeys = false;
    CRawBlock m_kept;
};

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
    case kKeywordAirConvoyRaid:
        return new CAirConvoyRaid(unit, target);
    case kKeywordAirIntercept:
        return new CAirInterceptOrder(unit, target);
    case kKeywordAirSuperiority:
        return new CAirPatrol(unit, target);
    case kKeywordCarrierProtection:
        return new CCarrierProtection(unit, target);
    default:
        return nullptr;
    }
}

} // namespace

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
        break;
    }
    if (COrder* mission = CreateAirOrderByType(unit, type, target))
        return mission;
    if (GetOrderTypeIndex(type) == kOrderKindCount)
        return nullptr;
    return new CPendingOrder(unit, target, type);
}
