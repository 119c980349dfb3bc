/*
 * Gives tests of the game set-up screen a running front end, with helpers that press its buttons
 * and read back what it shows. A test picks a mode with OpenSetup, presses something with Click or
 * ClickOption, then calls RunFrame so that posted commands run before the screen updates. Results
 * are read from the widgets by window and box name, or from the session's command list. The game
 * mode lives outside the fixture, so it is set to 0 at both ends of a test.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/net/command.h"
#include "morvanelib/net/session.h"
#include "source/app/kovapplication.h"
#include "source/app/kovplatform.h"
#include "source/config/settings.h"
#include "source/frontend/frontend.h"
#include "source/frontend/frontendview.h"
#include "source/frontend/gamesetup.h"
#include "source/frontend/humanitem.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "tests/morvanelib/platform/elapsedtimer.h"
#include "tests/source/app/samplestartup.h"
#include "tests/source/game/gamefolder.h"

// The sample application on the null platform, its front end entered; the
// offline session keeps the set-up commands it executed, in order.
class GameSetupTest : public CGameFolderTest
{
protected:
    // The clock goes in before the application, which is handed the system interface when it is
    // built. PrepareGameFolder comes before Init, so a derived test's file changes are in place by
    // then.
    void SetUp() override
    {
        CGameFolderTest::SetUp();
        ReleaseSystemInterface();
        m_clock = new CElapsedClockSystem();
        SetSystemInterface(m_clock);
        m_startUp = std::make_unique<CSampleStartUp>();
        PrepareGameFolder();
        SetGameMode(0);
        m_application =
            std::make_unique<CKovApplication>(GetSystemInterface(), &m_settings, std::make_unique<CNullPlatform>());
        m_application->Init();
        m_frontEnd = std::make_unique<CFrontEnd>(*m_application);
        m_frontEnd->Enter();
    }

    // Takes things down against the order of SetUp: the front end was built on the application and
    // must go first.
    void TearDown() override
    {
        SetGameMode(0);
        m_frontEnd->Leave();
        m_frontEnd.reset();
        m_application.reset();
        DestroySettings();
        m_startUp.reset();
        CGameFolderTest::TearDown();
    }

    // Changes the copied sample before the world loads.
    virtual void PrepareGameFolder() {}

    CGameSetup& Setup() const { return *dynamic_cast<CGameSetup*>(m_frontEnd->GetView(CFrontEnd::kGameSetupView)); }

    // As the main menu's single-player button does.
    void OpenSetup(int mode)
    {
        // The mode is set first, so it already holds when the view is shown again.
        SetGameMode(mode);
        m_frontEnd->HideView(CFrontEnd::kGameSetupView);
        m_frontEnd->ShowView(CFrontEnd::kGameSetupView);
    }

    // The session runs what was posted; the screen then takes its frame.
    void RunFrame()
    {
        m_application->UpdateSession();
        Setup().Update();
    }

    std::vector<int> SessionCommandTypes() const
    {
        std::vector<int> types;
        for (const auto* node = m_application->GetSession()->GetSessionCommands().GetHead(); node; node = node->next)
            types.push_back(node->value->GetType());
        return types;
    }

    // Counts over the whole kept list: with types 3, 5, 3 the count for 3 is 2. To see what one
    // action added, compare with a count taken before it.
    int CountSessionCommands(int type) const
    {
        const std::vector<int> types = SessionCommandTypes();
        return static_cast<int>(std::count(types.begin(), types.end(), type));
    }

    // Null when the set-up window has no such child or it is not a CFixedWindow; Text and Click
    // accept that null.
    CFixedWindow* SubWindow(const char* name) const
    {
        return dynamic_cast<CFixedWindow*>(Setup().GetWindow()->GetWindow(name));
    }

    static CString Text(CFixedWindow* window, const char* name)
    {
        CInstantTextBox* box = window ? window->GetInstantTextBox(name) : nullptr;
        return box ? box->GetText() : CString("<none>");
    }

    CGuiListbox* List(const char* window, const char* name) const
    {
        // A null window name means the set-up screen's own window, as for "chatlog". A named
        // window must exist, since its list is asked for directly.
        CFixedWindow* holder = window ? SubWindow(window) : Setup().GetWindow();
        return holder->GetListbox(name);
    }

    // The player row of the machine, null when there is none.
    CHumanItem* Row(int machineId) const
    {
        for (const auto* node = List("multiplayer", "multiplayer_list")->GetRows().GetHead(); node; node = node->next) {
            // Rows of another kind fail the cast and are passed over.
            if (auto* row = dynamic_cast<CHumanItem*>(node->value); row && row->GetPlayer().machineId == machineId)
                return row;
        }
        return nullptr;
    }

    std::vector<std::string> ChatLines() const
    {
        std::vector<std::string> lines;
        for (const auto* node = List(nullptr, "chatlog")->GetRows().GetHead(); node; node = node->next)
            lines.push_back(node->value->GetWindow()->GetInstantTextBox("messagelogtext")->GetText().GetCharPtr());
        return lines;
    }

    static void Click(CFixedWindow* window, const char* name)
    {
        // ASSERT_NE needs a void function and leaves just this one, so the test itself runs on
        // after a missing button.
        auto* button = window ? dynamic_cast<CButton*>(window->GetButton(name)) : nullptr;
        ASSERT_NE(button, nullptr) << name;
        // Both notifications are sent, since an observer may listen for the plain one or for the
        // one that carries the button.
        button->NotifyAll(&CButtonObserver::Clicked);
        button->NotifyAll(&CButtonObserver::ButtonClicked, button);
    }

    void ClickOption(const char* name) const { Click(Setup().GetOptionWindow(), name); }

    static CProvince* FindProvince(bool owned)
    {
        CCurrentGameState& state = GetCurrentGameState();
        // Ids run from 1 to one below GetNumProvinces, and an id without a province is skipped.
        // The comparison picks by ownership: with owned true, a province whose owner is not null
        // matches.
        for (int id = 1; id < state.GetNumProvinces(); ++id) {
            CProvince* province = state.GetProvince(id);
            if (province != nullptr && province->GetOwner().IsNull() != owned)
                return province;
        }
        return nullptr;
    }

    // The platform's clock, which the test sets.
    CElapsedClockSystem* m_clock = nullptr;
    std::unique_ptr<CSampleStartUp> m_startUp;
    // The application gets this object's address, so it is declared earlier and outlives it.
    CSettings m_settings;
    std::unique_ptr<CKovApplication> m_application;
    std::unique_ptr<CFrontEnd> m_frontEnd;
};

