#pragma once

#include <vector>

#include "morvanelib/core/list.h"
#include "source/country/countrytag.h"

class COwnerArea;

// The cost of entering an owner area on a country's behalf; below 0 (or no
// number at all) closes the area.
class CAreaCostCallback
{
public:
    explicit CAreaCostCallback(const CCountryTag& tag) : m_tag(tag) {}
    virtual ~CAreaCostCallback() = default;

    virtual float GetCost(COwnerArea* area) = 0;

protected:
    const CCountryTag& GetTag() const { return m_tag; }

private:
    CCountryTag m_tag;
};

// Open (1) where the country's units may enter the area's first province.
class CAccessAreaCostCallback : public CAreaCostCallback
{
public:
    using CAreaCostCallback::CAreaCostCallback;
    float GetCost(COwnerArea* area) override;
};

// As the access rule, but closed for unowned land, free in the country's own
// occupied land and dearer (2) in foreign land without access.
class CMilAccessAreaCostCallback : public CAreaCostCallback
{
public:
    using CAreaCostCallback::CAreaCostCallback;
    float GetCost(COwnerArea* area) override;
};

// The access rule, closed for areas held by an enemy.
class CSafeAreaCostCallback : public CAreaCostCallback
{
public:
    using CAreaCostCallback::CAreaCostCallback;
    float GetCost(COwnerArea* area) override;
};

// Searches a cheapest-first chain of areas from start to goal. On success
// the areas after the start, goal last, go to the head of path; on failure
// path is unchanged. An area keeps the first way found to it.
bool FindAreaPath(COwnerArea* start, COwnerArea* goal, CAreaCostCallback& callback, CList<COwnerArea*>& path);
// The paths to many goals from one search, each goal costing what it costs
// on the way to others; an empty path where a goal was not reached.
void FindAreaPaths(COwnerArea* start, const std::vector<COwnerArea*>& goals, CAreaCostCallback& callback,
                   std::vector<CList<COwnerArea*>>& paths);
