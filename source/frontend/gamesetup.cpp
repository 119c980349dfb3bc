/*
 * Runs the screen on which a game is set up, alone or with others: bookmark, nation, options,
 * saved games and chat. Choices of date and nation are posted to the session as commands instead
 * of being written to the game state here; Update then compares that state with what is shown and
 * refreshes the labels and the nation panel. Shortcut shields and their tags are kept in two lists
 * matched by position. The glues are members observing widgets in windows that can be replaced, so
 * binding and unbinding must stay in pairs around each release of a window.
 */
#include "source/frontend/gamesetup.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/scrollbar.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/gui/textlayout.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/net/session.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/platform/timer.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "source/app/bookmarklist.h"
#include "source/app/kovapplication.h"
#include "source/app/kovgui.h"
#include "source/common/localisedtext.h"
#include "source/config/defines.h"
#include "source/config/settings.h"
#include "source/country/chatbuffer.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/faction.h"
#include "source/economy/government.h"
#include "source/economy/governmentposition.h"
#include "source/economy/minister.h"
#include "source/frontend/chatlogrows.h"
#include "source/frontend/frontend.h"
#include "source/frontend/gamesetuplists.h"
#include "source/frontend/humanitem.h"
#include "source/frontend/shortcutshields.h"
#include "source/game/gamestate.h"
#include "source/game/playercommands.h"
#include "source/game/setupcommands.h"
#include "source/map/province.h"
#include "source/views/skinsprite.h"

