#pragma once

#include <memory>
#include <span>

class CCommand;

// The type ids of the lobby's message classes.
std::span<const int> GetLobbyMessageTypes();
// A default message of the class filed under the type id; null for an id
// that names no lobby message.
std::unique_ptr<CCommand> CreateLobbyMessage(int type);
