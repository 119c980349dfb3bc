#pragma once

class CCountry;
class CProvince;

// Whether the owner's land units can go from start to target: within one
// owner area, to a neighbour across a passable adjacency, or, where the
// owner may enter a neighbouring land province (or access is given anyway),
// into a linked area or by the owner's area search (the safe search when
// safe is set).
bool CanReachProvince(const CCountry& owner, const CProvince& start, const CProvince& target, bool safe,
                      bool accessGiven);
