/*
 * Brings the game up, keeps the objects that live as long as the program, and takes them down
 * again. The constructor makes the session, the timer and the step reporter, and Init then runs
 * the start-up phases in a fixed order, since later phases use what earlier ones made: the GUI and
 * the databases are both given the graphics. Progress goes through ShowLoadingScreen, timings
 * through the step reporter. The destructor releases things explicitly, because the game-wide
 * releases have to fall between those of the members.
 */
#include "source/app/kovapplication.h"

#include <vector>

#include "morvanelib/core/exception.h"
#include "morvanelib/core/random.h"
#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/net/session.h"
#include "morvanelib/platform/cursordevice.h"
#include "morvanelib/platform/music.h"
#include "morvanelib/platform/sound.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/platform/timer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/app/bookmarklist.h"
#include "source/app/kovgraphics.h"
#include "source/app/kovgui.h"
#include "source/common/datafile.h"
#include "source/common/localisedtext.h"
#include "source/config/directorysettings.h"
#include "source/config/settings.h"
#include "source/country/graphicalculturetype.h"
#include "source/events/eventregistry.h"
#include "source/frontend/frontend.h"
#include "source/game/worldload.h"
#include "source/map/map.h"
#include "source/render/actorupdatecallback.h"
#include "source/render/graphicalmap.h"

namespace
{

// The position in the list is the cursor's number, so kBusyCursor, 1, is "busy.ani"; an entry put
// in before it would shift that. Each name starts with a slash because it is joined straight onto
// a folder path.
const char* const kCursorFiles[] = {
    "/cursors/normal.cur",      "/cursors/busy.ani",          "/cursors/cant_move.cur",
    "/cursors/dragselect.ani",  "/cursors/selected.cur",      "/cursors/no_move.ani",
    "/cursors/friendly_move.ani", "/cursors/attack_move.ani", "/cursors/embark.cur",
    "/cursors/exploration.cur", "/cursors/deploy_valid.ani",  "/cursors/deploy_not_valid.cur",
    "/cursors/objective.cur",
};
constexpr int kBusyCursor = 1;

// The volumes applied at start-up last; below any real volume, so that the
// first start-up applies both.
float g_startEffectsFraction = -1.0f;
float g_startMusicFraction = -1.0f;

// Offline parameters for the session made in the constructor, so that GetSession has one to give
// until SetSession replaces it.
CSessionParameters InitialSession()
{
    CSessionParameters parameters;
    parameters.name = "InitialSession";
    parameters.address = "NoAdress";
    parameters.mode = kSessionModeOffline;
    parameters.port = 666;
    parameters.peerLimit = 32;
    return parameters;
}

// The source location passed on is that of this helper, the same for every key, and not that of
// the caller.
CString LocalisedText(const char* key)
{
    return GetLocalisedText(CSourceLocation("kovapplication", __LINE__), key);
}

// The interface files of the extension, base files first, then the mod's,
// which replace base files of the same name whatever its letter case.
CList<CString> ListInterfaceFiles(const char* extension)
{
    return GetDirectorySettings()->ListFilesBaseFirst(kFolderInterface, CString(), extension);
}

// A pattern of a data folder summed into the checksum: base patterns are
// relative to the game folder, mod patterns to the folder's mod path.
struct CSummedPattern
{
    // Mod patterns start with a slash because they are appended to the mod path as it is; base
    // patterns are used with an empty prefix and start with the folder's name.
    const char* pattern;
    // Has no effect in a folder whose entries are single files.
    bool recursive;
};

struct CSummedFolder
{
    // A negative number stands for a folder without a mod mode: only its base patterns are summed,
    // as for the scripts.
    int folder;
    std::vector<CSummedPattern> base;
    std::vector<CSummedPattern> mod;
    // Single files rather than listing patterns.
    bool files;
};

// The defines script, which the rule data depends on, is summed with the
// common folder's texts.
const CSummedFolder kSummedFolders[] = {
    {kFolderCommon,
     {{"common/*.txt", false}, {"common/*.lua", false}, {"common/countries/*.txt", false}},
     {{"/*.txt", false}, {"/*.lua", false}, {"/countries/*.txt", false}},
     false},
    {kFolderEvents, {{"events/*.txt", false}}, {{"/*.txt", false}}, false},
    {kFolderMissions, {{"missions/*.txt", false}}, {{"/*.txt", false}}, false},
    {kFolderUnits,
     {{"units/*.txt", false}, {"units/models/*.txt", false}},
     {{"/*.txt", false}, {"/models/*.txt", false}},
     false},
    {-1, {{"script/*.lua", false}}, {}, false},
    {kFolderTechnologies, {{"technologies/*.txt", false}}, {{"/*.txt", false}}, false},
    {kFolderDecisions, {{"decisions/*.txt", false}}, {{"/*.txt", false}}, false},
    {kFolderHistory,
     {{"history/countries/*.txt", false},
      {"history/diplomacy/*.txt", false},
      {"history/provinces/*.*", true},
      {"history/wars/*.txt", false},
      {"history/leaders/*.txt", false},
      {"history/units/*.txt", false}},
     {{"/countries/*.txt", false},
      {"/diplomacy/*.txt", false},
      {"/provinces/*.txt", false},
      {"/wars/*.txt", false},
      {"/leaders/*.txt", false},
      {"/units/*.txt", false}},
     false},
    {kFolderMap, {{"map/default.map", false}, {"map/cache/time", false}}, {{"/default.map", false}, {"/cache/time", false}},
     true},
};

void AddToChecksum(CVersion& version, const CSummedFolder& folder, const CString& prefix,
                   const std::vector<CSummedPattern>& patterns)
{
    for (const CSummedPattern& entry : patterns) {
        const CString path = prefix + entry.pattern;
        if (folder.files)
            version.AddFileChecksum(path);
        else
            version.AddFolderChecksum(path, entry.recursive);
    }
}

} // namespace

