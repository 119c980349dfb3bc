/*
 * Follows a dialog from opening to closing, with its window, button captions and country shields.
 * The idler owns each dialog: an answer, a vanished subject or a missing window only makes it
 * ready to end, and the idler's next Update removes it and releases its window. The cases
 * therefore act on the dialog, call Update and then count what the idler still holds. After that
 * Update the dialog pointer must not be used.
 */
#include "source/app/kovdialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/textbox.h"
#include "morvanelib/log/logchanneltable.h"
#include "source/app/kovdialoggui.h"
#include "source/app/kovidler.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/morvanelib/tokens/readertestsupport.h"
#include "tests/source/app/guiidler.h"
#include "tests/source/game/samplegame.h"
#include "tests/source/views/viewscreen.h"

namespace
{

// A dialog that turns invalid when told.
class CSubjectDialog : public CKovDialog
{
public:
    using CKovDialog::CKovDialog;
    bool IsStillValid() const override { return valid; }
    bool valid = true;
};

class KovDialogTest : public CSampleGameTest
{
protected:
    // The sample game comes first, then the screen, then the idler, which works on the screen's
    // gui. The optionals let both be built here, after the game, and not together with the
    // fixture. TearDown goes the other way round.
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_screen.emplace(true);
        m_idler.emplace(m_screen->gui.get());
    }

    void TearDown() override
    {
        m_idler.reset();
        m_screen.reset();
        CSampleGameTest::TearDown();
    }

    // The dialog, owned by the idler.
    template <class TDialog = CKovDialog>
    TDialog* Open(const char* type)
    {
        // The pointer is taken before the dialog is moved into the idler, and stays good until the
        // Update that removes the dialog. A case may name its own dialog class; without one a
        // plain CKovDialog is opened.
        auto dialog = std::make_unique<TDialog>(*m_idler, CString(type));
        TDialog* opened = dialog.get();
        m_idler->AddUpdateable(std::move(dialog));
        return opened;
    }

    std::optional<CViewScreen> m_screen;
    std::optional<CGuiIdler> m_idler;
};

TEST(KovDialogDescriptionTest, WhiteColourCodesBecomeTheDialogsOwn)
{
    struct Case
    {
        const char* text;
        const char* shown;
    };
    // The literal is split after \xA7 because b is a hex digit and would otherwise be read as part
    // of the escape. In the first row each code W becomes b while the letters after it stay, so
    // "Wb" turns into "bb"; a small w is left alone.
    for (const Case& c : {Case{"a\xA7Wb\xA7Wc", "a\xA7" "bb\xA7" "bc"}, Case{"a\xA7wb", "a\xA7wb"}, Case{"plain", "plain"}})
        EXPECT_EQ(MakeDialogDescription(CString(c.text)).GetString(), std::string(c.shown)) << c.text;
}

TEST_F(KovDialogTest, AnAgreedDialogStaysForTheFrameAndGoesAtTheOwnersNextUpdate)
{
    CKovDialog* dialog = Open("DefaultConfirm");
    CKovDialogGui* window = dialog->GetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsVisible());
    dialog->SetTitle(CString("Title"));
    dialog->SetDescription(CString("a\xA7Wb"));
    // SetDescription applies the same colour change as MakeDialogDescription.
    EXPECT_EQ(window->GetTextBox("Description")->GetText().GetString(), std::string("a\xA7" "bb"));
    ASSERT_NE(dialog->GetAgreeButton(), nullptr);

    // Agreeing does not remove anything yet: the dialog is still counted and its window still
    // there, so whoever handled the click can finish with both.
    dialog->OnAgree();
    EXPECT_EQ(m_idler->GetUpdateableCount(), 1);
    EXPECT_FALSE(window->IsReleased());
    m_idler->Update(0.0f);
    EXPECT_EQ(m_idler->GetUpdateableCount(), 0);
    EXPECT_TRUE(window->IsReleased());
}

// A dialog that names no captions of its own shows the layout's; one that
// does shows its own.
TEST_F(KovDialogTest, TheSampleDialogsButtonsCarryCaptionsThatADialogMayReplace)
{
    for (const char* type : {"DefaultDialog", "DefaultConfirm"}) {
        CKovDialog* dialog = Open(type);
        CKovDialogGui* window = dialog->GetWindow();
        ASSERT_NE(window, nullptr) << type;
        EXPECT_EQ(window->GetButton("AgreeButton")->GetText().GetString(), std::string("Agree")) << type;
        EXPECT_EQ(window->GetButton("DeclineButton")->GetText().GetString(), std::string("Decline")) << type;
        dialog->SetAgreeText(CString("Buy"));
        dialog->SetDeclineText(CString("Keep"));
        EXPECT_EQ(window->GetButton("AgreeButton")->GetText().GetString(), std::string("Buy")) << type;
        EXPECT_EQ(window->GetButton("DeclineButton")->GetText().GetString(), std::string("Keep")) << type;
        // Closes this dialog before the next type is opened, so only one is up at a time.
        dialog->OnDecline();
        m_idler->Update(0.0f);
    }
}

