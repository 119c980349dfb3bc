/*
 * Turns the machine ids of departed players into player records, and each record into the commands
 * that take that player out of the game.
 */
#include "source/game/lostplayers.h"

#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "source/game/playercommands.h"

std::vector<CPlayer> FindLostPlayers(CGameState& state, const CList<int>& machines)
{
    std::vector<CPlayer> lost;
    for (const auto* node = machines.GetHead(); node != nullptr; node = node->next) {
        const CPlayer& player = state.FindPlayer(node->value);
        // A record with machine id -1 stands for no player, so ids the game does not know are
        // dropped.
        if (player.machineId != -1)
            lost.push_back(player);
    }
    return lost;
}

std::vector<std::unique_ptr<CCommand>> MakeLostPlayerCommands(const CPlayer& player)
{
    std::vector<std::unique_ptr<CCommand>> commands;
    commands.push_back(std::make_unique<CAddPlayer>(player.name, player.machineId, false));
    // The null country with the player's tag as the other one makes this command a release.
    commands.push_back(std::make_unique<CSetCountryControllerCommand>(kNullCountryTag, player.tag, player.machineId));
    return commands;
}
