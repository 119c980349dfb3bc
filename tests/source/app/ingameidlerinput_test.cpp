#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/textbox.h"
#include "morvanelib/net/session.h"
#include "morvanelib/platform/keyboard.h"
#include "morvanelib/window/windowmessage.h"
#include "source/app/kovgui.h"
#include "source/app/mapcursor.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/game/controlcommands.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/units/unit.h"
#include "source/views/console.h"
#include "tests/morvanelib/gui/guitestwidgets.h"
#include "tests/source/app/ingameframetest.h"

namespace
{

constexpr int kAltKey = 0x12;
constexpr int kEnterKey = 0x0D;

// The keys the test holds down.
class CHeldKeyboard : public CNullKeyboard
{
public:
    bool IsKeyDown(int code) const override { return code == kAltKey && alt; }
    bool IsAltDown() const override { return alt; }
    bool IsControlDown() const override { return control; }
    bool IsShiftDown() const override { return shift; }

    bool alt = false;
    bool control = false;
    bool shift = false;
};

// The screen entered with a pointer and a keyboard; keys are queued as the
// window procedure queues them: a printable key as its character, a key
// press only for the other keys or while Ctrl is held.
class InGameInputTest : public InGameFrameTest
{
protected:
    void SetUp() override
    {
        InGameFrameTest::SetUp();
        m_idler->Enter();
        m_idler->SetContext(&m_pointer, &m_keyboard);
        Frames(1);
    }

    void TearDown() override
    {
        m_idler->SetContext(nullptr, nullptr);
        InGameFrameTest::TearDown();
    }

    void Type(char character)
    {
        if (m_keyboard.control)
            Key(character, WM_KEYDOWN);
        else
            Key(static_cast<unsigned char>(character), WM_CHAR);
    }

    std::vector<CUnit*> PlayerArmies() const
    {
        std::vector<CUnit*> armies;
        const CCountry* germany = GetCurrentGameState().GetPlayerCountry().GetCountry();
        for (const auto* node = germany->GetUnits().GetHead(); node; node = node->next) {
            if (node->value->IsArmy() && node->value->CanBeSelected())
                armies.push_back(node->value);
        }
        return armies;
    }

    CScriptedPointer m_pointer;
    CHeldKeyboard m_keyboard;
};

// The GUI never sees the image keys; Alt+Enter switches the screen and
// still reaches it.
TEST_F(InGameInputTest, TheImageKeysAreTakenBeforeTheGuiAndAltEnterIsNot)
{
    auto* probe = new CProbeWidget(m_application->GetGui());
    m_application->GetGui()->AddObject(probe);
    const bool fullScreen = GetSettings()->m_graphics.IsFullScreen();
    m_keyboard.alt = true;
    Key(CInGameIdler::kScreenshotKey, WM_KEYDOWN);
    Key(CInGameIdler::kMapLookKey, WM_KEYDOWN);
    Key(kEnterKey, WM_KEYDOWN);
    Frames(1);
    m_keyboard.alt = false;
    const std::vector<int>& offered = probe->offered;
    EXPECT_EQ(std::count(offered.begin(), offered.end(), CInGameIdler::kScreenshotKey), 0);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), CInGameIdler::kMapLookKey), 0);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), kEnterKey), 1);
    EXPECT_NE(GetSettings()->m_graphics.IsFullScreen(), fullScreen);
    GetSettings()->m_graphics.SetFullScreen(fullScreen);
}

// Either console key opens and closes it, as a character or as a key press
// of the same code.
TEST_F(InGameInputTest, TheConsoleKeysToggleTheConsole)
{
    const CConsole* console = m_idler->GetConsole();
    ASSERT_NE(console, nullptr);
    ASSERT_FALSE(console->IsVisible());
    const struct
    {
        int key;
        int message;
    } cases[] = {{0xA7, WM_CHAR}, {0x60, WM_CHAR}, {0x60, WM_KEYDOWN}};
    for (const auto& test : cases) {
        Key(test.key, test.message);
        Frames(1);
        EXPECT_TRUE(console->IsVisible()) << test.key << " " << test.message;
        m_idler->GetConsole()->Hide();
        Frames(1);
    }
}

