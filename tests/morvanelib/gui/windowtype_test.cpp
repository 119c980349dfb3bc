/*
 * Checks how window types are read from layout text: which children they file and list, which keys
 * and defaults they take and how nested types are found. Most tests parse an inline layout into a
 * CReadGui and look the window up by name; the last one reads a real file, because the source path
 * is what it tests. Lookups start at the screen for top-level types and go through a window for
 * its children.
 */
#include "morvanelib/gui/windowtype.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/morvanelib/gui/guireading.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace {

// The reference points into the screen held by the argument, so that object must outlive it. A
// missing window throws, because a reference cannot be null and the ASSERT macros of gtest work
// only in functions returning void; gtest reports the exception as a failure of the test.
const CWindowType& Window(const CReadGui& read, const char* name)
{
    const auto* window = dynamic_cast<const CWindowType*>(read.gui.FindType(CString(name)));
    if (window == nullptr)
        throw std::runtime_error("no window");
    return *window;
}

TEST(WindowTypeTest, ChildrenAreListedByKindAndInFileOrder)
{
    const CReadGui read(R"(guitypes = { windowType = { name = "w"
        iconType = { name = "icon" }
        guiButtonType = { name = "ok" }
        checkboxType = { name = "check" }
        multiSpriteButtonType = { name = "multi" }
        textBoxType = { name = "text" }
        instantTextBoxType = { name = "instant" }
        scrollbarType = { name = "bar" }
        editBoxType = { name = "edit" }
        windowType = { name = "sub" }
        listBoxType = { name = "list" }
        threeDguiType = { name = "3d" }
        OverlappingElementsBoxType = { name = "overlap" }
        guiButtonType = { name = "cancel" }
        scrollbargroupType = { name = "not a child" }
    } })");
    // The scrollbar group is no child of a window, yet it must not put the reader into an error
    // state.
    EXPECT_TRUE(read.reader->IsOk()) << read.reader->GetErrorText().GetString();
    const CWindowType& window = Window(read, "w");
    // The full list mixes the kinds in file order: "cancel" comes last although "ok" is a button
    // too.
    EXPECT_EQ(Names(window.GetAllChildNames()),
              (std::vector<std::string>{"icon", "ok", "check", "multi", "text", "instant", "bar",
                                        "edit", "sub", "list", "3d", "overlap", "cancel"}));
    struct Case {
        EWindowList kind;
        std::vector<std::string> names;
    };
    // The lists are kept apart by exact kind, so "multi" does not show up among the plain buttons.
    const Case cases[] = {
        {kWindowButtons, {"ok", "cancel"}},     {kWindowMultiSpriteButtons, {"multi"}},
        {kWindow3dButtons, {}},                 {kWindowTextBoxes, {"text"}},
        {kWindowInstantTextBoxes, {"instant"}}, {kWindowScrollbars, {"bar"}},
        {kWindowEditBoxes, {"edit"}},           {kWindowIcons, {"icon"}},
        {kWindowCheckBoxes, {"check"}},         {kWindowWindows, {"sub"}},
        {kWindowListBoxes, {"list"}},           {kWindow3dGuiObjects, {"3d"}},
        {kWindowOverlappingElementsBoxes, {"overlap"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(window.GetChildNames(c.kind)), c.names) << c.kind;
    EXPECT_EQ(window.FindChildType("not a child"), nullptr);
    EXPECT_EQ(read.gui.FindType("ok"), nullptr) << "children are not top-level types";
}

// The button is compared with the background as it stands when the button
// has been read.
TEST(WindowTypeTest, TheBackgroundButtonIsFiledButNotListed)
{
    // The four windows vary the order of the keys and the kind of child: background first,
    // background last, a multi-sprite button and a checkbox.
    const CReadGui read(R"(guitypes = {
        windowType = { name = "before" background = "bg"
            guiButtonType = { name = "bg" }
            iconType = { name = "bg2" }
        }
        windowType = { name = "after"
            guiButtonType = { name = "bg" }
            background = "bg"
        }
        windowType = { name = "multi" background = "bg"
            multiSpriteButtonType = { name = "bg" }
        }
        windowType = { name = "check" background = "bg"
            checkboxType = { name = "bg" }
        }
    })");
    const CWindowType& before = Window(read, "before");
    // The button can still be found by name; it is only left out of both the full list and the
    // button list. "bg2" shows that the whole name has to match.
    EXPECT_NE(before.FindChildType("bg"), nullptr);
    EXPECT_EQ(Names(before.GetAllChildNames()), (std::vector<std::string>{"bg2"}));
    EXPECT_TRUE(Names(before.GetChildNames(kWindowButtons)).empty());
    // The background was still empty when this button was read, so the button stays listed.
    EXPECT_EQ(Names(Window(read, "after").GetChildNames(kWindowButtons)),
              (std::vector<std::string>{"bg"}));
    // A multi-sprite button is held back like a plain one, while a checkbox of the same name is
    // listed as usual.
    EXPECT_TRUE(Names(Window(read, "multi").GetAllChildNames()).empty());
    EXPECT_EQ(Names(Window(read, "check").GetChildNames(kWindowCheckBoxes)),
              (std::vector<std::string>{"bg"}));
}

