/*
 * Checks the window that edits the settings of one message type: what it shows, how it looks, and
 * what OK and Cancel do to the type, the custom file and the in-game menu. The fixture fills the
 * global text database and message handler before a test and empties them afterwards, so edits to
 * a type do not leak from one test to the next. The last test covers the placement calculation
 * alone and needs neither window nor fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/text/texttable.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/app/kovidler.h"
#include "source/app/messagehandler.h"
#include "source/common/datafile.h"
#include "source/views/messages/messagesettingwindow.h"
#include "tests/display/guidisplay.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace
{

// Counts the rebuilds of the in-game message settings menu.
class CMenuIdler : public CKovIdler
{
public:
    // Only the number of calls matters: OK must cause exactly one rebuild and Cancel none.
    void BuildMessageSettingsMenu() override { ++menuBuilds; }
    int menuBuilds = 0;
};

class MessageSettingWindowTest : public GuiDisplayTest
{
protected:
    void SetUp() override
    {
        // The layouts' captions are localised as they are read.
        std::ifstream texts("localisation/messages.csv", std::ios::binary);
        // The extra parentheses around the first iterator keep the line from being parsed as a
        // function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(texts)), std::istreambuf_iterator<char>());
        auto* database = new CTextDatabase();
        database->Load(CTextTable(CString(bytes.c_str()), 1), 1);
        SetTextDatabase(database);
        Make();
        CMessageHandler::GetInstance().ReadMessageTypes(OpenDataFile("interface/messagetypes.txt"));
    }
    void TearDown() override
    {
        // The OK test edits the handler's own type in place; dropping the handler makes the next
        // SetUp read the types from the file again.
        CMessageHandler::DestroyInstance();
        SetTextDatabase(nullptr);
    }

    // The result is dereferenced unchecked, so the name must be one that
    // interface/messagetypes.txt defines.
    CMessageType& Type(const char* name) { return *CMessageHandler::GetInstance().FindMessageType(name); }

    CTempDirectory m_folder;
    CMenuIdler m_idler;
};

TEST_F(MessageSettingWindowTest, TheWindowShowsTheTypesTitleAndSettings)
{
    CMessageSettingWindow window(m_idler, *m_gui, "MessageSettingWindow", Type("DECLWAR"));
    ASSERT_NE(window.GetWindow(), nullptr);
    window.SetPosition(190, 130);
    EXPECT_EQ(window.GetSize(), (CPoint<int>{260, 210}));
    EXPECT_EQ(window.GetWindow()->GetInstantTextBox("title_text")->GetText(), "War declared on us");
    // These four values are the starting point of the OK and Cancel tests below: log, popup and
    // pause on, on-map off.
    EXPECT_TRUE(window.GetWindow()->GetCheckBox("log_button")->IsChecked());
    EXPECT_TRUE(window.GetWindow()->GetCheckBox("popup_button")->IsChecked());
    EXPECT_FALSE(window.GetWindow()->GetCheckBox("onmap_button")->IsChecked());
    EXPECT_TRUE(window.GetWindow()->GetCheckBox("pause_button")->IsChecked());
}

TEST_F(MessageSettingWindowTest, TheWindowForADeclarationOfWarMatchesItsReference)
{
    CMessageSettingWindow window(m_idler, *m_gui, "MessageSettingWindow", Type("DECLWAR"));
    window.SetPosition(190, 130);
    // The frames run at 0, 0, which lies outside the window placed at 190, 130.
    for (int frame = 0; frame < 3; ++frame)
        Frame(0, 0);
    EXPECT_TRUE(MatchesReference(Draw(), kGuiReferences + "messagesetting_declwar_640x480.png", {12, 0.004}));
}

TEST_F(MessageSettingWindowTest, OkAppliesTheFourChoicesSavesAndRebuildsTheMenu)
{
    CMessageType& type = Type("DECLWAR");
    CMessageSettingWindow window(m_idler, *m_gui, "MessageSettingWindow", type);
    // Two boxes are flipped, log to off and on-map to on, while popup and pause are left alone, so
    // the test sees both that changes are applied and that untouched choices survive.
    window.GetWindow()->GetCheckBox("log_button")->SetUnchecked();
    window.GetWindow()->GetCheckBox("onmap_button")->SetChecked();
    EXPECT_TRUE(window.Update());
    // OK writes the custom file into the working folder.
    const std::filesystem::path game = std::filesystem::current_path();
    // The file name is relative, so the existence check has to run before the game folder is
    // restored. The outcome is kept in a variable and judged after that.
    std::filesystem::current_path(m_folder / "");
    window.OnOk();
    const bool written = std::filesystem::exists("messagetypes_custom.txt");
    std::filesystem::current_path(game);
    EXPECT_FALSE(window.Update());
    EXPECT_FALSE(type.IsLogged());
    EXPECT_TRUE(type.IsPopup() && type.IsOnMap() && type.IsPausePopup());
    EXPECT_EQ(type.GetCategory(), 1) << "not editable here";
    EXPECT_TRUE(written);
    EXPECT_EQ(m_idler.menuBuilds, 1);
}

TEST_F(MessageSettingWindowTest, CancelChangesAndWritesNothing)
{
    CMessageType& type = Type("DECLWAR");
    CMessageSettingWindow window(m_idler, *m_gui, "MessageSettingWindow", type);
    // The box is changed first, so that a Cancel which applied the choices would show up as a type
    // no longer logged.
    window.GetWindow()->GetCheckBox("log_button")->SetUnchecked();
    window.OnCancel();
    EXPECT_FALSE(window.Update());
    EXPECT_TRUE(type.IsLogged());
    EXPECT_FALSE(std::filesystem::exists("messagetypes_custom.txt"));
    EXPECT_EQ(m_idler.menuBuilds, 0);
}

TEST(MessageSettingWindowPlaceTest, TheWindowIsPulledInsideTheScreen)
{
    struct Case
    {
        CPoint<int> cursor;
        CPoint<int> place;
    };
    const CPoint<int> size{260, 210};
    const CPoint<int> screen{1024, 768};
    // The window keeps the cursor's x and starts 150 above its y, then is held within the screen.
    // Cursor 100, 400 gives 100, 250. At x 1000 the right edge limits it to 1024 - 260 = 764, at y
    // 760 the bottom limits 610 to 768 - 210 = 558, and at y 40 the result of -110 becomes 0.
    for (const Case& c : {Case{{100, 400}, {100, 250}}, Case{{1000, 400}, {764, 250}},
                          Case{{100, 760}, {100, 558}}, Case{{100, 40}, {100, 0}}})
        EXPECT_EQ(PlaceMessageSettingWindow(c.cursor, size, screen), c.place) << c.cursor.x << "," << c.cursor.y;
}

} // namespace
