#pragma once

#include <memory>

class CCommand;
class CFactory;
class CTokenReader;

// The process-wide table of command prototypes, one per command class, filed
// by type id: a machine that receives a command knows only its type keyword,
// and the command is made by cloning the prototype of that id. Filled once at
// start-up (RegisterAllCommands, source/game/commandtable.h) and emptied at
// shut-down; main thread only.

// Files the prototype, which the registry then owns, under its type id.
void RegisterCommandPrototype(std::unique_ptr<CCommand> prototype);
// A clone of the prototype filed under the type id, named after the reader's
// session; null when no prototype has that id. The reader then reads the
// command's block into it.
std::unique_ptr<CCommand> CreateCommandByType(CTokenReader& reader, int typeId);
// Destroys every prototype; lookups then give no command.
void DestroyCommandRegistry();
int GetCommandPrototypeCount();

// The factory that token readers are given to read streams of commands. A key
// that names no registered command is recorded as "Unexpected" and its value
// skipped, so that the rest of the stream is read in step.
CFactory& GetCommandFactory();
