/*
 * Puts the lobby screen in front of a real lobby server process and lets a test act as the player.
 * SetUp stops short of starting the server, so a test can choose the version it admits, place
 * something else on the port or go without. After StartServer, LogIn fills the login window and
 * presses its button, and RunUntil turns frames until the answer has shown. Time for the program
 * comes from m_clock, which moves when a test moves it, while the waiting limits use real time.
 */
#pragma once

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/platform/sound.h"
#include "source/app/kovapplication.h"
#include "source/app/kovplatform.h"
#include "source/common/localisedtext.h"
#include "source/config/settings.h"
#include "source/frontend/frontend.h"
#include "source/frontend/metaserverinterface.h"
#include "source/frontend/startswitches.h"
#include "tests/morvanelib/platform/elapsedtimer.h"
#include "tests/source/app/samplestartup.h"
#include "tests/source/frontend/lobbyserverprocess.h"
#include "tests/source/game/gamefolder.h"

// The sounds played, by id.
class CPlayedSound : public CNullSound
{
public:
    // Holds a reference, so the list must outlive the sound object and the platform that makes it.
    explicit CPlayedSound(std::vector<int>& played) : m_played(played) {}
    void PlaySound(int id) override { m_played.push_back(id); }

private:
    std::vector<int>& m_played;
};

// Sends played ids to the fixture's list, which a test can read while the application owns the
// platform.
class CLobbyPlatform : public CNullPlatform
{
public:
    explicit CLobbyPlatform(std::vector<int>& played) : m_played(played) {}
    std::unique_ptr<CSound> CreateSound() override { return std::make_unique<CPlayedSound>(m_played); }

private:
    std::vector<int>& m_played;
};

// Asks the system for an unused UDP port on the loopback address: the zeroed address binds to port
// 0, the system picks a number, and getsockname reads it back. The probe is closed before
// returning, so the number is free for the server but not reserved.
inline int FreePort()
{
    const int probe = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

inline CString Text(const char* key)
{
    // The location given is this line, whichever test asks for the text.
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

// The sample application on the null platform, its front end on the lobby
// view, and morvane-lobbyd with the fixture accounts; the lobby address
// is set to that server. Clicks and typing go to the widgets directly.
class LobbyScreenTest : public CGameFolderTest
{
protected:
    void SetUp() override
    {
        CGameFolderTest::SetUp();
        SetSystemInterface(m_clock = new CElapsedClockSystem());
        m_startUp = std::make_unique<CSampleStartUp>();
        // MakePlatform is virtual and is called here, not in a constructor, so a derived fixture's
        // override takes effect.
        m_application = std::make_unique<CKovApplication>(GetSystemInterface(), &m_settings, MakePlatform());
        m_application->Init();
        m_frontEnd = std::make_unique<CFrontEnd>(*m_application);
        m_frontEnd->Enter();
        m_lobbyPort = FreePort();
        m_gamePort = FreePort();
        // The address must be set before a login is tried; both ports are drawn afresh for each
        // test.
        GetSettings()->SetServerAddress(CString("127.0.0.1:") + CString::FromInt(m_lobbyPort));
        m_frontEnd->ShowView(CFrontEnd::kLobbyView);
    }

    void TearDown() override
    {
        // The server process ends first, then the screen that talks to it. The check on the front
        // end covers a SetUp that broke off before making one.
        m_server.reset();
        if (m_frontEnd)
            m_frontEnd->Leave();
        m_frontEnd.reset();
        m_application.reset();
        DestroySettings();
        // The start switches outlast the fixture, so a "-lobbytest" left here would reach the next
        // test.
        SetStartCommandLine(CString());
        m_startUp.reset();
        CGameFolderTest::TearDown();
    }

    virtual std::unique_ptr<CKovPlatform> MakePlatform() { return std::make_unique<CLobbyPlatform>(m_played); }

    // By default it admits this program's version.
    void StartServer(const CVersion* version = nullptr)
    {
        // The server works in the current folder, where it leaves its settings, database and
        // output. A test that passes another version gets a server that admits that one instead.
        m_server = std::make_unique<CLobbyServerProcess>(std::filesystem::current_path(), m_lobbyPort, m_gamePort,
                                                         version ? *version : m_application->GetVersion());
        ASSERT_TRUE(m_server->WaitListening());
    }

    CMetaserverInterface& Screen() const
    {
        return *dynamic_cast<CMetaserverInterface*>(m_frontEnd->GetView(CFrontEnd::kLobbyView));
    }
    CFixedWindow* Window(const char* name) const { return Screen().GetLobbyWindow(name); }

    // Replaces the whole text of the box rather than adding to it. A missing box fails the test
    // but ends just this helper.
    void Type(const char* window, const char* box, const CString& text) const
    {
        CEditBox* edit = Window(window)->GetEditBox(box);
        ASSERT_NE(edit, nullptr) << box;
        edit->SetText(text);
    }
    void Click(const char* window, const char* name) const
    {
        TButton* button = Window(window)->GetButton(name);
        ASSERT_NE(button, nullptr) << name;
        // Sends the plain notification alone, without the one that carries the button.
        button->NotifyAll(&CButtonObserver::Clicked);
    }
    CString LoginResult() const
    {
        return Window("MetaserverLoginWindow")->GetInstantTextBox("LoginResultText")->GetText();
    }

    // Frames, each with the step, until done holds; false after thirty seconds.
    bool RunUntil(const std::function<bool()>& done, const std::function<void()>& step = [] {})
    {
        // Uses the real clock, because m_clock stands still during the wait and would never reach
        // a limit.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The condition is tested before the first frame, so one that already holds costs no
        // frame.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            // The step runs ahead of the update, so a peer living in the test's own thread gets
            // its turn in every frame.
            step();
            m_frontEnd->Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Returns right after the press; with a server the answer needs further frames, which
    // LogInAndWait supplies.
    void LogIn(const char* user, const char* password)
    {
        Type("MetaserverLoginWindow", "LoginNameEditbox", user);
        Type("MetaserverLoginWindow", "LoginPassEditbox", password);
        Click("MetaserverLoginWindow", "LoginButton");
    }
    bool LogInAndWait(const char* user, const char* password)
    {
        LogIn(user, password);
        // Waits for an answer from the server, good or bad. A connection that fails leaves no
        // login handler, so such a test must wait on IsLoggingIn alone or this runs to the limit
        // and gives false.
        return RunUntil([this] { return !Screen().IsLoggingIn() && Screen().GetLoginHandler() &&
                                        Screen().GetLoginHandler()->GetResult() != 0; });
    }
    // The requests signed since the login.
    unsigned int Requests() { return m_application->GetLobbyKey().GetRequestNumber(); }

    CElapsedClockSystem* m_clock = nullptr;
    std::unique_ptr<CSampleStartUp> m_startUp;
    // Declared before the application, whose platform and sound write into it by reference.
    std::vector<int> m_played;
    CSettings m_settings;
    std::unique_ptr<CKovApplication> m_application;
    std::unique_ptr<CFrontEnd> m_frontEnd;
    std::unique_ptr<CLobbyServerProcess> m_server;
    int m_lobbyPort = 0;
    int m_gamePort = 0;
};
