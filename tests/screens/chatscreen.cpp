/*
 * Plays a chat between two players with no second machine: the other player is added straight to
 * the game state and the answer is put straight into the chat buffer, while the local player's
 * line goes in through the keyboard. CheckChatLineSent needs PlayChatWindow first, since it reads
 * the lines left in that buffer.
 */
#include "tests/screens/chatscreen.h"

#include <gtest/gtest.h>

#include "morvanelib/gui/chatline.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/window/windowmessage.h"
#include "source/app/ingameidler.h"
#include "source/country/chatbuffer.h"
#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "tests/screens/screendriver.h"

namespace
{

constexpr int kTabKey = 0x09;
constexpr int kBobsMachine = 2;
const char* const kSentLine = "Paris first, then the coast.";
// A second's rest and a little more shows the shield's tooltip.
constexpr int kRestFrames = 70;

} // namespace

void PlayChatWindow(CScreenDriver& driver)
{
    CInGameIdler& idler = driver.GetIdler();
    CPlayer bob(CString("Bob"), kBobsMachine);
    bob.tag = LookupCountryTag("FRA");
    // Bob is added before multiplayer starts and the window opens, so that both steps find him in
    // the state.
    GetCurrentGameState().AddPlayer(bob);
    idler.SetMultiplayer(true);
    idler.OnMultiplayerStarted();
    driver.PushKey(kTabKey, WM_KEYDOWN);
    driver.Frames(2);
    ASSERT_TRUE(idler.IsChatWindowOpen());
    ASSERT_EQ(idler.GetChatEntries().size(), 2U);

    driver.Type(kSentLine);
    driver.Type("\r");
    driver.Frames(2);
    CCountryChat answer(CString("Agreed, the coast is ours."), bob.name, {}, true, bob.tag.GetIndex(),
                        bob.tag.GetName());
    idler.GetChatBuffer()->AddChatLine(answer);
    driver.Frames(2);

    ASSERT_TRUE(driver.Hover(idler.GetChatEntries().back()->GetCheckBox("shield")));
    driver.Frames(kRestFrames);
}

void CheckChatLineSent(CScreenDriver& driver)
{
    const auto& lines = driver.GetIdler().GetChatBuffer()->GetChatLines();
    // One line sent and one answer make two. The count is asserted before front() is read, which
    // would be undefined on an empty container.
    ASSERT_EQ(lines.size(), 2U);
    const auto* sent = dynamic_cast<const CCountryChat*>(lines.front().get());
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->message, CString(kSentLine));
    EXPECT_EQ(sent->user, GetCurrentGameState().GetLocalPlayer().name);
    EXPECT_TRUE(sent->allUsers);
}