namespace
{

const CString kLayoutFile("interface/gamesetup.gui");
const CString kOptionsFile("interface/options.gui");
// Starts a colour code inside a text; the letter after it picks the colour. The cast is needed
// because 0xA7 lies outside the range of a signed char.
const char kColourCode = static_cast<char>(0xA7);

// The source location passed on is that of this helper, not of its caller.
CString Localised(const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

// Gives null for a missing window, and also for a child that is not a fixed window. SetText
// accepts that null, so the two can be nested without a test between them.
CFixedWindow* SubWindow(CFixedWindow* window, const char* name)
{
    return window ? dynamic_cast<CFixedWindow*>(window->GetWindow(name)) : nullptr;
}

void SetText(CFixedWindow* window, const char* name, const CString& text)
{
    if (CInstantTextBox* box = window ? window->GetInstantTextBox(name) : nullptr)
        box->SetText(text);
}

void ShowCountryOn(TButton* button, const CCountryTag& tag)
{
    if (CGraphicalObject* object = button ? button->GetGraphicalObject() : nullptr)
        object->SetCountry(tag.GetIndex());
}

// For "Peace" the result is the code byte, Y, Peace, the code byte and W, so the Y colour ends
// with the text and does not run into what follows.
CString ColouredLine(const CString& text)
{
    return CString::FromChar(kColourCode) + "Y" + text + CString::FromChar(kColourCode) + "W";
}

} // namespace

// The screen is found by the fixed id of the lobby interface. The result is null when the object
// found is not a CGameSetup, so callers must test it.
CGameSetup* FindGameSetup()
{
    return dynamic_cast<CGameSetup*>(LookupPersistentObject(CLobbyInterface::kID));
}

// In the glues, the position of the method among the null arguments decides which event calls it.
// When adding a handler, count the slots, since a method in the wrong slot still compiles if its
// signature fits.
CGameSetup::CGameSetup(CFrontEnd* frontEnd, CFixedWindow* window)
    : CFrontEndView(frontEnd),
      CLobbyInterface(CLobbyInterface::kID),
      CReloadableInterface(kLayoutFile),
      m_backGlue(this, &CGameSetup::OnBackClicked),
      m_playGlue(this, &CGameSetup::OnPlayClicked),
      m_kickGlue(this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CGameSetup::OnKickClicked),
      m_banGlue(this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CGameSetup::OnBanClicked),
      m_singlePlayerShieldGlue(this, &CGameSetup::OnSinglePlayerShieldClicked),
      m_chatEntryGlue(this, nullptr, nullptr, &CGameSetup::OnChatEntered),
      m_shortcutGlue(this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CGameSetup::OnShortcutShieldClicked),
      m_chatGlue(this, &CGameSetup::AddChatLogLine),
      m_newGameTabGlue(this, &CGameSetup::ShowNewGameTab),
      m_savedGameTabGlue(this, &CGameSetup::ShowSavedGamesTab),
      m_saveCheckGlue(this, nullptr, nullptr, nullptr, &CGameSetup::OnSaveGameChecked),
      m_difficultyPreviousGlue(this, &CGameSetup::OnDifficultyPrevious),
      m_difficultyNextGlue(this, &CGameSetup::OnDifficultyNext),
      m_areaNextGlue(this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CGameSetup::OnAreaNext),
      m_areaPreviousGlue(this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CGameSetup::OnAreaPrevious),
      m_difficulty(MakeDifficultyOption()),
      m_areas(MakeSetupAreas()),
      m_shownNation(kNullCountryTag)
{
    m_window = window;
    if (CSystemInterface* system = GetSystemInterface())
        m_keepAliveTimer = system->CreateTimer();
    // The layout file is registered through the base class, but the options file needs this second
    // registration, which the destructor takes back.
    RegisterReloadable(kOptionsFile, this);
    const CString name = frontEnd ? frontEnd->GetSelectedSession().playerName : CString();
    // The machine id is what later picks this player out of the game state's list; the name plays
    // no part in that match.
    m_localPlayer = CPlayer(name, GetLocalMachineId());
    std::unique_ptr<CTextLayout> layout = GetGui() ? GetGui()->CreateTextLayout() : nullptr;
    m_chatBuffer = std::make_unique<CChatBuffer>(std::move(layout), kInGameChatBufferId);
    m_chatBuffer->AddObserver(&m_chatGlue);
    m_chatBuffer->SetLineLimit(kChatLineLimit);
    BindScreenWindow();
    if (const CDefines* defines = GetDefines()) {
        m_earliestDate = defines->GetStartDate();
        m_latestDate = defines->GetEndDate();
    }
    CreateOptionWindow();
    m_difficulty.SetIndex(GetCurrentGameState().GetGamePlaySettings().GetDifficulty());
    // An area and its automation flag share the same number, so the index serves for both. The
    // military area is left out and keeps the index it was made with.
    for (int area = 0; area < kAreaCount; ++area) {
        if (area != kMilitaryArea)
            m_areas[area].option.SetIndex(m_localPlayer.GetAutomationFlag(area));
    }
    OnGamePlayOptionsChanged();
}

// The glues are members, so they are taken off the widgets here, before the members are destroyed.
// The screen window came from outside and is only unbound, while the option window and the shields
// were created by this class and are released.
CGameSetup::~CGameSetup()
{
    RemoveSessionObserver();
    ClearShortcuts();
    ReleaseOptionWindow();
    UnbindScreenWindow();
    if (m_chatBuffer)
        m_chatBuffer->RemoveObserver(&m_chatGlue);
    UnregisterReloadable(kOptionsFile, this);
}

CKovGui* CGameSetup::GetGui() const
{
    return m_frontEnd ? m_frontEnd->GetGui() : nullptr;
}

CSession* CGameSetup::GetSession()
{
    // The session is asked of the current idler, not of m_frontEnd. The result is null without an
    // idler and also when the idler has no session, so callers test it.
    CKovIdler* idler = GetCurrentIdler();
    return idler ? idler->GetSession() : nullptr;
}

// Callers pass a newly made command and must not touch it afterwards. Without a session it is
// deleted here and the choice is dropped without any message.
void CGameSetup::Post(CCommand* command) const
{
    CKovIdler* idler = GetCurrentIdler();
    if (idler != nullptr && idler->GetSession() != nullptr)
        idler->GetSession()->PostCommand(command);
    else
        delete command;
}

// Whatever is bound here must also be in UnbindScreenWindow under the same name and glue;
// otherwise a widget keeps pointing to a glue after this object is gone.
void CGameSetup::BindScreenWindow()
{
    if (m_window == nullptr)
        return;
    BindButtons(m_window, {{"back_button", &m_backGlue},
                           {"play_button", &m_playGlue},
                           {"savedgame_tab", &m_savedGameTabGlue},
                           {"newgame_tab", &m_newGameTabGlue}});
    BindButton(SubWindow(m_window, "singleplayer"), "player_shield", &m_singlePlayerShieldGlue);
    if (CEditBox* edit = m_window->GetEditBox("lobby_chat_edit"))
        edit->AddObserver(&m_chatEntryGlue);
}

void CGameSetup::UnbindScreenWindow()
{
    UnbindButtons(m_window, {{"back_button", &m_backGlue},
                             {"play_button", &m_playGlue},
                             {"savedgame_tab", &m_savedGameTabGlue},
                             {"newgame_tab", &m_newGameTabGlue}});
    UnbindButton(SubWindow(m_window, "singleplayer"), "player_shield", &m_singlePlayerShieldGlue);
    if (CEditBox* edit = m_window ? m_window->GetEditBox("lobby_chat_edit") : nullptr)
        edit->RemoveObserver(&m_chatEntryGlue);
}

void CGameSetup::CreateOptionWindow()
{
    if (CKovGui* gui = GetGui())
        m_optionWindow = gui->CreateWindow("option_window");
    BindOptionButtons();
}

void CGameSetup::ReleaseOptionWindow()
{
    // This makes a second call harmless: the pointer is cleared at the end, so the window is
    // released just once.
    if (m_optionWindow == nullptr)
        return;
    // "difficulty_" is 11 characters long, so name[11] is the first letter after the underscore: p
    // for "difficulty_prev" and n for "difficulty_next".
    for (const char* name : {"difficulty_prev", "difficulty_next"})
        UnbindButton(m_optionWindow, name, name[11] == 'p' ? &m_difficultyPreviousGlue : &m_difficultyNextGlue);
    for (CSetupOptionArea& area : m_areas) {
        if (area.next)
            area.next->RemoveObserver(&m_areaNextGlue);
        if (area.previous)
            area.previous->RemoveObserver(&m_areaPreviousGlue);
        // These buttons go with the window released below, so the pointers must not survive it.
        area.next = area.previous = nullptr;
    }
    m_optionWindow->Hide();
    m_optionWindow->ReleaseWindow();
    m_optionWindow = nullptr;
}

// Swaps in newly created windows after a layout file has changed. The old widgets must still exist
// while the screen is hidden and the glues are taken off, so both steps come before the release.
// After that the new widgets start blank, and options, checksum, year and chat box have to be
// filled in again.
bool CGameSetup::ReloadLayout()
{
    Hide();
    UnbindScreenWindow();
    CKovGui* gui = GetGui();
    if (m_window) {
        m_window->Hide();
        m_window->ReleaseWindow();
    }
    m_window = gui ? gui->CreateWindow("lobby") : nullptr;
    BindScreenWindow();
    ReleaseOptionWindow();
    CreateOptionWindow();
    LoadOptionsFromPlayer();
    m_title = CString();
    ShowChecksum();
    UpdateYearLabel();
    if (m_window)
        m_window->Show();
    ShowChatEdit();
    // The front end is given the new window because the one it was using has just been released.
    if (m_frontEnd)
        m_frontEnd->SetLobbyWindow(m_window);
    return true;
}

void CGameSetup::ShowChecksum()
{
    CKovApplication* application = m_frontEnd ? &m_frontEnd->GetKovApplication() : nullptr;
    if (application)
        SetText(SubWindow(m_window, "multiplayer"), "checksum", application->GetVersion().ToString());
}

// The chat is for players of other machines: hidden in single player.
void CGameSetup::ShowChatEdit()
{
    CEditBox* edit = m_window ? m_window->GetEditBox("lobby_chat_edit") : nullptr;
    if (edit == nullptr)
        return;
    if (GetGameMode() == 0)
        edit->Hide();
    else
        edit->Show();
}

void CGameSetup::Activate()
{
    m_title = CString();
    ShowChecksum();
    UpdateYearLabel();
    // Single player works through a session too, since Post sends the choices of date and nation
    // there.
    if (GetGameMode() == 0 && GetSession() != nullptr)
        GetSession()->Connect(0);
    ShowChatEdit();
    // The selected session's name can have changed since the constructor read it, so the local
    // player is built anew at each activation, before its options are loaded.
    const CString name = m_frontEnd ? m_frontEnd->GetSelectedSession().playerName : m_localPlayer.name;
    m_localPlayer = CPlayer(name, GetLocalMachineId());
    LoadOptionsFromPlayer();
    if (GetLobbySession() != nullptr)
        RestartKeepAliveTimer();
    OnConnected();
}

void CGameSetup::Show()
{
    if (m_frontEnd)
        m_frontEnd->HideRootWindow();
    if (m_window)
        m_window->Show();
    ShowChatEdit();
    if (CGuiListbox* chat = m_window ? m_window->GetListbox("chatlog") : nullptr)
        chat->ScrollToEnd();
    ShowNewGameTab();
    if (TButton* tab = m_window ? m_window->GetButton("savedgame_tab") : nullptr) {
        // A player who joins (mode 2) cannot open the saved games, just as Reset disables the
        // bookmark buttons in that mode.
        if (GetGameMode() == 2)
            tab->Disable();
        else
            tab->Enable();
    }
    if (m_optionWindow)
        m_optionWindow->Show();
}

void CGameSetup::Hide()
{
    if (m_window)
        m_window->Hide();
    if (m_optionWindow)
        m_optionWindow->Hide();
    if (m_frontEnd)
        m_frontEnd->ReturnFromLobby();
    // The shields are created on the gui and not inside m_window, so hiding the window does not
    // hide them. They stay in the list until ClearShortcuts releases them.
    for (auto* node = m_shortcutButtons.GetHead(); node; node = node->next)
        node->value->Hide();
}

void CGameSetup::Update()
{
    CCurrentGameState& state = GetCurrentGameState();
    // The last date shown is remembered, so the label is rebuilt only when the date differs and
    // not each frame.
    if (!(state.GetDate() == m_shownDate)) {
        m_shownDate = state.GetDate();
        UpdateYearLabel();
    }
    KeepLobbyAlive();
    LoadSaveOnceSent();
    ReceiveSave();
    // The flag is read into a variable first because it must be cleared in any case. Placed
    // directly after the || it would be skipped whenever m_nationPanelDirty is set, and the next
    // frame would refresh the panel again.
    const bool playersChanged = state.TestAndClearPlayersChanged();
    if (m_nationPanelDirty || playersChanged) {
        m_nationPanelDirty = false;
        RefreshNationPanel();
    }
    UpdatePlayButton();
}

// Only entries with this machine's id matter. If the player list holds none, the panel is left as
// it was.
void CGameSetup::RefreshNationPanel()
{
    CFixedWindow* panel = SubWindow(m_window, "singleplayer");
    if (panel == nullptr)
        return;
    for (const auto* node = GetCurrentGameState().GetPlayers().GetHead(); node; node = node->next) {
        const CPlayer& player = node->value;
        if (player.machineId != m_localPlayer.machineId)
            continue;
        if (!player.tag.IsNull() && player.tag.GetCountry() != nullptr) {
            ShowNation(*panel, player.tag);
        } else {
            // Without a nation the panel is hidden and its texts emptied, so that the nation
            // chosen before does not linger.
            panel->Hide();
            SetText(panel, "selected_nation_label", CString());
            SetText(panel, "selected_fog", CString());
        }
    }
}

// The tag must have a country, as it is dereferenced without a test; RefreshNationPanel checks
// that before the call. The panel is reused from one nation to the next, so a missing government
// or head of state writes an empty text over the old one.
void CGameSetup::ShowNation(CFixedWindow& panel, const CCountryTag& tag)
{
    const CCountry& country = *tag.GetCountry();
    ShowCountryOn(panel.GetButton("player_shield"), tag);
    SetText(&panel, "selected_nation_label", tag.GetName());
    SetText(&panel, "selected_fog", country.GetGovernment() ? country.GetGovernment()->GetName() : CString());
    if (CIcon* faction = panel.GetIcon("icon_factions")) {
        if (country.GetFaction() && country.GetFaction()->IsValid()) {
            // An earlier nation without a faction may have forced the icon hidden, and that has to
            // be lifted before the new state can be seen.
            faction->ReleaseForceHide();
            faction->SetState(country.GetFaction()->GetIcon());
        } else {
            faction->ForceHide();
        }
    }
    const CGovernmentPosition* head = GetGovernmentPositionDataBase().GetByName("head_of_state");
    const CMinister* minister = head ? country.GetMinister(*head) : nullptr;
    SetText(&panel, "head_of_state", minister ? minister->GetName() : CString());
    if (minister != nullptr)
        ApplySkin(panel.GetIcon("photo_head_of_state"), "gfx/pictures/portraits/" + minister->GetPicture() + ".tga",
                  "GFX_empty_position", true);
    // The list is rebuilt from nothing on each call. Each relation with a war adds one entry, so
    // two such relations give two entries even if both refer to the same war; the label below only
    // asks whether there are any.
    m_wars.RemoveAll();
    const CArray<CDiplomacyStatus*>& relations = country.GetDiplomacy();
    for (int index = 0; index < relations.GetSize(); ++index) {
        if (const CDiplomacyStatus* status = relations.GetAt(index); status && status->HasWar())
            m_wars.AddTail(status->GetWar());
    }
    SetText(&panel, "wars_label", Localised(m_wars.IsEmpty() ? "ATPEACE" : "ATWAR"));
    panel.Show();
}

void CGameSetup::ChooseNation(const CCountryTag& tag)
{
    CCurrentGameState& state = GetCurrentGameState();
    // The command carries the wanted tag, the tag the local player holds now and the machine id.
    // Nothing on the panel changes here; Update redraws it once the game state reports changed
    // players.
    Post(new CSetCountryControllerCommand(tag, state.GetLocalPlayer().tag, GetLocalMachineId()));
}

void CGameSetup::OnProvinceClicked(CProvince* province)
{
    // A province without an owner offers no nation to play, so the click does nothing and makes no
    // sound.
    if (province == nullptr || province->GetOwner().IsNull())
        return;
    ChooseNation(province->GetOwner());
    PlayUnlessPlaying("click");
}

void CGameSetup::OnBookmarkSelected(const CBookmark& bookmark)
{
    m_title = bookmark.GetName();
    CKovDate date = bookmark.GetDate();
    // The date is held within the defined limits. With limits of 1936 and 1948, a bookmark of 1930
    // would give 1936 and one of 1950 would give 1948.
    if (date < m_earliestDate)
        date = m_earliestDate;
    else if (m_latestDate < date)
        date = m_latestDate;
    Post(new CSetHistoryDate(date));
    // The name and description go to the chat log only while the screen is visible, so a bookmark
    // selected in the background adds no lines.
    if (m_window && m_window->IsVisible()) {
        AddChatLogText(ColouredLine(bookmark.GetName()));
        AddChatLogText(bookmark.GetDescription());
    }
    // The old shields and tags must go first, otherwise the new tags would be appended to them and
    // the positions would no longer match.
    ClearShortcuts();
    for (auto* node = bookmark.GetCountries().GetHead(); node; node = node->next)
        m_shortcutTags.AddTail(node->value);
    if (CKovGui* gui = GetGui()) {
        const auto [width, height] = gui->GetGraphics() ? gui->GetGraphics()->GetScreenSize() : std::pair(0, 0);
        // The places are worked out in one call from the full number of tags, so the tag list has
        // to be complete by now. The loop below reads one place for each tag, in the same order.
        // Without graphics the screen size counts as 0 by 0.
        const std::vector<CPoint<int>> places =
            PlaceShortcutShields(m_shortcutTags.GetSize(), FindPositionType(*gui, "shield_position"),
                                 FindPositionType(*gui, "shield_offset"), width, height);
        int index = 0;
        for (auto* node = m_shortcutTags.GetHead(); node; node = node->next, ++index)
            AddShortcut(node->value, places[index]);
    }
    UpdateYearLabel();
}

// Called in the order of the tags, because clicks and tooltips pair a button with its tag by
// position. The gui must exist; the caller has tested it.
void CGameSetup::AddShortcut(const CCountryTag& tag, CPoint<int> place)
{
    if (CButton* shield = CreateShortcutShield(*GetGui(), place, tag.GetIndex())) {
        shield->AddObserver(&m_shortcutGlue);
        m_shortcutButtons.AddTail(shield);
    }
}

// Each shield loses its observer before it is hidden and released, so it cannot report a click any
// more. Both lists are emptied together to keep them matched, and calling this with empty lists
// does nothing.
void CGameSetup::ClearShortcuts()
{
    for (auto* node = m_shortcutButtons.GetHead(); node; node = node->next) {
        node->value->RemoveObserver(&m_shortcutGlue);
        node->value->Hide();
        node->value->Release();
    }
    m_shortcutButtons.RemoveAll();
    m_shortcutTags.RemoveAll();
}

void CGameSetup::OnShortcutShieldClicked(CButton* shield)
{
    auto* tag = m_shortcutTags.GetHead();
    // Both lists are walked in step: a click on the third button picks the third tag. The walk
    // ends with the shorter list, so a button without a tag is ignored.
    for (auto* button = m_shortcutButtons.GetHead(); button && tag; button = button->next, tag = tag->next) {
        if (button->value != shield)
            continue;
        // A null tag is logged and not posted, as it would ask for no nation at all.
        if (tag->value.IsNull()) {
            CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Atempted to select an invalid tag using a shortcut.\n";
            return;
        }
        ChooseNation(tag->value);
        LookAtCapitalOf(tag->value);
        return;
    }
}

void CGameSetup::OnBookmarkCleared()
{
    m_title = CString();
    ClearShortcuts();
}

CString CGameSetup::GetTitle() const
{
    // An empty title means that no bookmark is chosen, which is why other methods clear m_title
    // instead of setting the heading themselves.
    return m_title.IsEmpty() ? Localised("SAVED_GAMES") : m_title;
}

CTextLine CGameSetup::GetTooltip(CGuiObject* widget)
{
    CTextLine line;
    if (widget == nullptr)
        return line;
    const CString name = widget->GetName();
    const CCurrentGameState& state = GetCurrentGameState();
    if (name == "play_button") {
        // A single player in mode 1 gets this text, while in mode 0 one player is enough and the
        // check moves on to the nations.
        if (state.GetPlayers().GetSize() < 2 && GetGameMode() != 0) {
            line.text = Localised("MP_FEW_PLAYERS");
            return line;
        }
        // Only the first obstacle is reported: the walk stops at the first player without a
        // nation, or whose nation owns no province. If no player has such a problem, the tooltip
        // stays empty.
        for (const auto* node = state.GetPlayers().GetHead(); node; node = node->next) {
            const CCountry* country = node->value.tag.GetCountry();
            if (node->value.tag.IsNull() || country == nullptr) {
                line.text = Localised("NOT_SELECT");
                return line;
            }
            if (country->GetNumberOfOwnedProvinces() < 1) {
                line.text = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "NOT_EXIST", "TAG",
                                             node->value.tag.GetName());
                return line;
            }
        }
    } else if (name == "button_kick" || name == "button_ban") {
        line.text = Localised(name == "button_kick" ? "TIP_KICK" : "TIP_BAN");
    } else {
        // Any other widget is looked up among the shields by its address, and one that is not
        // there gets an empty tooltip.
        auto* tag = m_shortcutTags.GetHead();
        for (auto* button = m_shortcutButtons.GetHead(); button && tag; button = button->next, tag = tag->next) {
            if (button->value == widget)
                line.text = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "SHORTCUT_SHIELD", "TAG",
                                             tag->value.GetName());
        }
    }
    return line;
}