TEST(WindowTypeTest, KeysAndDefaults)
{
    // "plain" shows the default of each key and "full" sets nearly all of them. As "plain" is also
    // the parent of "full" and has no position, the point taken over below is (0, 0).
    const CReadGui read(R"(guitypes = {
        windowType = { name = "plain" }
        windowType = { name = "full" position = { x = 10 y = 0 } size = { x = 300 y = 200 }
            fullScreen = yes orientation = LOWER_RIGHT moveable = 0 priority = 2.5
            parent = "plain" verticalScrollbar = "v" horizontalScrollbar = "h"
            horizontalBorder = "hb" verticalBorder = "vb" upsound = "up" downsound = "down" }
    })");
    // The description is compared as a whole, so a new key or a changed default has to be entered
    // in both texts. A window is moveable unless told otherwise, and LOWER_RIGHT is written as 3.
    EXPECT_EQ(read.Describe("plain"),
              "CWindowType \"plain\"\n  position = 0 0\n  size = 0 0\n  fullScreen = no\n"
              "  orientation = 0\n  moveable = 1\n  priority = 0\n  parent = \"\"\n"
              "  background = \"\"\n  verticalScrollbar = \"\"\n  horizontalScrollbar = \"\"\n"
              "  horizontalBorder = \"\"\n  verticalBorder = \"\"\n  upsound = \"\"\n"
              "  downsound = \"\"\n  children =\n");
    // (10, 0) counts as unset and takes the parent's point.
    EXPECT_EQ(read.Describe("full"),
              "CWindowType \"full\"\n  position = 0 0\n  size = 300 200\n  fullScreen = yes\n"
              "  orientation = 3\n  moveable = 0\n  priority = 2.5\n  parent = \"plain\"\n"
              "  background = \"\"\n  verticalScrollbar = \"v\"\n  horizontalScrollbar = \"h\"\n"
              "  horizontalBorder = \"hb\"\n  verticalBorder = \"vb\"\n  upsound = \"up\"\n"
              "  downsound = \"down\"\n  children =\n");
    EXPECT_EQ(read.gui.FindType("plain")->GetParentName().GetString(), "");
    EXPECT_EQ(read.gui.FindType("full")->GetParentName().GetString(), "plain");
}

TEST(WindowTypeTest, NestedTypesKnowTheirFileAndOnlyTheWindowFindsThem)
{
    CTempDirectory folder;
    const std::string path = folder / "window.gui";
    // The stream is a temporary that ends with this statement, so the file is written and closed
    // before it is read.
    std::ofstream(path) << "guitypes = { windowType = { name = \"w\"\n"
                           "    windowType = { name = \"inner\" guiButtonType = { name = \"deep\" } }\n"
                           "} }\n";
    // Reading types needs no graphics, so a null device will do.
    CGui gui(nullptr);
    gui.ReadLayoutFile(CString(path.c_str()));
    const auto* window = dynamic_cast<const CWindowType*>(gui.FindType("w"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetSourceFile().GetString(), path);
    const auto* inner = dynamic_cast<const CWindowType*>(window->FindChildType("inner"));
    ASSERT_NE(inner, nullptr);
    // The path must reach nested types as well, not just the outer window.
    EXPECT_EQ(inner->GetSourceFile().GetString(), path);
    // The search covers direct children only: "deep" belongs to "inner" and is found there.
    EXPECT_EQ(window->FindChildType("deep"), nullptr);
    ASSERT_NE(inner->FindChildType("deep"), nullptr);
    // Two levels down, a type still refers to the screen that read it.
    EXPECT_EQ(inner->FindChildType("deep")->GetGui(), &gui);
}

}  // namespace
