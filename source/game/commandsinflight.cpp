/*
 * Holds posted commands in order and carries them through a save, each written as an object whose
 * key is its type number. ReadField hands that key to CreateCommandByType to get the right class
 * back, then fills the command and appends it, so the order survives. Take empties the list, while
 * Copy leaves it as it was.
 */
#include "source/game/commandsinflight.h"

#include "morvanelib/net/command.h"
#include "morvanelib/net/commandregistry.h"
#include "morvanelib/tokens/token.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

CCommandsInFlight::CCommandsInFlight() = default;

// Defined here because deleting through unique_ptr needs the full CCommand, which the header only
// declares.
CCommandsInFlight::~CCommandsInFlight() = default;

void CCommandsInFlight::Clear()
{
    m_commands.clear();
}

void CCommandsInFlight::Add(std::vector<std::unique_ptr<CCommand>> commands)
{
    for (std::unique_ptr<CCommand>& command : commands)
        m_commands.push_back(std::move(command));
}

std::vector<std::unique_ptr<CCommand>> CCommandsInFlight::Copy() const
{
    std::vector<std::unique_ptr<CCommand>> copies;
    for (const std::unique_ptr<CCommand>& command : m_commands) {
        copies.push_back(command->Clone(CString()));
        copies.back()->SetTickstamp(command->GetTickstamp());
        copies.back()->SetIdentity(command->GetIdentity());
    }
    return copies;
}

std::vector<std::unique_ptr<CCommand>> CCommandsInFlight::Take()
{
    std::vector<std::unique_ptr<CCommand>> taken;
    taken.swap(m_commands);
    return taken;
}

void CCommandsInFlight::WriteFields(CTokenWriter& writer)
{
    for (const std::unique_ptr<CCommand>& command : m_commands)
        writer.WriteObject(command->GetType(), *command);
}

void CCommandsInFlight::ReadField(CTokenReader& reader, int key)
{
    std::unique_ptr<CCommand> command = CreateCommandByType(reader, key);
    if (!command) {
        CPersistent::ReadField(reader, key);
        return;
    }
    // Only a braced block can fill a command; any other value drops it and marks the input
    // malformed.
    if (reader.GetValue().type != kTokenOpenBrace) {
        reader.SetMalformed();
        return;
    }
    reader.ReadObject(command.get());
    m_commands.push_back(std::move(command));
}
