#pragma once

#include <memory>
#include <vector>

#include "morvanelib/tokens/persistent.h"

class CCommand;

// The game commands that had been posted and had not run when the game was
// saved (those that commands of the last update posted in turn): a loaded
// game runs them where the unbroken game ran them, at its next update.
// Written without the posting machine's stamps, each under its type.
class CCommandsInFlight : public CPersistent
{
public:
    CCommandsInFlight();
    ~CCommandsInFlight() override;
    CCommandsInFlight(const CCommandsInFlight&) = delete;
    CCommandsInFlight& operator=(const CCommandsInFlight&) = delete;

    bool IsEmpty() const { return m_commands.empty(); }
    void Clear();
    // Appended after those held.
    void Add(std::vector<std::unique_ptr<CCommand>> commands);
    // Copies of the commands held, stamps and all.
    std::vector<std::unique_ptr<CCommand>> Copy() const;
    // Every command held, which this list holds no more.
    std::vector<std::unique_ptr<CCommand>> Take();

    void WriteFields(CTokenWriter& writer) override;
    // A key that names no command is "Unexpected", so the save is refused.
    void ReadField(CTokenReader& reader, int key) override;

private:
    std::vector<std::unique_ptr<CCommand>> m_commands;
};
