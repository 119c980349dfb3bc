/*
 * Opens message popups on a sample game and checks their layout, texts, buttons and placing on the
 * screen. A test builds a message of one of the types defined in SetUp, hands it to a dialog that
 * the idler then owns, and clicks the buttons by notifying their observers directly. Whether a
 * popup closes is read from IsFinished, and whether its action ran from the receiver's counter.
 * The rules for election votes and minister lists are tested on their own, without a window.
 */
#include "source/views/messages/messagedialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/spritebutton.h"
#include "morvanelib/gui/textbox.h"
#include "morvanelib/text/textdatabase.h"
#include "source/app/kovdialoggui.h"
#include "source/app/kovidler.h"
#include "source/app/message.h"
#include "source/app/messagehandler.h"
#include "source/app/messagetype.h"
#include "source/economy/governmentposition.h"
#include "source/views/ministeritem.h"
#include "tests/morvanelib/io/bufferbytes.h"
#include "tests/morvanelib/tokens/readertestsupport.h"
#include "tests/source/game/samplegame.h"
#include "tests/source/views/viewscreen.h"

namespace
{

// Records the type whose settings were asked for instead of opening a settings window. A null GUI
// is allowed and makes the idler one that cannot show popups.
class CPopupIdler : public CKovIdler
{
public:
    explicit CPopupIdler(CKovGui* gui) : m_gui(gui) {}
    CKovGui* GetGui() const override { return m_gui; }
    void OpenMessageSettingWindow(CMessageType& type) override { settingsOpened = type.GetName(); }

    CString settingsOpened;

private:
    CKovGui* m_gui;
};

// The receiver of a popup's action, answering as told.
struct CReceiver
{
    bool Act(CMessage*)
    {
        ++calls;
        return answer;
    }
    int calls = 0;
    bool answer = true;
};

const char* const kTexts = "TESTMSG_HEADER;Head \xA7" "bx\xA7" "by;x\n"
                           "TESTMSG_1;One \xA7" "bx\xA7" "by;x\n"
                           "TESTMSG_2;Two;x\n"
                           "TESTMSG_3;Three;x\n"
                           "TESTMSG_4;Four;x\n"
                           "TESTMSG_5;Five;x\n"
                           "TESTMSG_6;Six;x\n"
                           "TESTMSG_BTN1;Fine;x\n"
                           "TESTMSG_BTN2;Close;x\n"
                           "TESTMSG_BTN3;Go there;x\n"
                           "GAPMSG_HEADER;Head;x\n"
                           "GAPMSG_1;One;x\n"
                           "GAPMSG_2;Two;x\n"
                           "GAPMSG_4;Four;x\n"
                           "GAPMSG_6;Six;x\n";

// Reaches the button's observers without simulating the mouse.
void Click(TButton* button)
{
    button->NotifyAll(&CButtonObserver::Clicked);
}

class MessageDialogTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_screen.emplace(true);
        CList<CString> layouts;
        layouts.AddTail(CString("interface/messagepopups.gui"));
        m_screen->gui->LoadLayouts(layouts);
        m_idler.emplace(m_screen->gui.get());
        // The texts and message types replace global state, so they are installed after the base's
        // setup and removed again in TearDown.
        CreateTextDatabase(MakeBuffer(kTexts), 1);
        CMessageHandler::GetInstance().ReadMessageTypes(MakeTextReader(
            "TESTMSG = { popup = yes option = no } CHOICEMSG = { popup = yes option = yes } "
            "GAPMSG = { popup = yes option = no } ELECTMSG = { popup = yes option = no }"));
    }

    // The idler goes first because it owns the opened dialogs, which use the screen and the
    // message types. The handler and the text database are global and would otherwise carry the
    // test types into the next test.
    void TearDown() override
    {
        m_idler.reset();
        m_screen.reset();
        CMessageHandler::DestroyInstance();
        SetTextDatabase(nullptr);
        CSampleGameTest::TearDown();
    }

    CMessageType* Type(const char* name) { return CMessageHandler::GetInstance().GetMessageType(CString(name)); }

    // The raw pointer is taken before the dialog moves into the idler, which owns it from then on.
    // The tests do not run the idler afterwards, so a finished dialog can still be asked for its
    // state.
    CMessageDialog* Open(std::unique_ptr<CMessage> message, const char* layout = "DefaultPopup")
    {
        auto dialog = std::make_unique<CMessageDialog>(*m_idler, std::move(message), CString(layout));
        CMessageDialog* opened = dialog.get();
        m_idler->AddUpdateable(std::move(dialog));
        return opened;
    }

    // The type must be one that SetUp has read. The message points to it, so the handler has to
    // outlive the message.
    std::unique_ptr<CMessage> Plain(const char* type, CMessageVariableList variables = {})
    {
        return std::make_unique<CMessage>(Type(type), std::move(variables), CCountryTag(), nullptr, CCountryTag());
    }

    // Makes an exact copy of a plain message and adds the action to it. The receiver is held by
    // pointer and has to live until the last click.
    std::unique_ptr<CMessage> WithAction(const char* type, CReceiver& receiver)
    {
        return std::make_unique<CFunctionMessage<CReceiver>>(&receiver, &CReceiver::Act, *Plain(type),
                                                             CFunctionMessage<CReceiver>::CExactCopy{});
    }

    static int Y(const CKovDialogGui& window, const char* box) { return window.GetTextBox(box)->GetPosition().y; }
    static int ButtonY(const CKovDialogGui& window, const char* button)
    {
        return window.GetButton(button)->GetPosition().y;
    }

    std::optional<CViewScreen> m_screen;
    std::optional<CPopupIdler> m_idler;
};

