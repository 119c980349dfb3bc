#include "morvanelib/settings/metaserversettings.h"

#include "morvanelib/lobby/lobbylimits.h"
#include "morvanelib/lobby/metaserverchannel.h"
#include "morvanelib/platform/processholder.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

namespace {

CProcessHolder<CMetaserverSettings> g_settings;

} // namespace

CMetaserverSettings::CMetaserverSettings() = default;
CMetaserverSettings::~CMetaserverSettings() = default;

std::vector<std::unique_ptr<CMetaserverChannel>> CMetaserverSettings::TakeChannels()
{
    return std::move(m_channels);
}

void CMetaserverSettings::WriteFields(CTokenWriter& writer)
{
    if (!m_channels.empty()) {
        writer.WriteKey(kKeywordChannellist);
        writer.BeginBlock();
        for (const auto& channel : m_channels)
            writer.WriteObject(kKeywordChannel, *channel);
        writer.EndBlock();
    }
    writer.WriteString(kKeywordName, m_name);
    writer.WriteString(kKeywordAddress, m_address);
    writer.WriteString(kKeywordGame, m_game);
    writer.WriteInt(kKeywordPort, m_port);
    writer.WriteString(kKeywordVersion, m_versionText);
}

void CMetaserverSettings::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordChannellist: {
        CMetaserverChannelFactory channels;
        ReadLobbyRecords<CMetaserverChannel>(reader, channels, [this](std::unique_ptr<CMetaserverChannel> channel) {
            m_channels.push_back(std::move(channel));
        });
        break;
    }
    case kKeywordName:
        reader.ReadString(m_name);
        break;
    case kKeywordAddress:
        reader.ReadString(m_address);
        break;
    case kKeywordGame:
        reader.ReadString(m_game);
        break;
    case kKeywordPort:
        reader.ReadInt(m_port);
        break;
    case kKeywordVersion:
        reader.ReadString(m_versionText);
        break;
    default:
        CPersistent::ReadField(reader, key);
        break;
    }
}

CMetaserverSettings& GetMetaserverSettings()
{
    return g_settings.Get();
}

void DestroyMetaserverSettings()
{
    g_settings.Release();
}
