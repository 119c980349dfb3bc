// The in-game idler's construction and its entry into a game: the game
// state opened as the driver opens it, the map view over the player's
// capital and the in-game windows.
#include "source/app/ingameidler.h"

#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/linestrip.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/textbox.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/platform/timer.h"
#include "morvanelib/window/application.h"
#include "source/app/automationdisplay.h"
#include "source/app/convoydisplay.h"
#include "source/app/kovapplication.h"
#include "source/app/kovgraphics.h"
#include "source/app/kovgui.h"
#include "source/app/mapmodetable.h"
#include "source/app/messagehandler.h"
#include "source/app/multiplayerhandler.h"
#include "source/common/localisedtext.h"
#include "morvanelib/core/sourcelocation.h"
#include "source/config/settings.h"
#include "source/country/chatbuffer.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/diplomacy/diplomessagehandler.h"
#include "source/frontend/replayscript.h"
#include "source/frontend/settingsscreen.h"
#include "source/frontend/tutorial.h"
#include "source/game/ingamelobby.h"
#include "source/game/gamestart.h"
#include "source/game/gamestate.h"
#include "source/game/gametime.h"
#include "source/game/worldload.h"
#include "source/map/map.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/render/graphicalmap.h"
#include "source/render/unitarrow.h"
#include "source/views/console.h"
#include "source/views/countryview.h"
#include "source/views/gotobox.h"
#include "source/views/kovminimap.h"
#include "source/views/messages/alertmanager.h"
#include "source/views/messages/messagesettingwindow.h"
#include "source/views/provinceview.h"
#include "source/views/rightclickmenu.h"
#include "source/views/sidemenus.h"
#include "source/views/topbar.h"
#include "source/views/unitpanelowner.h"
#include "source/views/unitpanels.h"

namespace
{

// Brings the idler into a game and takes it out again. The constructor prepares what needs no
// windows: the camera, the playlist, the session and map mode 0. Enter then registers the idler
// globally, starts the game model and builds the graphical map, the camera view and the windows,
// in that order, since later steps look up what earlier ones made. Buttons reach the idler through
// glue objects that it owns while the widgets hold raw pointers to them. Leave releases the views
// and detaches the game state, and the destructor repeats the parts that must not outlive the
// idler.
const CString kMenuBarLayout("interface/menubar.gui");

// Tracks that other screens play, never the in-game rotation.
const char* const kSpecialTracks[] = {"music\\diesiraeintro.mp3", "music\\titletheme_brel.mp3",
                                      "music\\victorymarchverdi.mp3"};

// The source location passed on is this helper's own line, whichever caller asked, so lookups
// differ by their key alone.
CString LocalisedText(const char* key)
{
    return GetLocalisedText(CSourceLocation("ingameidler", __LINE__), key);
}

// The back buffer's, or the size of a screen without graphics.
std::pair<int, int> ScreenSize(const CKovApplication& application)
{
    constexpr std::pair<int, int> kNoScreen{1024, 768};
    const CKovGraphics* graphics = application.GetKovGraphics();
    return graphics != nullptr ? graphics->GetScreenSize() : kNoScreen;
}

// Compares the whole path, so the caller must already have put the directory before the file name:
// "music\titletheme_brel.mp3" matches, a bare "titletheme_brel.mp3" does not.
bool IsSpecialTrack(const CString& name)
{
    for (const char* track : kSpecialTracks) {
        if (name == track)
            return true;
    }
    return false;
}

} // namespace

// Leaves the application, the camera and the playlist to their member defaults. Enter,
// GetGraphicalMap and the drawing code test m_application for null before they use it.
CInGameIdler::CInGameIdler()
    : CReloadableInterface(kMenuBarLayout), m_convoyDisplay(std::make_unique<CConvoyDisplay>()),
      m_automationDisplay(std::make_unique<CAutomationDisplay>())
{
}

