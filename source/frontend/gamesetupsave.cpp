/*
 * Shares a chosen saved game between the machines in the set-up and loads it on them. The host
 * reads and packs the file, gives the other players' rows a transfer each, steps those transfers
 * in LoadSaveOnceSent and loads once none is unfinished. A client takes its transfer in
 * OnTransferStarted, steps it in ReceiveSave and then loads either its own identical file or the
 * received bytes. m_transferPending ties the steps together: it is set when a transfer starts and
 * cleared when a load begins or the save is refused. Both load paths end in TakeLoadedSave.
 */
#include <memory>

#include "morvanelib/core/random.h"
#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/io/buffercompression.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/safepath.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/net/largefile.h"
#include "morvanelib/net/session.h"
#include "source/app/kovidler.h"
#include "source/common/localisedtext.h"
#include "source/frontend/gamesetup.h"
#include "source/frontend/gamesetuplists.h"
#include "source/frontend/humanitem.h"
#include "source/game/gamestate.h"
#include "source/game/worldload.h"
#include "source/render/graphicalmap.h"

namespace
{

CString Localised(const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

CLogStream LogTransfer(int line)
{
    return CLogStream(__FILE__, line, LOG_MESSAGING_DEBUG);
}

CString ChosenSavePath(const CString& name)
{
    return GetSaveGameFolder() + "/" + name;
}

// The state is read with unit creation off, as the save brings its units.
template <typename TLoad>
bool LoadWithoutUnitCreation(TLoad load)
{
    SetUnitCreationFlag(false);
    const bool loaded = load(GetCurrentGameState());
    SetUnitCreationFlag(true);
    return loaded;
}

// Visits the rows after the first, which is left out as this machine's own; a list with one row
// therefore visits nothing. Rows that are not a CHumanItem are skipped by the cast.
template <typename TVisit>
void ForEachOtherPlayerRow(CGuiListbox* players, TVisit visit)
{
    if (players == nullptr || players->GetRows().GetHead() == nullptr)
        return;
    for (const auto* node = players->GetRows().GetHead()->next; node != nullptr; node = node->next) {
        if (auto* row = dynamic_cast<CHumanItem*>(node->value))
            visit(*row);
    }
}

} // namespace

// The file is read before anything is sent: an unreadable save starts no
// transfer and leaves nothing pending.
void CGameSetup::SendSaveGameToClients()
{
    if (m_chosenSaveName.IsEmpty() || m_transferPending)
        return;
    // Both buffers stay local until reading and packing have succeeded, so a failure leaves the
    // members as they were.
    auto content = std::make_unique<CByteBuffer>();
    auto packed = std::make_unique<CByteBuffer>();
    if (!IsPlainName(m_chosenSaveName) || !ReadSaveBytes(ChosenSavePath(m_chosenSaveName), *content) ||
        !CompressBuffer(*content, *packed)) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Cannot read or pack the saved game " << m_chosenSaveName << "\n";
        AddChatLogText(Localised("COMPRESS_ERROR"));
        return;
    }
    // Left true from an earlier save, this would make LoadSaveOnceSent drop the pending flag
    // without loading the new one.
    m_saveLoaded = false;
    // The fingerprint is of the unpacked bytes and must be taken before the move below, which
    // leaves content null.
    m_saveFingerprint = FingerprintOf(*content);
    m_saveData = std::move(content);
    m_compressedSave = std::move(packed);
    LogTransfer(__LINE__) << "Sending " << m_chosenSaveName << " of " << m_saveFingerprint.size << " bytes, sha256 "
                          << m_saveFingerprint.digest << ", packed to " << m_compressedSave->GetSize() << "\n";
    AddChatLogText(Localised("TRANSERING_SAVE"));
    if (GetSession() != nullptr && GetSession()->IsHost())
        KeepLargeFileServer();
    ForEachOtherPlayerRow(GetPlayerList(), [this](CHumanItem& row) { SendSaveTo(row); });
    // Set even when there is no other row: LoadSaveOnceSent on a host then finds nothing to wait
    // for and loads on its next call.
    m_transferPending = true;
}