TEST_F(MessageDialogTest, LinesStackBelowTheHeaderAndTheBackgroundFitsThem)
{
    const CKovDialogGui& window = *Open(Plain("TESTMSG"))->GetWindow();
    ASSERT_EQ(Y(window, "Header"), 10);
    ASSERT_EQ(window.GetTextBox("Header")->GetSize().y, 20);
    ASSERT_EQ(window.GetTextBox("Line1")->GetSize().y, 12);
    const int expected[] = {35, 54, 71, 88, 105, 122};
    for (int line = 0; line < 6; ++line)
        EXPECT_EQ(Y(window, ("Line" + std::to_string(line + 1)).c_str()), expected[line]) << line;
    EXPECT_EQ(window.GetWindowSize().y, 172);
    EXPECT_EQ(ButtonY(window, "CenterOK"), 142);
    // In the header just the first colour code b turns into W, while in a line both do.
    EXPECT_EQ(window.GetTextBox("Header")->GetText().GetString(), std::string("Head \xA7" "Wx\xA7" "by"));
    EXPECT_EQ(window.GetTextBox("Line1")->GetText().GetString(), std::string("One \xA7" "Wx\xA7" "Wy"));
}

TEST_F(MessageDialogTest, EmptyLinesTakeNoRoomAndMissingKeysShowNothing)
{
    const CKovDialogGui& window = *Open(Plain("GAPMSG"))->GetWindow();
    EXPECT_TRUE(window.GetTextBox("Line3")->GetText().IsEmpty());
    EXPECT_EQ(Y(window, "Line1"), 35);
    EXPECT_EQ(Y(window, "Line2"), 54);
    EXPECT_EQ(Y(window, "Line4"), 71);
    EXPECT_EQ(Y(window, "Line6"), 88);
    EXPECT_EQ(window.GetWindowSize().y, 138);
}

