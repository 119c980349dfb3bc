/*
 * Checks the dialog that confirms a diplomatic proposal and the acceptance chance it displays. The
 * chance is tested through its free functions, from score to text key. The dialog tests then hand
 * an action to a dialog, click its buttons, let the idler drop finished dialogs and let the
 * session run what was posted. That order matters: the idler's update ends the dialog's life, and
 * the effect on the countries is read after the session's update.
 */
#include "source/views/diplomacy/standarddiplomacydialogue.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "morvanelib/core/random.h"
#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/textbox.h"
#include "morvanelib/log/logchanneltable.h"
#include "source/app/kovdialoggui.h"
#include "source/common/localisedtext.h"
#include "source/diplomacy/napaction.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/diplomacy/testaction.h"
#include "tests/source/views/diplomacy/diplomacyscreen.h"

namespace
{

// A scoring script that draws, as one run on this machine alone must not.
class CDrawingAction : public CTestAction
{
public:
    using CTestAction::CTestAction;
    int GetAIAcceptance() const override
    {
        // Uses both the game state's AI generator and the global one, so the test notices a draw
        // from either. With draws that are not negative the score is at least 50, far from the
        // "impossible" text expected for it.
        return GetCurrentGameState().GetAIRandom().GetInteger() % 50 + GetRandomInteger(0) % 50 + 50;
    }
};

class StandardDiplomacyDialogueTest : public DiplomacyScreenTest
{
protected:
    // The dialog of the player's pact offer to Poland, owned by the idler.
    CStandadDiplomacyDialogue* OpenPactOffer()
    {
        m_view->SelectCountry(m_partner);
        auto dialog = std::make_unique<CStandadDiplomacyDialogue>(*m_idler, CNapAction(Tag("GER"), m_partner), *m_view);
        // The raw pointer is taken before the move hands ownership to the idler. It stays usable
        // until an idler update removes the dialog.
        CStandadDiplomacyDialogue* opened = dialog.get();
        m_idler->AddUpdateable(std::move(dialog));
        return opened;
    }
    int PendingOffers() const { return m_partner.GetCountry()->GetPendingDiplomaticActions().GetSize(); }
};

TEST(AcceptanceChanceTest, EachScoreBandHasItsKey)
{
    struct Case
    {
        int score;
        const char* key;
    };
    // The cases sit on both sides of each band edge: up to 0, 1 to 9, 10 to 19, 20 to 49, 50 to
    // 74, and from 75 on.
    for (const Case& c : {Case{-5, "DIPCHANCE_IMPOSSIBLE"}, Case{0, "DIPCHANCE_IMPOSSIBLE"}, Case{1, "DIPCHANCE_VUNLIKELY"},
                          Case{9, "DIPCHANCE_VUNLIKELY"}, Case{10, "DIPCHANCE_UNLIKELY"}, Case{19, "DIPCHANCE_UNLIKELY"},
                          Case{20, "DIPCHANCE_MAYBE"}, Case{49, "DIPCHANCE_MAYBE"}, Case{50, "DIPCHANCE_LIKELY"},
                          Case{74, "DIPCHANCE_LIKELY"}, Case{75, "DIPCHANCE_VLIKELY"}, Case{100, "DIPCHANCE_VLIKELY"}})
        EXPECT_STREQ(GetAcceptanceChanceKey(c.score), c.key) << c.score;
}

TEST_F(StandardDiplomacyDialogueTest, TheChanceNeedsAnAnswerAndAScoreThatDrawsNothing)
{
    CTestAction offer(Tag("GER"), Tag("POL"));
    offer.score = 60;
    EXPECT_EQ(GetAcceptanceChanceText(offer), GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "DIPCHANCE_LIKELY"));
    // The score is still 60, so the empty text comes from the changed value and not from the band.
    offer.SetValue(false);
    EXPECT_TRUE(GetAcceptanceChanceText(offer).IsEmpty());

