/*
 * Keeps the multiplayer list in step with the players who come, go and choose nations, and handles
 * kicking, banning, the chat line and the test whether the game can start. Rows are found by
 * machine id, or by the clicked button, since all rows share the same kick and ban glues.
 * RemovePlayer does not touch the list: it drops the machine and posts commands, and the row goes
 * when OnPlayerDisconnected is called. The local player's nation is likewise taken over only in
 * OnPlayerCountryChanged.
 */
#include <memory>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/net/session.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "source/app/kovapplication.h"
#include "source/app/kovgui.h"
#include "source/config/settings.h"
#include "source/country/chatbuffer.h"
#include "source/country/country.h"
#include "source/frontend/frontend.h"
#include "source/frontend/gamesetup.h"
#include "source/frontend/humanitem.h"
#include "source/game/gamestate.h"
#include "source/game/playercommands.h"

namespace
{

// The cast matters where char is signed: 0xA7 is 167 as an int but -89 as such a char, and
// comparing a character with 167 would then never match.
const char kColourCode = static_cast<char>(0xA7);

CString RenderedWithName(const char* key, const CString& name)
{
    CInternationalizedText text = GetText(CSourceLocation(__FILE__, __LINE__), key);
    text.AddString("NAME", name);
    return text.GetString(GetSettings()->GetGuiBlock());
}

// A player types no colour codes: the log's colours are the game's.
CString WithoutColourCodes(const CString& text)
{
    // Only the marker itself is dropped; the character after it stays in the text as an ordinary
    // letter.
    CString plain;
    for (int index = 0; index < text.GetLength(); ++index) {
        if (text.GetAt(index) != kColourCode)
            plain += CString::FromChar(text.GetAt(index));
    }
    return plain;
}

// The visitor returns true to stop the walk and false to go on. It must not remove the row it is
// given, because the loop still reads that row's node; callers remember the row and act
// afterwards.
template <typename TVisit>
void ForEachHumanRow(CGuiListbox* list, TVisit visit)
{
    if (list == nullptr)
        return;
    for (const auto* node = list->GetRows().GetHead(); node != nullptr; node = node->next) {
        if (auto* row = dynamic_cast<CHumanItem*>(node->value); row != nullptr && visit(*row))
            return;
    }
}

} // namespace

CGuiListbox* CGameSetup::GetPlayerList() const
{
    return FindList("multiplayer", "multiplayer_list");
}

// Only the host sees kick and ban buttons, and never on its own row.
void CGameSetup::OnPlayerConnected(const CPlayer& player)
{
    CGuiListbox* list = GetPlayerList();
    CKovGui* gui = GetGui();
    if (list == nullptr || gui == nullptr)
        return;
    const bool plainRow = GetGameMode() == 2 || player.machineId == m_localPlayer.machineId;
    auto* row = new CHumanItem(gui, CString(plainRow ? "multiplayer_entry" : "multiplayer_entry_server"), player,
                               nullptr);
    // Only the layout for the host's view of other players has these buttons, so there is nothing
    // to bind on a plain row.
    if (!plainRow) {
        BindButton(row->GetWindow(), "button_kick", &m_kickGlue);
        BindButton(row->GetWindow(), "button_ban", &m_banGlue);
    }
    list->AddItem(row, true);
    // A player may join while the screen is hidden; the new row must then not appear on its own.
    if (m_window == nullptr || !m_window->IsVisible())
        row->GetWindow()->Hide();
    // A player who joins after a save was taken up gets it now. This comes after the row is made,
    // since the sending works on the row; this machine's own row needs no copy.
    if (m_saveData && player.machineId != m_localPlayer.machineId)
        SendSaveTo(*row);
    ShowPlayerCount();
    AddChatLogText(RenderedWithName("PLR_CONNECT", player.name));
}

void CGameSetup::OnPlayerDisconnected(const CPlayer& player)
{
    CGuiListbox* list = GetPlayerList();
    CHumanItem* found = nullptr;
    ForEachHumanRow(list, [&](CHumanItem& row) {
        // Overwritten for each row until one matches, so it ends as null when no row has this id;
        // the count and the log then stay unchanged.
        found = row.GetPlayer().machineId == player.machineId ? &row : nullptr;
        return found != nullptr;
    });
    if (found == nullptr)
        return;
    // The glues belong to the screen and are shared with other rows, so they are detached from
    // this row's buttons before it is deleted.
    UnbindButton(found->GetWindow(), "button_kick", &m_kickGlue);
    UnbindButton(found->GetWindow(), "button_ban", &m_banGlue);
    // Taken out of the list before the delete, so that the list never holds a pointer to a freed
    // row.
    list->RemoveItem(found, true);
    delete found;
    ShowPlayerCount();
    AddChatLogText(RenderedWithName("PLR_DISC", player.name));
}

