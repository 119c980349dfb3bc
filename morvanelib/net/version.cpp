#include "morvanelib/net/version.h"

#include <cstdlib>

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

CVersion::CVersion(const CString& name) : m_name(name)
{
}

void CVersion::WriteFields(CTokenWriter& writer)
{
    writer.WriteInt(kKeywordExecutable, m_executableChecksum);
    writer.WriteInt(kKeywordData, m_dataChecksum);
    writer.WriteString(kKeywordName, m_name);
    if (m_minimumValue.GetRaw() > 0)
        writer.WriteFixedPoint(kKeywordMinValue, m_minimumValue);
}

void CVersion::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordName:
        reader.ReadString(m_name);
        break;
    case kKeywordMinValue:
        reader.ReadFixedPoint(m_minimumValue);
        break;
    case kKeywordExecutable:
        reader.ReadInt(m_executableChecksum);
        break;
    case kKeywordData:
        reader.ReadInt(m_dataChecksum);
        break;
    default:
        CPersistent::ReadField(reader, key);
    }
}

bool CVersion::IsSame(const CVersion& other) const
{
    return m_executableChecksum == other.m_executableChecksum &&
           m_dataChecksum == other.m_dataChecksum && m_name == other.m_name;
}

// Each letter is a remainder by 26 of the checksums' sum shifted right; the
// remainder keeps the sign of the shifted sum, and its magnitude is taken.
CString CVersion::ToString() const
{
    const int sum = static_cast<int>(static_cast<unsigned int>(m_executableChecksum) +
                                     static_cast<unsigned int>(m_dataChecksum));
    CString letters;
    for (int shift = 0; shift <= 12; shift += 4)
        letters += CString::FromChar(static_cast<char>('A' + std::abs((sum >> shift) % 26)));
    return m_name + " (" + letters + ")";
}
