/*
 * Stores, restores and words the kinds of chat line. The derived WriteFields call their base first
 * and then add their own keys, while each ReadField takes the keys it knows and hands the rest to
 * its base, down to CPersistent. CreateChatLine turns the keyword that GetType returns back into
 * an empty line of that kind, ready for ReadField to fill.
 */
#include "morvanelib/gui/chatline.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

void CChatLine::WriteFields(CTokenWriter& writer)
{
    writer.WriteString(kKeywordMessage, message);
}

void CChatLine::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordMessage)
        reader.ReadString(message);
    else
        CPersistent::ReadField(reader, key);
}

int CSystemMessage::GetType() const
{
    return kKeywordSystemmessage;
}

void CStandardChatMessage::WriteFields(CTokenWriter& writer)
{
    CChatLine::WriteFields(writer);
    if (!user.IsEmpty())
        writer.WriteString(kKeywordUser, user);
}

void CStandardChatMessage::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordUser)
        reader.ReadString(user);
    else
        CChatLine::ReadField(reader, key);
}

CString CStandardChatMessage::GetDisplayText() const
{
    // Without this test a line with no user would begin with a bare colon. User "Ann" and message
    // "hi" give the colour sign and Y, "Ann", the colour sign and W, then ": hi".
    if (user.IsEmpty())
        return message;
    const CString colour = CString::FromChar('\xA7');
    return colour + "Y" + user + colour + "W: " + message;
}

int CStandardChatMessage::GetType() const
{
    return kKeywordStandardchatmessage;
}

void CPersonalMessage::WriteFields(CTokenWriter& writer)
{
    CChatLine::WriteFields(writer);
    writer.WriteBool(kKeywordAlluserlist, allUsers);
    if (!user.IsEmpty())
        writer.WriteString(kKeywordUser, user);
    // The list has no count: each user goes out under a repeated key, and an empty list writes
    // nothing.
    for (const CString& entry : users)
        writer.WriteString(kKeywordUserslist, entry);
}

void CPersonalMessage::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordAlluserlist:
        reader.ReadBool(allUsers);
        break;
    case kKeywordUser:
        reader.ReadString(user);
        break;
    case kKeywordUserslist: {
        // Each occurrence of the key adds one entry, so reading into a line that already holds
        // users extends its list.
        CString entry;
        reader.ReadString(entry);
        users.Add(entry);
        break;
    }
    default:
        CChatLine::ReadField(reader, key);
        break;
    }
}

CString CPersonalMessage::GetDisplayText() const
{
    if (user.IsEmpty())
        return message;
    return user + (allUsers ? "*> " : "> ") + message;
}

int CPersonalMessage::GetType() const
{
    return kKeywordPersonalmessage;
}

void CCountryChat::WriteFields(CTokenWriter& writer)
{
    CPersonalMessage::WriteFields(writer);
    // Both fields are written even at their defaults, -1 and "", unlike the user, which is left
    // out when empty.
    writer.WriteInt(kKeywordIdentity, identity);
    writer.WriteString(kKeywordName, name);
}

void CCountryChat::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordIdentity)
        reader.ReadInt(identity);
    else if (key == kKeywordName)
        reader.ReadString(name);
    else
        CPersonalMessage::ReadField(reader, key);
}

CString CCountryChat::GetDisplayText() const
{
    if (name.IsEmpty())
        return message;
    // The star marks the opposite case from CPersonalMessage: here it stands on a line that is not
    // for all users, as in "Ann(France)*: hi".
    return user + "(" + name + ")" + (allUsers ? ": " : "*: ") + message;
}

int CCountryChat::GetType() const
{
    return kKeywordCountrychat;
}

// A new kind of line needs its case here as well as its GetType, or its keyword yields null.
std::unique_ptr<CChatLine> CreateChatLine(int type)
{
    switch (type) {
    case kKeywordStandardchatmessage:
        return std::make_unique<CStandardChatMessage>();
    case kKeywordSystemmessage:
        return std::make_unique<CSystemMessage>();
    case kKeywordPersonalmessage:
        return std::make_unique<CPersonalMessage>();
    case kKeywordCountrychat:
        return std::make_unique<CCountryChat>();
    default:
        return nullptr;
    }
}
