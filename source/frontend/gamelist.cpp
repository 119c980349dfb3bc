/*
 * Lists the lobby's games and joins the one the player selects. RefreshGames empties the list and
 * posts a request; the games come in through OnGameList, which rebuilds the rows from copies.
 * Selecting a row leads to OnChoiceChanged, which fills the info window, and the join button hands
 * the selected row's game to the screen. The windows and the list box can be missing, so they are
 * tested for null before a call on them.
 */
#include "source/frontend/gamelist.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/lobby/channelmessages.h"
#include "source/app/kovgui.h"
#include "source/common/localisedtext.h"
#include "source/frontend/frontendview.h"
#include "source/frontend/metaserverinterface.h"

namespace
{

constexpr int kGameListRequest = 2;

// A game without a name shows as "...", so that its row still has a visible label.
CString GameName(const CMetaserverGame& game)
{
    return game.name.IsEmpty() ? CString("...") : CutLobbyText(game.name, kLobbyShownNameLength);
}

bool IsListed(const CMetaserverGame& game)
{
    return game.status == kGameStatusNew || game.status == kGameStatusPublicSavedLobby;
}

} // namespace

// The base is built before m_game, so both names are read from the game before the move empties
// the pointer. The game must not be null.
CGameSelectionOption::CGameSelectionOption(CGui* gui, std::unique_ptr<CMetaserverGame> game)
    : CCheckedLobbyRow(gui, GameName(*game), GameName(*game)), m_game(std::move(game))
{
}

CGameList::CGameList(CMetaserverInterface& screen, CSession* session, CKovGui& gui,
                     const CMetaserverLoginInfo& login, bool test)
    : CGameHandlerInterface(kID), m_screen(screen), m_session(session), m_gui(gui), m_login(login), m_test(test),
      m_refreshGlue(this, &CGameList::RefreshGames), m_joinGlue(this, &CGameList::JoinSelectedGame)
{
    m_window = gui.CreateWindow("GameListActionWindow");
    BindButtons(m_window, {{"RefreshButton", &m_refreshGlue}, {"JoinButton", &m_joinGlue}});
    // The list box is looked up in m_window, so it must not be used once that window is released.
    m_games = m_window ? m_window->GetListbox("ChannelListing") : nullptr;
    if (m_games != nullptr) {
        m_games->AddObserver(this);
        m_games->SetSingleChoice(true);
        m_games->Hide();
    }
    m_infoWindow = gui.CreateWindow("GamesInfowindow");
    SetInfo(CString(), CString());
}

CGameList::~CGameList()
{
    // Observing ends before DeleteAll, so that emptying the list cannot call back into an object
    // being destroyed. The list is emptied while its window is still held; that window goes last.
    if (m_games != nullptr)
        m_games->RemoveObserver(this);
    if (m_infoWindow != nullptr) {
        m_infoWindow->Hide();
        m_infoWindow->ReleaseWindow();
    }
    if (m_games != nullptr)
        m_games->DeleteAll();
    UnbindButtons(m_window, {{"RefreshButton", &m_refreshGlue}, {"JoinButton", &m_joinGlue}});
    if (m_window != nullptr) {
        m_window->Hide();
        m_window->ReleaseWindow();
    }
}

void CGameList::SetInfo(const CString& creator, const CString& date)
{
    if (CInstantTextBox* info = m_infoWindow ? m_infoWindow->GetInstantTextBox("GameInfoBox") : nullptr)
        info->SetText(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "METASERVER_GAME_INFO",
                                       {{"CREATOR", creator}, {"DATE", date}}));
}

void CGameList::ShowGames()
{
    if (m_window != nullptr)
        m_window->Show();
    if (m_games != nullptr)
        m_games->Show();
    if (m_infoWindow != nullptr)
        m_infoWindow->Show();
}

void CGameList::HideGames()
{
    if (m_infoWindow != nullptr)
        m_infoWindow->Hide();
    if (m_window != nullptr)
        m_window->Hide();
    if (m_games != nullptr)
        m_games->Hide();
}

void CGameList::RefreshGames()
{
    // The rows go at once, so an old game cannot be joined while the answer is awaited. In test
    // mode no request is posted and the list stays empty.
    if (m_games != nullptr)
        m_games->DeleteAll();
    if (!m_test)
        PostLobbyRequest(m_session, m_login,
                         std::make_unique<CMetaserverListRequest>(kGameListRequest, m_login.user, CString()));
}

void CGameList::OnGameList(const std::vector<CMetaserverGame*>& games)
{
    if (m_games == nullptr)
        return;
    m_games->DeleteAll();
    for (const CMetaserverGame* game : games) {
        // Each row gets its own copy, so the received games need not outlive this call.
        if (IsListed(*game))
            m_games->AddItem(new CGameSelectionOption(&m_gui, std::make_unique<CMetaserverGame>(*game)), false);
    }
    m_games->Layout();
}

void CGameList::OnChoiceChanged(TChoice<CStandardlistboxItem>* choice)
{
    // With nothing selected, the info of the last selected game stays in place.
    if (choice == nullptr || choice->GetSelected().IsEmpty())
        return;
    if (const auto* row = dynamic_cast<const CGameSelectionOption*>(choice->GetSelected().GetHead()->value)) {
        const CMetaserverGame& game = row->GetGame();
        SetInfo(CutLobbyText(game.creator, kLobbyShownNameLength), FormatDateTime(game.creationTime));
    }
}

void CGameList::JoinSelectedGame()
{
    // Test mode passes null whatever is selected, so JoinGame has to cope with null.
    if (m_test) {
        m_screen.JoinGame(nullptr);
        return;
    }
    if (m_games == nullptr || m_games->GetSelected().IsEmpty())
        return;
    // The pointer leads into the row's own copy and is good only until the rows are next deleted,
    // as a refresh does.
    if (const auto* row = dynamic_cast<const CGameSelectionOption*>(m_games->GetSelected().GetHead()->value))
        m_screen.JoinGame(&row->GetGame());
}