TEST_F(MessageDialogTest, WithoutAChoiceOnlyCenterOkShowsAndClosesWithoutTheAction)
{
    CReceiver receiver;
    // The message carries an action although its type offers no choice, to prove that the single
    // button closes the popup without running it.
    CMessageDialog* dialog = Open(WithAction("TESTMSG", receiver));
    const CKovDialogGui& window = *dialog->GetWindow();
    EXPECT_TRUE(window.GetButton("CenterOK")->IsVisible());
    EXPECT_FALSE(window.GetButton("AgreeButton")->IsVisible());
    EXPECT_FALSE(window.GetButton("DeclineButton")->IsVisible());
    EXPECT_EQ(window.GetButton("CenterOK")->GetText().GetString(), std::string("Fine"));
    Click(window.GetButton("CenterOK"));
    EXPECT_TRUE(dialog->IsFinished());
    EXPECT_EQ(receiver.calls, 0);
}

TEST_F(MessageDialogTest, TheActionKeepsThePopupWhileItAnswersTrue)
{
    for (const bool answer : {true, false}) {
        CReceiver receiver;
        receiver.answer = answer;
        CMessageDialog* dialog = Open(WithAction("CHOICEMSG", receiver));
        const CKovDialogGui& window = *dialog->GetWindow();
        EXPECT_FALSE(window.GetButton("CenterOK")->IsVisible());
        // It is the decline button that runs the action. An answer of true keeps the popup open
        // and false closes it; the agree button then closes it without a second call, so the
        // counter stays at 1.
        Click(window.GetButton("DeclineButton"));
        EXPECT_EQ(receiver.calls, 1);
        EXPECT_EQ(dialog->IsFinished(), !answer);
        Click(window.GetButton("AgreeButton"));
        EXPECT_TRUE(dialog->IsFinished());
        EXPECT_EQ(receiver.calls, 1);
    }
    // Without an action there is nothing to answer, so the decline button closes the popup at
    // once.
    CMessageDialog* plain = Open(Plain("CHOICEMSG"));
    Click(plain->GetWindow()->GetButton("DeclineButton"));
    EXPECT_TRUE(plain->IsFinished());
}

TEST_F(MessageDialogTest, ARightClickOpensTheTypesSettingsAndKeepsThePopup)
{
    CMessageDialog* dialog = Open(Plain("TESTMSG"));
    CButton* background = dialog->GetWindow()->GetBackground();
    // The background passes itself as the clicked button. The right click must reach the settings
    // of the message's own type and leave the popup open.
    background->NotifyAll(&CButtonObserver::ButtonRightClicked, background);
    EXPECT_EQ(m_idler->settingsOpened.GetString(), std::string("TESTMSG"));
    EXPECT_FALSE(dialog->IsFinished());
}

TEST_F(MessageDialogTest, PopupsCascadeTenStepsThenStartAgainAndStayOnScreen)
{
    const CPoint<int> first = Open(Plain("TESTMSG"))->GetWindow()->GetScreenPosition();
    CPoint<int> last;
    // Opens popups 2 to 11. The eleventh no longer continues the cascade but starts again, 10 to
    // the left of and 10 above the first.
    for (int popup = 2; popup <= 11; ++popup)
        last = Open(Plain("TESTMSG"))->GetWindow()->GetScreenPosition();
    EXPECT_EQ(last.x, first.x - 10);
    EXPECT_EQ(last.y, first.y - 10);
    // Thirty more popups shift the start further, and even so the left edge must not go below 0,
    // nor the bottom below the screen height of 768.
    for (int popup = 0; popup < 30; ++popup) {
        const CKovDialogGui& window = *Open(Plain("TESTMSG"))->GetWindow();
        EXPECT_GE(window.GetScreenPosition().x, 0);
        EXPECT_LE(window.GetScreenPosition().y + window.GetWindowSize().y, 768);
    }
}

