#pragma once

#include <array>
#include <vector>

#include "morvanelib/core/list.h"

class CCountry;
class CProvince;
class CSubUnit;
class CSubUnitDefinition;
class CUnit;

// The kinds of air wing the air planner tells apart. The first six are the
// rows of its split table, in the table's order; the others share its last
// row.
enum EWingKind
{
    kWingStrategic,
    kWingTactical,
    kWingNaval,
    kWingTransport,
    kWingCas,
    kWingInterceptor,
    kWingCag,
    kWingMultiRole,
    kWingOther,
    kWingKinds
};

using TWingCounts = std::array<int, kWingKinds>;

EWingKind GetWingKind(const CSubUnitDefinition& type);
TWingCounts CountWings(const CUnit& unit);

// Whether a wing of the kind stays in a unit with these wings; a wing of
// the last row also needs its own strategic attack at most 50.
bool KeepsWing(EWingKind kind, const TWingCounts& counts, bool strategicWing);
// The wings a mixed unit gives away, found by type from the table's last
// row to its first, so that the kind higher in the table stays whatever
// the wings' order.
std::vector<CSubUnit*> ChooseWingsToSplit(const CUnit& unit);
// Whether two small units with these wings may become one.
bool MayJoinAirUnits(const TWingCounts& first, const TWingCounts& second);

// Shares of maximum strength or organisation, in thousandths, below which a
// wing sends its unit home, asks for reinforcement, or rests it.
struct CAirFatigue
{
    int returnStrength;
    int reinforce;
    int rest;
    int returnOrganisation;
};
CAirFatigue GetAirFatigueThresholds(int stance, bool carrierWings);

// A ground attack starts only in daylight with three hours left before dusk.
bool IsGroundAttackHour(int dusk, int dawn, int hour);

// The enemy-held provinces of the list to bomb; while a bomb is in stock
// only the cores of their holders, for the bomb's mission.
std::vector<const CProvince*> ChooseBombingTargets(const CCountry& country, const CList<CProvince*>& candidates);
