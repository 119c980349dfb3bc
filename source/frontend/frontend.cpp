/*
 * Runs the program from its start to the launch of a game: menus over a live map, their input, and
 * the hand-over to the game or the nudge tool. Enter sets up the map, camera and screens, Update
 * drives each frame, and Leave takes down the camera, screens and windows. The screens sit in a
 * table indexed by view number; SwitchView moves between them, and the frame updates only the
 * current one. A launch is requested by a flag, which LaunchGameIfReady acts on at a fixed point
 * in the frame.
 */
#include "source/frontend/frontend.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/cursordevice.h"
#include "morvanelib/platform/keyboard.h"
#include "morvanelib/platform/music.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/platform/timer.h"
#include "morvanelib/window/application.h"
#include "source/app/ingameidler.h"
#include "source/app/kovapplication.h"
#include "source/app/messagehandler.h"
#include "source/app/nudgeidler.h"
#include "source/app/kovgraphics.h"
#include "source/app/kovgui.h"
#include "source/common/localisedtext.h"
#include "source/config/directorysettings.h"
#include "source/config/settings.h"
#include "source/frontend/creditsscreen.h"
#include "source/frontend/frontendview.h"
#include "source/frontend/gamesetup.h"
#include "source/frontend/metaserverinterface.h"
#include "source/frontend/multiplayermenu.h"
#include "source/frontend/networkswitches.h"
#include "source/frontend/quickstart.h"
#include "source/frontend/replayscript.h"
#include "source/frontend/settingsscreen.h"
#include "source/frontend/startswitches.h"
#include "source/frontend/tutorialscreen.h"
#include "source/game/gamestate.h"
#include "source/game/worldload.h"
#include "source/map/map.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/map/mapcameraview.h"
#include "source/map/maprenderingoptions.h"
#include "source/render/graphicalmap.h"
#include "source/render/provincegraphics.h"
#include "source/store/microtransactioninterface.h"
#include "source/views/rightclickmenu.h"

namespace
{

const CString kLayoutFile("interface/temp_frontend.gui");
const CString kTitleMusic("music/titletheme_brel.mp3");
constexpr int kNormalCursor = 0;
constexpr int kBusyCursor = 1;
constexpr int kMenuLayerMask = 0xff9a;
constexpr int kMenuMapMode = 2;
constexpr int kRefreshEverything = 15;

// The map camera's spot behind the menus, on a full-sized world; a smaller
// map shows its middle instead.
constexpr float kMenuCameraX = 2900.0f;
constexpr float kMenuCameraZ = 1100.0f;
constexpr float kMenuCameraHeight = 900.0f;
constexpr float kLobbyCameraX = 2950.0f;
constexpr float kLobbyCameraZ = 1550.0f;

// OnExit disables these, so no other choice can be made while the program is closing.
const char* const kMainMenuButtons[] = {"exit_button",         "settings_button", "single_player_button",
                                        "multi_player_button", "credits_button",  "tutorial_button"};

CString LocalisedText(const char* key)
{
    return GetLocalisedText(CSourceLocation("frontend", __LINE__), key);
}

void SelectCursor(int cursor)
{
    if (CApplication* application = GetApplication())
        application->GetInput()->SetCursor(cursor);
}

// The point itself when the map holds it, else the map's middle.
glm::vec2 PlaceOnMap(float x, float z)
{
    const CMap* map = GetMap();
    if (map == nullptr)
        return {x, z};
    const float width = static_cast<float>(map->GetMapWidth());
    const float height = static_cast<float>(map->GetMapHeight());
    // Each axis is judged alone. On a map 2048 wide and 1200 high the point (2900, 1100) becomes
    // (1024, 1100).
    return {x < width ? x : width / 2.0f, z < height ? z : height / 2.0f};
}

} // namespace