// Sends one row the save already packed in m_compressedSave, so several players cost one
// compression. Does nothing unless this machine is the host.
void CGameSetup::SendSaveTo(CHumanItem& row)
{
    if (!m_compressedSave || GetSession() == nullptr || !GetSession()->IsHost())
        return;
    row.SetTransfer(std::make_unique<CTcpFileTransfer>(CID{}, row.GetPlayer().machineId));
    CLargeFileTransfer& transfer = *row.GetTransfer();
    transfer.SetSession(GetSession());
    LabelSaveTransfer(transfer, m_chosenSaveName, m_saveFingerprint);
    transfer.SendBlob(*m_compressedSave);
    ReportTransferError(transfer);
    m_transferPending = true;
}

void CGameSetup::RunTransferStep(CLargeFileTransfer& transfer)
{
    transfer.Update();
    ReportTransferError(transfer);
}

void CGameSetup::ReportTransferError(CLargeFileTransfer& transfer)
{
    if (!transfer.IsOk() && !transfer.TakeFirstReport())
        AddChatLogText(transfer.GetErrorText());
}

// Finds the row by machine id, looking at the first row too. A done report reaches ShowProgress,
// which marks the row's transfer complete; that is what LoadSaveOnceSent waits for.
void CGameSetup::OnProgress(int machineId, float progress, bool done)
{
    CGuiListbox* players = GetPlayerList();
    for (const auto* node = players ? players->GetRows().GetHead() : nullptr; node; node = node->next) {
        if (auto* row = dynamic_cast<CHumanItem*>(node->value); row && row->GetPlayer().machineId == machineId)
            row->ShowProgress(progress, done);
    }
}

// The host no longer waits for the refusing player, who cannot play the
// save: the game starts once he leaves, takes another save or the save is
// set aside.
void CGameSetup::OnTransferRefused(int machineId)
{
    ForEachOtherPlayerRow(GetPlayerList(), [machineId](CHumanItem& row) {
        if (row.GetPlayer().machineId == machineId)
            row.ShowRefusal();
    });
}

bool CGameSetup::HasRefusedSave() const
{
    bool refused = false;
    ForEachOtherPlayerRow(GetPlayerList(), [&refused](CHumanItem& row) { refused |= row.HasRefusedSave(); });
    return refused;
}

// A save of that name and fingerprint here is loaded as it is; the host
// hears at once that this machine has it.
void CGameSetup::OnTransferStarted(CLargeFileTransfer* transfer)
{
    // Takes ownership of the raw pointer; the reset below therefore deletes the transfer, which is
    // why Refuse is called first.
    m_receivingTransfer.reset(transfer);
    m_chosenSaveName = transfer->GetName();
    // The name was chosen by the sender and is about to become part of a path.
    if (!IsPlainName(m_chosenSaveName)) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Refused a saved game named \"" << m_chosenSaveName << "\"\n";
        transfer->Refuse();
        m_receivingTransfer.reset();
        m_chosenSaveName = CString();
        return;
    }
    // From here m_saveFingerprint describes the local file of that name; ReceiveSave compares it
    // again to choose between that file and the received bytes.
    m_saveFingerprint = FingerprintOfFile(ChosenSavePath(m_chosenSaveName));
    if (m_saveFingerprint == GetTransferFingerprint(*transfer)) {
        // Marked complete without its data, so ReceiveSave loads the local file on its next call.
        transfer->MarkComplete();
        transfer->SendChunkReceived();
        AddChatLogText(Localised("LOADING_LOCAL_SAVE"));
    } else {
        AddChatLogText(Localised("TRANSERING_SAVE"));
    }
    m_transferPending = true;
}

// The host loads the save once every player has it.
void CGameSetup::LoadSaveOnceSent()
{
    if (!m_transferPending || m_receivingTransfer || GetSession() == nullptr || !GetSession()->IsHost())
        return;
    bool allReceived = true;
    ForEachOtherPlayerRow(GetPlayerList(), [&](CHumanItem& row) {
        // A row without a transfer, such as one that refused, holds nothing up. A transfer that
        // completes during this step still counts as unfinished until the next call: with one row
        // done and one just finishing, the load waits one call more.
        if (CLargeFileTransfer* transfer = row.GetTransfer(); transfer != nullptr && !transfer->IsComplete()) {
            RunTransferStep(*transfer);
            allReceived = false;
        }
    });
    if (!allReceived)
        return;
    // The save was loaded before this round, as when it was sent again to one row; the host keeps
    // its state and only ends the wait.
    if (m_saveLoaded) {
        m_transferPending = false;
        return;
    }
    LoadChosenSave();
}

