/*
 * Turns four lobby messages about users into tokens and back, and hands the two answers among them
 * to observers. Each WriteFields puts the base class's fields before its own. Each ReadField gets
 * one key, takes the ones it knows and leaves the rest to its base class. In the answers, Dispatch
 * picks the observer by type: 0 for the user list, 1 for the stored games.
 */
#include "morvanelib/lobby/usermessages.h"

#include <memory>

#include "morvanelib/lobby/lobbyinterfaces.h"
#include "morvanelib/lobby/lobbylimits.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

void CMetaserverAllUserList::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    // An empty list leaves the whole block out, so users stays empty in a new message that reads
    // it.
    if (!users.empty()) {
        writer.WriteKey(kKeywordUserslist);
        writer.BeginBlock();
        for (CMetaserverUserInfo& user : users)
            writer.WriteObject(kKeywordUser, user);
        writer.EndBlock();
    }
    writer.WriteInt(kKeywordType, type);
}

void CMetaserverAllUserList::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordType) {
        reader.ReadDigit(type);
        return;
    }
    if (key != kKeywordUserslist) {
        CCommand::ReadField(reader, key);
        return;
    }
    CMetaserverUserInfoFactory records;
    // Records are appended, so a second block would add to users, not replace it.
    ReadLobbyRecords<CMetaserverUserInfo>(reader, records, [this](std::unique_ptr<CMetaserverUserInfo> user) {
        users.push_back(*user);
    });
}

void CMetaserverAllUserList::Dispatch()
{
    // Any other type, or an observer that isn't found, drops the list without a sign.
    if (type == 0) {
        if (auto* observer = FindLobbyObserver<CLobbyUserListObserver>(CLobbyUserListObserver::kID))
            observer->OnUserList(users);
    } else if (type == 1) {
        if (auto* observer = FindLobbyObserver<CLobbyStoredGamesObserver>(CLobbyStoredGamesObserver::kID))
            observer->OnUserList(users);
    }
}

void CMetaserverFindUser::WriteFields(CTokenWriter& writer)
{
    CMetaserverCommand::WriteFields(writer);
    // A bare name here; the response puts a whole record under the same key.
    writer.WriteString(kKeywordUser, user);
    writer.WriteInt(kKeywordType, type);
}

void CMetaserverFindUser::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordUser)
        reader.ReadString(user);
    else if (key == kKeywordType)
        reader.ReadDigit(type);
    else
        CMetaserverCommand::ReadField(reader, key);
}

void CMetaserverFindUserResponse::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    writer.WriteObject(kKeywordUser, user);
    writer.WriteInt(kKeywordType, type);
}

void CMetaserverFindUserResponse::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordUser) {
        // Any value that is not a block leaves user unchanged.
        if (IsLobbyBlock(reader))
            reader.ReadObject(&user);
    } else if (key == kKeywordType) {
        reader.ReadDigit(type);
    } else {
        CCommand::ReadField(reader, key);
    }
}

void CMetaserverFindUserResponse::Dispatch()
{
    if (type == 0) {
        if (auto* observer = FindLobbyObserver<CLobbyUserListObserver>(CLobbyUserListObserver::kID))
            observer->OnFoundUser(user);
    } else if (type == 1) {
        if (auto* observer = FindLobbyObserver<CLobbyStoredGamesObserver>(CLobbyStoredGamesObserver::kID))
            observer->OnFoundUser(user);
    }
}

void CMetaserverBanUser::WriteFields(CTokenWriter& writer)
{
    CMetaserverCommand::WriteFields(writer);
    writer.WriteString(kKeywordUser, user);
    // This key carries a bool here, not a number as in the other three messages.
    writer.WriteBool(kKeywordType, type);
}

void CMetaserverBanUser::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordUser)
        reader.ReadString(user);
    else if (key == kKeywordType)
        reader.ReadBool(type);
    else
        CMetaserverCommand::ReadField(reader, key);
}
