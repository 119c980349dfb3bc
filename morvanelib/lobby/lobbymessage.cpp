/*
 * Holds the shared behaviour of lobby messages: answers are dispatched only under the client
 * session's name, and requests add two credential fields to those of the base command.
 */
#include "morvanelib/lobby/lobbymessage.h"

#include "morvanelib/lobby/lobbylimits.h"
#include "morvanelib/lobby/md5.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

void CLobbyAnswer::Execute()
{
    if (GetSenderName() == kLobbyClientSessionName)
        Dispatch();
}

// The password is digested here, whereas SetVerifiedPassword stores its argument unchanged; a
// finished proof must go in through the setter.
CMetaserverCommand::CMetaserverCommand(int type, const CString& user, const CString& password,
                                       unsigned int targetAddress, unsigned short targetPort)
    : CLobbyMessage(type, targetAddress, targetPort), m_verifiedUser(user),
      m_verifiedPassword(GetMD5HexDigest(password))
{
}

void CMetaserverCommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    writer.WriteString(kKeywordVerifieduser, m_verifiedUser);
    writer.WriteString(kKeywordVerifiedpass, m_verifiedPassword);
}

// Keys other than the two credentials must reach the base class, which reads its own fields.
void CMetaserverCommand::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordVerifieduser)
        reader.ReadString(m_verifiedUser);
    else if (key == kKeywordVerifiedpass)
        reader.ReadString(m_verifiedPassword);
    else
        CCommand::ReadField(reader, key);
}
