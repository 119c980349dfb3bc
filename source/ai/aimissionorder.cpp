// The country AI's missions go out as the order command every machine runs.

#include "source/ai/aimissionorder.h"

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/ai/kovai.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/units/orderkinds.h"
#include "source/units/unit.h"
#include "source/units/unitcommand.h"
#include "source/units/unitcommands.h"

namespace
{

bool IsAcceptable(const CKovAI& ai, const CUnit& unit, const CAIMissionOrder& order)
{
    const CCountry* country = ai.GetCountry();
    if (country == nullptr || unit.GetOwner().GetIndex() != ai.GetCountryIndex())
        return false;
    // An index at or past kOrderKindCount marks a token that is no order.
    if (GetOrderTypeIndex(order.token) >= kOrderKindCount)
        return false;
    // The listed targets are checked along with the first province, since each of them becomes an
    // objective of the command.
    if (FindMapProvince(order.province) == nullptr || !AreMapProvinces(order.targets))
        return false;
    return order.token != kKeywordNukeMission || HasBombInStock(*country);
}

} // namespace

bool HasBombInStock(const CCountry& country)
{
    // The stock can be fractional: 0.9 is no bomb yet, 1.0 is one.
    return !(country.GetNukes() < CFixedPoint(1));
}

CAIMissionOrder MakeMissionOrder(int token, int province, int hours)
{
    CAIMissionOrder order;
    order.token = token;
    order.province = province;
    order.start = GetCurrentGameState().GetDate();
    order.end = order.start;
    // The end begins as a copy of the start and is then moved on, so 24 hours make a mission that
    // ends one day after the current game date.
    order.end.AddHours(hours);
    return order;
}

bool PostMissionOrder(CKovAI& ai, CUnit& unit, const CAIMissionOrder& order)
{
    // A retreating unit is refused too, whatever the order.
    if (unit.IsRetreating() || !IsAcceptable(ai, unit, order))
        return false;
    CSetOrderCommand command(unit, order.token, order.province, order.start, order.end, order.target);
    command.SetActivationDate(order.start);
    command.SetEndDate(order.end);
    for (const auto* node = order.targets.GetHead(); node; node = node->next)
        command.AddObjective(node->value);
    // The result is that of Post, so an order that passed the checks can still come back false.
    return ai.Post(command);
}
