/*
 * Checks that a confirmation dialog gives its command away at most once and otherwise keeps it
 * until the dialog itself is destroyed. Each test passes a dialog to the idler through Open and
 * calls the button handlers directly. A finished dialog stays in the idler until the next Update,
 * which removes it together with a command it still holds.
 */
#include "source/views/standardpostconfirm.h"

#include <gtest/gtest.h>

#include "morvanelib/gui/textbox.h"
#include "source/app/kovdialoggui.h"
#include "source/diplomacy/napaction.h"
#include "tests/morvanelib/net/testcommands.h"
#include "tests/source/views/diplomacy/diplomacyscreen.h"

namespace
{

class StandardPostConfirmTest : public DiplomacyScreenTest
{
protected:
    CStandardPostConfirm* Open(std::unique_ptr<CCommand> command)
    {
        auto dialog = std::make_unique<CStandardPostConfirm>(*m_idler, CString("DefaultConfirm"), CString("Title"),
                                                             CString("Text"), std::move(command));
        // The pointer is taken before the move hands ownership to the idler, and it is valid only
        // until the Update that drops the finished dialog.
        CStandardPostConfirm* opened = dialog.get();
        m_idler->AddUpdateable(std::move(dialog));
        return opened;
    }
    int PendingOffers() const { return m_partner.GetCountry()->GetPendingDiplomaticActions().GetSize(); }
};

TEST_F(StandardPostConfirmTest, AgreeHandsTheCommandOverOnceAndTheDialogGoesAtTheNextUpdate)
{
    CStandardPostConfirm* dialog = Open(CNapAction(Tag("GER"), m_partner).CreateCommand());
    EXPECT_EQ(dialog->GetWindow()->GetTextBox("Title")->GetText(), CString("Title"));
    dialog->OnAgree();
    EXPECT_FALSE(dialog->HoldsCommand());
    dialog->OnAgree();
    EXPECT_TRUE(dialog->IsFinished());
    m_idler->Update(0.0f);
    EXPECT_EQ(m_idler->GetUpdateableCount(), 0);
}

TEST_F(StandardPostConfirmTest, DeclineOrNoCommandPostsNothingAndTheCommandGoesWithTheDialog)
{
    // LiveCount is shared by all test commands, so the checks compare with the count at the start
    // instead of with zero.
    const int live = CTestCommand::LiveCount();
    CStandardPostConfirm* dialog = Open(std::make_unique<CTestCommand>(7));
    EXPECT_EQ(CTestCommand::LiveCount(), live + 1);
    dialog->OnDecline();
    // Agreeing after a decline must not release the command, so HoldsCommand is still true below.
    dialog->OnAgree();
    EXPECT_TRUE(dialog->HoldsCommand());
    Open(nullptr)->OnAgree();
    m_idler->Update(0.0f);
    EXPECT_EQ(m_idler->GetUpdateableCount(), 0);
    EXPECT_EQ(CTestCommand::LiveCount(), live);
    m_session.Update();
    EXPECT_EQ(PendingOffers(), 0);
}

} // namespace
