/*
 * Opens the message log, the in-game menu and the message settings through clicks and checks what
 * appears. OpenMenu is the shared way into the menu for the last two, and each case leaves its
 * window open when it returns. The settings case compares the page's rows with a count taken from
 * the message handler itself.
 */
#include "tests/screens/ingamemenuscreen.h"

#include <gtest/gtest.h>

#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "source/app/ingameidler.h"
#include "source/app/messagehandler.h"
#include "source/app/messagetype.h"
#include "source/game/kovdate.h"
#include "tests/screens/screendriver.h"

namespace
{

constexpr int kCombatCategory = 0;

bool OpenMenu(CScreenDriver& driver)
{
    if (!driver.Click(FindWidget(driver.GetIdler().GetMenuBar(), {"menu_button"})))
        return false;
    driver.Frames(2);
    return driver.FindShownWindow("menu") != nullptr;
}

// Counted from the handler's own types, so the expected number follows the game's data instead of
// being written down here.
int CountCombatTypes()
{
    CList<CMessageType*> types;
    CMessageHandler::GetInstance().GetMessageTypes(types);
    int count = 0;
    for (const auto* node = types.GetHead(); node; node = node->next)
        count += node->value->GetCategory() == kCombatCategory ? 1 : 0;
    return count;
}

} // namespace

void PlayMessageLog(CScreenDriver& driver)
{
    CInGameIdler& idler = driver.GetIdler();
    driver.RunUntil(CKovDate(1936, 2, 1));
    ASSERT_FALSE(idler.IsMessageLogOpen());
    ASSERT_TRUE(driver.Click(FindWidget(idler.GetMenuBar(), {"OPENbutton"})));
    driver.Frames(2);
    EXPECT_TRUE(idler.IsMessageLogOpen());
    const CGuiListbox* log = idler.GetMessageLogList();
    ASSERT_NE(log, nullptr);
    EXPECT_GT(log->GetRowCount(), 0);
}

void PlayInGameMenu(CScreenDriver& driver)
{
    CInGameIdler& idler = driver.GetIdler();
    idler.TogglePause();
    // The toggle relies on a game that starts paused; it has to be running here, or the pause
    // below would not show the menu's effect.
    ASSERT_FALSE(idler.IsPaused());
    ASSERT_TRUE(OpenMenu(driver));
    EXPECT_TRUE(idler.IsPaused());
}

void PlayMessageSettings(CScreenDriver& driver)
{
    ASSERT_TRUE(OpenMenu(driver));
    ASSERT_TRUE(driver.Click(FindWidget(driver.FindShownWindow("menu"), {"menu_panel", "menu_message_button"})));
    driver.Frames(2);
    CFixedWindow* page = driver.GetIdler().GetMessageSettingsPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->IsVisible());
    ASSERT_TRUE(driver.Click(page->GetCheckBox("messagecat_combat")));
    driver.Frames(2);
    // Checking combat has to clear the box for all, and the list then holds one row per combat
    // type: 12 types, 12 rows.
    EXPECT_FALSE(page->GetCheckBox("messagecat_all")->IsChecked());
    EXPECT_EQ(page->GetListbox("settings")->GetRowCount(), CountCombatTypes());
}