// The database load's loading screens are the application's.
class CKovApplication::CStartupSteps : public CLoadSteps
{
public:
    CStartupSteps(CKovApplication& application, TTimer& timer) : CLoadSteps(timer), m_application(application) {}

    void ShowLoadingScreen(const char* key, bool advance) override { m_application.ShowLoadingScreen(key, advance); }

private:
    CKovApplication& m_application;
};

CKovApplication::CKovApplication(CSystemInterface* system, CSettings* settings)
    : CKovApplication(system, settings, std::make_unique<CDesktopPlatform>())
{
}

// The base class is initialised before the members, so HasWindow is asked of the parameter while
// it still holds the platform; only then does m_platform take it over. A negative master volume
// disables sound altogether, while zero does not.
CKovApplication::CKovApplication(CSystemInterface* system, CSettings* settings,
                                 std::unique_ptr<CKovPlatform> platform)
    : CApplication(system, settings, "Brel", "Brel v1.1b", platform->HasWindow()),
      m_platform(std::move(platform)), m_settings(settings), m_soundDisabled(settings->m_masterVolume < 0.0f)
{
    GetVersion().SetMinimumValue(CFixedPoint::FromRawSaturated(1010));
    m_session = std::make_unique<CSession>(InitialSession());
    m_timer = system->CreateTimer();
    // The steps are given the timer by reference, so the timer has to be made first; the
    // destructor drops the two in the opposite order.
    m_steps = std::make_unique<CStartupSteps>(*this, *m_timer);
    PrepareLuaStates();
    m_definesReloader = std::make_unique<CDefinesReloader>();
    StartGameActorKit();
}

// The graphical map, the GUI and the graphics go last, in this order: the
// game objects release what they drew.
CKovApplication::~CKovApplication()
{
    // The in-game screen's views release their windows into the GUI.
    ReleaseIdlers();
    // The platform is not reset in this body. It is the first member declared, so it goes after
    // the other members, once the graphics it created are gone.
    m_definesReloader.reset();
    m_steps.reset();
    m_timer.reset();
    m_session.reset();
    ReleaseMusic();
    ReleaseSound();
    ReleaseSoundNames();
    ReleaseWorldData();
    m_graphicalMap.reset();
    ShutdownGameActorKit();
    m_gui.reset();
    m_graphics.reset();
}

// The clock restarts only after the defines are loaded, so their time is not counted. The window
// comes before the graphics, which are created on its handle. The checksum and the bookmarks
// follow once the front end has been set as the idler.
void CKovApplication::Init()
{
    LoadDefines();
    m_timer->Restart();
    m_steps->TakeTimingPoint();
    CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "App Init\n";
    ShowMainWindow();
    InitCursors();
    InitSoundAndMusic();
    InitGraphics();
    InitGui();
    LoadGameData();
    EnterFrontEnd();
    ComputeChecksum();
    CBookmarkList::GetInstance().ReadBookmarks(GetCommonFilePath("bookmarks.txt"));
}

void CKovApplication::LogTiming(const char* label)
{
    m_steps->LogTiming(label);
}

// Does nothing until InitGraphics has made the graphics, so callers need not know how far the
// start-up has come.
void CKovApplication::ShowLoadingScreen(const char* key, bool advance)
{
    if (m_graphics)
        m_graphics->ShowLoadingScreen(LocalisedText(key), true, advance);
}

