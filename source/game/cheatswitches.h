#pragma once

class CCountryTag;
class CTokenReader;
class CTokenWriter;

// The switches that the console's cheats flip: instant construction and
// research, the countries whose proposals the AI always accepts, and the fog
// of war (held by the game state). They belong to the game being played:
// every start or load sets them back, and a save keeps those changed.

void ResetCheatSwitches();
// Only the switches that differ from a new game's.
void WriteCheatSwitches(CTokenWriter& writer);
// False for a key that is none of the switches'. A save being checked leaves
// them as they are.
bool ReadCheatSwitch(CTokenReader& reader, int key);

// The AI accepts every proposal of a country on the list.
bool IsYesMenCountry(const CCountryTag& tag);
// The country's new state: on when it was not on the list.
bool ToggleYesMen(const CCountryTag& tag);

// The espionage screens show exact figures: this machine's alone and never
// saved, honoured only in a single-player game or where the host allows
// cheats.
bool ToggleSuperiorEspionage();
bool IsSuperiorEspionageOn();
