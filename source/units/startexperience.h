#pragma once

#include "morvanelib/core/fixedpoint.h"

class CCountry;

// The experience a country's new sub-unit starts with: the country's start
// experience, a reserve's less the reserves penalty.
CFixedPoint GetStartExperience(const CCountry& country, bool reserve);

// A new game's sub-units of the country that have no experience yet take
// their start experience.
void GiveStartExperience(const CCountry& country);
