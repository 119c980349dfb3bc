/*
 * Read-only queries over a unit, its order and a province that keep no state, so they can be
 * called in any order. A missing base, order, template or building ends in null, false, the none
 * token or 0, so callers can use the answer without checking the links in between.
 */
#include "source/ai/aiunitstate.h"

#include "morvanelib/tokens/keywordids.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/map/provincetemplate.h"
#include "source/units/order.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"

namespace
{

const CFixedPoint kLeastInfrastructure(0.2f);

} // namespace

CProvince* GetBaseProvince(const CUnit& unit)
{
    const CUnitBase* base = unit.GetBase();
    return base != nullptr ? base->GetProvince() : nullptr;
}

bool HasTargetedOrder(const CUnit& unit)
{
    const COrder* order = unit.GetOrder();
    return order != nullptr && order->IsActive() && order->GetTargetProvince() != nullptr;
}

int GetOrderToken(const CUnit& unit)
{
    const COrder* order = unit.GetOrder();
    return order != nullptr ? order->GetType() : kKeywordNone;
}

int GetShareOf(CFixedPoint value, CFixedPoint maximum)
{
    if (!(maximum > CFixedPoint()))
        return 1000;
    // The cast cuts toward zero, so 2 of 3 gives 666. The test above has already sent off a
    // maximum of zero or less.
    return static_cast<int>(value.Get() * 1000.0f / maximum.Get());
}

bool HasInfrastructure(const CProvince& province)
{
    return province.GetInfrastructure() >= kLeastInfrastructure;
}

int GetPortLevel(const CProvince& province)
{
    const CProvinceTemplate* shape = province.GetTemplate();
    const CProvinceBuilding* base = province.GetNavalBaseBuilding();
    if (shape == nullptr || shape->GetNavalBaseSeaZone() <= 0 || base == nullptr)
        return 0;
    return base->GetLevel().GetTruncated();
}
