/*
 * Saving is checked from the typed name to the file on disc and the row on the save page, beside
 * small checks of chat lines and the playlist. The plain tests call free or static functions. The
 * folder tests move the process into a temporary directory, because the save paths are relative,
 * and drive an idler by hand, one autosave step standing for one frame. The last test runs the
 * whole screen and reads the captions that its save page shows under a mod and without one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "morvanelib/gui/chatline.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/windowtype.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/net/session.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "source/app/ingameidler.h"
#include "source/app/kovgui.h"
#include "source/config/settings.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/app/ingameframetest.h"

namespace
{

TEST(SaveGameNameTest, TheTypedNameBecomesAFileOfTheSaveFolder)
{
    struct CCase
    {
        const char* typed;
        const char* mod;
        const char* path;
    };
    // The ending is added unless the name already has it in lower case, so "x.BREL" gets a second
    // one. A bare ".brel" counts as a name without ending, and blanks and tabs around the name are
    // dropped. A mod puts its own folder in front of the path.
    const CCase cases[] = {
        {"my game", "", "save games\\my game.brel"},
        {"x.brel", "", "save games\\x.brel"},
        {"x.BREL", "", "save games\\x.BREL.brel"},
        {".brel", "", "save games\\.brel.brel"},
        {" abc\t", "", "save games\\abc.brel"},
        {"abc", "m", "mod\\m\\save games\\abc.brel"},
    };
    for (const CCase& test : cases)
        EXPECT_EQ(MakeSaveGamePath(MakeSaveFileName(test.typed), test.mod), CString(test.path)) << test.typed;
    // A name of blanks alone stays empty instead of turning into ".brel", so a caller can tell
    // that nothing was typed.
    EXPECT_TRUE(MakeSaveFileName("  ").IsEmpty());
}

TEST(ChatLineTest, APrivateLineReachesOnlyItsSenderAndItsRecipients)
{
    CArray<CString> users;
    users.Add("B");
    const CCountryChat privateLine("hello", "A", users, false, 0, "GER");
    for (const char* shown : {"A", "B"})
        EXPECT_TRUE(IsChatLineShown(privateLine, shown)) << shown;
    // User names are compared with their case: "b" is not the recipient "B".
    for (const char* hidden : {"C", "b"})
        EXPECT_FALSE(IsChatLineShown(privateLine, hidden)) << hidden;
    const CCountryChat toAll("hello", "A", CArray<CString>(), true, 0, "GER");
    EXPECT_TRUE(IsChatLineShown(toAll, "C"));
}

TEST(ChatLineTest, EachLineOfTheTextIsARowWithItsShadow)
{
    const std::vector<CString> rows = MakeChatRows("one\n\nthree");
    ASSERT_EQ(rows.size(), 3u);
    // The empty line between the two others keeps a row of its own, so the rows stay level with
    // the text.
    EXPECT_EQ(rows[1], CString());
    // The literal is split after the escape because "b" is a hex digit: unsplit, it would be read
    // as part of the character code.
    EXPECT_EQ(MakeChatShadow("one"), CString("\xA7" "bone\xA7" "W"));
}

TEST(PlaylistTest, SpecialTracksAreLeftOutComparedWithTheirCase)
{
    CList<CString> files;
    // Of the two spellings of one name only the lower-case one is a special track, so the
    // mixed-case file stays in the list and the order of the rest is kept.
    for (const char* name : {"a.mp3", "diesiraeintro.mp3", "DiesIraeIntro.mp3", "victorymarchverdi.mp3"})
        files.AddTail(CString(name));
    const std::vector<CString> playlist = CInGameIdler::BuildPlaylist(files);
    ASSERT_EQ(playlist.size(), 2u);
    EXPECT_EQ(playlist[0], CString("music\\a.mp3"));
    EXPECT_EQ(playlist[1], CString("music\\DiesIraeIntro.mp3"));
}

} // namespace

namespace
{

// The program's platform in a folder of the test's own.
class SaveFolderTest : public testing::Test
{
protected:
    // The old working directory is stored by the initialiser, before the body moves away from it.
    // The save folder must exist before an idler writes to it.
    SaveFolderTest() : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(m_folder / "");
        std::filesystem::create_directories("save games");
        SetSystemInterface(new CSystem());
    }
    // The body runs before the members are destroyed, so the process has already left the folder
    // when m_folder goes.
    ~SaveFolderTest() override
    {
        ReleaseSystemInterface();
        std::filesystem::current_path(m_previous);
    }

    CTempDirectory m_folder;
    std::filesystem::path m_previous;
};

TEST_F(SaveFolderTest, AnAutosaveWaitsOneFrameAndTheFirstFindsNoOldOne)
{
    CLogRecorder log;
    CInGameIdler idler;
    idler.SetAutosaveRequest(true);
    // The first step only arms the request; the file appears with the second.
    idler.WriteAutosaveStep();
    EXPECT_TRUE(idler.IsAutosaveArmed());
    EXPECT_FALSE(std::filesystem::exists("save games/autosave.brel"));
    idler.WriteAutosaveStep();
    EXPECT_TRUE(std::filesystem::exists("save games/autosave.brel"));
    EXPECT_FALSE(idler.IsAutosaveRequested());
    // The missing old autosave is reported once, yet the new one was written all the same.
    const std::vector<std::string> errors = log.GetLines(LOG_ERROR);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Can not find an old autosave File exception: ", 0), 0u) << errors[0];

    idler.SetAutosaveRequest(true);
    idler.WriteAutosaveStep();
    idler.SetAutosaveRequest(false);
    EXPECT_FALSE(idler.IsAutosaveArmed()) << "a cleared request is disarmed";
    // Had the armed state outlived the cleared request, this single step would write at once and
    // use up the new request.
    idler.SetAutosaveRequest(true);
    idler.WriteAutosaveStep();
    EXPECT_TRUE(idler.IsAutosaveRequested()) << "a new request waits its frame again";
}

// The host's word alone clears a client's request; the client writes
// nothing meanwhile.
TEST_F(SaveFolderTest, AClientKeepsItsAutosaveRequestUntilTheHostClearsIt)
{
    CSessionParameters parameters;
    parameters.name = "AutosaveClient";
    parameters.mode = kSessionModeClient;
    CSession client(parameters);
    CInGameIdler idler;
    idler.SetSession(&client);
    idler.SetAutosaveRequest(true);
    // Three steps are one more than a game without a session needs to write its autosave.
    for (int frame = 0; frame < 3; ++frame)
        idler.WriteAutosaveStep();
    EXPECT_TRUE(idler.IsAutosaveRequested());
    EXPECT_TRUE(idler.IsAutosaveArmed());
    idler.SetAutosaveRequest(false);
    idler.WriteAutosaveStep();
    EXPECT_FALSE(idler.IsAutosaveArmed());
    EXPECT_TRUE(std::filesystem::is_empty("save games"));
    // The idler holds a pointer to a local session, so it is detached before both go out of scope.
    idler.SetSession(nullptr);
}

TEST_F(SaveFolderTest, ANameThatWouldLeaveTheFolderIsRefused)
{
    CLogRecorder log;
    CInGameIdler idler;
    for (const char* name : {"a/b", "a\\b", "c:d", ".."})
        idler.SaveUnderName(name);
    EXPECT_TRUE(std::filesystem::is_empty("save games"));
    // Each of the four names logs one error, and the good name after them still saves.
    EXPECT_EQ(log.GetLines(LOG_ERROR).size(), 4u);
    idler.SaveUnderName("my game");
    EXPECT_TRUE(std::filesystem::exists("save games/my game.brel"));
}

} // namespace

namespace
{

// The captions of the save page's game rows, in list order.
std::vector<std::string> ListedSaves(const CKovGui& gui)
{
    std::vector<std::string> captions;
    for (const auto* node = gui.GetObjects().GetHead(); node != nullptr; node = node->next) {
        const auto* window = dynamic_cast<const CFixedWindow*>(node->value);
        const CWindowType* type = window != nullptr ? window->GetWindowType() : nullptr;
        // A node can be marked deleted while still linked in the list, so such rows are passed
        // over, as are hidden ones and objects that are no typed window.
        if (node->deleted || type == nullptr || !(type->GetName() == "save_game_entry") || !window->IsVisible())
            continue;
        if (const CCheckBox* box = window->GetCheckBox("game"))
            captions.emplace_back(box->GetText().GetCharPtr());
    }
    return captions;
}

// A mod keeps its saves apart: its save page lists its own folder only.
TEST_F(InGameFrameTest, UnderAModTheSavePageListsOnlyTheModsSaves)
{
    m_idler->Enter();
    // Saves left in the folder would add rows and break the exact comparison.
    std::filesystem::remove_all("save games");
    for (const char* file : {"save games/base.brel", "mod/m/save games/modded.brel"}) {
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::ofstream(file) << "saved";
    }
    struct CCase
    {
        const char* mod;
        std::vector<std::string> listed;
    };
    // The case without a mod comes last, which leaves the shared mod name empty afterwards.
    for (const CCase& test : {CCase{"m", {"modded"}}, CCase{"", {"base"}}}) {
        GetSettings()->m_modName = test.mod;
        m_idler->ShowMenuPanel();
        m_idler->OpenSaveMenu();
        Frames(1);
        EXPECT_EQ(ListedSaves(*m_application->GetGui()), test.listed) << test.mod;
        m_idler->CloseMenu();
        // The closed page gets a frame before the next case opens its own.
        Frames(1);
    }
}

} // namespace