// Ctrl and a digit store the group, the digit alone recalls it; typed into
// the console's line it is text, not a group key.
TEST_F(InGameInputTest, DigitsStoreAndRecallGroupsButNotFromAnEditBox)
{
    const std::vector<CUnit*> armies = PlayerArmies();
    ASSERT_GE(armies.size(), 2u);
    m_idler->AddToSelection(armies[0]);
    m_idler->AddToSelection(armies[1]);
    m_keyboard.control = true;
    Type('4');
    Frames(1);
    m_keyboard.control = false;
    EXPECT_EQ(m_idler->GetUnitGroups().Get(4), (std::vector<CID>{armies[0]->GetID(), armies[1]->GetID()}));

    m_idler->ClearSelection();
    Type('4');
    Frames(1);
    EXPECT_EQ(m_idler->GetSelectionCount(), 2);

    m_idler->ClearSelection();
    Type('`');
    Frames(2);
    ASSERT_TRUE(m_idler->GetConsole()->IsVisible());
    Type('4');
    Frames(1);
    EXPECT_EQ(m_idler->GetSelectionCount(), 0);
    EXPECT_EQ(m_idler->GetConsole()->GetEditBox()->GetText(), CString("4"));
}

// A box over the whole map takes the player's land armies; an army aboard
// a fleet at sea is left out.
TEST_F(InGameInputTest, ABoxLeavesOutAnArmyAtSea)
{
    const std::vector<CUnit*> armies = PlayerArmies();
    ASSERT_GE(armies.size(), 2u);
    const glm::vec3 corner{1.0e6f, 0.0f, 1.0e6f};
    m_idler->SelectInBox(-corner, corner);
    const int onLand = m_idler->GetSelectionCount();
    EXPECT_EQ(onLand, static_cast<int>(armies.size()));

    CProvince* sea = nullptr;
    for (int id = 0; id < GetCurrentGameState().GetNumProvinces() && sea == nullptr; ++id) {
        CProvince* province = GetCurrentGameState().GetProvince(id);
        if (province != nullptr && province->GetTemplate() != nullptr && !province->GetTemplate()->IsLand())
            sea = province;
    }
    ASSERT_NE(sea, nullptr);
    CUnit* aboard = armies[1];
    CProvince* home = aboard->GetLocationProvince();
    aboard->SetLocation(sea);
    m_idler->SelectInBox(-corner, corner);
    EXPECT_EQ(m_idler->GetSelectionCount(), onLand - 1);
    EXPECT_FALSE(aboard->IsSelected());
    aboard->SetLocation(home);
}

