#include "source/game/ingamelobby.h"

#include "morvanelib/tokens/cid.h"

CIngameLobby::CIngameLobby() : CReferenceObject(CID{kIdType, 0}) {}
