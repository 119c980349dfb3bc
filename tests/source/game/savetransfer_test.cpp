/*
 * Checks how a save sent by the host is verified, stored and loaded on a joining machine, and how
 * a refusal is reported. The fixtures make one real save per test; its packed bytes travel, while
 * the fingerprint describes the unpacked ones. Some tests push the chunks straight into the
 * transfer handler, others send the frame through two sessions and a file server on the loopback
 * address. The log manager and the large file port outlive a test, so the fixtures' teardown must
 * put them back.
 */
#include "source/game/savetransfer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "morvanelib/io/buffercompression.h"
#include "morvanelib/log/logmanager.h"
#include "morvanelib/net/largefilecommands.h"
#include "morvanelib/net/session.h"
#include "morvanelib/net/tcplink.h"
#include "morvanelib/net/tcpserver.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/savegamefile.h"
#include "tests/morvanelib/log/recordinglog.h"
#include "tests/morvanelib/net/networkpeers.h"
#include "tests/source/game/samplegame.h"

namespace
{

CByteBuffer ToBuffer(const std::string& bytes)
{
    CByteBuffer buffer;
    buffer.Append(bytes.data(), static_cast<int>(bytes.size()));
    return buffer;
}

CByteBuffer Pack(const std::string& bytes)
{
    // A helper that returns a value cannot use ASSERT_TRUE, so a failed compression marks the test
    // as failed and the buffer is still returned.
    CByteBuffer packed;
    EXPECT_TRUE(CompressBuffer(ToBuffer(bytes), packed));
    return packed;
}

std::vector<std::string> FilesIn(const char* folder)
{
    std::vector<std::string> names;
    // Iterating a missing folder would throw, so a folder that was never made reads as an empty
    // one. The tests that expect no stored file accept either.
    if (std::filesystem::exists(folder)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The sample game started and saved once, and the log kept.
class SaveTransferFixture : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_game.emplace();
        m_game->StartNewGame();
        WriteSaveGame(m_game->GetState(), "start.brel");
        m_save = ReadGameFile("start.brel");
        m_fingerprint = FingerprintOf(ToBuffer(m_save));
        SetLogManager(new CRecordingLog(&m_lines));
    }

    void TearDown() override
    {
        // The recorder writes through a pointer to m_lines, so it is detached before the fixture's
        // members go.
        SetLogManager(nullptr);
        m_game.reset();
        CSampleGameTest::TearDown();
    }

    int CountRefusals() const
    {
        return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(), [](const CString& line) {
            return line.GetString().find("Refused the saved game") != std::string::npos;
        }));
    }

    // Optional so that the game is built after the base SetUp and destroyed before the base
    // TearDown.
    std::optional<CHeadlessGame> m_game;
    std::string m_save;
    CSaveFingerprint m_fingerprint;
    std::vector<CString> m_lines;
};

// A joining machine's handler, given saves as the host would send them.
class SaveTransferTest : public SaveTransferFixture
{
protected:
    void SetUp() override
    {
        SaveTransferFixture::SetUp();
        m_session.emplace(NetworkSessionParameters("Client", kSessionModeClient, 1));
        m_transfers.emplace(*m_session);
    }

    void TearDown() override
    {
        m_transfers.reset();
        m_session.reset();
        SaveTransferFixture::TearDown();
    }

    // A complete transfer of the packed bytes under the name and
    // fingerprint, handed over and worked on for some frames.
    void Receive(const CString& name, const CByteBuffer& packed, const CSaveFingerprint& fingerprint)
    {
        auto* transfer = new CLargeFileTransfer(CID{CLargeFileTransfer::kIdType, ++m_transferNumber}, 1);
        transfer->SetSession(&*m_session);
        LabelSaveTransfer(*transfer, name, fingerprint);
        // Rounds up, so a partly filled last chunk counts. With a chunk size of 1000, 2500 bytes
        // would give 3499 / 1000 = 3, an even 2000 would give 2999 / 1000 = 2 and an empty buffer
        // 0.
        transfer->SetTotal((packed.GetSize() + CLargeFileTransfer::kChunkSize - 1) / CLargeFileTransfer::kChunkSize);
        for (int from = 0; from < packed.GetSize(); from += CLargeFileTransfer::kChunkSize)
            transfer->AcceptChunk(packed.CopyRange(from, from + CLargeFileTransfer::kChunkSize));
        // All chunks are in before the handler hears of the transfer, so the frames below test
        // only what it does with finished data.
        m_transfers->OnTransferStarted(transfer);
        for (int frame = 0; frame < 3; ++frame)
            m_transfers->Update();
    }

