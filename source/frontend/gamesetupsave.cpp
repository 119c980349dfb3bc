#include "morvanelib/core/exception.h"
#include "morvanelib/core/random.h"
#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/discfile.h"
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
#include "source/render/graphicalmap.h"

namespace
{

CString Localised(const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

CString ChosenSavePath(const CString& name)
{
    return GetSaveGameFolder() + "/" + name;
}

bool IsReadable(const CString& path)
{
    try {
        CByteBuffer content;
        CDiscFile file(path, 0, false);
        return file.ReadIntoBuffer(content);
    } catch (const CFileException&) {
        return false;
    }
}

} // namespace

// Sending to joined players is not built yet: a host with other players
// keeps its own game and says so in the log.
void CGameSetup::SendSaveGameToClients()
{
    if (m_chosenSaveName.IsEmpty() || m_transferPending)
        return;
    if (!IsPlainName(m_chosenSaveName) || !IsReadable(ChosenSavePath(m_chosenSaveName))) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Cannot read the saved game " << m_chosenSaveName << "\n";
        AddChatLogText(Localised("COMPRESS_ERROR"));
        return;
    }
    CGuiListbox* players = GetPlayerList();
    if (players != nullptr && players->GetRowCount() > 1) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Saved games are not sent to joined players yet.\n";
        return;
    }
    m_transferPending = true;
}

void CGameSetup::LoadSaveOnceSent()
{
    if (!m_transferPending || GetSession() == nullptr || !GetSession()->IsHost())
        return;
    CGuiListbox* players = GetPlayerList();
    for (const auto* node = players ? players->GetRows().GetHead() : nullptr; node; node = node->next) {
        const auto* row = dynamic_cast<const CHumanItem*>(node->value);
        if (row != nullptr && row->GetTransfer() != nullptr && !row->GetTransfer()->IsComplete())
            return;
    }
    LoadChosenSave();
}

void CGameSetup::LoadChosenSave()
{
    m_transferPending = false;
    CCurrentGameState& state = GetCurrentGameState();
    SetUnitCreationFlag(false);
    const bool loaded = state.LoadSaveFile(ChosenSavePath(m_chosenSaveName));
    SetUnitCreationFlag(true);
    if (!loaded) {
        AddChatLogText(Localised("COMPRESS_ERROR"));
        return;
    }
    LoadOptionsFromPlayer();
    AddChatLogText(Localised("SAVE_TRANSFER_DONE"));
    AddChatLogText(Localised("SAVE_LOADED"));
    const CKovIdler* idler = GetCurrentIdler();
    if (CGraphicalMap* map = idler ? idler->GetGraphicalMap() : nullptr) {
        map->SetPoliticalColors();
        map->ApplyMapModeColors();
    }
    if (GetGameMode() != 0)
        return;
    CGuiListbox* saves = FindList("save_games", "save_games_list");
    for (const auto* node = saves ? saves->GetRows().GetHead() : nullptr; node; node = node->next) {
        if (auto* row = dynamic_cast<CSavegameItem*>(node->value); row && row->GetFileName() == m_chosenSaveName)
            row->Select();
    }
}
