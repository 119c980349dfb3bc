/*
 * Walks the in-game menu's save page by clicks on a CScreenDriver and checks what the page offers,
 * lists and writes. The page is looked up again for each step, since closing and reopening the
 * menu may change what is shown. PrepareOldSave has to run before the game starts, PlaySaveMenu
 * leaves the page open, and CheckSaveMenuSave goes on from that open page. Relative save paths
 * work because the driver makes its own folder the working directory.
 */
#include "tests/screens/savemenuscreen.h"

#include <gtest/gtest.h>

#include <fstream>

#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "source/app/ingameidler.h"
#include "tests/screens/screendriver.h"

namespace
{

const char kOffered[] = "Germany1936_01_01_00";

// Null when the menu is not shown, as FindWidget accepts a null window.
CFixedWindow* SavePage(const CScreenDriver& driver)
{
    return dynamic_cast<CFixedWindow*>(FindWidget(driver.FindShownWindow("menu"), {"menu_save"}));
}

// Empty when the page or its edit box is missing, so a comparison fails instead of reading through
// null.
std::string OfferedName(const CScreenDriver& driver)
{
    const CFixedWindow* page = SavePage(driver);
    const CEditBox* edit = page != nullptr ? page->GetEditBox("game_name") : nullptr;
    return edit != nullptr ? edit->GetText().GetCharPtr() : std::string();
}

} // namespace

// True means both buttons could be aimed at and clicked, not that the page has appeared.
bool OpenSavePage(CScreenDriver& driver)
{
    if (!driver.Click(FindWidget(driver.GetIdler().GetMenuBar(), {"menu_button"})))
        return false;
    driver.Frames(2);
    if (!driver.Click(FindWidget(driver.FindShownWindow("menu"), {"menu_panel", "menu_save_button"})))
        return false;
    driver.Frames(2);
    return true;
}

// A missing page gives an empty list, just as a page without rows does.
std::vector<std::string> ListedGames(const CScreenDriver& driver)
{
    std::vector<std::string> captions;
    const CFixedWindow* page = SavePage(driver);
    const CGuiListbox* games = page != nullptr ? page->GetListbox("games") : nullptr;
    for (const auto* node = games != nullptr ? games->GetRows().GetHead() : nullptr; node; node = node->next)
        captions.emplace_back(node->value->GetWindow()->GetCheckBox("game")->GetText().GetCharPtr());
    return captions;
}

bool SaveUnderTheOfferedName(CScreenDriver& driver)
{
    // The page is looked up only after OpenSavePage has succeeded, as || stops at the first
    // failure.
    if (!OpenSavePage(driver) || !driver.Click(FindWidget(SavePage(driver), {"save"})))
        return false;
    driver.Frames(2);
    return true;
}

void PrepareOldSave(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder / "save games");
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    std::ofstream(folder / "save games" / "old.brel.brel") << "old";
}

void PlaySaveMenu(CScreenDriver& driver)
{
    ASSERT_TRUE(OpenSavePage(driver));
    EXPECT_EQ(OfferedName(driver), kOffered);
    EXPECT_EQ(ListedGames(driver), std::vector<std::string>{"old"});
}

void CheckSaveMenuSave(CScreenDriver& driver)
{
    const std::filesystem::path saved = std::filesystem::path("save games") / (std::string(kOffered) + ".brel");
    ASSERT_TRUE(driver.Click(FindWidget(SavePage(driver), {"save"})));
    driver.Frames(2);
    ASSERT_TRUE(std::filesystem::exists(saved));
    // Taken before the second save, so that an overwrite would show as a changed time.
    const auto written = std::filesystem::last_write_time(saved);

    driver.GetIdler().CloseMenu();
    driver.Frames(1);
    ASSERT_TRUE(OpenSavePage(driver));
    ASSERT_EQ(ListedGames(driver), (std::vector<std::string>{kOffered, "old"}));
    const CGuiListbox* games = SavePage(driver)->GetListbox("games");
    ASSERT_TRUE(driver.Click(games->GetRows().GetHead()->value->GetWindow()->GetCheckBox("game")));
    driver.Frames(1);
    EXPECT_EQ(OfferedName(driver), kOffered);
    ASSERT_TRUE(driver.Click(FindWidget(SavePage(driver), {"save"})));
    driver.Frames(2);
    ASSERT_TRUE(driver.Click(FindWidget(driver.FindShownWindow("DefaultConfirm"), {"DeclineButton"})));
    driver.Frames(2);
    EXPECT_EQ(driver.FindShownWindow("DefaultConfirm"), nullptr);
    EXPECT_EQ(std::filesystem::last_write_time(saved), written);
}
