/*
 * Runs the order a unit owns through its life: setting it starts it, and the hourly update
 * replaces one that reports its end. An ended order gives way to one of type kKeywordNone rather
 * than to null, yet the methods still allow for null. The checks on entering a province and on
 * base range stand apart from this and change nothing.
 */
#include "source/units/unit.h"

#include "morvanelib/tokens/keywordids.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/units/order.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unitbase.h"

bool CUnit::CanEnter(const CProvince& province) const
{
    return !IsArmy() || province.IsLand();
}

void CUnit::SetOrder(COrder* order)
{
    // The held order is deleted before the new one is stored, so the argument must not be that
    // same order.
    ReleaseOrder();
    m_order = order;
    if (m_order)
        m_order->OnStart();
}

void CUnit::ReleaseOrder()
{
    delete m_order;
    m_order = nullptr;
}

int CUnit::GetOrderType() const
{
    return m_order ? m_order->GetType() : kKeywordNone;
}

void CUnit::UpdateOrderHourly()
{
    COrder* order = m_order;
    // An order that replaced itself during its hour is already gone.
    if (order && !order->HourlyUpdate() && m_order == order) {
        SetDatePair(CKovDate(), CKovDate());
        SetOrder(CreateOrderByType(this, kKeywordNone, nullptr));
    }
    // A group read without an order is idle too.
    if (IsAir() && !(m_order && m_order->IsActive()) && m_base && m_base->IsCarrier())
        SetOrder(CreateOrderByType(this, kKeywordCarrierProtection, m_location));
}

void CUnit::UpdateOrderDaily()
{
    if (m_order && m_order->IsActive())
        m_order->DailyUpdate();
}

void CUnit::SetDatePair(const CKovDate& start, const CKovDate& end)
{
    m_startDate = start;
    m_endDate = end;
}

bool CUnit::IsInRangeOfBase(int provinceId) const
{
    const CProvince* home = m_base ? m_base->GetProvince() : nullptr;
    const CProvince* target = GetCurrentGameState().GetProvince(provinceId);
    // With no base province or no such target there is no distance to test, and the target counts
    // as in range.
    if (!home || !target)
        return true;
    const CFixedPoint distance = IsNavy() ? home->GetNavalDistanceTo(*target) : home->GetDistanceTo(*target);
    // Negated so that a distance equal to the range still passes.
    return !(GetStatistics().GetStatistic(kStatRange) < distance);
}
