/*
 * Checks what the quit and resign questions ask of the in-game idler. Agreeing sets either the
 * game-over or the quit request, declining sets neither, and both finish the dialog. These tests
 * need only a bare idler; the last one enters a full in-game frame to read the captions from the
 * windows on screen.
 */
#include <gtest/gtest.h>

#include <string>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/textbox.h"
#include "source/app/ingameidler.h"
#include "source/app/kovapplication.h"
#include "source/app/kovdialoggui.h"
#include "source/app/kovgui.h"
#include "source/app/quitdialog.h"
#include "tests/source/app/ingameframetest.h"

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
    // The kind is compared with its case, so the lower-case "resign" does not resign but quits.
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
    // Each button adds one dialog to the idler, and nothing is requested before it is answered.
    EXPECT_EQ(idler.GetUpdateableCount(), 2);
    EXPECT_FALSE(idler.IsQuitRequested());
}

// The shown question of the title, null when none.
const CKovDialogGui* FindShownQuestion(const CKovApplication& application, const std::string& title)
{
    for (const auto* node = application.GetGui()->GetObjects().GetHead(); node != nullptr; node = node->next) {
        const auto* window = dynamic_cast<const CKovDialogGui*>(node->value);
        // A window can still be in the list after being marked deleted or released, so such
        // leftovers are skipped. The title box is tested for null before its text is read.
        if (!node->deleted && window != nullptr && window->IsVisible() && !window->IsReleased() &&
            window->GetTextBox("Title") != nullptr && window->GetTextBox("Title")->GetText().GetString() == title)
            return window;
    }
    return nullptr;
}

// The questions of the menu's quit and resign buttons carry the captions
// every dialog's buttons carry.
TEST_F(InGameFrameTest, TheQuitAndResignQuestionsShowTheirButtonCaptions)
{
    m_idler->Enter();
    struct Case
    {
        void (CInGameIdler::*open)();
        const char* title;
    };
    // The quit question is never answered, so it may still be listed when the resign one opens;
    // the title tells them apart.
    for (const Case& test : {Case{&CInGameIdler::OnQuitButton, "Quit the game?"},
                             Case{&CInGameIdler::OnResignButton, "Resign?"}}) {
        (m_idler.get()->*test.open)();
        const CKovDialogGui* shown = FindShownQuestion(*m_application, test.title);
        ASSERT_NE(shown, nullptr) << test.title;
        EXPECT_EQ(shown->GetButton("AgreeButton")->GetText().GetString(), std::string("Agree")) << test.title;
        EXPECT_EQ(shown->GetButton("DeclineButton")->GetText().GetString(), std::string("Decline")) << test.title;
    }
}

} // namespace
