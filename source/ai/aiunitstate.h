#pragma once

#include "morvanelib/core/fixedpoint.h"

class CProvince;
class CUnit;

// What the unit agents' planners read of a unit and a province.

// The province of the unit's base; null without one.
CProvince* GetBaseProvince(const CUnit& unit);
// The unit follows an active order aimed at a province.
bool HasTargetedOrder(const CUnit& unit);
// The type token of the unit's order, "none" without one.
int GetOrderToken(const CUnit& unit);
// Thousandths of the maximum; a maximum of 0 counts as full.
int GetShareOf(CFixedPoint value, CFixedPoint maximum);
// Roads good enough for an army to be sent or kept there: at least 0.2.
bool HasInfrastructure(const CProvince& province);
// The naval base level of a province with a port sea zone; 0 for one that
// is no port.
int GetPortLevel(const CProvince& province);