CFrontEnd::CFrontEnd(CKovApplication& application)
    : CReloadableInterface(kLayoutFile),
      m_application(application),
      m_graphics(application.GetKovGraphics()),
      m_exitGlue(this, &CFrontEnd::OnExit),
      m_quickStartGlue(this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CFrontEnd::QuickStart),
      m_playerTag(kNullCountryTag),
      m_mapCamera(m_graphics ? CMapCamera(*m_graphics) : CMapCamera())
{
    m_selectedSession.playerName = LocalisedText("FE_PLAYER");
    CMessageHandler::GetInstance().ResetFlag();
    GetCurrentGameState().SetHasInterface(false);
    m_drawTimer = GetSystemInterface()->CreateTimer();
    m_drawTimer->Start();
    m_mapCamera.SetMapPosition(PlaceOnMap(kMenuCameraX, kMenuCameraZ));
    m_mapCamera.SetHeight(kMenuCameraHeight);
    m_mapCamera.SetActive(true);
    SetSession(application.GetSession());
    if (CMap* map = GetMap())
        map->SetIdler(this);
}

CFrontEnd::~CFrontEnd()
{
    // The views hold a pointer to this object, so they go while its members still exist.
    DeleteViews();
    // Another idler may have taken over by now, and its registration must stay.
    if (GetCurrentIdler() == this)
        SetCurrentIdler(nullptr);
    if (CMap* map = GetMap())
        map->SetIdler(nullptr);
}

CKovGui* CFrontEnd::GetGui() const
{
    return m_application.GetGui();
}

CGraphicalMap* CFrontEnd::GetGraphicalMap() const
{
    return m_application.GetGraphicalMap();
}

void CFrontEnd::SetContext(CCursorDevice* pointer, CKeyboardDevice* keyboard)
{
    m_pointer = pointer;
    m_keyboard = keyboard;
}

void CFrontEnd::Enter()
{
    SetCurrentIdler(this);
    std::unique_ptr<TTimer> timer = GetSystemInterface()->CreateTimer();
    timer->Start();
    CLoadSteps steps(*timer);
    steps.TakeTimingPoint();
    GetCurrentGameState().ClearPlayers();
    if (m_graphics)
        m_graphics->ShowLoadingScreen(LocalisedText("LOAD_GFX"), true, false);
    steps.LogTiming("Initialising frontend artwork <");
    // Does nothing when a camera is still there, or when there are no graphics.
    CreateCamera();
    steps.TakeTimingPoint();
    m_application.CreateGraphicalMap();
    m_frameTimer = GetSystemInterface()->CreateTimer();
    m_frameTimer->Start();
    steps.LogTiming("Mapflags <");
    steps.LogTiming("Device objects <");
    // A quick start leaves on the first frame: the screens are built only
    // when it fails.
    if (!ParseQuickStart(GetStartCommandLine()).requested)
        BuildFrontEndScreens();
    // The graphical map now points at a member of this object; Leave sets the pointer back to
    // null.
    if (CGraphicalMap* map = GetGraphicalMap())
        map->SetCamera(&m_mapCamera);
    SelectCursor(kNormalCursor);
    steps.LogTiming("frontend screens <");
    CLogStream(__FILE__, __LINE__, LOG_TIMING)
        << "\n\n\nTotal loadtime was " << static_cast<float>(GetTimeInSeconds()) << " seconds.\n\n\n";
    // The colours are set here because CreateGraphicalMap has just been called above.
    if (CGraphicalMap* map = GetGraphicalMap()) {
        map->SetPoliticalColors();
        map->ApplyMapModeColors();
    }
    CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
    options.SetLayerMask(kMenuLayerMask);
    options.SetMapMode(kMenuMapMode);
    CCurrentGameState& state = GetCurrentGameState();
    state.SetHasInterface(false);
    PostRefresh(kRefreshEverything, -1);
    state.SetTutorialChapter(0);
    // SwitchView ignores this when the screens were not built, as happens when a quick start is
    // waiting for the first frame.
    if (state.IsTutorial())
        SwitchView(kTutorialView);
}

