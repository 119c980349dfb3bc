/*
 * Writes, reads and dispatches the lobby messages about channels and chat. WriteFields writes the
 * base class's fields before its own; ReadField is given one key at a time, takes those it knows
 * and passes the rest to the base class, so a key added to one must be added to the other. A
 * Dispatch looks up an observer and hands it the fields that were read, and does nothing when none
 * is found.
 */
#include "morvanelib/lobby/channelmessages.h"

#include "morvanelib/lobby/lobbyinterfaces.h"
#include "morvanelib/lobby/lobbylimits.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

namespace {

// The dynamic_cast picks out personal messages, whose user list is limited; other kinds of line
// pass. A list of exactly kLobbyMaxListEntries users is still accepted.
bool IsWithinBounds(const CChatLine& line)
{
    const auto* personal = dynamic_cast<const CPersonalMessage*>(&line);
    return personal == nullptr || personal->users.GetSize() <= kLobbyMaxListEntries;
}

} // namespace

// Moves the vector of pointers, not the channels themselves. They are taken over with the flag
// false, unlike the channels that ReadField creates and hands over through AddOwned.
CMetaserverChannelListReply::CMetaserverChannelListReply(std::vector<CMetaserverChannel*> channels,
                                                         unsigned int targetAddress, unsigned short targetPort)
    : TLobbyMessage(kType, targetAddress, targetPort), m_channels(std::move(channels), false)
{
}

void CMetaserverChannelListReply::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    // Without channels the key is left out altogether instead of being followed by an empty block.
    if (m_channels.Get().empty())
        return;
    writer.WriteKey(kKeywordChannellist);
    writer.BeginBlock();
    for (const CMetaserverChannel* channel : m_channels.Get()) {
        // What goes out is a CPublicChannel built from the channel, so that class decides which
        // fields the receiver sees. The stored channel itself is never given to the writer.
        CPublicChannel shown(*channel);
        writer.WriteObject(kKeywordChannel, shown);
    }
    writer.EndBlock();
}

void CMetaserverChannelListReply::ReadField(CTokenReader& reader, int key)
{
    if (key != kKeywordChannellist) {
        CCommand::ReadField(reader, key);
        return;
    }
    CMetaserverChannelFactory channels;
    // Each record arrives in a unique_ptr and is moved on into m_channels, so a channel has one
    // owner at every moment.
    ReadLobbyRecords<CMetaserverChannel>(reader, channels, [this](std::unique_ptr<CMetaserverChannel> channel) {
        m_channels.AddOwned(std::move(channel));
    });
}

void CMetaserverChannelListReply::Dispatch()
{
    if (auto* observer = FindLobbyObserver<TChannelHandlerInterface>(TChannelHandlerInterface::kID))
        observer->OnChannelList(m_channels.Get());
}

void CMetaserverListRequest::WriteFields(CTokenWriter& writer)
{
    CMetaserverCommand::WriteFields(writer);
    writer.WriteInt(kKeywordType, type);
}

void CMetaserverListRequest::ReadField(CTokenReader& reader, int key)
{
    // A handler key is accepted but its value is skipped: this message keeps no handler and writes
    // none.
    if (key == kKeywordType)
        reader.ReadInt(type);
    else if (key == kKeywordHandler)
        reader.SkipValue();
    else
        CMetaserverCommand::ReadField(reader, key);
}

// Two passwords are involved: password goes to the base class together with userName, while
// channelPassword is kept here and is the one that this class writes under kKeywordPassword.
CMetaserverJoinChannel::CMetaserverJoinChannel(const CString& channel, unsigned int user,
                                               const CString& channelPassword, const CString& userName,
                                               const CString& password, const CMetaserverHandlerRef& handler)
    : TLobbyMessage(kType, userName, password), user(user), channel(channel), handler(handler),
      channelPassword(channelPassword)
{
}

void CMetaserverJoinChannel::WriteFields(CTokenWriter& writer)
{
    CMetaserverCommand::WriteFields(writer);
    writer.WriteUnsigned(kKeywordUser, user);
    writer.WriteString(kKeywordChannel, channel);
    handler.Write(writer, kKeywordHandler);
    writer.WriteString(kKeywordPassword, channelPassword);
}

void CMetaserverJoinChannel::ReadField(CTokenReader& reader, int key)
{
    // Fields are recognised by key and not by place, so this switch does not depend on the order
    // in which WriteFields puts them.
    switch (key) {
    case kKeywordUser:
        reader.ReadUnsigned(user);
        break;
    case kKeywordChannel:
        reader.ReadString(channel);
        break;
    case kKeywordHandler:
        handler.Read(reader);
        break;
    case kKeywordPassword:
        reader.ReadString(channelPassword);
        break;
    default:
        CMetaserverCommand::ReadField(reader, key);
        break;
    }
}

