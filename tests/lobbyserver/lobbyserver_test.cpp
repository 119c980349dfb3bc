#include "lobbyserver/lobbyserver.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "lobbyserver/lobbyschema.h"
#include "lobbyserver/sqlitedatabase.h"
#include "morvanelib/lobby/lobbycredentials.h"
#include "morvanelib/lobby/loginmessages.h"
#include "morvanelib/lobby/metaserverapplication.h"
#include "morvanelib/lobby/metaserverchannel.h"
#include "morvanelib/lobby/metaserverdatabase.h"
#include "morvanelib/net/controlrecord.h"
#include "morvanelib/net/sessionpayload.h"
#include "morvanelib/settings/metaserversettings.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/morvanelib/lobby/lobbytesting.h"
#include "tests/morvanelib/net/networkpeers.h"
#include "tests/support/fixturepath.h"

namespace {

// A lobby server on an SQLite file with the account bob, and one client
// peer on 127.0.0.1 that speaks to it as the lobby client does.
class LobbyServerTest : public CLobbyMessageTest
{
protected:
    void SetUp() override
    {
        CLobbyMessageTest::SetUp();
        GetMetaserverSettings().SetGame("vellary");
        m_database = std::make_unique<CSqliteDatabase>((m_folder / "lobby.db").c_str());
        SetMetaserverDatabase(m_database.get());
        CreateLobbyTables(*m_database, ELobbyIdColumn::IntegerPrimaryKey);
        AddLobbyUser(*m_database, "bob", "pw", CLobbyCredentials::kMinCost);
        m_server = std::make_unique<CLobbyServer>(0, CLobbyCredentials::kMinCost);
        m_server->SetServiceWait(0);
    }
    void TearDown() override
    {
        m_server.reset();
        SetMetaserverDatabase(nullptr);
        DestroyMetaserverSettings();
        CLobbyMessageTest::TearDown();
    }

    bool StepUntil(const std::function<bool()>& done)
    {
        return ::StepUntil(
            [this] {
                m_server->Step();
                m_peer.Service(0);
            },
            done);
    }

    // Connects and asks for admission; the challenge it was sent.
    CLobbyCredentials::CChallenge Admit()
    {
        m_peer.ConnectTo(m_server->GetPort());
        EXPECT_TRUE(StepUntil([this] { return m_peer.connected; }));
        m_peer.SendRecord(EControlType::ConnectionRequest);
        CLobbyCredentials::CChallenge challenge{};
        EXPECT_TRUE(StepUntil([&] { return TakeChallenge(challenge); }));
        return challenge;
    }

    bool TakeChallenge(CLobbyCredentials::CChallenge& challenge)
    {
        for (const CPeerPacket& packet : m_peer.Take()) {
            ControlRecord record;
            CByteBuffer payload;
            CLoginChallenge sent;
            if (packet.channel == CNetConnection::kControlChannel &&
                DecodeControlRecord(packet.bytes.GetData(), packet.bytes.GetSize(), record, payload) &&
                record.type == EControlType::LoginChallenge && DecodeLoginChallenge(payload, sent)) {
                std::copy(std::begin(sent.nonce), std::end(sent.nonce), challenge.begin());
                return true;
            }
        }
        return false;
    }

    // Steps until a message of that class comes; null when none does.
    template <class TMessage>
    std::unique_ptr<TMessage> Await()
    {
        std::unique_ptr<TMessage> found;
        StepUntil([&] {
            for (const CPeerPacket& packet : m_peer.Take()) {
                if (packet.channel != CNetConnection::kCommandChannel || found)
                    continue;
                std::unique_ptr<CCommand> read =
                    ReadCommandPacket(packet.bytes.GetData(), packet.bytes.GetSize(), "client");
                if (dynamic_cast<TMessage*>(read.get()) != nullptr)
                    found.reset(static_cast<TMessage*>(read.release()));
            }
            return found != nullptr;
        });
        return found;
    }

    // The version record the server answers a query with.
    std::optional<CVersion> QueryVersion()
    {
        m_peer.ConnectTo(m_server->GetPort());
        if (!StepUntil([this] { return m_peer.connected; }))
            return std::nullopt;
        m_peer.SendRecord(EControlType::VersionRequest);
        std::optional<CVersion> version;
        StepUntil([&] {
            for (const CPeerPacket& packet : m_peer.Take()) {
                ControlRecord record;
                CByteBuffer payload;
                CVersion read;
                if (DecodeControlRecord(packet.bytes.GetData(), packet.bytes.GetSize(), record, payload) &&
                    record.type == EControlType::VersionMessage && ReadVersionPayload(payload, read))
                    version = read;
            }
            return version.has_value();
        });
        return version;
    }

