#pragma once

class CCountry;
class CIcon;

// The symbol of the country's faction; kept hidden for a country without one.
void ShowFactionSymbol(CIcon& symbol, const CCountry* country);
