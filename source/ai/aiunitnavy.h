#pragma once

#include <array>
#include <vector>

class CSubUnit;
class CUnit;

// The ship groups of a fleet as the unit counts them; the split table's
// rows run from carriers to escorts.
enum EShipKind
{
    kShipSubmarine,
    kShipTransport,
    kShipEscort,
    kShipCarrier,
    kShipCapital,
    kShipKinds
};

using TShipCounts = std::array<int, kShipKinds>;

TShipCounts CountShips(const CUnit& fleet);
// Whether a ship of the kind stays in a fleet with these ships; while a
// landing is planned transports sail in fleets of their own.
bool KeepsShip(EShipKind kind, const TShipCounts& counts, bool landingPlanned);
// The ships a mixed fleet gives away, found by kind from the table's last
// row to its first, so that the kind higher in the table stays.
std::vector<CSubUnit*> ChooseShipsToSplit(const CUnit& fleet, bool landingPlanned);
// Whether a small fleet with the first counts may join one with the second.
bool MayJoinFleets(const TShipCounts& own, const TShipCounts& other);
// A ship under three quarters of its organisation or half its strength
// sends its fleet home.
bool MustFleetReturn(const CUnit& fleet);
// Enemy fleets are met only while they are at most half as strong again.
bool MayIntercept(float enemyStrength, float ownStrength);
