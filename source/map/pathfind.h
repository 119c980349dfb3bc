#pragma once

#include <cstdint>

#include "morvanelib/core/list.h"

struct CAdjacency;
class CCountryTag;
class CMap;
class CProvince;
class CUnit;

// Floor of the square root of n for n of 2 and more, by Newton steps from
// n / 2 while the next value is smaller; n itself for n of 1 and less.
std::int64_t IntegerSquareRoot(std::int64_t n);

// A sea crossing through a province where a fleet of an enemy of the unit's
// owner stands, not retreating and not empty; false without a unit.
bool IsCrossingBlocked(const CUnit* unit, const CAdjacency& adjacency);

// The search's estimate from the province to the goal: their distance in
// map coordinates, wrapped at the map's east-west seam, times 1250.
int EstimatePathCost(const CProvince& province, const CProvince& goal);

// The step of a convoy route along the adjacency out of the province: its
// cost, five times as much while a convoy attack there is under five days old.
int GetConvoyStepCost(const CProvince& current, const CAdjacency& adjacency);

// One entry of the open list: the heap orders on cost, the estimate f.
struct CProvincePathNode
{
    CProvince* province = nullptr;
    int cost = 0;
    int g = 0;
    CProvincePathNode* parent = nullptr;
};

// What a unit may pass through and what a step costs: the strategy of a
// search. It holds nothing a search depends on. Paths are the province ids
// after the start, in walking order, ending with the goal. Searches run on
// the game thread, one at a time: a strategy must not search itself.
class CPathFind
{
public:
    virtual ~CPathFind() = default;

    // The adjacency's cost, dearer into an enemy's province: twice with
    // intelligence of 2 or more on it and units there, else 1.1 times.
    virtual int GetStepCost(const CProvince& from, int adjacencyIndex, const CMap& map, const CUnit& unit) const;
    // May the search start at all: the unit may enter the goal.
    virtual bool CanEnter(const CUnit& unit, const CProvince& from, const CProvince& goal) const;
    virtual bool CanPass(const CUnit& unit, const CProvince& goal, const CProvince& current,
                         const CProvince& neighbour, const CAdjacency& adjacency) const;
    virtual bool IsGoal(const CUnit& unit, const CProvince& goal, const CProvince& province) const;

    // Best first from start to goal; a province is fixed by the first
    // expansion that reaches it. False, path untouched, without unit, start
    // or goal or when none is found; a start equal to the goal gives true and
    // no provinces.
    static bool FindPath(const CPathFind& strategy, const CUnit* unit, CProvince* from, CProvince* goal,
                         CList<int>& path);
    // For the country's units at plain adjacency costs, through provinces
    // the country may enter: none while it is at war with the goal's owner.
    static bool FindPathAvoiding(const CCountryTag& country, CProvince* from, CProvince* goal, CList<int>& path);
    // As above, whatever the goal's owner, expanding only land provinces.
    static bool FindPathWithLimits(const CCountryTag& country, CProvince* from, CProvince* goal, CList<int>& path);
    // A convoy route of the start's controller over open sea (no lakes, no
    // passages closed to it); five times the cost out of a province where a
    // convoy was attacked less than five days ago.
    static bool FindNearest(CProvince* from, CProvince* goal, CList<int>& path);
};

// Never into a province where enemies are stronger than the unit; an army
// never next to rebels outside its own country's land.
class CSafePathFind : public CPathFind
{
public:
    bool CanPass(const CUnit& unit, const CProvince& goal, const CProvince& current, const CProvince& neighbour,
                 const CAdjacency& adjacency) const override;
};

// A fleet or air group as the safe search; an army never through enemy land
// or a land battle.
class CVerySafePathFind : public CPathFind
{
public:
    bool CanPass(const CUnit& unit, const CProvince& goal, const CProvince& current, const CProvince& neighbour,
                 const CAdjacency& adjacency) const override;
};

// Three times dearer into a sea next to an enemy's naval base, three times
// again next to an enemy's air base.
class CSafeNavalPathFind : public CPathFind
{
public:
    int GetStepCost(const CProvince& from, int adjacencyIndex, const CMap& map, const CUnit& unit) const override;
};

// The route a player draws: no enemy, supply or access tests.
class CPlannedPathFind : public CPathFind
{
public:
    bool CanEnter(const CUnit& unit, const CProvince& from, const CProvince& goal) const override;
    bool CanPass(const CUnit& unit, const CProvince& goal, const CProvince& current, const CProvince& neighbour,
                 const CAdjacency& adjacency) const override;
};