void CFrontEnd::CreateCamera()
{
    // One camera at a time: Leave sets the pointer to null, so the next Enter adds a new one.
    if (m_camera != nullptr || m_graphics == nullptr)
        return;
    constexpr float kFarPlane = 1200.0f;
    m_camera = AddMapCameraView(*m_graphics, m_mapCamera, kFarPlane);
}

void CFrontEnd::Leave()
{
    if (m_camera != nullptr) {
        // m_graphics needs no test here, since CreateCamera makes a camera only when graphics
        // exist.
        m_graphics->RemoveCamera(m_camera);
        if (CGraphicalMap* map = GetGraphicalMap())
            map->SetCamera(nullptr);
        m_camera = nullptr;
    }
    // The bindings go first, while the windows that hold the buttons can still be found. The views
    // follow, because they were given pointers to these windows, and the windows come last.
    UnbindButton(GetMainMenuWindow(), "exit_button", &m_exitGlue);
    UnbindQuickStarts();
    DeleteViews();
    ReleaseWindows();
    if (GetCurrentIdler() == this)
        SetCurrentIdler(nullptr);
}

CFixedWindow* CFrontEnd::FindPanel(const char* name) const
{
    // Before the root window is built, and after it is released, the answer is null, which the
    // callers have to expect. A window of another type also gives null.
    if (m_rootWindow == nullptr)
        return nullptr;
    return dynamic_cast<CFixedWindow*>(m_rootWindow->GetWindow(name));
}

bool CFrontEnd::BuildFrontEndScreens()
{
    // Views left from an earlier build mean that the screens are being rebuilt, so the old ones
    // are taken down first, in the same order as in Leave.
    if (!m_views.empty()) {
        // Going through ShowView also stores the simple setting as false, so ShowStartMenu below
        // opens the main menu after a rebuild, even if the easy mode screen was showing.
        ShowView(kMainMenuView);
        UnbindButton(GetMainMenuWindow(), "exit_button", &m_exitGlue);
        UnbindQuickStarts();
        DeleteViews();
        ReleaseWindows();
    }
    CKovGui* gui = GetGui();
    if (gui == nullptr)
        return true;
    m_rootWindow = gui->CreateWindow("country_selection_panel");
    if (m_rootWindow == nullptr)
        return true;
    ShowVersion();
    m_rootWindow->Show();
    // The panels are children of the root window; each view shows its own when its turn comes.
    m_rootWindow->HideSubwindows();
    // The lobby window must exist before CreateViews, which passes it to the game setup.
    m_lobbyWindow = gui->CreateWindow("lobby");
    if (m_lobbyWindow)
        m_lobbyWindow->Hide();
    CreateTooltipWindow(*gui);
    m_rightClickMenu = std::make_unique<CRightClickMenu>(*gui);
    CreateViews();
    BindButton(GetMainMenuWindow(), "exit_button", &m_exitGlue);
    BindQuickStarts();
    ShowStartMenu();
    return true;
}

void CFrontEnd::ShowVersion()
{
    CInstantTextBox* label = m_rootWindow->GetInstantTextBox("version_label");
    if (label == nullptr)
        return;
    CString text = m_application.GetVersion().ToString();
    const CString mod = GetDirectorySettings() ? GetDirectorySettings()->GetModDisplayName() : CString();
    // The mod's display name is used as a key for the localised texts.
    if (!mod.IsEmpty())
        text += CString("    Mod: ") + LocalisedText(mod.GetCharPtr());
    label->SetText(text);
}