// The camera is sized from the parameter rather than from m_application, so it does not depend on
// the order in which the members are initialised. With no map loaded its map size is 0 by 0.
CInGameIdler::CInGameIdler(CKovApplication& application, bool multiplayer)
    : CReloadableInterface(kMenuBarLayout), m_application(&application),
      m_camera(ScreenSize(application).first, ScreenSize(application).second, GetMap() ? GetMap()->GetMapWidth() : 0,
               GetMap() ? GetMap()->GetMapHeight() : 0),
      m_convoyDisplay(std::make_unique<CConvoyDisplay>()),
      m_automationDisplay(std::make_unique<CAutomationDisplay>())
{
    m_playlist = BuildPlaylist(GetSystemInterface()->ListFiles("music/", ".mp3", false));
    SetMultiplayer(multiplayer);
    SetSession(application.GetSession());
    // Mode 0 goes to the idler, to the map if there is one and to the rendering options below, so
    // that the three start out agreeing.
    m_mapMode = 0;
    if (GetMap() != nullptr)
        GetMap()->SetMapMode(0);
    CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
    options.SetLayerMask(0xFFFF);
    options.SetMapMode(0);
    options.SetMapModeFlag(0);
    m_gotoBox = std::make_unique<CGotoBox>(*this);
}

// The tutorial's pages give their windows back while this is still the
// current idler.
CInGameIdler::~CInGameIdler()
{
    // The same order as in Leave, where these may already have gone; resetting an empty pointer
    // again does nothing.
    m_unitPanels.reset();
    CloseOrdersView();
    m_tutorial.reset();
    // The buffer was given a raw pointer to the glue, so it has to let go before the glue is
    // destroyed with the other members.
    if (m_chatBuffer)
        m_chatBuffer->RemoveObserver(m_chatLineGlue.get());
    // Another idler may have registered itself in the meantime. Without this comparison, and the
    // one below, its pointers would be cleared too.
    if (GetInterfaceSelection() == &m_selection)
        SetInterfaceSelection(nullptr);
    if (GetCurrentIdler() == this)
        SetCurrentIdler(nullptr);
}

// Takes bare file names and returns them with their directory, in the order listed: "a.mp3"
// becomes "music\a.mp3", while the special tracks are dropped. An empty list gives an empty
// playlist.
std::vector<CString> CInGameIdler::BuildPlaylist(const CList<CString>& fileNames)
{
    std::vector<CString> playlist;
    for (const auto* node = fileNames.GetHead(); node; node = node->next) {
        // The backslash matters although the directory was listed with a forward slash, because
        // kSpecialTracks is compared with the result as text.
        const CString name = CString("music\\") + node->value;
        if (!IsSpecialTrack(name))
            playlist.push_back(name);
    }
    return playlist;
}

double CInGameIdler::ReadFrameClock()
{
    if (m_steppedSeconds > 0.0f || !m_frameClock)
        return static_cast<double>(m_steppedFrames) * m_steppedSeconds;
    return m_frameClock->GetTime();
}

