#pragma once

#include "morvanelib/core/string.h"
#include "morvanelib/tokens/factory.h"
#include "morvanelib/tokens/persistent.h"

// A user as the lobby's user lists show it. A user without a ladder row
// has score -1 and travels without the seven ladder values.
class CMetaserverUserInfo : public CPersistent
{
public:
    static constexpr int kNoLadder = -1;

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    CString name;
    char type = 0;
    bool loggedIn = false;
    char status = 0;
    int started = kNoLadder;
    int finished = kNoLadder;
    int wins = kNoLadder;
    int losses = kNoLadder;
    int draws = kNoLadder;
    int score = kNoLadder;
    int rank = kNoLadder;
};

// Makes a default user record for every entry of a user list.
class CMetaserverUserInfoFactory : public CFactory
{
public:
    CPersistent* Create(CTokenReader& reader, int key) override;
};
