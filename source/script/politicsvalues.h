#pragma once

#include "morvanelib/core/string.h"

class CCountry;
class CEventScope;
class CIdeology;
class CIdeologyData;
class CMinister;

// What the politics conditions and effects read alike.

// The country's ruling ideology, or null for none or the null ideology.
CIdeology* RulingIdeologyOf(const CCountry& country);
// The ideology's name in the scope country's words, or the red "no such
// ideology" for none.
CString IdeologyNameIn(const CIdeology* ideology, const CEventScope& scope);
// The minister of the id; null for a negative id or none.
CMinister* MinisterOfId(int id);
CIdeologyData& OrganisationOf(CCountry& country);
CIdeologyData& PopularityOf(CCountry& country);