// With the gfx folder replaced every cursor is the mod's, whether or not
// the file is there; extended, the mod's copy of a file wins.
void CKovApplication::InitCursors()
{
    const CDirectorySettings& folders = *GetDirectorySettings();
    const int mode = folders.GetModMode(kFolderGfx);
    const CString modPath = folders.GetModPath(kFolderGfx);
    const CString basePath = mode == kModeReplace ? modPath : folders.GetGamePath(kFolderGfx);
    CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "Cursors Defines\n";
    std::vector<CString> paths;
    for (const char* name : kCursorFiles) {
        // Only extend mode looks for the file. If the mod brings just "busy.ani", entry 1 comes
        // from the mod path and the other entries from the game's own folder.
        const bool fromMod = mode == kModeExtend && GetSystemInterface()->FileExists(modPath + name);
        paths.push_back((fromMod ? modPath : basePath) + name);
    }
    // The paths keep the order of kCursorFiles, with one path for each name even if the file is
    // missing, so the cursor numbers stay right.
    GetInput()->LoadCursors(paths);
    GetInput()->SetCursor(kBusyCursor);
}

void CKovApplication::InitSoundAndMusic()
{
    CLoadSteps::LogMemory("Used RAM before sound&music [");
    CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "Sound...\n";
    InstallSoundAndMusic();
    // The settings are percentages, and the master volume scales both others. With master 50,
    // music 80 and effects 100, the music fraction is 0.8 * 0.5 = 0.4 and the effects fraction 1.0
    // * 0.5 = 0.5.
    const float master = m_settings->m_masterVolume * 0.01f;
    const float musicFraction = m_settings->m_musicVolume * 0.01f * master;
    const float effectsFraction = m_settings->m_soundFxVolume * 0.01f * master;
    if (effectsFraction != g_startEffectsFraction)
        GetSound()->SetEffectsVolume(effectsFraction);
    if (musicFraction != g_startMusicFraction)
        GetMusic()->SetVolumeFloat(musicFraction);
    g_startEffectsFraction = effectsFraction;
    g_startMusicFraction = musicFraction;
    GetSound()->Update(static_cast<float>(GetTimeInSeconds()));
    // At a master volume of zero the sound and music objects are installed, but the title theme is
    // not started.
    if (m_settings->m_masterVolume > 0.0f) {
        GetMusic()->Play("music/titletheme_brel.mp3");
        GetMusic()->Start();
    }
    LogTiming("Initiliasing Music & Sound<");
    CLoadSteps::LogMemory("Used RAM after sound init [");
}

// A machine without a sound card plays on in silence.
void CKovApplication::InstallSoundAndMusic()
{
    // Returns before the platform is asked for anything, so no sound device is touched. The null
    // objects let the callers of GetSound and GetMusic go on without a check.
    if (m_soundDisabled) {
        CLogStream(__FILE__, __LINE__, LOG_SETUP)
            << "Sound disabled (mastervolume is set to a negative value in settings.txt).\n";
        SetMusic(std::make_unique<CNullMusic>());
        SetSound(std::make_unique<CNullSound>());
        return;
    }
    SetMusic(m_platform->CreateMusic());
    // Only the sound effects fall back to a null object; the music made above stays.
    // m_soundDisabled is left alone, so IsSoundDisabled tells of the setting and not of a failure
    // here.
    try {
        SetSound(m_platform->CreateSound());
    } catch (const CSoundException&) {
        SetSound(std::make_unique<CNullSound>());
        CLogStream(__FILE__, __LINE__, LOG_SETUP) << "Failed to initialize sound. Sound card not installed.\n";
    }
}

void CKovApplication::InitGraphics()
{
    CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "Initialise Graphics...\n";
    // From here on ShowLoadingScreen has something to draw with.
    m_graphics = m_platform->CreateGraphics(GetWindowHandle(), m_settings->m_graphics);
    CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "Graphics Done\n";
    ReadGraphicalCultureTypes(OpenDataFile(GetCommonFilePath("graphicalculturetype.txt")));
    CLoadSteps::LogMemory("Used RAM CKovGraphics construction [");
    const CList<CString> typeFiles = ListInterfaceFiles(".gfx");
    for (const auto* node = typeFiles.GetHead(); node; node = node->next)
        m_graphics->ReadTypeFile(node->value);
    LogTiming("Loading .gfx files <");
    ShowLoadingScreen("LOADING_MAP_SPRITES");
    CLoadSteps::LogMemory("Used RAM after .gfx files [");
    // Comes after every .gfx file has been read, so that a mod's types are known before anything
    // is loaded for them.
    m_graphics->LoadStartupTypes();
    LogTiming("Initialise Graphics<");
    CLoadSteps::LogMemory("Used RAM after InitGraphics [");
}

