#include <gtest/gtest.h>

#include "source/app/ingameidler.h"
#include "source/app/quitdialog.h"

namespace
{

TEST(QuitDialogTest, OnlyTheExactResignKindEndsTheGameAndEveryOtherQuits)
{
    struct CCase
    {
        const char* kind;
        bool gameOver;
        bool quit;
    };
    const CCase cases[] = {{"RESIGN", true, false}, {"resign", false, true}, {"QUIT", false, true}};
    for (const CCase& test : cases) {
        CInGameIdler idler;
        CQuitDialog dialog(idler, test.kind);
        dialog.OnAgree();
        EXPECT_TRUE(dialog.IsFinished()) << test.kind;
        EXPECT_EQ(idler.IsGameOverRequested(), test.gameOver) << test.kind;
        EXPECT_EQ(idler.IsQuitRequested(), test.quit) << test.kind;
    }
}

TEST(QuitDialogTest, DecliningOnlyClosesTheDialog)
{
    CInGameIdler idler;
    CQuitDialog dialog(idler, CQuitDialog::kResign);
    dialog.OnDecline();
    EXPECT_TRUE(dialog.IsFinished());
    EXPECT_FALSE(idler.IsGameOverRequested());
    EXPECT_FALSE(idler.IsQuitRequested());
}

TEST(QuitDialogTest, TheMenuButtonsHandTheirDialogToTheIdler)
{
    CInGameIdler idler;
    idler.OnQuitButton();
    idler.OnResignButton();
    EXPECT_EQ(idler.GetUpdateableCount(), 2);
    EXPECT_FALSE(idler.IsQuitRequested());
}

} // namespace
