/*
 * Runs a chat channel: it admits users by password, tells the members who comes and goes, and
 * spreads their lines. Each notice is built once and posted to the addresses of those who are
 * members at that moment, so the order of list change and notice decides who hears it. The list
 * holds plain pointers to users owned elsewhere, so a user must leave before being destroyed. The
 * channel can also be written and read as tokens.
 */
#include "morvanelib/lobby/metaserverchannel.h"

#include <memory>
#include <vector>

#include "morvanelib/lobby/channelmessages.h"
#include "morvanelib/lobby/lobbyinterfaces.h"
#include "morvanelib/lobby/lobbylimits.h"
#include "morvanelib/lobby/lobbyoutbox.h"
#include "morvanelib/lobby/metaserveruser.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/net/netconnection.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

namespace {

// The hex escape ends here because Y is no hexadecimal digit; a letter from A to F would be taken
// into it.
constexpr char kChatYellow[] = "\xA7Y";
constexpr char kChatWhite[] = "\xA7W";

template <class TVisit>
void ForEachMember(CList<CMetaserverUser*>& members, TVisit&& visit)
{
    // Entries marked deleted can still be linked in the list, so they are passed over.
    for (auto* node = members.GetHead(); node != nullptr; node = node->next) {
        if (!node->deleted)
            visit(*node->value);
    }
}

// A notice goes out written once, however many members read it.
void PostToMembers(CList<CMetaserverUser*>& members, std::unique_ptr<CCommand> notice)
{
    std::vector<CPeerAddress> peers;
    ForEachMember(members, [&](CMetaserverUser& member) { peers.push_back({member.GetAddress(), member.GetPort()}); });
    PostLobbyNotice(kMetaserverSessionName, std::move(notice), peers);
}

// The password is a parameter so that the public form can send another value than the channel's
// own.
void WriteChannelFields(CTokenWriter& writer, const CMetaserverChannel& channel, const CString& password)
{
    writer.WriteString(kKeywordName, channel.name);
    writer.WriteInt(kKeywordType, channel.type);
    writer.WriteString(kKeywordPassword, password);
}

} // namespace

CMetaserverChannel::CMetaserverChannel(const CString& name, int type, bool createdOnJoin)
    : name(name), type(type), createdOnJoin(createdOnJoin)
{
}

void CMetaserverChannel::WriteFields(CTokenWriter& writer)
{
    WriteChannelFields(writer, *this, password);
}

void CMetaserverChannel::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordName:
        reader.ReadString(name);
        break;
    case kKeywordType:
        reader.ReadInt(type);
        break;
    case kKeywordPassword:
        reader.ReadString(password);
        break;
    default:
        // The value of an unknown key must still be consumed, or the reader would not stand at the
        // next key.
        reader.SkipValue();
        break;
    }
}

bool CMetaserverChannel::Join(CMetaserverUser& user, const CString& givenPassword)
{
    // The password is checked before membership, so a member who joins again with a wrong one gets
    // false but stays in. A channel with an empty password admits only an empty one.
    if (!(givenPassword == password))
        return false;
    // Joining twice succeeds without a second entry or notice.
    if (members.Contains(&user))
        return true;
    // Added before the notice and the name list, so the newcomer receives the one and appears in
    // the other.
    members.AddTail(&user);
    PostToMembers(members, std::make_unique<CMetaserverChatUsersChange>(true, user.GetName(), name, 0, 0));
    CArray<CString> names;
    ForEachMember(members, [&](CMetaserverUser& member) { names.Add(member.GetName()); });
    CMetaserverHandlerRef handler;
    handler.id = TChannelHandlerInterface::kID;
    user.Post(std::make_unique<CMetaserverChannelUserList>(name, 0, 0, names, handler));
    CLogStream(__FILE__, __LINE__, LOG_METASERVER) << "User " << user.GetName() << " joined channel " << name
                                                   << "\n";
    return true;
}

void CMetaserverChannel::Leave(CMetaserverUser& user)
{
    CLogStream(__FILE__, __LINE__, LOG_METASERVER) << "User " << user.GetName() << " left channel " << name
                                                   << "\n";
    // Sent before the removal, so the leaving member is told as well.
    PostToMembers(members, std::make_unique<CMetaserverChatUsersChange>(false, user.GetName(), name, 0, 0));
    members.Remove(&user);
}

void CMetaserverChannel::Distribute(CMetaserverUser& user, const CString& text)
{
    // A line starting with "/" is answered to its sender alone and never spread. The empty test
    // comes first so that GetAt(0) has a character to read.
    if (!text.IsEmpty() && text.GetAt(0) == '/') {
        user.PostSystemLine("Illegal Command!");
        return;
    }
    // For user Ann and text "hi" the members get "Ann: hi", with the yellow mark before the name
    // and the white one before the colon.
    const CString line = kChatYellow + user.GetName() + kChatWhite + ": " + text;
    PostToMembers(members, std::make_unique<CMetaserverDistributeChat>(line, 0, 0, false));
}

void CPublicChannel::WriteFields(CTokenWriter& writer)
{
    // The password key is still written, but empty, so readers find the same three fields.
    WriteChannelFields(writer, m_channel, CString());
}

CPersistent* CMetaserverChannelFactory::Create(CTokenReader&, int)
{
    // The arguments are not needed: the channel starts empty and takes its values through
    // ReadField.
    return new CMetaserverChannel;
}
