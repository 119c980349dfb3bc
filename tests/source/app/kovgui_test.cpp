/*
 * Checks the game's gui manager from layout text to finished dialogs: which types it reads, how a
 * dialog type sorts its children, and who keeps the dialogs made from it. Small layouts are read
 * from strings, while the sample game's own .gui files are read from its interface folder. Where
 * failure is part of the test, a log recorder counts the errors. Types are read first, then
 * ForEachType or LoadLayouts passes over them, and only then are dialogs created.
 */
#include "source/app/kovgui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "morvanelib/gui/icontype.h"
#include "morvanelib/log/logchanneltable.h"
#include "source/app/kovdialoggui.h"
#include "source/app/kovdialogguitype.h"
#include "source/views/kovminimap.h"
#include "tests/morvanelib/gui/guireading.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/morvanelib/tokens/readertestsupport.h"
#include "tests/support/fixturepath.h"

namespace {

const char kDialog[] = R"(guitypes = { kovdialogtype = { name = "Dialog" background = "Back"
    guiButtonType = { name = "Back" }
    shieldtype = { name = "Left" spriteType = "GFX_shield" }
    guiButtonType = { name = "Agree" }
    shieldtype = { name = "Right" }
} })";

TEST(KovGuiTest, DialogTypesListTheirShieldsApartFromTheirChildren)
{
    CKovGui gui(nullptr);
    const auto reader = MakeTextReader(kDialog);
    gui.Read(*reader);
    EXPECT_TRUE(reader->IsOk()) << reader->GetErrorText().GetString();
    const auto* dialog = dynamic_cast<const CKovDialogGuiType*>(gui.FindType("Dialog"));
    ASSERT_NE(dialog, nullptr);
    // Both lists keep the order of the layout. The button Back is in neither of them, as it serves
    // as the background, so Agree is the one child left.
    EXPECT_EQ(Names(dialog->GetShieldNames()), (std::vector<std::string>{"Left", "Right"}));
    EXPECT_EQ(Names(dialog->GetAllChildNames()), (std::vector<std::string>{"Agree"}));
    // A shield is missing from the child names but can still be looked up as a child type, and it
    // is an icon type.
    EXPECT_NE(dynamic_cast<const CIconType*>(dialog->FindChildType("Left")), nullptr);
    EXPECT_EQ(dialog->GetBackground().GetString(), "Back");
}

TEST(KovGuiTest, OnlyTheGamesManagerKnowsDialogTypes)
{
    CGui gui(nullptr);
    const auto reader = MakeTextReader(kDialog);
    gui.Read(*reader);
    // The library's own manager stops at the keyword itself, so the dialog is not registered even
    // in part.
    EXPECT_EQ(reader->GetErrorText().GetString(), "Unexpected token: kovdialogtype, near line: 1\n");
    EXPECT_EQ(gui.FindType("Dialog"), nullptr);
}

// No layout file of the sample game may log an error.
TEST(KovGuiTest, TheSampleLayoutsReadCleanly)
{
    // Made before the manager, so that it also records what the manager's construction logs.
    CLogRecorder log;
    CKovGui gui(nullptr);
    int files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(FixturePath("/../../game/interface"))) {
        if (entry.path().extension() == ".gui") {
            gui.ReadLayoutFile(CString(entry.path().c_str()));
            ++files;
        }
    }
    EXPECT_GT(files, 0);
    for (unsigned int channel : {LOG_KERNEL_DEBUG, LOG_MORVANE_ERROR, LOG_ERROR}) {
        const auto lines = log.GetLines(channel);
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(lines.empty()) << channel << ": " << lines.front();
    }
    const auto* confirm = dynamic_cast<const CKovDialogGuiType*>(gui.FindType("DefaultConfirm"));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(Names(confirm->GetAllChildNames()),
              (std::vector<std::string>{"Title", "Description", "AgreeButton", "DeclineButton"}));
    // Reading without an error does not prove that a type exists, so the expected ones are also
    // looked up by name.
    for (const char* name : {"defaultTextBox", "ToolTip", "StandardButton", "StandardCheckBox",
                             "StandardSlider", "StandardScrollbar", "StandardRadioGroup",
                             "ScreenLayout"})
        EXPECT_NE(gui.FindType(name), nullptr) << name;
}