// The game opens paused, with the camera over the player's capital.
void CInGameIdler::Enter()
{
    SetCurrentIdler(this);
    SetInterfaceSelection(&m_selection);
    CMessageHandler::GetInstance().SetFlag();
    // Without an application the idler is registered and nothing more. m_entered is not set on
    // this path, which keeps Leave away from the game state.
    if (m_application == nullptr)
        return;
    ResetMusic();
    CCurrentGameState& state = GetCurrentGameState();
    SetRunningGame(&state);
    if (CMap* map = GetMap()) {
        map->SetMapMode(0);
        map->SetViewTag(state.GetPlayerCountry());
        map->SetIdler(this);
    }
    // The timer has to exist here, as the game model and the load steps below both take it by
    // reference.
    m_frameClock = GetSystemInterface()->CreateTimer();
    m_frameClock->Start();
    if (CKovGraphics* graphics = m_application->GetKovGraphics())
        graphics->ShowLoadingScreen(LocalisedText("ADAPTING_HISTORY"), true, true);
    StartGameModel(state, *this, *m_frameClock);
    state.SetIdler(this);
    CLoadSteps steps(*m_frameClock);
    steps.TakeTimingPoint();
    m_pause.SetPaused(true);
    // CreateMapView gives up when there is no graphical map, so the map must be made first.
    m_application->CreateGraphicalMap();
    CreateMapView();
    PlaceCameraOverCapital();
    CreateChatBuffer();
    CreateWindows();
    OpenLobby();
    // The earlier writes of mode 0 went straight to the field and the map; this one goes through
    // the idler's own setter, now that the view and the windows exist.
    SetMapMode(0);
    UpdateFogOfWar();
    RebuildConvoyArrows();
    if (CKovGraphics* graphics = m_application->GetKovGraphics())
        graphics->ReleaseLoadingScreens();
    steps.LogTiming("Final idler initialisation<");
    // Read after loading, so the time that has passed since the clock started is already in the
    // value.
    m_chatAge = ReadFrameClock();
    m_clockBaseTime = 0.0f;
    // Set last, once the game state has been attached; Leave takes this flag as its sign that
    // there is a game to detach.
    m_entered = true;
}

// Undoes Enter. The windows and views go while this is still the current idler, and the game state
// is detached at the end. It is not tied to a completed Enter: the pointers may be empty and the
// graphical map missing.
void CInGameIdler::Leave()
{
    ClearConvoyArrows();
    m_automationDisplay->Clear();
    m_dragLine.reset();
    m_multiplayerHandler.reset();
    CloseLobby();
    m_tutorial.reset();
    m_settingsScreen.reset();
    if (m_diploMessages)
        m_diploMessages->Clear();
    ReleaseTooltipWindow();
    m_console.reset();
    m_rightClickMenu.reset();
    m_combatView.reset();
    m_unitPanels.reset();
    CloseOrdersView();
    if (GetCurrentIdler() == this)
        SetCurrentIdler(nullptr);
    // The clock set in CreateMapView captures this idler. The map belongs to the application and
    // can outlive it, so an empty function takes its place before the capture dangles.
    if (CGraphicalMap* map = GetGraphicalMap())
        map->SetAnimationClock({});
    if (m_entered) {
        GetCurrentGameState().SetHasInterface(false);
        GetCurrentGameState().SetIdler(nullptr);
        GetCurrentGameState().SetInPlay(false);
        SetRunningGame(nullptr);
    }
}

// Callers must expect null, both without an application and while the application has no graphical
// map.
CGraphicalMap* CInGameIdler::GetGraphicalMap() const
{
    return m_application != nullptr ? m_application->GetGraphicalMap() : nullptr;
}

// The view spans the screen and looks through the map camera.
void CInGameIdler::CreateMapView()
{
    // The application is used unchecked here; Enter, the caller, has already returned if there is
    // none.
    CKovGraphics* graphics = m_application->GetKovGraphics();
    CGraphicalMap* map = GetGraphicalMap();
    // A view that already exists also ends the call, so a second one adds no second camera.
    if (graphics == nullptr || map == nullptr || m_mapView != nullptr)
        return;
    const auto [width, height] = graphics->GetScreenSize();
    constexpr float kFieldOfView = 0.785f;
    constexpr float kNearPlane = 8.0f;
    constexpr float kFarPlane = 1200.0f;
    // The height is raised to at least 1 so that the aspect ratio never divides by zero; a screen
    // of 1024 by 768 gives about 1.33.
    m_mapView = graphics->AddCamera({0, 0}, {width, height}, m_camera.GetEye(), m_camera.GetTarget(),
                                    glm::vec3(0.0f, 0.0f, 1.0f), false, kFieldOfView,
                                    static_cast<float>(width) / static_cast<float>(std::max(height, 1)), kNearPlane,
                                    kFarPlane, 0);
    map->SetCamera(&m_camera);
    map->SetActiveView(m_mapView);
    // The water moves with the frame clock, so that a stepped clock draws the same frames in every run.
    map->SetAnimationClock([this] { return ReadFrameClock(); });
}

