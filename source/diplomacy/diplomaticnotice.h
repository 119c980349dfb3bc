#pragma once

#include <utility>
#include <vector>

#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"

class CCountryTag;
class CDiplomaticAction;

// The news of an answered or one-sided action, as every machine tells its
// own player: the actor's player reads the first key (and hears the sound),
// the recipient's the second, anyone else the third.
struct CDiplomaticNotice
{
    const char* actorKey;
    const char* recipientKey;
    const char* otherKey;
    // Null for none.
    const char* sound = nullptr;
};

using CNoticeVariables = std::vector<std::pair<CString, CString>>;

// The local player's country's variables, then ACTOR, RECIPIENT and
// MESSENGER.
CNoticeVariables GetNoticeVariables(const CDiplomaticAction& action);
// Shows the message that the local player's place in the action calls for.
void ShowDiplomaticNotice(const CDiplomaticAction& action, const CDiplomaticNotice& notice,
                          const CNoticeVariables& variables);
// A sound of the screens, when there are screens.
void PlayDiplomaticSound(const char* sound);
// The localised names of the tags, joined by ", ".
CString JoinCountryNames(const CList<CCountryTag>& tags);
