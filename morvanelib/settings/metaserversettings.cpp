/*
 * Reads and writes the lobby configuration and gives access to the one instance of the process.
 * Keys with a fixed keyword id are handled by the switch in ReadField, while the server's own keys
 * reach its default branch and are told apart by their text. Channels collect in m_channels during
 * reading and leave through TakeChannels, after which a write has no channel list.
 */
#include "morvanelib/settings/metaserversettings.h"

#include <strings.h>

#include "morvanelib/lobby/lobbylimits.h"
#include "morvanelib/lobby/metaserverchannel.h"
#include "morvanelib/platform/processholder.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

namespace {

CProcessHolder<CMetaserverSettings> g_settings;

// The server's own keys are no keywords of the table: only its settings
// file holds them, never a save or a message. A word the registry does not
// know yet comes as a plain string, so the key is known by its text.
constexpr char kDatabaseKey[] = "database";
constexpr char kGamePortKey[] = "game_port";

bool IsKey(const CTokenReader& reader, const char* word)
{
    // Case is ignored and the whole word has to match.
    return strcasecmp(reader.GetKey().text, word) == 0;
}

} // namespace

// Both are defined here because the header only declares CMetaserverChannel, and destroying the
// channel pointers needs the full type.
CMetaserverSettings::CMetaserverSettings() = default;
CMetaserverSettings::~CMetaserverSettings() = default;

void CMetaserverSettings::ReadGamePort(CTokenReader& reader)
{
    // Read as an int so that the range can be tested before narrowing: 70000 would turn into 4464
    // as an unsigned short. A refused value keeps the port held before.
    int port = 0;
    reader.ReadInt(port);
    if (port > 0 && port <= 65535)
        m_gamePort = static_cast<unsigned short>(port);
    else
        reader.LogProblem("The game port must be 1 to 65535");
}

std::vector<std::unique_ptr<CMetaserverChannel>> CMetaserverSettings::TakeChannels()
{
    // Moving out empties the member, so a second call returns an empty list.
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
    writer.WriteObject(kKeywordVersion, m_version);
    writer.WriteString(kKeywordMotd, m_motd);
    // The word has no fixed id, so the registry supplies one. ReadField compares the text and
    // therefore recognises the key whether or not the word was registered before.
    writer.WriteInt(GetOrAddKeywordId(kGamePortKey), m_gamePort);
}

void CMetaserverSettings::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordChannellist: {
        CMetaserverChannelFactory channels;
        ReadLobbyRecords<CMetaserverChannel>(reader, channels, [this](std::unique_ptr<CMetaserverChannel> channel) {
            // Takes over the channel and appends it, so a second list adds to the first.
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
        reader.ReadObject(&m_version);
        break;
    case kKeywordMotd:
        reader.ReadString(m_motd);
        break;
    default:
        if (IsKey(reader, kDatabaseKey))
            reader.ReadString(m_database);
        else if (IsKey(reader, kGamePortKey))
            ReadGamePort(reader);
        else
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
