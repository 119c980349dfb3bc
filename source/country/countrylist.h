#pragma once

#include "morvanelib/core/list.h"
#include "source/country/countrytag.h"

// A list of countries by tag.
class CCountryList : public CList<CCountryTag>
{
public:
    // The tag's country is an enemy of a country of the list; false for an
    // empty list.
    bool IsEnemy(const CCountryTag& tag) const;
};