// The application's one call: every file read, then every type resolved; a
// file that cannot be read is logged and the others still load.
TEST(KovGuiTest, LoadLayoutsReadsEveryFileThenResolves)
{
    CLogRecorder log;
    CKovGui gui(nullptr);
    CList<CString> files;
    // The missing file comes first, so a loader that gave up at the first failure would never
    // reach core.gui and the lookup below would fail.
    files.AddTail(CString(FixturePath("/no/such/file.gui").c_str()));
    files.AddTail(CString(FixturePath("/../../game/interface/core.gui").c_str()));
    gui.LoadLayouts(files);
    EXPECT_FALSE(log.GetLines(LOG_ERROR).empty());
    const auto* confirm = dynamic_cast<const CKovDialogGuiType*>(gui.FindType("DefaultConfirm"));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->GetOrientation(), 4);
}

TEST(KovGuiTest, CreatorsRefuseUnknownNamesAndTypesOfAnotherKind)
{
    CLogRecorder log;
    CKovGui gui(nullptr);
    const auto reader = MakeTextReader(kDialog);
    gui.Read(*reader);
    // Reading directly does not go through LoadLayouts, so the pass over the types is made here,
    // before the first dialog is created.
    gui.ForEachType();
    EXPECT_EQ(gui.CreateDialogWindow("missing"), nullptr);
    // Dialog does exist, but as a dialog type, so this is refused for its kind and the call above
    // for its name. Each refusal logs one error, which gives the two counted below, and neither
    // leaves an object in the manager.
    EXPECT_EQ(gui.CreateMinimap("Dialog"), nullptr);
    EXPECT_EQ(log.GetLines(LOG_ERROR).size(), 2u);
    EXPECT_TRUE(gui.GetObjects().IsEmpty());
    CKovDialogGui* dialog = gui.CreateDialogWindow("Dialog");
    ASSERT_NE(dialog, nullptr);
    // A dialog created through the manager is put in its object list, unlike one made directly
    // from its type.
    EXPECT_EQ(gui.GetObjects().GetHeadData(), dialog);
    EXPECT_EQ(dialog->GetName().GetString(), "Dialog");
}

}  // namespace

namespace {

TEST(KovGuiTest, ADialogTypeMakesAnIndependentDialogAtItsPositionForEachCall)
{
    CKovGui gui(nullptr);
    const auto reader = MakeTextReader(R"(guitypes = { kovdialogtype = { name = "Placed"
        position = { x = 120 y = 80 } } })");
    gui.Read(*reader);
    gui.ForEachType();
    const auto* type = dynamic_cast<const CKovDialogGuiType*>(gui.FindType("Placed"));
    ASSERT_NE(type, nullptr);
    // The type makes a dialog that the manager does not list, so the test owns it. Both pointers
    // are declared after the manager and are therefore destroyed before it.
    std::unique_ptr<CKovDialogGui> first(type->CreateDialog(nullptr, &gui, CString(), nullptr));
    std::unique_ptr<CKovDialogGui> second(type->CreateDialog(nullptr, &gui, CString(), nullptr));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->GetPosition(), (CPoint<int>{120, 80}));
    EXPECT_EQ(second->GetPosition(), (CPoint<int>{120, 80}));
    EXPECT_TRUE(gui.GetObjects().IsEmpty());
    // OpenDialog does list its dialog in the manager, which is why this pointer is not wrapped for
    // deletion here as the two above are.
    CKovDialogGui* opened = gui.OpenDialog("Placed", CString());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(gui.GetObjects().GetHeadData(), opened);
}

}  // namespace
