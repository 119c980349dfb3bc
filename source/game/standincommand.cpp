/*
 * Builds and copies placeholder commands; Clone goes through the copy constructor and ignores the
 * name it is given.
 */
#include "source/game/standincommand.h"

CStandInCommand::CStandInCommand(int type, bool isTargetAsynchronous, bool isSessionCommand)
    : CCommand(type, isTargetAsynchronous), m_isSessionCommand(isSessionCommand)
{
}

std::unique_ptr<CCommand> CStandInCommand::Clone(const CString&) const
{
    return std::make_unique<CStandInCommand>(*this);
}