void CGameSetup::OnPlayerCountryChanged(const CPlayer& player)
{
    ForEachHumanRow(GetPlayerList(), [&](CHumanItem& row) {
        if (row.GetPlayer().machineId == player.machineId)
            row.ShowNation(player.tag);
        return false;
    });
    if (player.machineId == m_localPlayer.machineId) {
        m_localPlayer.tag = player.tag;
        m_shownNation = player.tag;
    }
}

void CGameSetup::ShowPlayerCount()
{
    CGuiListbox* list = GetPlayerList();
    CFixedWindow* panel = m_window ? dynamic_cast<CFixedWindow*>(m_window->GetWindow("multiplayer")) : nullptr;
    CInstantTextBox* count = panel ? panel->GetInstantTextBox("num_players") : nullptr;
    if (list == nullptr || count == nullptr)
        return;
    CInternationalizedText text = GetText(CSourceLocation(__FILE__, __LINE__), "FE_NUM_PLAYERS");
    // Counts rows, this machine's own included: a host with two joined players shows 3.
    text.AddInt("NUM", list->GetRowCount());
    count->SetText(text.GetString(GetSettings()->GetGuiBlock()));
}

CHumanItem* CGameSetup::FindRowOfButton(CButton* button, const char* name) const
{
    CHumanItem* found = nullptr;
    ForEachHumanRow(GetPlayerList(), [&](CHumanItem& row) {
        // Plain rows may have no such button, and without the null test a null button would match
        // the first of them.
        found = button != nullptr && row.GetButton(name) == button ? &row : nullptr;
        return found != nullptr;
    });
    return found;
}

void CGameSetup::OnKickClicked(CButton* button)
{
    // Works on a copy, so the name and id stay valid even if the row is deleted while the player
    // is being removed.
    if (CHumanItem* row = FindRowOfButton(button, "button_kick"))
        KickPlayer(CPlayer(row->GetPlayer()));
}

void CGameSetup::OnBanClicked(CButton* button)
{
    if (CHumanItem* row = FindRowOfButton(button, "button_ban"))
        BanPlayer(CPlayer(row->GetPlayer()));
}

void CGameSetup::KickPlayer(const CPlayer& player)
{
    RemovePlayer(player, "PLAYER_KICKED");
}

void CGameSetup::BanPlayer(const CPlayer& player)
{
    CSession* session = GetSession();
    // Has to precede RemovePlayer, so that the ban already stands when the machine is dropped. The
    // conditions are those of RemovePlayer, which tests them again for itself.
    if (session != nullptr && session->IsHost() && player.machineId != session->GetMachineId())
        session->BanMachine(player.machineId);
    RemovePlayer(player, "PLAYER_BANNED");
}

// Only the host removes players, and never its own.
void CGameSetup::RemovePlayer(const CPlayer& player, const char* messageKey)
{
    CSession* session = GetSession();
    if (session == nullptr || !session->IsHost() || player.machineId == session->GetMachineId())
        return;
    session->KickMachine(player.machineId);
    // The kick above concerns the connection; this command and the chat notice after it are what
    // the other machines get to hear.
    Post(new CAddPlayer(player.name, player.machineId, false));
    Post(new CChatMessageCommand(std::make_unique<CSystemMessage>(RenderedWithName(messageKey, player.name)),
                                 m_chatBuffer.get()));
}

bool CGameSetup::AllPlayersReady() const
{
    const CList<CPlayer>& players = GetCurrentGameState().GetPlayers();
    // An empty list has to be refused here, as the loop below would find nothing wrong with it and
    // report ready.
    if (m_transferPending || players.IsEmpty() || HasRefusedSave())
        return false;
    for (const auto* node = players.GetHead(); node != nullptr; node = node->next) {
        // Index 0 stands for no nation and is not looked up. With tags of index 12, 0 and 7 the
        // second player already makes the answer false.
        const CCountry* country = node->value.tag.GetIndex() != 0 ? node->value.tag.GetCountry() : nullptr;
        if (country == nullptr || country->GetNumberOfOwnedProvinces() < 1)
            return false;
    }
    return true;
}

void CGameSetup::OnSinglePlayerShieldClicked()
{
    LookAtCapitalOf(m_localPlayer.tag);
}

void CGameSetup::OnChatEntered()
{
    CEditBox* edit = m_window ? m_window->GetEditBox("lobby_chat_edit") : nullptr;
    if (edit == nullptr)
        return;
    // The codes are removed before the test for blanks, so a line of nothing but codes and spaces
    // is not sent. The text goes out untrimmed, and a refused line stays in the edit box.
    const CString typed = WithoutColourCodes(edit->GetText());
    if (typed.Trim().IsEmpty())
        return;
    Post(new CChatMessageCommand(std::make_unique<CStandardChatMessage>(typed, m_localPlayer.name),
                                 m_chatBuffer.get()));
    edit->SetText(CString());
}

void CGameSetup::ResetToInitialSession()
{
    CSession* session = GetSession();
    // A session already of that name is kept, as replacing it would disconnect it for nothing;
    // with no session at all, none is made.
    if (session != nullptr && session->GetNameString() != "InitialSession")
        ReplaceSession("InitialSession");
}
