/*
 * Follows a saved game through the set-up screen, first on a joined machine that is handed whole
 * transfers built in memory, then on a host that waits for its players to have the save. SetUp
 * writes a reference save and keeps its bytes; the tests compare the game date, the stored file
 * and the chat lines with what that save should give. A choice or a received transfer is acted on
 * in the next RunFrame, so checks before and after a frame tell waiting from loading. The
 * CChunkReceived commands executed by the session show what was reported. The last fixture adds a
 * real loopback peer, so its refusal crosses the network.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "morvanelib/io/buffercompression.h"
#include "morvanelib/net/largefile.h"
#include "morvanelib/net/largefilecommands.h"
#include "morvanelib/net/tcplink.h"
#include "morvanelib/net/netconnection.h"
#include "morvanelib/net/session.h"
#include "source/frontend/frontendview.h"
#include "source/frontend/gamesetuplists.h"
#include "source/frontend/humanitem.h"
#include "source/game/playercommands.h"
#include "source/game/savegamefile.h"
#include "source/game/savetransfer.h"
#include "tests/morvanelib/net/networkpeers.h"
#include "tests/source/frontend/gamesetuptest.h"
#include "tests/source/frontend/joinedpeer.h"

namespace
{

// The length is passed along, so zero bytes inside a save are copied like any others.
CByteBuffer ToBuffer(const std::string& bytes)
{
    CByteBuffer buffer;
    buffer.Append(bytes.data(), static_cast<int>(bytes.size()));
    return buffer;
}

// A saved game of March 1936 beside the set-up; the screen plays a joined
// machine that is handed transfers as the start command would hand them.
class GameSetupSaveTest : public GameSetupTest
{
protected:
    void SetUp() override
    {
        GameSetupTest::SetUp();
        SetLargeFilePort(0);
        OpenSetup(0);
        RunFrame();
        // The save is dated March and the running game is set back to January, so the date alone
        // tells whether the save was loaded.
        GetCurrentGameState().SetDate(CKovDate(1936, 3, 1));
        WriteSaveGame(GetCurrentGameState(), "march.brel");
        GetCurrentGameState().SetDate(CKovDate(1936, 1, 1));
        m_save = ReadGameFile("march.brel");
        // Only the bytes in m_save are kept. With the file gone, a march.brel found here later
        // must have come from a transfer.
        std::filesystem::remove("march.brel");
    }

    void TearDown() override
    {
        // The port is set outside the fixture object and would carry over to later tests if it
        // were not put back.
        SetLargeFilePort(CTcpLink::kDefaultPort);
        GameSetupTest::TearDown();
    }

    // A transfer whose chunks have all come.
    void Receive(const CString& name, const CByteBuffer& packed, const CSaveFingerprint& fingerprint)
    {
        auto* transfer = new CLargeFileTransfer(CID{CLargeFileTransfer::kIdType, 700}, 1);
        transfer->SetSession(m_application->GetSession());
        LabelSaveTransfer(*transfer, name, fingerprint);
        // Rounds up to whole chunks: with a chunk size of K, 2K + 1 bytes make 3 chunks, K bytes
        // make 1 and an empty buffer makes 0.
        transfer->SetTotal((packed.GetSize() + CLargeFileTransfer::kChunkSize - 1) / CLargeFileTransfer::kChunkSize);
        // The last range may end past the buffer, so this counts on CopyRange to stop at the
        // buffer's end. An empty buffer gives no chunks at all.
        for (int from = 0; from < packed.GetSize(); from += CLargeFileTransfer::kChunkSize)
            transfer->AcceptChunk(packed.CopyRange(from, from + CLargeFileTransfer::kChunkSize));
        // Handed over after the last chunk, so the screen meets a transfer that is already
        // complete.
        Setup().OnTransferStarted(transfer);
    }

    CByteBuffer Packed() const
    {
        CByteBuffer packed;
        EXPECT_TRUE(CompressBuffer(ToBuffer(m_save), packed));
        return packed;
    }

    // Taken over the unpacked save, while the chunks carry the packed form.
    CSaveFingerprint Fingerprint() const { return FingerprintOf(ToBuffer(m_save)); }

    // The chunk-received commands the session executed, oldest first.
    std::vector<const CChunkReceived*> Reports() const
    {
        // The pointers are borrowed from the session's command list and hold only as long as the
        // session keeps those commands.
        std::vector<const CChunkReceived*> reports;
        for (const auto* node = m_application->GetSession()->GetSessionCommands().GetHead(); node; node = node->next) {
            if (const auto* report = dynamic_cast<const CChunkReceived*>(node->value))
                reports.push_back(report);
        }
        return reports;
    }

    // The empty check comes first because back() on an empty vector is undefined.
    bool LastReportIsDone() const { return !Reports().empty() && Reports().back()->IsDone(); }

    int CountRefusals() const
    {
        // Kept in a local because each call of Reports builds a new vector, and both iterators
        // must come from the same one.
        const std::vector<const CChunkReceived*> reports = Reports();
        return static_cast<int>(
            std::count_if(reports.begin(), reports.end(), [](const CChunkReceived* report) { return report->IsRefused(); }));
    }

    void ChooseTheSave() const
    {
        Setup().ShowSavedGamesTab();
        // Takes the first row unchecked, so the save must already be in the folder, and it must be
        // the only one there for the choice to be certain.
        dynamic_cast<CSavegameItem*>(List("save_games", "save_games_list")->GetRows().GetHead()->value)->Select();
    }

    // The unpacked bytes of the March save, against which stored files are compared.
    std::string m_save;
};

TEST_F(GameSetupSaveTest, ANewSaveIsLoadedFromTheReceivedBytesAndStored)
{
    Receive("march.brel", Packed(), Fingerprint());
    EXPECT_EQ(ChatLines().back(), "Sending the saved game");
    // The chunks are all here, yet the transfer still counts as pending: loading is left to the
    // next frame.
    EXPECT_TRUE(Setup().IsTransferPending());
    RunFrame();
    EXPECT_FALSE(Setup().IsTransferPending());
    EXPECT_EQ(GetCurrentGameState().GetDate(), CKovDate(1936, 3, 1));
    EXPECT_EQ(ReadGameFile("save games/march.brel"), m_save);
    // One more session update is run before the done report is looked for among the executed
    // commands.
    m_application->UpdateSession();
    EXPECT_TRUE(LastReportIsDone());
    EXPECT_EQ(ChatLines().back(), "The saved game has arrived");
}

TEST_F(GameSetupSaveTest, AnIdenticalLocalSaveIsReportedAtOnceAndLoaded)
{
    WriteGameFile("save games/march.brel", m_save);
    // The empty buffer brings no chunks, so the March game can come only from the local file with
    // the same fingerprint.
    Receive("march.brel", CByteBuffer(), Fingerprint());
    EXPECT_EQ(ChatLines().back(), "The same saved game is here: loading it");
    RunFrame();
    EXPECT_TRUE(LastReportIsDone());
    EXPECT_FALSE(Setup().IsTransferPending());
    EXPECT_EQ(GetCurrentGameState().GetDate(), CKovDate(1936, 3, 1));
    EXPECT_EQ(ChatLines().back(), "The saved game is loaded");
}

// A different save of the name stays; the game is the host's.
TEST_F(GameSetupSaveTest, ADifferentLocalSaveOfTheNameIsKept)
{
    // The name matches but the contents do not, so the received bytes must be loaded without being
    // written over this file.
    WriteGameFile("save games/march.brel", "another game");
    Receive("march.brel", Packed(), Fingerprint());
    RunFrame();
    EXPECT_EQ(GetCurrentGameState().GetDate(), CKovDate(1936, 3, 1));
    EXPECT_EQ(ReadGameFile("save games/march.brel"), "another game");
}

TEST_F(GameSetupSaveTest, ACorruptedOrMisnamedTransferIsRefusedAndLeavesNothing)
{
    CByteBuffer corrupted = Packed();
    // XOR with a nonzero value is sure to change the byte, and the size stays the same, so length
    // alone cannot give the damage away.
    corrupted.GetData()[corrupted.GetSize() / 2] ^= 0x44;
    const CByteBuffer truncated = Packed().CopyRange(0, Packed().GetSize() / 2);
    const struct Case
    {
        const char* name;
        // The third case has sound bytes and a bad name: joined to the save folder, it would lead
        // to march.brel in the directory above, which the last check looks for.
        CByteBuffer packed;
    } cases[] = {{"march.brel", corrupted}, {"march.brel", truncated}, {"../march.brel", Packed()}};
    int refusals = 0;
    for (const Case& c : cases) {
        Receive(c.name, c.packed, Fingerprint());
        RunFrame();
        m_application->UpdateSession();
        EXPECT_FALSE(Setup().IsTransferPending()) << c.name;
        EXPECT_FALSE(GetCurrentGameState().IsLoadedFromSave()) << c.name;
        // Reports covers the whole session, so the count runs on through the cases as 1, 2 and 3;
        // a second report for one case would break it.
        EXPECT_EQ(CountRefusals(), ++refusals) << c.name << ": the host hears of it once";
    }
    EXPECT_EQ(ChatLines().back(), "The saved game could not be read or packed");
    // Not even the folder may be created for a refused save.
    EXPECT_FALSE(std::filesystem::exists("save games"));
    EXPECT_FALSE(std::filesystem::exists("march.brel"));
}

TEST_F(GameSetupSaveTest, TheNewGameTabSetsALoadedSaveAsideForTheScenarioStart)
{
    WriteGameFile("save games/march.brel", m_save);
    Setup().ShowSavedGamesTab();
    dynamic_cast<CSavegameItem*>(List("save_games", "save_games_list")->GetRows().GetHead()->value)->Select();
    RunFrame();
    // The game began in January, so without this stop the date check below would pass even if the
    // save had never been loaded.
    ASSERT_EQ(GetCurrentGameState().GetDate(), CKovDate(1936, 3, 1));
    Setup().ShowNewGameTab();
    RunFrame();
    EXPECT_FALSE(GetCurrentGameState().IsLoadedFromSave());
    EXPECT_EQ(GetCurrentGameState().GetDate(), CKovDate(1936, 1, 1));
    EXPECT_TRUE(Setup().GetChosenSaveName().IsEmpty());
    EXPECT_THAT(ChatLines(), testing::Contains("Back to the scenario's start"));
}

// The host gives each other player a transfer, one who joins later too,
// shows their progress and loads the save once every player has it.
TEST_F(GameSetupSaveTest, TheHostSendsToEachOtherPlayerAndLoadsOnceAllHaveIt)
{
    WriteGameFile("save games/march.brel", m_save);
    OpenSetup(1);
    RunFrame();
    CAddPlayer(CString("Other"), 7, true).Execute();
    // Player 7 is present before the choice and player 8 joins after it, which covers both ways
    // for a row to get its transfer.
    ChooseTheSave();
    EXPECT_TRUE(Setup().IsTransferPending());
    CHumanItem* other = Row(7);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other->GetTransfer(), nullptr);
    EXPECT_EQ(GetTransferFingerprint(*other->GetTransfer()), Fingerprint());
    EXPECT_EQ(other->GetTransfer()->GetName(), "march.brel");
    // The percentage is cut, not rounded: 0.339 gives 33.9, shown as 33.
    Setup().OnProgress(7, 0.339f, false);
    EXPECT_EQ(other->GetText("save_progress"), "\xA7YSave: 33%\xA7W");
    RunFrame();
    EXPECT_TRUE(Setup().IsTransferPending());
    // The host holds back its own loading too while a player is still without the save.
    EXPECT_NE(GetCurrentGameState().GetDate(), CKovDate(1936, 3, 1));
    CAddPlayer(CString("Late"), 8, true).Execute();
    ASSERT_NE(Row(8), nullptr);
    ASSERT_NE(Row(8)->GetTransfer(), nullptr);
    EXPECT_EQ(GetTransferFingerprint(*Row(8)->GetTransfer()), Fingerprint());
    // Player 7 is done but player 8 is not, so the next frame must go on waiting.
    Setup().OnProgress(7, 1.0f, true);
    RunFrame();
    EXPECT_TRUE(Setup().IsTransferPending());
    Setup().OnProgress(8, 1.0f, true);
    RunFrame();
    EXPECT_FALSE(Setup().IsTransferPending());
    EXPECT_EQ(GetCurrentGameState().GetDate(), CKovDate(1936, 3, 1));
}

// The set-up hosts on 127.0.0.1; a bare machine joins it, takes a player,
// is announced the chosen save and refuses it as a joined set-up does.
class GameSetupRefusalTest : public GameSetupSaveTest
{
protected:
    void SetUp() override
    {
        GameSetupSaveTest::SetUp();
        // Written before the hosting screen opens, so the save is there when the test picks the
        // first row.
        WriteGameFile("save games/march.brel", m_save);
        auto* host = new CSession(NetworkSessionParameters("Host", kSessionModeServer, 0));
        host->GetConnection().SetServiceWait(0);
        SetFrontEndSession(*m_frontEnd, host);
        OpenSetup(1);
        RunFrame();
        m_peer.peer.ConnectTo(host->GetPort());
        ASSERT_TRUE(Step([this] { return m_peer.peer.connected; }));
        // The host gives out the machine id in answer to this request, and the player command
        // below needs that id.
        m_peer.peer.SendRecord(EControlType::ConnectionRequest);
        ASSERT_TRUE(Step([this] { return MachineId() > 0; }));
        m_peer.Send(CAddPlayer(CString("Bert"), MachineId(), true));
        ASSERT_TRUE(Step([this] { return Row(MachineId()) != nullptr; }));
    }

    // Frames of the host and the peer's traffic until done holds.
    bool Step(const std::function<bool()>& done)
    {
        return StepUntil(
            [this] {
                RunFrame();
                m_peer.Service();
            },
            done);
    }

    int MachineId() const { return m_peer.MachineId(); }

    // Whether the chosen save was announced to the peer.
    bool WasAnnounced() const
    {
        for (const std::unique_ptr<CCommand>& command : m_peer.Commands()) {
            // The first transfer announcement found decides the answer, even if a later one
            // carries another digest.
            if (const auto* start = dynamic_cast<const CStartFileTransfer*>(command.get()))
                return start->GetDigest() == Fingerprint().digest;
        }
        return false;
    }

    CJoinedPeer m_peer;
};

TEST_F(GameSetupRefusalTest, TheRefusalReachesTheHostsRowAndTheHostStopsWaiting)
{
    ChooseTheSave();
    CHumanItem* row = Row(MachineId());
    ASSERT_NE(row->GetTransfer(), nullptr);
    ASSERT_TRUE(Step([this] { return WasAnnounced(); }));
    // The peer is not serviced in these frames and has sent no answer, so the host has nothing
    // that could end its wait.
    for (int frame = 0; frame < 5; ++frame)
        RunFrame();
    EXPECT_TRUE(Setup().IsTransferPending()) << "the host waits for Bert";

    // Bert first sends a refusal under the host's id, then one under his own. Once the second has
    // reached his row the first has had its turn, so a count of 1 shows that it was not accepted.
    m_peer.Send(CChunkReceived(m_application->GetSession()->GetMachineId(), 0.0f, false, true));
    m_peer.Send(CChunkReceived(MachineId(), 0.0f, false, true));
    ASSERT_TRUE(Step([row] { return row->HasRefusedSave(); }));
    EXPECT_EQ(row->GetText("save_progress"), "\xA7RRefused the saved game\xA7W");
    EXPECT_EQ(row->GetTransfer(), nullptr);
    EXPECT_EQ(CountRefusals(), 1) << "a machine refuses only for itself";
    // A refusal settles Bert's part as a finished transfer would, so the host stops waiting and
    // loads the save itself.
    ASSERT_TRUE(Step([this] { return !Setup().IsTransferPending(); }));
    EXPECT_EQ(GetCurrentGameState().GetDate(), CKovDate(1936, 3, 1));
    // Loading on the host is not enough to start: with Bert's refusal standing, the players are
    // not all ready and the play button stays disabled.
    EXPECT_FALSE(Setup().AllPlayersReady());
    EXPECT_TRUE(Setup().GetWindow()->GetButton("play_button")->IsDisabled());
}

} // namespace
