/*
 * Answers whether the machine that sent a command may act for a country or a player, by matching
 * its machine id against the players of the current game state. The player tests all go through
 * AnyPlayerOfSender; ControlsCountry first settles whether the AI runs the country, and
 * MayCheatFor puts the host's cheat setting in front of it. The game state is read afresh at each
 * call, so an answer holds only for that moment.
 */
#include "source/game/commandauthority.h"

#include "morvanelib/net/command.h"
#include "source/app/kovidler.h"
#include "source/game/gamestate.h"

namespace
{

// Whether some player of the sender's machine passes the test. Machine ids
// start at 1; a player whose machine left keeps -1 and speaks for nobody.
template <typename Test>
bool AnyPlayerOfSender(const CCommandSender& sender, Test test)
{
    return sender.machineId > 0 && GetCurrentGameState().AnyPlayer([&](const CPlayer& player) {
               return player.machineId == sender.machineId && test(player);
           });
}

} // namespace

bool IsHostSender(const CCommandSender& sender)
{
    return sender.isHost;
}

bool ControlsCountry(const CCommandSender& sender, const CCountryTag& tag)
{
    const CCurrentGameState& state = GetCurrentGameState();
    const int index = tag.GetIndex();
    if (index <= 0 || state.GetCountryByIndex(index) == nullptr)
        return false;
    // An AI country answers to the host alone, even when a player of the sender still holds it.
    if (state.IsAIControlled(tag))
        return IsHostSender(sender);
    return SenderHoldsCountry(sender, tag);
}

bool SenderHoldsCountry(const CCommandSender& sender, const CCountryTag& tag)
{
    // Without the null check, a player with no country would match a null tag.
    return !tag.IsNull() && AnyPlayerOfSender(sender, [&tag](const CPlayer& player) { return player.tag == tag; });
}

bool HasPlayerOfSender(const CCommandSender& sender)
{
    return AnyPlayerOfSender(sender, [](const CPlayer&) { return true; });
}

bool IsPlayerOfSender(const CCommandSender& sender, const CString& name)
{
    return AnyPlayerOfSender(sender, [&name](const CPlayer& player) { return player.name == name; });
}

bool IsPlayerOfSenderHolding(const CCommandSender& sender, const CString& name, int countryIndex)
{
    return AnyPlayerOfSender(sender, [&](const CPlayer& player) {
        return player.name == name && !player.tag.IsNull() && player.tag.GetIndex() == countryIndex;
    });
}

CCountry* GetCommandCountry(const CCountryTag& tag)
{
    return tag.IsNull() ? nullptr : GetCurrentGameState().GetCountryByIndex(tag.GetIndex());
}

bool IsMultiplayerGame()
{
    const CKovIdler* idler = GetCurrentIdler();
    return idler != nullptr && idler->IsMultiplayer();
}

bool MayCheatFor(const CCommandSender& sender, const CCountryTag& country)
{
    // Single-player skips the setting; only multiplayer asks whether cheats are allowed.
    if (IsMultiplayerGame() && !GetCurrentGameState().GetGamePlaySettings().AreCheatsAllowed())
        return false;
    return country.IsNull() ? IsHostSender(sender) : ControlsCountry(sender, country);
}