// The pointer shows what a click would do: the plain cursor with nothing
// or a province selected, the box while one is drawn, the selected one for
// an army whose pointer rests on a widget.
TEST_F(InGameInputTest, TheCursorFollowsTheSelectionTheBoxAndTheWidgets)
{
    constexpr int kUnset = -1;
    const auto cursorAfterAFrame = [this] {
        m_pointer.SetCursor(kUnset);
        Frames(1);
        return m_pointer.GetCursor();
    };
    m_pointer.m_x = 640;
    m_pointer.m_y = 400;
    Frames(1);
    EXPECT_EQ(cursorAfterAFrame(), kNormalCursor) << "nothing selected";

    m_idler->AddToSelection(PlayerArmies().front()->GetLocationProvince());
    ASSERT_NE(m_idler->GetSelection().GetFirst(), nullptr);
    EXPECT_EQ(cursorAfterAFrame(), kNormalCursor) << "a province selected";
    m_idler->ClearSelection();

    m_pointer.m_left = true;
    m_idler->QueueInputEvent(CInputEvent(&m_pointer, CInputEvent::KIND_PRESSED, CInputEvent::BUTTON_LEFT));
    Frames(1);
    m_pointer.m_x = 900;
    m_pointer.m_y = 600;
    EXPECT_EQ(cursorAfterAFrame(), kBoxCursor) << "a box being drawn";
    m_pointer.m_left = false;
    m_idler->QueueInputEvent(CInputEvent(&m_pointer, CInputEvent::KIND_RELEASED, CInputEvent::BUTTON_LEFT));
    Frames(1);

    m_idler->ClearSelection();
    m_idler->AddToSelection(PlayerArmies().front());
    auto* probe = new CProbeWidget(m_application->GetGui());
    m_application->GetGui()->AddObject(probe);
    probe->Cover(*m_application->GetGui()->GetGraphics(), 850.0f, 550.0f, 100.0f, 100.0f);
    Frames(1);
    EXPECT_EQ(cursorAfterAFrame(), kSelectedCursor) << "an army over a widget";
    EXPECT_EQ(m_application->GetGui()->GetHoveredObject(), probe);
}

// "Player" hosts a started game with Bert: the Pause key asks every
// machine to pause, space does nothing, and the second banner names the
// player with the seconds left.
class InGameMultiplayerInputTest : public InGameInputTest
{
protected:
    void SetUp() override
    {
        InGameFrameTest::SetUp();
        OpenMultiplayerGame();
        m_idler->SetContext(&m_pointer, &m_keyboard);
        m_idler->GetSession()->PostCommand(new CStartGame());
        Frames(2);
    }
};

TEST_F(InGameMultiplayerInputTest, ThePauseKeyPausesEveryMachineAndTheBannerCountsDown)
{
    ASSERT_TRUE(m_idler->GetLobby()->IsFinished());
    if (m_idler->IsPaused()) {
        Key(CInGameIdler::kPauseKey, WM_KEYDOWN);
        Frames(2);
    }
    ASSERT_FALSE(m_idler->IsPaused());
    Type(' ');
    Frames(2);
    EXPECT_FALSE(m_idler->IsPaused()) << "space pauses only a single-player game";

    Key(CInGameIdler::kPauseKey, WM_KEYDOWN);
    Frames(2);
    ASSERT_TRUE(m_idler->IsPaused());
    EXPECT_EQ(m_idler->GetPauseRequests().GetPausingPlayer(), CString("Player"));
    const CTextBox* banner = m_idler->GetPauseText2();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->IsVisible());
    const CSourceLocation here(__FILE__, __LINE__);
    EXPECT_EQ(banner->GetText(),
              GetLocalisedText(here, "CORE_MP_PAUSED_NAME", "PLAYER", "Player") + "\n" +
                  GetLocalisedText(here, "CORE_MP_PAUSED", "TIME",
                                   CString::FromInt(m_idler->GetPauseCountdown())));
    EXPECT_GE(m_idler->GetPauseCountdown(), 29);
}

// Tab reaches the chat before any widget could take it for its focus: it
// opens the chat, and with the typed line in the chat's box it closes it;
// while the menu is open it does nothing.
TEST_F(InGameMultiplayerInputTest, TabOpensAndClosesTheChatButNotOverTheMenu)
{
    constexpr int kTabKey = 9;
    Key(kTabKey, WM_KEYDOWN);
    Frames(2);
    ASSERT_TRUE(m_idler->IsChatWindowOpen());
    Type('a');
    Frames(1);
    Key(kTabKey, WM_KEYDOWN);
    Frames(1);
    EXPECT_FALSE(m_idler->IsChatWindowOpen());

    m_idler->ShowMenuPanel();
    Key(kTabKey, WM_KEYDOWN);
    Frames(1);
    EXPECT_FALSE(m_idler->IsChatWindowOpen());
}

} // namespace
