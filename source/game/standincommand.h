#pragma once

#include "morvanelib/net/command.h"

// Stands for a registered command class whose behaviour comes with a later
// part of the game: it carries the base fields under the class's type id, so
// that streams holding such commands are read and written in step. It is
// never valid, so no machine executes it.
class CStandInCommand : public CCommand
{
public:
    CStandInCommand(int type, bool isTargetAsynchronous, bool isSessionCommand);

    bool IsValid() override { return false; }
    bool IsSessionCommand() const override { return m_isSessionCommand; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    bool m_isSessionCommand;
};