CGuiListbox* CGameSetup::FindList(const char* window, const char* name) const
{
    // A null window name means that the list lies directly in the screen window; otherwise it is
    // sought in the subwindow of that name.
    CFixedWindow* holder = window ? SubWindow(m_window, window) : m_window;
    return holder ? holder->GetListbox(name) : nullptr;
}

// Returns the screen to its starting state: lists emptied, bookmark entries made anew, title and
// shields gone. Outside mode 2 it ends by choosing the first bookmark, which is why the clearing
// has to come before that.
void CGameSetup::Reset()
{
    m_title = CString();
    for (CGuiListbox* list : {FindList("multiplayer", "multiplayer_list"), FindList(nullptr, "chatlog")}) {
        if (list)
            list->DeleteAll();
    }
    if (CGuiListbox* list = FindList("bookmarks", "bookmarks_list"); list && GetGui()) {
        list->DeleteAll();
        for (const auto* node = CBookmarkList::GetInstance().GetBookmarks().GetHead(); node; node = node->next) {
            auto* entry = new CBookmarkEntry(GetGui(), CString("bookmark_entry"), node->value, this);
            // A joining player sees the bookmarks but cannot pick one.
            if (GetGameMode() == 2)
                entry->DisableButton();
            list->AddItem(entry, true);
        }
    }
    OnBookmarkCleared();
    if (m_window)
        m_window->Hide();
    // What belongs to a saved game or its transfer is dropped, so that nothing from an earlier
    // lobby is carried into the next one.
    m_chosenSaveName = CString();
    m_transferPending = false;
    m_saveLoaded = true;
    m_saveData.reset();
    m_compressedSave.reset();
    m_receivingTransfer.reset();
    if (GetGameMode() != 2)
        SelectFirstBookmark();
}

