#pragma once

#include <utility>
#include <vector>

#include "morvanelib/core/string.h"

class CCountry;
class CTechnology;

// The text variables of the news that the country completed a level of the
// technology: LEVEL, TYPE, TITLE and EFFECT.
std::vector<std::pair<CString, CString>> GetResearchAnnouncementVariables(const CCountry& country,
                                                                          const CTechnology& technology);