// A player without a country, or a country without an acting capital, leaves the camera where it
// was. The scroll lock is lifted in every case.
void CInGameIdler::PlaceCameraOverCapital()
{
    const CCountry* country = GetCurrentGameState().GetPlayerCountry().GetCountry();
    if (CProvince* capital = country != nullptr ? country->GetActingCapitalLocation() : nullptr)
        CenterOnProvince(capital);
    m_camera.SetScrollLock(false);
}

// Null is accepted, so callers can pass on the result of a lookup unchecked.
void CInGameIdler::CenterOnProvince(CProvince* province)
{
    if (province == nullptr || province->GetTemplate() == nullptr)
        return;
    const CPoint<int>& centre = province->GetTemplate()->GetCentre();
    // The map's y is the world's z, and the world's y is height: a centre at (1200, 640) is looked
    // at as (1200, 0, 640).
    m_camera.LookAt(glm::vec3(static_cast<float>(centre.x), 0.0f, static_cast<float>(centre.y)));
}

// The sample's in-game windows: the pause banners, the country views, the
// top bar, the menu bar whose buttons pick the map modes, the in-game menu
// and the chat list.
void CInGameIdler::CreateWindows()
{
    // Without a GUI none of these windows is made, so code elsewhere in the idler tests their
    // pointers before using them.
    CKovGui* gui = m_application->GetGui();
    if (gui == nullptr)
        return;
    m_pauseText = gui->CreateTextBox("PauseText");
    m_pauseText2 = gui->CreateTextBox("PauseText_2");
    m_pauseText->Hide();
    m_pauseText2->Hide();
    m_pauseText2->SetText(CString());
    CreateViews();
    m_provinceView = std::make_unique<CProvinceView>(*this);
    m_topBar = std::make_unique<CTopBar>(*this);
    m_topBar->Show();
    m_topBar->Update();
    // Windows are made only if the loaded layouts define their type. Where "menu" is missing
    // m_menuWindow is not set here, and Bind accepts a null window.
    if (gui->FindType("menu") != nullptr) {
        m_menuWindow = gui->CreateWindow("menu");
        m_menuWindow->Hide();
    }
    if (gui->FindType("minimap_bg") != nullptr)
        gui->CreateWindow("minimap_bg")->Show();
    if (gui->FindType("minimap_pic") != nullptr) {
        m_minimap = gui->CreateMinimap("minimap_pic");
        if (m_minimap != nullptr) {
            // The minimap needs the map's size to relate itself to the camera. Without a map it is
            // still shown, but not given the camera.
            if (const CMap* map = GetMap())
                m_minimap->SetCamera(&m_camera, {static_cast<float>(map->GetMapWidth()),
                                                 static_cast<float>(map->GetMapHeight())});
            m_minimap->Show();
        }
    }
    ReadMessageFilterSettings();
    Reload();
    // The log starts closed.
    ToggleMessageLog();
    // Cleared after the call above, so that the toggle made during setup leaves no trace in the
    // flag.
    m_logToggled = false;
    // Needs the menu window made above, because the buttons are looked up inside its panel.
    BindButtons();
    m_settingsScreen = std::make_unique<CIngameSettingsScreen>(*this);
    m_settingsScreen->Hide();
    m_console = std::make_unique<CConsole>(m_application->GetKovGraphics(), gui);
    ApplySkins();
    // Raised after the windows made so far, so that the pause banners lie over them.
    m_pauseText->BringToFront();
    m_pauseText2->BringToFront();
    CreateTooltipWindow(*gui);
    // Ownership passes to the idler's list of updateables; no separate pointer is kept here.
    AddUpdateable(std::make_unique<CAlertManager>(*this, *gui));
    CreateDiploMessageRow(*gui);
    CreateUnitPanels(*gui);
    CreateRightClickMenu(*gui);
}