void CGameSetup::SelectFirstBookmark()
{
    m_title = CString();
    // The history is first run to the earliest date, so there is a defined state even when the
    // bookmark list is empty. If there is a bookmark, the posted command then selects the first
    // one.
    m_shownDate = m_earliestDate;
    RunHistoryTo(m_shownDate);
    const CList<CBookmark>& bookmarks = CBookmarkList::GetInstance().GetBookmarks();
    if (!bookmarks.IsEmpty())
        Post(new CSelectBookmark(bookmarks.GetHead()->value));
}

void CGameSetup::AddChatLogText(const CString& text)
{
    // The message may live on the stack because AddChatLogLine reads its text and does not store
    // the pointer. It goes straight to the log and does not pass through m_chatBuffer.
    CSystemMessage line(text);
    AddChatLogLine(&line);
}

// Each line of the text, wrapped at the log's width, is a row of its own;
// the oldest row goes once the log holds more than the chat's limit.
void CGameSetup::AddChatLogLine(CChatLine* line)
{
    CGuiListbox* log = FindList(nullptr, "chatlog");
    CKovGui* gui = GetGui();
    if (log == nullptr || gui == nullptr || line == nullptr)
        return;
    AppendChatLogRows(*gui, *log, "lobby_chat_text", line->GetDisplayText());
    // One text can add several rows, so this is a loop and not a single test. With a limit of 100
    // and 99 rows in the log, a text wrapped into three rows makes 102, and the two oldest are
    // removed.
    while (log->GetRowCount() > m_chatBuffer->GetLineLimit()) {
        // The pointer is taken before the removal, since the row is deleted separately once it is
        // out of the list.
        CStandardlistboxItem* oldest = log->GetRows().GetHead()->value;
        log->RemoveItem(oldest, true);
        delete oldest;
    }
    // Scrolling comes last, after rows were added and removed, so that the end it moves to is the
    // final one.
    log->ScrollToEnd();
}
