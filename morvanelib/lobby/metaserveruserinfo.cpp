/*
 * Writes a lobby user record as keyed tokens and reads it back one field at a time. The reader
 * goes by the key, so the order of the fields does not matter. A field that was not sent keeps its
 * default, which is how a user without ladder values arrives with -1 in them.
 */
#include "morvanelib/lobby/metaserveruserinfo.h"

#include "morvanelib/lobby/lobbylimits.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

void CMetaserverUserInfo::WriteFields(CTokenWriter& writer)
{
    writer.WriteString(kKeywordName, name);
    writer.WriteInt(kKeywordType, type);
    writer.WriteBool(kKeywordLoggedin, loggedIn);
    writer.WriteInt(kKeywordStatus, status);
    // The score alone decides for all seven: a record with rank 5 but score -1 travels without its
    // rank.
    if (score == kNoLadder)
        return;
    writer.WriteInt(kKeywordStarted, started);
    writer.WriteInt(kKeywordFinish, finished);
    writer.WriteInt(kKeywordWin, wins);
    writer.WriteInt(kKeywordLoss, losses);
    writer.WriteInt(kKeywordDraw, draws);
    writer.WriteInt(kKeywordScore, score);
    writer.WriteInt(kKeywordRank, rank);
}

void CMetaserverUserInfo::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordName:
        reader.ReadString(name);
        break;
    case kKeywordType:
        reader.ReadDigit(type);
        break;
    case kKeywordLoggedin:
        reader.ReadBool(loggedIn);
        break;
    case kKeywordStatus:
        reader.ReadDigit(status);
        break;
    case kKeywordStarted:
        reader.ReadInt(started);
        break;
    case kKeywordFinish:
        reader.ReadInt(finished);
        break;
    case kKeywordWin:
        reader.ReadInt(wins);
        break;
    case kKeywordLoss:
        reader.ReadInt(losses);
        break;
    case kKeywordDraw:
        reader.ReadInt(draws);
        break;
    case kKeywordScore:
        reader.ReadInt(score);
        break;
    case kKeywordRank:
        reader.ReadInt(rank);
        break;
    default:
        CPersistent::ReadField(reader, key);
        break;
    }
}

// Every entry gets the same blank record, whatever its key; its fields are filled in afterwards
// through ReadField.
CPersistent* CMetaserverUserInfoFactory::Create(CTokenReader&, int)
{
    return new CMetaserverUserInfo;
}