// The container may stay null when the layout does not define it. The handler is made all the
// same, so m_diploMessages is set whenever there is a GUI.
void CInGameIdler::CreateDiploMessageRow(CKovGui& gui)
{
    CFixedWindow* container = nullptr;
    if (gui.FindType("diplomessageicons_window") != nullptr) {
        container = gui.CreateWindow("diplomessageicons_window");
        container->Show();
    }
    m_diploMessages = std::make_unique<CDiploMessageHandler>(*this, &gui, container, GetRealTimeClock());
}

// The dialog's ownership moves on with the call. The handler passed along is null if the windows
// were never created.
void CInGameIdler::AddDiplomaticOffer(std::unique_ptr<CUpdateable> dialog, int icon, const CCountryTag& from)
{
    HandOverDiplomaticOffer(m_diploMessages.get(), std::move(dialog), icon, from);
}

// A "mapmode_" button of the menu bar picks its map mode.
class CInGameIdler::CMapModeButton : public CButtonObserverGlue<CMapModeButton>
{
public:
    // The base receives this object before m_idler and m_mapMode are initialised, so it must not
    // call Apply while it is being constructed.
    CMapModeButton(CInGameIdler& idler, int mapMode)
        : CButtonObserverGlue<CMapModeButton>(this, &CMapModeButton::Apply), m_idler(idler), m_mapMode(mapMode)
    {
    }
    void Apply() { m_idler.SetMapMode(m_mapMode); }

private:
    // A plain reference is enough because the glue is kept in the idler's own m_buttonGlue and
    // goes with it.
    CInGameIdler& m_idler;
    int m_mapMode;
};

namespace
{

// Wraps a parameterless idler method as a button observer. The result holds a raw idler pointer,
// and the caller owns it until Bind takes it over.
std::unique_ptr<CButtonObserver> Call(CInGameIdler* idler, void (CInGameIdler::*operation)())
{
    return std::make_unique<CButtonObserverGlue<CInGameIdler>>(idler, operation);
}

} // namespace

// The glues of buttons a reload released stay until the idler goes: a
// released widget is deleted later, while it may still hold them.
void CInGameIdler::Bind(CFixedWindow* window, const char* name, std::unique_ptr<CButtonObserver> glue)
{
    // A null window, a missing child and a child that is not a button all end up as null. The glue
    // is then destroyed on return, so layouts may leave buttons out.
    auto* button = window != nullptr ? dynamic_cast<CButton*>(window->FindChild(name)) : nullptr;
    if (button == nullptr)
        return;
    // The button keeps the raw pointer. It stays valid when the vector grows, since only the
    // owning pointers move and not the glue they own.
    button->AddObserver(glue.get());
    m_buttonGlue.push_back(std::move(glue));
}