// In the order the screens depend on one another; each starts hidden but
// the main menu.
void CFrontEnd::CreateViews()
{
    m_views.clear();
    // All slots exist before the first view is made, so they can be filled in an order of their
    // own. Until its slot is filled, GetView answers null for a view, also to a constructor that
    // asks for a later one.
    m_views.resize(kViewCount);
    auto add = [this](unsigned int index, std::unique_ptr<CFrontEndView> view) {
        m_views[index] = std::move(view);
        if (index != kMainMenuView)
            m_views[index]->Hide();
    };
    add(kGameSetupView, std::make_unique<CGameSetup>(this, m_lobbyWindow));
    add(kMultiplayerView, std::make_unique<CMultiplayerMenuView>(this, FindPanel("multiplayer_menu"),
                                                                 FindPanel("multiplayer_connect_menu")));
    add(kMainMenuView, std::make_unique<CFrontEndState>(this, GetMainMenuWindow()));
    add(kSettingsView, std::make_unique<CFrontendSettingsScreen>(this));
    add(kLobbyView, std::make_unique<CMetaserverInterface>(this));
    add(kEasymodeView, std::make_unique<CEasymodeView>(this, FindPanel("easymode_panel")));
    add(kCreditsView, std::make_unique<CCreditsScreen>(this, GetGui()));
    add(kTutorialView, std::make_unique<CTutorialScreen>(this, FindPanel("tutorial_panel")));
    m_views[kMainMenuView]->Show();
    // The store is made last and from this object, and DeleteViews drops it first.
    m_store = std::make_unique<CMicrotransactionInterface>(*this);
}

void CFrontEnd::DeleteViews()
{
    m_store.reset();
    m_views.clear();
}

void CFrontEnd::OpenStore()
{
    // Opening it a second time while it is visible does nothing.
    if (m_store != nullptr && !m_store->IsVisible())
        m_store->Open();
}

void CFrontEnd::ReleaseWindows()
{
    ReleaseTooltipWindow();
    m_rightClickMenu.reset();
    // The loop goes over the addresses of the members, so the members themselves become null. A
    // second call then finds nothing to release, and FindPanel answers null.
    for (CFixedWindow** window : {&m_lobbyWindow, &m_rootWindow}) {
        if (*window) {
            (*window)->Hide();
            (*window)->ReleaseWindow();
            *window = nullptr;
        }
    }
}

// A quick start whose country owns no province in this game cannot be
// played: its button is disabled.
void CFrontEnd::BindQuickStarts()
{
    CFixedWindow* panel = FindPanel("easymode_panel");
    for (const CQuickStartRow& row : GetQuickStartRows()) {
        BindButton(panel, row.button, &m_quickStartGlue);
        TButton* button = panel ? panel->GetButton(row.button) : nullptr;
        // The button is bound either way; only a row that exists in the panel and cannot be played
        // goes on to be disabled.
        if (button == nullptr || IsQuickStartPlayable(row))
            continue;
        button->Disable();
        CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE)
            << "Quick start " << row.button << " disabled: " << row.tag << " owns no province.\n";
    }
}

void CFrontEnd::UnbindQuickStarts()
{
    for (const CQuickStartRow& row : GetQuickStartRows())
        UnbindButton(FindPanel("easymode_panel"), row.button, &m_quickStartGlue);
}

void CFrontEnd::QuickStart(CButton* button)
{
    // One glue serves all quick start buttons, so the row is found by the name of the button that
    // was pressed.
    const CQuickStartRow* row = button ? FindQuickStartRow(button->GetName()) : nullptr;
    // The launch is requested only after the row has been prepared in a session; if any step
    // fails, the click has no effect.
    if (row != nullptr && GetSession() != nullptr && PrepareQuickStartRow(*GetSession(), *row))
        RequestLaunch();
}

// The flag is written again either way: the settings save it at shut-down.
void CFrontEnd::ShowStartMenu()
{
    const bool simple = GetSettings()->GetSimple();
    GetSettings()->SetSimple(simple);
    SwitchView(simple ? kEasymodeView : kMainMenuView);
}

CFrontEndView* CFrontEnd::GetView(unsigned int index) const
{
    // Null stands both for an index past the table and for a slot not yet filled, so callers need
    // one test only.
    return index < m_views.size() ? m_views[index].get() : nullptr;
}