void CGameSetup::ReceiveSave()
{
    if (!m_receivingTransfer)
        return;
    CLargeFileTransfer& transfer = *m_receivingTransfer;
    if (!m_transferPending || !transfer.IsComplete()) {
        RunTransferStep(transfer);
        if (transfer.IsRefused()) {
            RefuseSave(transfer);
            m_receivingTransfer.reset();
        }
        return;
    }
    if (GetTransferFingerprint(transfer) == m_saveFingerprint)
        LoadChosenSave();
    else
        LoadReceivedSave(transfer);
    m_receivingTransfer.reset();
    m_saveData.reset();
}

// The game is loaded from the received bytes; storing them is a courtesy
// that may fail.
void CGameSetup::LoadReceivedSave(CLargeFileTransfer& transfer)
{
    m_transferPending = false;
    CByteBuffer content;
    if (!UnpackReceivedSave(transfer, content)) {
        RefuseSave(transfer);
        return;
    }
    LogTransfer(__LINE__) << "Received " << transfer.GetBlob()->GetSize() << " bytes\n";
    const bool loaded = LoadWithoutUnitCreation(
        [&](CCurrentGameState& state) { return state.LoadSaveGame(content, "UNNAMED_SESSION"); });
    // TakeLoadedSave has already written the error to the chat, so Refuse is called directly;
    // RefuseSave would write it twice.
    if (!TakeLoadedSave(loaded)) {
        transfer.Refuse();
        return;
    }
    StoreReceivedSave(content, ChosenSavePath(m_chosenSaveName));
    transfer.SendChunkReceived();
    AddChatLogText(Localised("SAVE_TRANSFER_DONE"));
}

void CGameSetup::RefuseSave(CLargeFileTransfer& transfer)
{
    transfer.Refuse();
    m_transferPending = false;
    AddChatLogText(Localised("COMPRESS_ERROR"));
}

void CGameSetup::LoadChosenSave()
{
    // Cleared before the load, so a file that fails to load is not tried again on the next call.
    m_transferPending = false;
    const CString path = ChosenSavePath(m_chosenSaveName);
    const bool loaded =
        LoadWithoutUnitCreation([&](CCurrentGameState& state) { return state.LoadSaveFile(path); });
    if (!TakeLoadedSave(loaded))
        return;
    if (GetSession() != nullptr && GetSession()->IsHost())
        ReleaseLargeFileServer();
    AddChatLogText(Localised("SAVE_TRANSFER_DONE"));
    AddChatLogText(Localised("SAVE_LOADED"));
    if (GetGameMode() != 0)
        return;
    CGuiListbox* saves = FindList("save_games", "save_games_list");
    for (const auto* node = saves ? saves->GetRows().GetHead() : nullptr; node; node = node->next) {
        if (auto* row = dynamic_cast<CSavegameItem*>(node->value); row && row->GetFileName() == m_chosenSaveName)
            row->Select();
    }
}

void CGameSetup::OnGameReset(bool clearPlayers)
{
    ResetGameToScenario(clearPlayers);
    m_saveData.reset();
    m_compressedSave.reset();
    if (GetSession() != nullptr && GetSession()->IsHost())
        ReleaseLargeFileServer();
    // With the name and the packed bytes gone, SendSaveGameToClients and SendSaveTo do nothing
    // until a save is chosen and packed again.
    m_chosenSaveName = CString();
    m_saveFingerprint = CSaveFingerprint();
    ForEachOtherPlayerRow(GetPlayerList(), [](CHumanItem& row) { row.ClearRefusal(); });
    ShowMapColours();
    AddChatLogText(Localised("REVERT_SAVE_CAL"));
}

void CGameSetup::ShowMapColours() const
{
    const CKovIdler* idler = GetCurrentIdler();
    if (CGraphicalMap* map = idler ? idler->GetGraphicalMap() : nullptr) {
        map->SetPoliticalColors();
        map->ApplyMapModeColors();
    }
}

bool CGameSetup::TakeLoadedSave(bool loaded)
{
    if (!loaded) {
        AddChatLogText(Localised("COMPRESS_ERROR"));
        return false;
    }
    m_saveLoaded = true;
    LoadOptionsFromPlayer();
    ShowMapColours();
    return true;
}
