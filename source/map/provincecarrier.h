#pragma once

class CShip;
class CUnit;

// The first carrier of the fleet, in ship order, whose capacity holds the
// sub-units already based on it and the group's; null when none has room.
CShip* FindCarrierWithRoom(const CUnit& fleet, const CUnit& group);