CFixedWindow* CFrontEnd::GetSettingsWindow() const
{
    const CFrontEndView* view = GetView(kSettingsView);
    return view != nullptr ? view->GetWindow() : nullptr;
}

void CFrontEnd::SwitchView(unsigned int index)
{
    // The target is looked up before anything changes: an unknown view leaves the current one
    // showing.
    CFrontEndView* next = GetView(index);
    if (next == nullptr)
        return;
    if (CFrontEndView* current = GetView(m_currentView))
        current->Hide();
    // The index is changed before Activate, so code run from there already sees the new view as
    // the current one. Switching to the view that is showing hides it and activates it again.
    m_currentView = index;
    next->Activate();
    next->Show();
}

// The way to change screens when the choice should be remembered: the main menu and the easy mode
// screen each store themselves as the start menu that ShowStartMenu opens. SwitchView alone leaves
// the settings as they are.
void CFrontEnd::ShowView(unsigned int index)
{
    if (GetView(index) == nullptr)
        return;
    // Game setup lets the player scroll the map; ReturnFromLobby locks it again.
    if (index == kGameSetupView)
        m_mapCamera.SetScrollLock(false);
    if (index == kMainMenuView)
        GetSettings()->SetSimple(false);
    else if (index == kEasymodeView)
        GetSettings()->SetSimple(true);
    SwitchView(index);
}

void CFrontEnd::HideView(unsigned int index)
{
    // The view is reset but stays the current one; moving to another screen is left to ShowView.
    if (CFrontEndView* view = GetView(index))
        view->Reset();
    if (m_store != nullptr)
        m_store->Close();
}

void CFrontEnd::HideRootWindow()
{
    if (m_rootWindow)
        m_rootWindow->Hide();
}

void CFrontEnd::ReturnFromLobby()
{
    if (m_rootWindow) {
        // The root window comes back without its panels, so the caller still has to show a view.
        m_rootWindow->Show();
        m_rootWindow->HideSubwindows();
    }
    if (m_lobbyWindow)
        m_lobbyWindow->Hide();
    m_mapCamera.SetScrollLock(true);
    m_mapCamera.SetMapPosition(PlaceOnMap(kLobbyCameraX, kLobbyCameraZ));
}

void CFrontEnd::OnBookmarkSelected(const CBookmark& bookmark)
{
    // Bookmarks go to the game setup whichever view is current.
    if (CFrontEndView* setup = GetView(kGameSetupView))
        setup->OnBookmarkSelected(bookmark);
}

void CFrontEnd::OnBookmarkCleared()
{
    if (CFrontEndView* setup = GetView(kGameSetupView))
        setup->OnBookmarkCleared();
}

void CFrontEnd::OnExit()
{
    CFixedWindow* menu = GetMainMenuWindow();
    for (const char* name : kMainMenuButtons) {
        if (TButton* button = menu ? menu->GetButton(name) : nullptr)
            button->Disable();
    }
    if (CMusic* music = GetMusic())
        music->Stop();
    // Update sees this flag and posts the quit message again at the end of each frame until the
    // program stops.
    m_quitRequested = true;
    SelectCursor(kBusyCursor);
    PostQuitMessage();
}

void CFrontEnd::HideNudgeButton()
{
    if (TButton* nudge = GetMainMenuWindow() ? GetMainMenuWindow()->GetButton("nudge_button") : nullptr)
        nudge->Hide();
}

// The title theme starts again whenever it has ended.
void CFrontEnd::PlayTitleMusic()
{
    CMusic* music = GetMusic();
    // At volume zero the theme is not begun at all, and it waits while the graphics device cannot
    // be used.
    if (music == nullptr || m_graphics == nullptr || !m_graphics->IsDeviceUsable() ||
        GetSettings()->m_musicVolume <= 0.0f)
        return;
    if (music->CheckFinished()) {
        music->Play(kTitleMusic);
        music->Start();
    }
}