void CInGameIdler::BindMenuBarButtons()
{
    // These four glues are made together on the first call and reused when the menu bar is bound
    // again, so testing one of them stands for all.
    if (!m_logRowGlue) {
        m_logRowGlue = std::make_unique<CButtonObserverGlue<CInGameIdler>>(
            this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CInGameIdler::OnMessageLogRowClick,
            &CInGameIdler::OnMessageLogRowSettings);
        m_chatNameGlue = std::make_unique<CButtonObserverGlue<CInGameIdler>>(
            this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CInGameIdler::OnChatPlayerName);
        m_shieldGlue = std::make_unique<CCheckBoxObserverGlue<CInGameIdler>>(
            this, nullptr, &CInGameIdler::SyncChatShields, &CInGameIdler::SyncChatShields);
        m_chatSendGlue =
            std::make_unique<CTextBufferObserverGlue<CInGameIdler>>(this, nullptr, nullptr, &CInGameIdler::OnChatSend);
    }
    for (int mapMode = 0; mapMode <= kMapMode14; ++mapMode) {
        // The lookup can return a row for some other mode, hence the comparison below, and a
        // button number of 0 means the mode has no button. A row with button 3 binds "mapmode_3"
        // to this row's mode, which need not be 3.
        const CMapModeRow& row = FindMapModeRow(mapMode);
        if (row.mapMode == mapMode && row.button != 0)
            Bind(m_menuBar, ("mapmode_" + CString::FromInt(row.button)).GetCharPtr(),
                 std::make_unique<CMapModeButton>(*this, mapMode));
    }
    Bind(m_menuBar, "menu_button", Call(this, &CInGameIdler::ShowMenuPanel));
    Bind(m_menuBar, "button_goto", Call(this, &CInGameIdler::ToggleGotoBox));
    Bind(m_menuBar, "zoom_in", Call(this, &CInGameIdler::OnZoomInButton));
    Bind(m_menuBar, "zoom_out", Call(this, &CInGameIdler::OnZoomOutButton));
    Bind(m_menuBar, "pause_button", Call(this, &CInGameIdler::TogglePause));
    Bind(m_menuBar, "OPENbutton", Call(this, &CInGameIdler::ToggleMessageLog));
    // The log window is a child of the menu bar, and its close button calls the same toggle as the
    // button that opens it.
    auto* log = m_menuBar != nullptr ? dynamic_cast<CFixedWindow*>(m_menuBar->FindChild("messagelog_window")) : nullptr;
    Bind(log, "closebutton", Call(this, &CInGameIdler::ToggleMessageLog));
    CFixedWindow* chat = GetChatWindow();
    Bind(chat, "closebutton", Call(this, &CInGameIdler::CloseChatWindow));
    Bind(chat, "allies", Call(this, &CInGameIdler::OnChatAllies));
    Bind(chat, "none", Call(this, &CInGameIdler::OnChatNone));
    Bind(chat, "enemies", Call(this, &CInGameIdler::OnChatEnemies));
    Bind(chat, "all", Call(this, &CInGameIdler::OnChatAll));
    // The edit box gets the reusable glue directly instead of through Bind, which handles buttons
    // only.
    if (CEditBox* edit = chat != nullptr ? chat->GetEditBox("chat_message") : nullptr)
        edit->AddObserver(m_chatSendGlue.get());
}

// The chat lines of every machine reach the screen through the in-game
// chat buffer, which keeps ten lines.
void CInGameIdler::CreateChatBuffer()
{
    constexpr int kChatLineLimit = 10;
    // Kept in a member because the buffer stores just the pointer; the destructor removes it
    // again.
    m_chatLineGlue = std::make_unique<CChatMessageObserverGlue<CInGameIdler>>(this, &CInGameIdler::OnChatLine);
    m_chatBuffer = MakeChatBuffer(nullptr, kInGameChatBufferId);
    m_chatBuffer->SetLineLimit(kChatLineLimit);
    m_chatBuffer->AddObserver(m_chatLineGlue.get());
}

void CInGameIdler::BindButtons()
{
    // Either panel may be null if the layout lacks it, and the calls to Bind below then do
    // nothing.
    auto* panel = m_menuWindow != nullptr ? dynamic_cast<CFixedWindow*>(m_menuWindow->FindChild("menu_panel")) : nullptr;
    CFixedWindow* save = GetSaveMenu();
    m_saveEntryGlue = std::make_unique<CCheckBoxObserverGlue<CInGameIdler>>(this, nullptr, nullptr, nullptr,
                                                                            &CInGameIdler::OnSaveGameChecked);
    Bind(panel, "menu_close_button", Call(this, &CInGameIdler::CloseMenu));
    BindMessageSettingsButtons(panel);
    Bind(panel, "menu_quit_button", Call(this, &CInGameIdler::OnQuitButton));
    Bind(panel, "menu_resign_button", Call(this, &CInGameIdler::OnResignButton));
    Bind(panel, "menu_save_button", Call(this, &CInGameIdler::OpenSaveMenu));
    Bind(panel, "menu_options_button", Call(this, &CInGameIdler::OpenSettingsScreen));
    Bind(save, "cancel", Call(this, &CInGameIdler::ShowMenuPanel));
    Bind(save, "save", Call(this, &CInGameIdler::OnSaveButton));
}