TEST_F(MessageDialogTest, CombatBoxesTakeTheValuesAsTheyStand)
{
    // DEFTOTAL_KEY has no entry in the text database, so it can appear in the box only if the
    // value is shown as it stands and not looked up as a key.
    const CMessageVariableList variables{{CString("ATTDETAIL"), CString("a\xA7" "bb\xA7" "bc")},
                                         {CString("DEFTOTAL"), CString("DEFTOTAL_KEY")}};
    const CKovDialogGui& window = *Open(Plain("TESTMSG", variables), "CombatStartPopup")->GetWindow();
    // Of the two colour codes in the value the first alone becomes W, as in a header.
    EXPECT_EQ(window.GetTextBox("Line_left_1")->GetText().GetString(), std::string("a\xA7" "Wb\xA7" "bc"));
    EXPECT_EQ(window.GetTextBox("Line_right_2")->GetText().GetString(), std::string("DEFTOTAL_KEY"));
    EXPECT_EQ(Y(window, "Line_left_1"), 134);
    EXPECT_EQ(Y(window, "Line_left_2"), 174);
    EXPECT_EQ(window.GetWindowSize().y, 228);
}

TEST_F(MessageDialogTest, TheElectionLayoutSizesByTheSpacingAloneAndKeepsColourCodes)
{
    // Changes the shared message type; TearDown destroys the handler, so the change does not reach
    // other tests.
    Type("GAPMSG")->SetPopupLayout(CMessageType::kElectionPopupLayout);
    const CKovDialogGui& window = *Open(Plain("GAPMSG"), "ElectionResultPopup")->GetWindow();
    EXPECT_EQ(window.GetWindowSize().y, 38);
    EXPECT_EQ(ButtonY(window, "CenterOK"), 25);
    EXPECT_EQ(window.GetTextBox("Title")->GetText().GetString(), std::string("Head"));
    const int positions = GetGovernmentPositionDataBase().GetCount();
    ASSERT_GT(positions, 2);
    // Position 0 is left out, and the rest is split with the smaller half first: ten positions
    // would give 4 rows and 5. The check for more than two positions makes sure that neither list
    // is expected to be empty.
    EXPECT_EQ(window.GetListbox("minister_list1")->GetRowCount(), (positions - 1) / 2);
    EXPECT_EQ(window.GetListbox("minister_list2")->GetRowCount(), positions - 1 - (positions - 1) / 2);
}

TEST(ElectionWeightsTest, VotesRoundHalvesToEvenAndGetAtLeastOne)
{
    // The first value, for position 0, is dropped, so six values give five weights. The rest are
    // thousandths rounded to whole numbers, halves to the even one: 1500 and 2500 both give 2, and
    // 2600 gives 3. 400 and -300 round to 0 and are raised to 1.
    EXPECT_EQ(MakeElectionWeights({5000, 400, 1500, 2500, 2600, -300}), (std::vector<int>{1, 2, 2, 3, 1}));
    EXPECT_TRUE(MakeElectionWeights({5000}).empty());
}

TEST(ElectionMinisterListsTest, TheFirstHalfOfThePositionsGoesToTheFirstList)
{
    // With nine positions the first list ends at (9 - 1) / 2 = 4. With two, that half is 0, so
    // position 1 already belongs to the second list.
    for (int position = 1; position <= 8; ++position)
        EXPECT_EQ(MinisterListOf(position, 9), position <= 4 ? 1 : 2) << position;
    EXPECT_EQ(MinisterListOf(1, 2), 2);
}

TEST_F(MessageDialogTest, OnlyAnIdlerWithGuiOpensPopups)
{
    m_idler->OpenMessageDialog(Plain("TESTMSG"), CString("DefaultPopup"));
    EXPECT_EQ(m_idler->GetUpdateableCount(), 1);
    // Without a GUI the request is dropped: no dialog is created and the idler has nothing to
    // update.
    CPopupIdler headless(nullptr);
    headless.OpenMessageDialog(Plain("TESTMSG"), CString("DefaultPopup"));
    EXPECT_EQ(headless.GetUpdateableCount(), 0);
}

} // namespace
