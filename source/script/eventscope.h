#pragma once

#include "source/country/countrytag.h"

// The context in which a script's conditions are tested: so far only the
// country it speaks of.
class CEventScope
{
public:
    CEventScope(const CEventScope* parent, const CCountryTag& country);

private:
    CCountryTag m_country;
};
