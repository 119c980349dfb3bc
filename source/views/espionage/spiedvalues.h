#pragma once

#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"

class CCountry;
class CSimpleRandom;
class CTechnologyCategory;

// The estimated stock of one goods: the error grows with the stock, and
// stocks above 99999 show in thousands with "K".
CString FormatSpiedStockpile(CCountry& country, int goods, CSimpleRandom& random, float spread);
// Keeps the list in descending order of the country's ability; equal
// abilities in the order they came.
void InsertSortedByAbility(CList<const CTechnologyCategory*>& list, const CTechnologyCategory& category,
                           const CCountry& country);
