#pragma once

#include <memory>

#include "morvanelib/lobby/lobbysessionkey.h"
#include "morvanelib/window/application.h"
#include "source/app/kovplatform.h"
#include "source/app/programhost.h"
#include "source/config/defines.h"

class CGraphicalMap;
class CKovGraphics;
class CKovGui;
class CSession;
class CSettings;
class TTimer;

// The game's application: the window titled "Brel" and what lives as long
// as the program: the graphics device, the GUI, the graphical map, the
// session and the hook that reloads the defines. Made with the Lua states
// ready (the game's interface registered, "script/autoexec.lua" run); Init
// loads the rest, and the destructor releases every game database.
class CKovApplication : public CApplication, public CProgramApplication
{
public:
    // On the program's platform.
    CKovApplication(CSystemInterface* system, CSettings* settings);
    // The null platform runs Init without a window or a main loop.
    CKovApplication(CSystemInterface* system, CSettings* settings, std::unique_ptr<CKovPlatform> platform);
    ~CKovApplication() override;

    // The defines, the window, cursors, sound and music, the graphics and
    // their types, the GUI, the databases, events, sound effects, the game
    // state at the start date, the front end as the first screen, the
    // checksum of the game files and the bookmarks. A file that cannot be
    // read throws CFileException.
    void Init() override;
    void Run() override { CApplication::Run(); }

    // Once per frame: the session with the unit-creation flag off, then the
    // second session with it on.
    void UpdateSession();
    // Deletes the current session and owns the given one.
    void SetSession(CSession* session);
    CSession* GetSession() const { return m_session.get(); }
    CSession* GetSecondSession() const { return m_secondSession; }
    // The lobby's session, updated each frame after the game's; not owned.
    void SetLobbySession(CSession* session) { m_secondSession = session; }
    const CString* GetLobbyName() const { return &m_lobbyName; }
    void SetLobbyName(const CString& text) { m_lobbyName = text; }
    // What the program keeps of a lobby login: never the password, only the
    // session key and the number of the last request signed with it.
    CLobbySessionKey& GetLobbyKey() { return m_lobbyKey; }
    void SetLobbyKey(const CLobbySessionKey& key) { m_lobbyKey = key; }

    // Made once, when the front end is first entered.
    void CreateGraphicalMap();
    CGraphicalMap* GetGraphicalMap() const { return m_graphicalMap.get(); }
    CKovGraphics* GetKovGraphics() const { return m_graphics.get(); }
    CKovGui* GetGui() const { return m_gui.get(); }
    CKovPlatform& GetPlatform() const { return *m_platform; }
    bool IsSoundDisabled() const { return m_soundDisabled; }

    // A record that no longer matches those of fresh machines.
    void BumpDataChecksum();
    // Every database in the start-up's order; a failure is told in a box,
    // then thrown on.
    void LoadDatabases();
    // The definitions of "interface/sound.sfx" into the sound object.
    void LoadSoundEffects();
    // Adds the sums of the rule data, scripts, history and map files to the
    // version record's data checksum, base and mod by the folders' modes.
    void ComputeChecksum();

private:
    class CStartupSteps;

    void ShowLoadingScreen(const char* key, bool advance = true);
    void InitCursors();
    void InitSoundAndMusic();
    void InstallSoundAndMusic();
    void InitGraphics();
    void InitGui();
    void LoadGameData();
    void EnterFrontEnd();
    void LogTiming(const char* label);

    std::unique_ptr<CKovPlatform> m_platform;
    CSettings* m_settings;
    std::unique_ptr<CKovGraphics> m_graphics;
    std::unique_ptr<CKovGui> m_gui;
    std::unique_ptr<CGraphicalMap> m_graphicalMap;
    std::unique_ptr<TTimer> m_timer;
    std::unique_ptr<CStartupSteps> m_steps;
    std::unique_ptr<CSession> m_session;
    CSession* m_secondSession = nullptr;
    CString m_lobbyName;
    CLobbySessionKey m_lobbyKey;
    bool m_soundDisabled;
    std::unique_ptr<CDefinesReloader> m_definesReloader;
};
