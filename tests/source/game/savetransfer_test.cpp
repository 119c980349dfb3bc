#include "source/game/savetransfer.h"

#include <gtest/gtest.h>

#include <vector>

#include "morvanelib/io/buffercompression.h"
#include "morvanelib/log/logmanager.h"
#include "morvanelib/net/session.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/savegamefile.h"
#include "tests/morvanelib/log/recordinglog.h"
#include "tests/source/game/samplegame.h"

namespace
{

CByteBuffer ToBuffer(const std::string& bytes)
{
    CByteBuffer buffer;
    buffer.Append(bytes.data(), static_cast<int>(bytes.size()));
    return buffer;
}

// A joining machine's handler, given saves as the host would send them.
class SaveTransferTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_game.emplace();
        m_game->StartNewGame();
        WriteSaveGame(m_game->GetState(), "start.brel");
        m_save = ReadGameFile("start.brel");
        CSessionParameters client;
        client.name = "Client";
        client.address = "127.0.0.1";
        client.mode = kSessionModeClient;
        client.port = 1;
        m_session.emplace(client);
        m_transfers.emplace(*m_session);
        SetLogManager(new CRecordingLog(&m_lines));
    }

    void TearDown() override
    {
        SetLogManager(nullptr);
        m_transfers.reset();
        m_session.reset();
        m_game.reset();
        CSampleGameTest::TearDown();
    }

    // A complete transfer of the packed bytes under the name and checksum,
    // handed over and worked on for some frames.
    void Receive(const CString& name, const std::string& bytes, int checksum)
    {
        CByteBuffer packed;
        ASSERT_TRUE(CompressBuffer(ToBuffer(bytes), packed));
        auto* transfer = new CLargeFileTransfer(CID{CLargeFileTransfer::kIdType, ++m_transferNumber}, 1);
        transfer->SetSession(&*m_session);
        transfer->SetName(name, checksum);
        transfer->SetTotal((packed.GetSize() + CLargeFileTransfer::kChunkSize - 1) / CLargeFileTransfer::kChunkSize);
        for (int from = 0; from < packed.GetSize(); from += CLargeFileTransfer::kChunkSize)
            transfer->AcceptChunk(packed.CopyRange(from, from + CLargeFileTransfer::kChunkSize));
        m_transfers->OnTransferStarted(transfer);
        for (int frame = 0; frame < 3; ++frame)
            m_transfers->Update();
    }

    int CountRefusals() const
    {
        return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(), [](const CString& line) {
            return line.GetString().find("Refused the saved game") != std::string::npos;
        }));
    }

    std::optional<CHeadlessGame> m_game;
    std::optional<CSession> m_session;
    std::optional<CSaveTransfers> m_transfers;
    std::string m_save;
    std::vector<CString> m_lines;
    unsigned int m_transferNumber = 0;
};

TEST_F(SaveTransferTest, SaveIsWrittenIntoTheSaveFolderAndLoaded)
{
    Receive("sent", m_save, GetByteChecksum(ToBuffer(m_save)));
    EXPECT_TRUE(m_transfers->HasLoaded());
    EXPECT_FALSE(m_transfers->HasFailed());
    EXPECT_EQ(ReadGameFile("save games/sent.brel"), m_save);
    EXPECT_TRUE(m_game->GetState().IsLoadedFromSave());
}

// Each refusal is logged once, and nothing is written or loaded.
TEST_F(SaveTransferTest, SavesThatCannotBeTrustedAreRefused)
{
    WriteGameFile("save games/taken.brel", "another game");
    const int checksum = GetByteChecksum(ToBuffer(m_save));
    const struct Case
    {
        const char* name;
        int checksum;
    } cases[] = {{"../x", checksum}, {"missed", checksum + 1}, {"taken", checksum}};
    for (const Case& c : cases) {
        m_transfers.emplace(*m_session);
        m_lines.clear();
        Receive(c.name, m_save, c.checksum);
        EXPECT_TRUE(m_transfers->HasFailed()) << c.name;
        EXPECT_FALSE(m_transfers->HasLoaded()) << c.name;
        EXPECT_EQ(CountRefusals(), 1) << c.name;
    }
    EXPECT_EQ(ReadGameFile("x.brel"), "");
    EXPECT_EQ(ReadGameFile("save games/missed.brel"), "");
    EXPECT_EQ(ReadGameFile("save games/taken.brel"), "another game");
    EXPECT_FALSE(m_game->GetState().IsLoadedFromSave());
}

} // namespace
