#include "morvanelib/lobby/metaserverchannel.h"

#include "morvanelib/lobby/lobbylimits.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

namespace {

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
        reader.SkipValue();
        break;
    }
}

void CPublicChannel::WriteFields(CTokenWriter& writer)
{
    WriteChannelFields(writer, m_channel, CString());
}

CPersistent* CMetaserverChannelFactory::Create(CTokenReader&, int)
{
    return new CMetaserverChannel;
}