void CFrontEnd::LogLaunch() const
{
    const CCurrentGameState& state = GetCurrentGameState();
    CLogStream line(__FILE__, __LINE__, LOG_GAME);
    if (IsMultiplayer()) {
        line << "\n\n\t\t[[ Launching MULTIPLAYER-game ]]\n"
             << "\tServer: " << (m_selectedSession.IsHosting() ? "yes" : "no") << "\n";
    } else {
        line << "\n\n\t\t[[ Launching SINGLEPLAYER-game ]]\n";
    }
    line << "\tStart-date: " << state.GetDate().ToString() << "\n"
         << "\tCountry: " << state.GetPlayerCountry().GetName() << "\n\n";
}

// Does one of three things in a frame, in this order: launch the game, open the nudge tool, or
// update the current view. A launch therefore wins over a nudge request, and the view gets no
// update in the frame in which either happens.
void CFrontEnd::LaunchGameIfReady()
{
    if (m_launchRequested) {
        SelectCursor(kBusyCursor);
        // Logged before the hand-over, while the selected session and the start date still
        // describe what is launched.
        LogLaunch();
        GetCurrentGameState().ReleaseOrphanedControllers();
        auto* game = new CInGameIdler(m_application, IsMultiplayer());
        if (IsMultiplayer())
            game->SetLaunchRecord({m_selectedSession.playerName, m_selectedSession.configuration});
        if (m_replay) {
            // The script has been running on this object's frame count, so it is told the number
            // reached before the game takes it. After the move m_replay is null, and the rest of
            // Update skips its checks.
            m_replay->ContinueAfter(m_frame);
            game->SetReplay(std::move(m_replay));
        }
        // This object must outlive the call: the current view is hidden below, and Update goes on
        // to draw the frame.
        m_application.SetIdler(game);
        if (CFrontEndView* current = GetView(m_currentView))
            current->Hide();
    } else if (m_nudgeToolRequested) {
        // Cleared at once, so one request opens the tool once.
        m_nudgeToolRequested = false;
        auto* nudge = new CNudgeIdler(m_application);
        nudge->SetReplay(std::move(m_replay));
        m_application.SetIdler(nudge);
    } else if (CFrontEndView* current = GetView(m_currentView)) {
        current->Update();
    }
}

// The switches that leave the front end at once, read on the first frame.
void CFrontEnd::RunFirstFrame()
{
    // Set before anything else, because the quick start returns early and this must still run only
    // once.
    m_firstFrameDone = true;
    const CString& commandLine = GetStartCommandLine();
    ApplyFilePortSwitch(commandLine);
    const CString replay = GetStartSwitchValue(commandLine, "-replay");
    if (!replay.IsEmpty()) {
        m_replay = std::make_unique<CReplayScript>();
        // A script that does not load is dropped, and Update then runs as if none had been asked
        // for.
        if (!m_replay->Load(replay.GetCharPtr()))
            m_replay.reset();
    }
    const CQuickStart quickStart = ParseQuickStart(commandLine);
    if (quickStart.requested) {
        // Started directly and not through the launch flag. The script goes along without
        // ContinueAfter, as Update has not yet counted this frame.
        if (CInGameIdler* game = RunQuickStart(m_application, quickStart)) {
            game->SetReplay(std::move(m_replay));
            m_gameStarted = true;
            return;
        }
        // Enter left the screens out because a quick start was requested; now that it has failed
        // they are needed.
        BuildFrontEndScreens();
    }
    if (HasStartSwitch(commandLine, "-nudge"))
        RequestNudgeTool();
}

