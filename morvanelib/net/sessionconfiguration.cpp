/*
 * Fills in a session description and carries seven of its ten fields through the keyed token form.
 * WriteFields and ReadField are two halves of one format: a field added to one needs the same key
 * and the matching value type in the other. The game text, the version and the flag are not
 * written, so an object filled by reading keeps whatever it held for those three.
 */
#include "morvanelib/net/sessionconfiguration.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

CSessionConfiguration::CSessionConfiguration(const CString& sessionName,
                                             const CString& stringAddress, int port,
                                             const CString& gameText, unsigned int address,
                                             int type, int basicType, int status,
                                             const CVersion& version, bool flag)
    : m_sessionName(sessionName),
      m_gameText(gameText),
      m_stringAddress(stringAddress),
      m_address(address),
      m_type(type),
      m_status(status),
      m_port(port),
      m_basicType(basicType),
      m_version(version),
      m_flag(flag)
{
}

// Status comes before basic type here, the reverse of the long constructor, and the delegation
// swaps them back. Both are plain ints, so a caller who mixes up the two orders gets no compiler
// error.
CSessionConfiguration::CSessionConfiguration(const CString& sessionName,
                                             const CString& stringAddress, int port,
                                             const CString& gameText, int status, int basicType,
                                             const CVersion& version, bool flag)
    : CSessionConfiguration(sessionName, stringAddress, port, gameText, 0, 0, basicType, status,
                            version, flag)
{
}

void CSessionConfiguration::Write(CTokenWriter& writer)
{
    WriteFields(writer);
}

void CSessionConfiguration::WriteFields(CTokenWriter& writer)
{
    writer.WriteInt(kKeywordPort, m_port);
    writer.WriteInt(kKeywordType, m_type);
    writer.WriteString(kKeywordStringAddress, m_stringAddress);
    writer.WriteInt(kKeywordStatus, m_status);
    writer.WriteString(kKeywordSessionName, m_sessionName);
    writer.WriteUnsigned(kKeywordAddress, m_address);
    writer.WriteInt(kKeywordBasicType, m_basicType);
}

// Takes one key per call, so the fields may come in any order, and a field whose key never comes
// keeps its earlier value.
void CSessionConfiguration::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordPort:
        reader.ReadInt(m_port);
        break;
    case kKeywordType:
        reader.ReadInt(m_type);
        break;
    case kKeywordStringAddress:
        reader.ReadString(m_stringAddress);
        break;
    case kKeywordStatus:
        reader.ReadInt(m_status);
        break;
    case kKeywordSessionName:
        reader.ReadString(m_sessionName);
        break;
    case kKeywordAddress:
        reader.ReadUnsigned(m_address);
        break;
    case kKeywordBasicType:
        reader.ReadInt(m_basicType);
        break;
    default:
        // Keys that are not among the seven are left to the base class.
        CPersistent::ReadField(reader, key);
    }
}

// The address text and the numeric address must both match: a session built by the short
// constructor, with address 0, differs from one with the same text and port but a numeric address
// of 5.
bool CSessionConfiguration::Equals(const CSessionConfiguration& other) const
{
    return m_stringAddress == other.m_stringAddress && m_port == other.m_port &&
           m_address == other.m_address;
}
