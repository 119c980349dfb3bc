/*
 * Turns the login messages into tokens and back, and hands the arrived answers to their observers.
 * WriteFields puts the base fields first and then the message's own keys; ReadField gets one key
 * at a time and passes on those it does not know, so a key written here needs its matching branch
 * there. Answers end in Dispatch, which looks up an observer and drops the message when none is
 * found.
 */
#include "morvanelib/lobby/loginmessages.h"

#include "morvanelib/lobby/lobbyinterfaces.h"
#include "morvanelib/lobby/lobbylimits.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

CMetaserverRequestLogin::CMetaserverRequestLogin()
    : TLobbyMessage(kType, CString(kPlaceholder), CString(kPlaceholder))
{
}

// The proof is worked out here, once, so the message fits only the challenge given. The message
// keeps the resulting text, not the credentials.
CMetaserverRequestLogin::CMetaserverRequestLogin(const CString& name, const CLobbyCredentials& credentials,
                                                 const CLobbyCredentials::CChallenge& challenge,
                                                 const CMetaserverHandlerRef& client)
    : TLobbyMessage(kType, CString(kPlaceholder), CString(kPlaceholder)), name(name),
      password(credentials.GetLoginPassword(challenge)), loginClient(client)
{
}

void CMetaserverRequestLogin::WriteFields(CTokenWriter& writer)
{
    CMetaserverCommand::WriteFields(writer);
    writer.WriteString(kKeywordName, name);
    writer.WriteString(kKeywordPassword, password);
    loginClient.Write(writer, kKeywordLoginclient);
}

void CMetaserverRequestLogin::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordName:
        reader.ReadString(name);
        break;
    case kKeywordPassword:
        reader.ReadString(password);
        break;
    case kKeywordLoginclient:
        loginClient.Read(reader);
        break;
    default:
        // Logout and the in-game login pass such keys to CMetaserverCommand::ReadField; this
        // request does not, because its placeholder credentials are not to be read back.
        ReadCommandField(reader, key);
        break;
    }
}

// Result and type are narrowed to char, so both must fit in one: a result of 300 would arrive as
// 44.
CMetaserverLoginResponse::CMetaserverLoginResponse(int loginResult, const CMetaserverHandlerRef& client,
                                                   unsigned int targetAddress, unsigned short targetPort,
                                                   unsigned int user, int type)
    : TLobbyMessage(kType, targetAddress, targetPort), loginClient(client),
      loginResult(static_cast<char>(loginResult)), user(user), type(static_cast<char>(type))
{
}

void CMetaserverLoginResponse::WriteFields(CTokenWriter& writer)
{
    // An answer is addressed by peer and carries no credentials, so it goes straight to the fields
    // of CCommand.
    CCommand::WriteFields(writer);
    loginClient.Write(writer, kKeywordLoginclient);
    writer.WriteInt(kKeywordLoginresult, loginResult);
    writer.WriteUnsigned(kKeywordUser, user);
    writer.WriteInt(kKeywordType, type);
}

void CMetaserverLoginResponse::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordLoginclient:
        loginClient.Read(reader);
        break;
    case kKeywordLoginresult:
        reader.ReadDigit(loginResult);
        break;
    case kKeywordUser:
        reader.ReadUnsigned(user);
        break;
    case kKeywordType:
        reader.ReadDigit(type);
        break;
    default:
        CCommand::ReadField(reader, key);
        break;
    }
}

void CMetaserverLoginResponse::Dispatch()
{
    // The reference carried in the answer picks the observer, so several login objects can each
    // get their own result. If the object is no longer registered, the result is dropped.
    if (auto* observer = FindLobbyObserver<TLoginInterface>(loginClient.id))
        observer->OnLoginResponse(loginResult, user, type);
}

// The user name is sent twice, as a credential of the base message and under the name key.
CMetaserverLogout::CMetaserverLogout(const CString& user, const CString& password)
    : TLobbyMessage(kType, user, password), name(user)
{
}

void CMetaserverLogout::WriteFields(CTokenWriter& writer)
{
    CMetaserverCommand::WriteFields(writer);
    writer.WriteString(kKeywordName, name);
}

void CMetaserverLogout::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordName)
        reader.ReadString(name);
    else
        CMetaserverCommand::ReadField(reader, key);
}

void CMetaserverInGameLogin::WriteFields(CTokenWriter& writer)
{
    // The constructor leaves the base credentials empty; the name and password that count travel
    // under the two keys below.
    CMetaserverCommand::WriteFields(writer);
    writer.WriteString(kKeywordName, name);
    writer.WriteString(kKeywordPassword, password);
}

void CMetaserverInGameLogin::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordName)
        reader.ReadString(name);
    else if (key == kKeywordPassword)
        reader.ReadString(password);
    else
        CMetaserverCommand::ReadField(reader, key);
}

void CMetaserverNotConnected::Dispatch()
{
    // This answer names no object, so it goes to the one observer registered under the fixed
    // server identity.
    if (auto* observer = FindLobbyObserver<CServerInterface>(CServerInterface::kID))
        observer->OnNotConnected();
}

void CMetaserverMotd::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    writer.WriteString(kKeywordChattext, chatText);
}

void CMetaserverMotd::ReadField(CTokenReader& reader, int key)
{
    // Of the reads here only this one passes the extra flag, for the text that may hold line
    // breaks.
    if (key == kKeywordChattext)
        reader.ReadString(chatText, true);
    else
        CCommand::ReadField(reader, key);
}

void CMetaserverMotd::Dispatch()
{
    if (auto* observer = FindLobbyObserver<CServerInterface>(CServerInterface::kID))
        observer->OnMotd(chatText);
}