// One frame, in an order that matters: input is collected, the widgets take their share, the map
// gets what is left, and the camera, tooltip and drawing follow. The replay script pushes its
// input before all of this and runs its checks after the drawing, so they see the finished frame.
void CFrontEnd::Update()
{
    const float now = m_frameTimer ? static_cast<float>(m_frameTimer->GetTime()) : 0.0f;
    // The first frame has no earlier time to measure from and counts as zero seconds. With
    // readings of 0.50 and 0.52 the steps are 0 and 0.02.
    const float frameSeconds = m_lastFrameTime > 0.0f ? now - m_lastFrameTime : 0.0f;
    m_lastFrameTime = now;
    CKovIdler::Update(frameSeconds);
    if (!m_firstFrameDone)
        RunFirstFrame();
    ++m_frame;
    if (m_replay)
        m_replay->PushInput(m_frame, m_application.GetWindowHandle());
    HideNudgeButton();
    PlayTitleMusic();
    TakeScreenshot();
    if (m_graphics && m_graphics->WasDeviceReset()) {
        // After a device reset the cursor is selected again, and clearing the flag keeps this to
        // one frame per reset.
        SelectCursor(GetApplication() ? GetApplication()->GetInput()->GetCursor() : kNormalCursor);
        m_graphics->SetDeviceResetFlag(false);
    }
    // Refreshes posted since the last frame are done together. They are cleared even without a
    // graphical map, so they do not pile up.
    if (GetPostedRefreshMask() != 0) {
        SelectCursor(kBusyCursor);
        if (CGraphicalMap* map = GetGraphicalMap())
            map->RefreshChangedProvinces(GetPostedRefreshMask(), GetPostedRefreshIds());
        ClearPostedRefreshes();
        SelectCursor(kNormalCursor);
    }
    m_application.UpdateSession();
    // An empty key stroke is added in each frame, so the input handlers get at least one event
    // even when the player does nothing.
    m_pendingInput.AddTail(CInputEvent::CInputEventFromKey(CKeyStroke()));
    LaunchGameIfReady();
    // Comes before the widgets handle input, since they may use up the click that opens this menu.
    HandleShiftRightClicks();
    if (CKovGui* gui = GetGui())
        gui->HandleInput(m_pointer, m_keyboard, m_pendingInput);
    // Must follow the widgets: what they have marked as handled or deleted is not for the map.
    HandleUnconsumedInput();
    if (m_store != nullptr && m_store->IsVisible())
        m_store->Update();
    MoveMapCamera(frameSeconds);
    ShowTooltip();
    // Emptied only after the camera has read the events as well; an event left in the list would
    // act again in the next frame.
    m_pendingInput.RemoveAll();
    if (m_pointer)
        m_pointer->Update();
    if (m_rightClickMenu != nullptr)
        m_rightClickMenu->Update();
    Render();
    if (m_replay)
        m_replay->RunChecks(m_frame, [this] { return DumpFrontEndWidgets(*this); });
    if (CMusic* music = GetMusic(); music && m_graphics && m_graphics->IsDeviceUsable() && !music->IsRunning())
        music->Start();
    if (m_quitRequested)
        PostQuitMessage();
}

void CFrontEnd::MoveMapCamera(float frameSeconds)
{
    if (m_keyboard == nullptr || m_pointer == nullptr)
        return;
    std::vector<CInputEvent> events;
    for (const auto* node = m_pendingInput.GetHead(); node; node = node->next) {
        // Deleted events stay linked in the list, so the walk has to skip them.
        if (!node->deleted)
            events.push_back(node->value);
    }
    // Without a map the width passed is 0.
    m_mapCamera.Update(*m_keyboard, *m_pointer, GetMap() ? GetMap()->GetMapWidth() : 0, events, frameSeconds);
}