    std::optional<CSession> m_session;
    std::optional<CSaveTransfers> m_transfers;
    unsigned int m_transferNumber = 0;
};

TEST(SaveFingerprint, IsTheSizeAndTheSha256OfTheBytes)
{
    // "abc" and the empty input are well-known SHA-256 test inputs; the digest is kept as
    // lower-case hex. A file that is not there has size -1, which cannot be mistaken for the 0 of
    // an empty file.
    const CSaveFingerprint abc = FingerprintOf(ToBuffer("abc"));
    EXPECT_EQ(abc.size, 3);
    EXPECT_EQ(abc.digest, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(FingerprintOf(CByteBuffer()).digest, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(FingerprintOfFile("no such file").size, -1);
}

TEST_F(SaveTransferTest, SaveIsWrittenIntoTheSaveFolderAndLoaded)
{
    Receive("sent", Pack(m_save), m_fingerprint);
    EXPECT_TRUE(m_transfers->HasLoaded());
    EXPECT_FALSE(m_transfers->HasFailed());
    // Compared with the plain save, so the stored file must hold the unpacked bytes; the listing
    // then shows that no other file was left beside it.
    EXPECT_EQ(ReadGameFile("save games/sent.brel"), m_save);
    EXPECT_EQ(FilesIn("save games"), std::vector<std::string>{"sent.brel"});
    EXPECT_TRUE(m_game->GetState().IsLoadedFromSave());
}

// A save of the name that differs stays as it was; the game is the host's.
TEST_F(SaveTransferTest, ADifferentLocalSaveOfTheNameIsKeptAndTheReceivedOneLoaded)
{
    WriteGameFile("save games/taken.brel", "another game");
    Receive("taken", Pack(m_save), m_fingerprint);
    EXPECT_TRUE(m_transfers->HasLoaded());
    EXPECT_EQ(ReadGameFile("save games/taken.brel"), "another game");
    EXPECT_EQ(FilesIn("save games"), std::vector<std::string>{"taken.brel"});
}

// Each refusal is logged once, and nothing is written or loaded.
TEST_F(SaveTransferTest, SavesThatCannotBeTrustedAreRefusedAndLeaveNoFile)
{
    const CByteBuffer packed = Pack(m_save);
    CByteBuffer corrupted = packed;
    corrupted.GetData()[corrupted.GetSize() / 2] ^= 0x5A;
    const CByteBuffer truncated = packed.CopyRange(0, packed.GetSize() - 40);
    CSaveFingerprint longer = m_fingerprint;
    ++longer.size;
    // The size fits and only the digest is wrong, so a check of the size alone would let this one
    // through.
    const CSaveFingerprint otherBytes{m_fingerprint.size, FingerprintOf(ToBuffer(m_save + "x")).digest};
    const CSaveFingerprint noDigest{m_fingerprint.size, CString()};
    const struct Case
    {
        const char* name;
        const CByteBuffer& packed;
        CSaveFingerprint fingerprint;
    } cases[] = {{"../x", packed, m_fingerprint},  {"corrupted", corrupted, m_fingerprint},
                 {"truncated", truncated, m_fingerprint}, {"longer", packed, longer},
                 {"otherbytes", packed, otherBytes}, {"nodigest", packed, noDigest}};
    for (const Case& c : cases) {
        // A new handler for each case, since a failure left from the case before would make
        // HasFailed pass without a refusal.
        m_transfers.emplace(*m_session);
        m_lines.clear();
        Receive(c.name, c.packed, c.fingerprint);
        EXPECT_TRUE(m_transfers->HasFailed()) << c.name;
        EXPECT_FALSE(m_transfers->HasLoaded()) << c.name;
        EXPECT_EQ(CountRefusals(), 1) << c.name;
    }
    // The name ../x would lead out of the save folder to x.brel beside it, which the listing of
    // the folder would not show.
    EXPECT_EQ(ReadGameFile("x.brel"), "");
    EXPECT_EQ(FilesIn("save games"), std::vector<std::string>{});
    EXPECT_FALSE(m_game->GetState().IsLoadedFromSave());
}

// A machine that will not have the game fails the host's sending; another
// machine's refusal is not a joined machine's failure.
TEST_F(SaveTransferTest, ARefusalFailsOnlyTheHostsTransfers)
{
    m_transfers->OnTransferRefused(3);
    EXPECT_FALSE(m_transfers->HasFailed());
    m_transfers.reset();
    CSession host(NetworkSessionParameters("Host", kSessionModeServer, 0));
    CSaveTransfers sending(host);
    sending.OnTransferRefused(3);
    EXPECT_TRUE(sending.HasFailed());
}

// A host and a machine that joined it over 127.0.0.1; the host's side of
// the file link is a server of the test's, as one process holds one link.
class SaveTransferNetworkTest : public SaveTransferFixture
{
protected:
    void SetUp() override
    {
        SaveTransferFixture::SetUp();
        m_host.emplace(NetworkSessionParameters("Host", kSessionModeServer, 0));
        m_client.emplace(NetworkSessionParameters("Client", kSessionModeClient, m_host->GetPort()));
        m_host->GetConnection().SetServiceWait(1);
        m_client->GetConnection().SetServiceWait(1);
        {
            // Connect needs the host's answer, so the host is updated in the background meanwhile.
            // The braces end that loop before this thread updates the host itself.
            CBackgroundLoop host([this] { m_host->Update(); });
            ASSERT_TRUE(m_client->Connect(0));
        }
        m_client->SynchronizeWithServer();
        m_files.Open();
        // The client has to look for the file server at its actual port, which is known only once
        // the server is open.
        SetLargeFilePort(m_files.GetPort());
        m_transfers.emplace(*m_client);
    }

    void TearDown() override
    {
        m_transfers.reset();
        SetLargeFilePort(CTcpLink::kDefaultPort);
        m_client->Disconnect(0);
        m_client.reset();
        m_host.reset();
        SaveTransferFixture::TearDown();
    }

    // The host announces the save and sends the frame until the client has
    // loaded it or given up.
    void Send(const CByteBuffer& packed, const CSaveFingerprint& fingerprint)
    {
        // Two sizes are announced: the packed size that the transfer moves, and the unpacked size
        // that belongs to the fingerprint.
        CStartFileTransfer start(CID{CLargeFileTransfer::kIdType, 900}, packed.GetSize(), "hosted",
                                 fingerprint.size, CStartFileTransfer::kTcpMode, m_client->GetMachineId());
        start.SetDigest(fingerprint.digest);
        start.Execute();
        auto frame = std::make_unique<CByteBuffer>(packed);
        // The file server, the handler and both sessions are all driven from here, so each step
        // must serve every one of them. A failure ends the wait just as a load does.
        StepUntil(
            [&] {
                m_files.Update();
                // Offered again on each step until the frame is taken and the pointer is left
                // empty.
                if (frame)
                    m_files.SetSendData(frame, m_client->GetMachineId());
                m_transfers->Update();
                m_host->Update();
                m_client->Update();
            },
            [&] { return m_transfers->HasLoaded() || m_transfers->HasFailed(); });
    }

    std::optional<CSession> m_host;
    std::optional<CSession> m_client;
    CTcpServer m_files{0};
    std::optional<CSaveTransfers> m_transfers;
};

TEST_F(SaveTransferNetworkTest, TheJoinedMachineStoresAndLoadsTheHostsSave)
{
    Send(Pack(m_save), m_fingerprint);
    EXPECT_TRUE(m_transfers->HasLoaded());
    EXPECT_EQ(ReadGameFile("save games/hosted.brel"), m_save);
    EXPECT_TRUE(m_game->GetState().IsLoadedFromSave());
}

// The host hears the refusal from the refusing machine and waits no more.
TEST_F(SaveTransferNetworkTest, ACorruptedFrameIsRefusedAndNothingIsStored)
{
    CByteBuffer corrupted = Pack(m_save);
    corrupted.GetData()[corrupted.GetSize() / 3] ^= 0x21;
    Send(corrupted, m_fingerprint);
    EXPECT_TRUE(m_transfers->HasFailed());
    EXPECT_EQ(CountRefusals(), 1);
    EXPECT_EQ(FilesIn("save games"), std::vector<std::string>{});
    EXPECT_FALSE(m_game->GetState().IsLoadedFromSave());
    const auto refusedAtHost = [this] {
        // The list can hold other kinds of command, for which the cast yields null. The user must
        // match too, so that only this client's refusal counts.
        for (const auto* node = m_host->GetSessionCommands().GetHead(); node != nullptr; node = node->next) {
            const auto* report = dynamic_cast<const CChunkReceived*>(node->value);
            if (report != nullptr && report->IsRefused() && report->GetUser() == m_client->GetMachineId())
                return true;
        }
        return false;
    };
    // Send stops as soon as the client has failed, when its report may still be on the way, so
    // both sessions run on until the host has it.
    EXPECT_TRUE(StepUntil([this] { m_host->Update(); m_client->Update(); }, refusedAtHost));
}

} // namespace
