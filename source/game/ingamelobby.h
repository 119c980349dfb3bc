#pragma once

#include "morvanelib/tokens/referenceobject.h"

class CString;

// The in-game lobby, as far as the player-connected command and the game's
// start reach it. Stands for the lobby until its window comes: it is
// registered under its fixed identity, so that the command can name it on
// every machine, and it records its dismissal.
class CIngameLobby : public CReferenceObject
{
public:
    // A type of its own: no saved or run-time object takes it, so no other
    // identity can pass for the lobby's.
    static constexpr unsigned int kIdType = 36;

    CIngameLobby();

    virtual void OnPlayerArrived(const CString&, int) {}
    virtual void OnPlayerLeft(const CString&, int) {}

    // The start-game command ran: the game runs, the lobby waits to be hidden.
    void Dismiss() { m_finished = true; }
    bool IsFinished() const { return m_finished; }

private:
    bool m_finished = false;
};
