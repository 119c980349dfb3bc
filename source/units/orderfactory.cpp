#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/rawblock.h"
#include "source/units/landorders.h"
#include "source/units/navalorder.h"
#include "source/units/order.h"
#include "source/units/orderkinds.h"

namespace {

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
    if (GetOrderTypeIndex(type) == kOrderKindCount)
        return nullptr;
    return new CPendingOrder(unit, target, type);
}
