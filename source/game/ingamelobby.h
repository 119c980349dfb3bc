#pragma once

#include "morvanelib/tokens/referenceobject.h"

class CString;

// The in-game lobby, as far as the player-connected command reaches it: a
// registered object, so that the command can name it. Stands for the lobby
// until the in-game views come; it does nothing.
class CIngameLobby : public CReferenceObject
{
public:
    virtual void OnPlayerArrived(const CString&, int) {}
    virtual void OnPlayerLeft(const CString&, int) {}
};
