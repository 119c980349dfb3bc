#pragma once

class CCountry;

// The country of this machine's player; null before one is chosen.
CCountry* GetPlayerCountryRecord();
