#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "morvanelib/core/point.h"
#include "source/country/countrytag.h"

class CContinent;
class CCountry;
class CFixedWindow;
class CGui;
class CKovGui;
class CString;
class TButton;

// A position type of the layouts; a missing one is logged once a name and
// stands at (0, 0).
CPoint<int> ReadPosition(const CGui* gui, const char* name);

// The existing countries, by index, that the test keeps.
std::vector<CCountryTag> ExistingCountries(const std::function<bool(const CCountry&)>& keep);

// One "continent_button" per continent but the lakes, captioned with its
// name and added to the window as "cont_button_<k>" (k counting the lakes);
// placed from the position types "<prefix>continent_offset", "_start" and
// "_end". Stops at the first button the GUI cannot make.
std::vector<std::pair<CContinent*, TButton*>> AddContinentButtons(CKovGui* gui, CFixedWindow& window,
                                                                  const CString& prefix);