    CLogRecorder log;
    const CDrawingAction drawing(Tag("GER"), Tag("POL"));
    // Both counters are noted before the chance is asked for, to be compared with their state
    // afterwards.
    const uint32_t aiDraws = GetCurrentGameState().GetAIRandom().GetCount();
    const int gameDraws = GetGlobalRandomCount();
    const int nextDraw = [] {
        // Drawing from a copy reveals the next number without advancing the shared generator.
        CCountedRandom copy = GetCurrentGameState().GetAIRandom();
        return copy.GetInteger();
    }();
    // Asked twice, so that a script once found to draw gets the same answer again.
    for (int time = 0; time < 2; ++time)
        EXPECT_EQ(GetAcceptanceChanceText(drawing),
                  GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "DIPCHANCE_IMPOSSIBLE"));
    EXPECT_EQ(GetCurrentGameState().GetAIRandom().GetCount(), aiDraws);
    EXPECT_EQ(GetGlobalRandomCount(), gameDraws);
    // A matching count alone would not prove that the generator's state is unchanged, so the next
    // number is compared too. This draw advances the generator and therefore comes after the count
    // check.
    EXPECT_EQ(GetCurrentGameState().GetAIRandom().GetInteger(), nextDraw);
    // Two requests may leave one error line at most, so the complaint is not repeated for the same
    // script.
    EXPECT_LE(log.GetLines(LOG_ERROR).size(), 1u);
}

TEST_F(StandardDiplomacyDialogueTest, AnActionWithoutAnswerHidesTheChanceLine)
{
    m_view->SelectCountry(Tag("POL"));
    const auto guarantee = Country("GER").CreateOwnDiplomaticAction(kKeywordGuaranteeaction, Tag("POL"), true);
    ASSERT_NE(guarantee, nullptr);
    // This dialog lives on the stack, outside the idler, because the test just reads its widgets.
    CStandadDiplomacyDialogue dialog(*m_idler, *guarantee, *m_view);
    CKovDialogGui* window = dialog.GetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->GetIcon("diplo_popup_chance_bg")->IsForceHidden());
    EXPECT_FALSE(window->GetTextBox("chance_string")->IsVisible());
    EXPECT_EQ(window->GetTextBox("Title")->GetText(), guarantee->GetTitle());
}

TEST_F(StandardDiplomacyDialogueTest, AgreePostsOneProposalDatedNowAndLaterClicksAreIgnored)
{
    CStandadDiplomacyDialogue* dialog = OpenPactOffer();
    EXPECT_FALSE(dialog->GetWindow()->GetIcon("diplo_popup_chance_bg")->IsForceHidden());
    dialog->OnAgree();
    EXPECT_TRUE(dialog->IsFinished());
    EXPECT_EQ(dialog->GetAction().GetDate(), GetCurrentGameState().GetDate());
    EXPECT_EQ(dialog->GetAction().GetLastCommandDate(), GetCurrentGameState().GetDate());
    // The dialog is already finished, so neither click may post again; the session identity of 1
    // below confirms it.
    dialog->OnAgree();
    dialog->OnDecline();
    // Destroys the finished dialog, so everything read through the pointer has to come before
    // this.
    m_idler->Update(0.0f);
    EXPECT_EQ(m_idler->GetUpdateableCount(), 0);
    m_session.Update();
    // One proposal ran: Germany's diplomat left today.
    EXPECT_EQ(m_session.GetLastIdentity(), 1);
    EXPECT_EQ(Country("GER").GetDiplomatDate(m_partner.GetIndex()),
              CCountry::GetDiplomatArrival(GetCurrentGameState().GetDate()));
}

TEST_F(StandardDiplomacyDialogueTest, DeclineOrAHiddenViewClosesWithoutAPost)
{
    OpenPactOffer()->OnDecline();
    m_idler->Update(0.0f);
    EXPECT_EQ(m_idler->GetUpdateableCount(), 0);
    OpenPactOffer();
    // With the view still visible an unanswered dialog survives the update. The same update after
    // Hide removes it.
    m_idler->Update(0.0f);
    EXPECT_EQ(m_idler->GetUpdateableCount(), 1);
    m_view->Hide();
    m_idler->Update(0.0f);
    EXPECT_EQ(m_idler->GetUpdateableCount(), 0);
    // A posted proposal would take effect here, so checking for offers and diplomats earlier would
    // prove nothing.
    m_session.Update();
    EXPECT_EQ(PendingOffers(), 0);
    EXPECT_FALSE(Country("GER").HasDiplomatEnroute(m_partner));
}

} // namespace