TEST_F(KovDialogTest, ADialogWhoseSubjectIsGoneClosesWithoutAClick)
{
    auto* dialog = Open<CSubjectDialog>("DefaultConfirm");
    // An update with a valid subject must change nothing; only then does the removal below prove
    // that the subject was the cause.
    m_idler->Update(0.0f);
    EXPECT_EQ(m_idler->GetUpdateableCount(), 1);
    dialog->valid = false;
    m_idler->Update(0.0f);
    EXPECT_EQ(m_idler->GetUpdateableCount(), 0);
}

// Shown, hidden, raised and closed with the window; not lowered with it.
TEST_F(KovDialogTest, TheShieldsFollowTheWindowButStayInFrontWhenItIsLowered)
{
    CKovDialog* dialog = Open("DefaultConfirm");
    // The shields are objects of the screen's gui in their own right, so the dialog has to pass on
    // showing, raising and closing to them, and OwnsWidget must count them as its own.
    CKovDialogGui* window = dialog->GetWindow();
    CIcon* left = window->GetShield("LeftShield");
    CIcon* right = window->GetShield("RightShield");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(left->IsVisible());
    EXPECT_TRUE(dialog->OwnsWidget(right));
    dialog->SetLeftShield(LookupCountryTag("GER"));
    dialog->Hide();
    EXPECT_FALSE(left->IsVisible());
    EXPECT_FALSE(right->IsVisible());
    dialog->Show();
    EXPECT_TRUE(right->IsVisible());

    dialog->BringToFront();
    // The head of the list is the object in front, so the right shield must be raised after the
    // window, or the window would cover it.
    EXPECT_EQ(m_screen->gui->GetObjects().GetHeadData(), right);
    dialog->SendToBack();
    EXPECT_EQ(m_screen->gui->GetObjects().GetHeadData(), right);

    dialog->OnDecline();
    m_idler->Update(0.0f);
    // The icons are released with the window and not left on the screen without a dialog.
    EXPECT_TRUE(left->IsReleased());
    EXPECT_TRUE(right->IsReleased());
}

TEST_F(KovDialogTest, ATypeWithoutDeclineButtonWorks)
{
    // This layout has only a title and an agree button. SetDeclineText therefore finds no button
    // to write to and must pass without harm, and the dialog must still stay open until it is
    // agreed to.
    const auto reader = MakeTextReader(R"(guitypes = { kovdialogtype = { name = "Notice" size = { x = 200 y = 100 }
        textBoxType = { name = "Title" font = "vera_14" maxWidth = 180 maxHeight = 20 }
        guiButtonType = { name = "AgreeButton" position = { x = 40 y = 60 } quadTextureSprite = "GFX_standard_button" }
    } })");
    // The type has to be read into the screen's gui before Open asks for it by name.
    m_screen->gui->Read(*reader);
    m_screen->gui->ForEachType();
    CKovDialog* dialog = Open("Notice");
    ASSERT_NE(dialog->GetWindow(), nullptr);
    dialog->SetDeclineText(CString("No"));
    dialog->SetRightShield(LookupCountryTag("GER"));
    m_idler->Update(0.0f);
    EXPECT_EQ(m_idler->GetUpdateableCount(), 1);
    dialog->OnAgree();
    m_idler->Update(0.0f);
    EXPECT_EQ(m_idler->GetUpdateableCount(), 0);
}

TEST_F(KovDialogTest, AMissingOrForeignTypeGivesNoWindowAndTheDialogEndsAtOnce)
{
    // The first name is unknown to the gui; the second belongs to another kind of window. Both
    // must end the same way: no window and exactly one error line, counted with a new recorder for
    // each name.
    for (const char* type : {"NoSuchDialog", "province_view"}) {
        CLogRecorder log;
        CKovDialog* dialog = Open(type);
        EXPECT_EQ(dialog->GetWindow(), nullptr) << type;
        EXPECT_EQ(log.GetLines(LOG_ERROR).size(), 1u) << type;
        // Without a window the setters have nothing to write to and must do nothing.
        dialog->SetTitle(CString("ignored"));
        dialog->SetLeftShield(LookupCountryTag("GER"));
        EXPECT_EQ(dialog->GetAgreeButton(), nullptr);
        // The dialog's own parts are missing here, and a null widget must not be taken for one of
        // them.
        EXPECT_FALSE(dialog->OwnsWidget(nullptr));
        // One update is enough to end it; otherwise a dialog that nobody can see or answer would
        // stay with the idler.
        m_idler->Update(0.0f);
        EXPECT_EQ(m_idler->GetUpdateableCount(), 0) << type;
    }
}

} // namespace