void CFrontEnd::HandleShiftRightClicks()
{
    if (m_pointer == nullptr || m_keyboard == nullptr || !m_keyboard->IsShiftDown() || !m_pointer->IsRightButtonDown())
        return;
    const CKovGui* gui = GetGui();
    for (const auto* node = m_pendingInput.GetHead(); node; node = node->next) {
        // Key strokes, including the empty one Update adds, do not open the menu; other events do
        // while shift and the right button are held.
        if (node->deleted || node->value.m_kind == CInputEvent::KIND_KEYBOARD ||
            node->value.m_kind == CInputEvent::KIND_NONE)
            continue;
        int x = 0;
        int y = 0;
        m_pointer->GetPosition(x, y);
        // The menu opens at the pointer's present position and for the widget now under it, not at
        // a place stored in the event.
        OpenRightClickMenu(gui != nullptr ? gui->GetHoveredObject() : nullptr, {x, y});
    }
}

void CFrontEnd::OpenRightClickMenu(const CGuiObject* widget, CPoint<int> cursor)
{
    if (m_rightClickMenu == nullptr)
        return;
    // The same menu object is used each time, so the rows of the last widget must go first. With
    // no widget under the cursor no widget rows are added.
    m_rightClickMenu->Clear();
    if (widget != nullptr)
        m_rightClickMenu->AddWidgetRows(*widget);
    m_rightClickMenu->Finish();
    const auto [width, height] = m_graphics != nullptr ? m_graphics->GetScreenSize() : std::pair<int, int>{};
    m_rightClickMenu->PlaceAt(cursor, {width, height});
}

void CFrontEnd::HandleUnconsumedInput()
{
    for (auto* node = m_pendingInput.GetHead(); node; node = node->next) {
        CInputEvent& event = node->value;
        if (node->deleted || event.IsHandled())
            continue;
        // A key press can also arrive as a character message, whose code means something else;
        // only the key itself counts here.
        if (event.m_kind == CInputEvent::KIND_KEYBOARD && !CInputEvent::IsCharMessage(event.m_keyStroke) &&
            event.m_keyStroke.m_key == kScreenshotKey) {
            event.SetHandled();
            // Update calls TakeScreenshot before it gets here, so the request waits for a later
            // frame.
            m_screenshotRequested = true;
        } else if (event.m_kind == CInputEvent::KIND_PRESSED && event.m_button == CInputEvent::BUTTON_LEFT) {
            ClickMap();
        } else if (event.m_kind != CInputEvent::KIND_KEYBOARD && event.m_button == CInputEvent::BUTTON_WHEEL) {
            m_mapCamera.MarkDirtyIfIdle();
        }
    }
}

// A left click that no widget took chooses the province under the cursor
// for the current view.
void CFrontEnd::ClickMap()
{
    CFrontEndView* view = GetView(m_currentView);
    // The province is looked up only when there is a view to receive it, and a click beside all
    // provinces does nothing.
    if (CProvince* province = view != nullptr ? GetProvinceUnderCursor() : nullptr)
        view->OnProvinceClicked(province);
}

CProvince* CFrontEnd::GetProvinceUnderCursor() const
{
    const CGraphicalMap* map = GetGraphicalMap();
    // Picking needs the map, its active view and a pointer; if one is missing the answer is null,
    // the same as for a spot without a province.
    if (map == nullptr || map->GetActiveView() == nullptr || m_pointer == nullptr)
        return nullptr;
    int x = 0;
    int y = 0;
    m_pointer->GetPosition(x, y);
    const CProvinceGraphics* picked =
        map->PickProvince(glm::vec2(static_cast<float>(x), static_cast<float>(y)), *map->GetActiveView());
    return picked != nullptr ? picked->GetProvince() : nullptr;
}

void CFrontEnd::CenterOnProvince(CProvince* province)
{
    constexpr float kSouthOfProvince = 20.0f;
    if (province == nullptr || province->GetTemplate() == nullptr)
        return;
    const CPoint<int>& centre = province->GetTemplate()->GetCentre();
    // The template's flat y is the z axis of the map, and height stays 0. The camera aims 20 below
    // the centre's value: a centre at (500, 300) gives (500, 0, 280).
    m_mapCamera.LookAt(
        glm::vec3(static_cast<float>(centre.x), 0.0f, static_cast<float>(centre.y) - kSouthOfProvince));
}