    CMetaserverRequestLogin MakeLogin(const CLobbyCredentials::CChallenge& challenge) const
    {
        return CMetaserverRequestLogin("bob", m_credentials, challenge, {});
    }

    CLobbyCredentials m_credentials{"metaserver", "bob", "pw", CLobbyCredentials::kMinCost};
    CTempDirectory m_folder;
    std::unique_ptr<CSqliteDatabase> m_database;
    std::unique_ptr<CLobbyServer> m_server;
    CRawPeer m_peer{true};
};

TEST_F(LobbyServerTest, AClientLogsInKeepsAliveAndIsLoggedOutWhenItLeaves)
{
    ASSERT_TRUE(m_server->IsListening());
    const CLobbyCredentials::CChallenge challenge = Admit();
    CMetaserverRequestLogin login = MakeLogin(challenge);
    m_peer.SendCommand(login);
    const auto answer = Await<CMetaserverLoginResponse>();
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->loginResult, 1);
    CMetaserverUser* bob = m_server->GetApplication().FindUser("bob");
    ASSERT_NE(bob, nullptr);

    m_credentials.BeginSession(challenge);
    bob->SetIdleCounter(3);
    CMetaserverKeepAlive keepAlive("bob", "");
    keepAlive.SetVerifiedPassword(m_credentials.NextRequestProof(CMetaserverKeepAlive::kType));
    m_peer.SendCommand(keepAlive);
    EXPECT_TRUE(StepUntil([&] { return bob->GetIdleCounter() == 0; }));
    m_peer.SendCommand(keepAlive);
    EXPECT_NE(Await<CMetaserverNotConnected>(), nullptr);

    m_peer.Disconnect();
    EXPECT_TRUE(StepUntil([this] { return m_server->GetApplication().FindUser("bob") == nullptr; }));
    const CQueryResult row =
        m_database->Execute(CLobbyStatement("SELECT idletime FROM users WHERE username = ?").Text("bob"));
    EXPECT_EQ(row.GetCell(0, 0), "0");
}

// The sample settings file gives the server its channels, its message of
// the day and the version it admits; options given later override it.
TEST_F(LobbyServerTest, TheSampleSettingsGiveChannelsMotdAndVersion)
{
    m_server.reset();
    CString error;
    EXPECT_FALSE(ReadLobbySettings((m_folder / "missing.txt").c_str(), error));
    EXPECT_NE(error.Find("missing.txt", 0), -1) << error;
    ASSERT_TRUE(ReadLobbySettings(FixturePath("/../../lobbyserver/lobbyd.txt").c_str(), error)) << error;
    const CMetaserverSettings& settings = GetMetaserverSettings();
    EXPECT_EQ(settings.GetDatabase(), "sqlite:lobby.db");
    EXPECT_EQ(settings.GetPort(), 1638);
    EXPECT_EQ(settings.GetGamePort(), 1638);
    EXPECT_EQ(settings.GetName(), "metaserver");

    m_server = std::make_unique<CLobbyServer>(0, CLobbyCredentials::kMinCost);
    m_server->SetServiceWait(0);
    std::vector<CString> channels;
    for (const CMetaserverChannel* channel : m_server->GetApplication().GetChannels())
        channels.push_back(channel->GetName());
    EXPECT_EQ(channels, (std::vector<CString>{"GENERAL", "Tactics"}));
    EXPECT_EQ(m_server->GetApplication().GetMotd(), "Welcome to the lobby.");
    const std::optional<CVersion> version = QueryVersion();
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(version->GetName(), "Brel v1.1b");
    EXPECT_TRUE(version->IsSame(settings.GetVersion()));
}

TEST_F(LobbyServerTest, AReplayedLoginIsRefused)
{
    const CLobbyCredentials::CChallenge challenge = Admit();
    CMetaserverRequestLogin login = MakeLogin(challenge);
    m_peer.SendCommand(login);
    ASSERT_EQ(Await<CMetaserverLoginResponse>()->loginResult, 1);
    m_server->GetApplication().LogoutUser(m_server->GetApplication().FindUser("bob"));
    m_peer.SendCommand(login);
    const auto replayed = Await<CMetaserverLoginResponse>();
    ASSERT_NE(replayed, nullptr);
    EXPECT_EQ(replayed->loginResult, 2);
}

} // namespace