void CKovApplication::InitGui()
{
    ShowLoadingScreen("LOADING_GUI_DEF");
    // The GUI gets a plain pointer to the graphics, which is why the destructor resets the GUI
    // first.
    m_gui = std::make_unique<CKovGui>(m_graphics.get());
    m_gui->LoadLayouts(ListInterfaceFiles(".gui"));
    CLoadSteps::LogMemory("Used RAM after GUI loaded [");
    LogTiming("Loading GUI <");
    CLoadSteps::LogMemory("Used RAM after GUI inited [");
}

// The databases come first and the scenario start last, so the game state at the start date is set
// up on complete data, with the events already loaded.
void CKovApplication::LoadGameData()
{
    LoadDatabases();
    LogTiming("****> databases was total of <");
    ShowLoadingScreen("LOAD_EVENTS");
    LoadEvents();
    LogTiming("Loading Events <");
    ShowLoadingScreen("LOADING_SOUNDS");
    LoadSoundEffects();
    LogTiming("Loading Soundeffects <");
    if (m_graphics)
        m_graphics->LoadFlagTextures();
    LogTiming("Loading Flags <");
    EnterScenarioStart();
    LogTiming("history execute <");
}

void CKovApplication::EnterFrontEnd()
{
    // Takes a new starting point, so the time logged below covers only the making of the front
    // end.
    m_steps->TakeTimingPoint();
    SetIdler(new CFrontEnd(*this));
    LogTiming("Idler Initialised <");
}

// The leading colons call the free function of the same name; without them the method would be
// looked up instead. Both handlers log and show the failure, then rethrow the original exception,
// so Init stops here and its caller still sees the exception's own type.
void CKovApplication::LoadDatabases()
{
    try {
        ::LoadDatabases(*m_steps, m_graphics.get());
    } catch (const CFileException& failure) {
        const CString text = "File exception:\n" + failure.GetText();
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << text << "\n";
        m_platform->ShowMessageBox("File exception!", text, kMessageBoxExclamation);
        throw;
    } catch (...) {
        const CString text("Unknown error while loading files!\n");
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << text << "\n";
        m_platform->ShowMessageBox("Unknown exception!", text, kMessageBoxExclamation);
        throw;
    }
}

// Fills whatever sound object is installed at the time, so InstallSoundAndMusic must have run
// before.
void CKovApplication::LoadSoundEffects()
{
    GetSound()->ReadSoundDefinitions(*OpenDataFile("interface/sound.sfx"));
}

// The flag is switched back on even when there is no session, and it stays on after the call.
void CKovApplication::UpdateSession()
{
    SetUnitCreationFlag(false);
    if (m_session)
        m_session->Update();
    SetUnitCreationFlag(true);
    if (m_secondSession)
        m_secondSession->Update();
}

// The session must have been made with new and must not be the one already held, which would be
// deleted while still in use. Null is allowed: UpdateSession then skips the game's session.
void CKovApplication::SetSession(CSession* session)
{
    m_session.reset(session);
}

// Returns without a trace when the map exists already or when the graphics or the map data are not
// there. In the latter case the member stays null, so a later call can still make the map.
void CKovApplication::CreateGraphicalMap()
{
    if (m_graphicalMap || !m_graphics || !GetMap())
        return;
    m_steps->TakeTimingPoint();
    m_graphicalMap = std::make_unique<CGraphicalMap>(*m_graphics);
    LogTiming("Initialising Graphical Map <");
    LogTiming("Cleaning up after Graphical Map <");
}

// Each call adds one more, so two calls move the checksum by two.
void CKovApplication::BumpDataChecksum()
{
    CVersion& version = GetVersion();
    version.SetDataChecksum(version.GetDataChecksum() + 1);
}

void CKovApplication::ComputeChecksum()
{
    ShowLoadingScreen("CREATING_CHKSUM");
    const double start = GetTimeInSeconds();
    const CDirectorySettings& folders = *GetDirectorySettings();
    CVersion& version = GetVersion();
    for (const CSummedFolder& folder : kSummedFolders) {
        const int mode = folder.folder < 0 ? kModeBase : folders.GetModMode(folder.folder);
        if (mode != kModeReplace)
            AddToChecksum(version, folder, CString(), folder.base);
        if (mode != kModeBase)
            AddToChecksum(version, folder, folders.GetModPath(folder.folder), folder.mod);
    }
    CLogStream(__FILE__, __LINE__, LOG_TIMING) << "Creating checksum for all files took "
                                               << static_cast<float>(GetTimeInSeconds() - start) << " seconds.\n";
    CLogStream(__FILE__, __LINE__, LOG_SETUP) << "Checksum is " << version.ToString() << "    "
                                              << version.GetDataChecksum() << "\n";
}
