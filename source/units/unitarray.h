#pragma once

#include <vector>

#include "morvanelib/core/list.h"

class CUnit;

// The units of a list in its order as one array, for the hourly walks over
// a country's units, which would otherwise wait on memory for every node of
// the list. Made again once CUnit::GetCommandRevision() has moved (as every
// change of a country's unit list moves it) or the list's size differs; an
// array made while the list is walked, whose marked nodes are about to go,
// is not kept.
class CUnitArray
{
public:
    const std::vector<CUnit*>& Of(const CList<CUnit*>& units);

private:
    std::vector<CUnit*> m_units;
    unsigned long long m_revision = 0;
    bool m_kept = false;
};
