#pragma once

class CCountry;
class CCountryTag;
class CString;
struct CCommandSender;

// Who may send what, over the running game's players and controllers: the
// rules that the game's commands apply to the machine a command came from.

// The hosting machine, which drives the clock and runs the AI's countries.
bool IsHostSender(const CCommandSender& sender);
// The sender leads the country: it is a real country of the game, and either
// a player of the sender's machine holds it while no AI runs it, or the AI
// runs it and the sender is the host, where its AI runs.
bool ControlsCountry(const CCommandSender& sender, const CCountryTag& tag);
// A player of the sender's machine holds the country, whoever runs it now.
bool SenderHoldsCountry(const CCommandSender& sender, const CCountryTag& tag);
// The sender's machine has a player.
bool HasPlayerOfSender(const CCommandSender& sender);
// A player of the sender's machine goes by that name.
bool IsPlayerOfSender(const CCommandSender& sender, const CString& name);
// A player of the sender's machine goes by that name and holds the country
// of that index.
bool IsPlayerOfSenderHolding(const CCommandSender& sender, const CString& name, int countryIndex);
// A game of more than this machine.
bool IsMultiplayerGame();
// A console cheat for the country: in multiplayer only while the host allows
// cheats; then from the machine that leads the country, or from the host
// when the typer plays none.
bool MayCheatFor(const CCommandSender& sender, const CCountryTag& country);
// The country of the running game that a command names: null for the null
// tag and for an index outside the game.
CCountry* GetCommandCountry(const CCountryTag& tag);
