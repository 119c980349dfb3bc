#pragma once

#include "morvanelib/core/list.h"
#include "morvanelib/tokens/cid.h"
#include "source/game/kovdate.h"

class CCountry;
class CKovAI;
class CUnit;

// A mission the country AI gives one fleet or air group: the order's type
// token, its first target province, the provinces it covers, its dates and,
// for a mission on a fleet or convoy, that object's identity.
struct CAIMissionOrder
{
    int token = 0;
    int province = 0;
    CList<int> targets;
    CKovDate start;
    CKovDate end;
    CID target;
};

// A bomb is spent whole when its mission starts.
bool HasBombInStock(const CCountry& country);

// A mission from now for the given hours.
CAIMissionOrder MakeMissionOrder(int token, int province, int hours);

// Posts the mission for a unit of the AI's own country. Refused: another
// country's unit, a token that is no order, a province off the map, and a
// "nuke_mission" while the country has no whole bomb in stock.
bool PostMissionOrder(CKovAI& ai, CUnit& unit, const CAIMissionOrder& order);
