#pragma once

#include <span>

enum ECommandKind
{
    // Changes of the game, executed in command order on every machine.
    kGameCommand,
    // Set-up commands, also replayed to machines that join later.
    kSessionCommand,
    // File-transfer messages: sent to one peer and executed on arrival.
    kMessage,
    // Lobby messages: sent to one peer, executed on arrival and never kept.
    kLobbyMessage,
};

struct CCommandTableEntry
{
    const char* keyword;
    int type;
    ECommandKind kind;
};

// Every command class of the game with its fixed type id, the keyword id of
// its written key.
std::span<const CCommandTableEntry> GetCommandTable();

// Files one prototype of every command class; run once at start-up.
void RegisterAllCommands();