void CMetaserverChatMessage::WriteFields(CTokenWriter& writer)
{
    CMetaserverCommand::WriteFields(writer);
    writer.WriteString(kKeywordChattext, chatText);
    writer.WriteUnsigned(kKeywordUser, user);
}

void CMetaserverChatMessage::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordChattext)
        reader.ReadString(chatText);
    else if (key == kKeywordUser)
        reader.ReadUnsigned(user);
    else
        CMetaserverCommand::ReadField(reader, key);
}

// The text is wrapped in a CStandardChatMessage with an empty second string, so a message built
// this way has a line to write and dispatch from the start.
CMetaserverDistributeChat::CMetaserverDistributeChat(const CString& text, unsigned int targetAddress,
                                                     unsigned short targetPort, bool type)
    : TLobbyMessage(kType, targetAddress, targetPort), type(type),
      m_line(std::make_unique<CStandardChatMessage>(text, CString()))
{
}

// m_line is a unique_ptr and cannot be copied, so the copy gets a clone of the line; a message
// without a line gives a copy without one.
CMetaserverDistributeChat::CMetaserverDistributeChat(const CMetaserverDistributeChat& other)
    : TLobbyMessage(other), type(other.type), m_line(other.m_line ? other.m_line->Clone() : nullptr)
{
}

void CMetaserverDistributeChat::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    if (m_line)
        writer.WriteObject(kKeywordStandardchatmessage, *m_line);
    writer.WriteBool(kKeywordType, type);
}

void CMetaserverDistributeChat::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordType) {
        reader.ReadBool(type);
        return;
    }
    // The key itself tells which kind of line follows. CreateChatLine gives null for a key that
    // names no line, and such a key goes to the base class.
    std::unique_ptr<CChatLine> line = CreateChatLine(key);
    if (!line) {
        CCommand::ReadField(reader, key);
        return;
    }
    // When IsLobbyBlock refuses the value, the new line is dropped and m_line keeps what it held
    // before.
    if (!IsLobbyBlock(reader))
        return;
    reader.ReadObject(line.get());
    // The number of users is known only after the object has been read. A line over the limit is
    // still stored, so the mark on the reader, not a missing line, is what reports it.
    if (!IsWithinBounds(*line))
        reader.SetMalformed();
    m_line = std::move(line);
}

void CMetaserverDistributeChat::Dispatch()
{
    auto* observer = FindLobbyObserver<CMessageHandlerInterface>(CMessageHandlerInterface::kID);
    // The observer receives a reference, so a message that holds no line is not passed on.
    if (observer != nullptr && m_line)
        observer->OnChatMessage(*m_line, type);
}

void CMetaserverChannelUserList::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    handler.Write(writer, kKeywordHandler);
    writer.WriteStringVector(kKeywordUserslist, users);
    writer.WriteString(kKeywordChannel, channel);
}

void CMetaserverChannelUserList::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordHandler:
        handler.Read(reader);
        break;
    case kKeywordUserslist:
        ReadLobbyStringList(reader, users);
        break;
    case kKeywordChannel:
        reader.ReadString(channel);
        break;
    default:
        CCommand::ReadField(reader, key);
        break;
    }
}

void CMetaserverChannelUserList::Dispatch()
{
    // The observer is looked up by the id that came with the message, not by the fixed kID that
    // the other channel messages use, so the list goes to the handler named in it.
    if (auto* observer = FindLobbyObserver<TChannelHandlerInterface>(handler.id))
        observer->OnChannelUserList(users, channel);
}

void CMetaserverChatUsersChange::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    // The key kKeywordUser carries a text here, but an unsigned number in CMetaserverJoinChannel
    // and CMetaserverChatMessage; reading and writing must use the same type.
    writer.WriteString(kKeywordUser, user);
    writer.WriteBool(kKeywordType, type);
    writer.WriteString(kKeywordChannel, channel);
}

void CMetaserverChatUsersChange::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordUser:
        reader.ReadString(user);
        break;
    case kKeywordType:
        reader.ReadBool(type);
        break;
    case kKeywordChannel:
        reader.ReadString(channel);
        break;
    default:
        CCommand::ReadField(reader, key);
        break;
    }
}

void CMetaserverChatUsersChange::Dispatch()
{
    if (auto* observer = FindLobbyObserver<TChannelHandlerInterface>(TChannelHandlerInterface::kID))
        observer->OnChatUsersChange(user, channel, type);
}
