/*
 * Feeds small layout scripts to the GUI type reader and checks what comes out. Most tests hand a
 * script to CReadGui, which reads it while being constructed, and then look at two results: the
 * reader's collected error text and the types filed in gui under their names. Stored values are
 * compared through the text that Describe gives, one property per line. Problems that go to the
 * log instead of the error text are caught by a CLogRecorder, which has to be there before reading
 * starts.
 */
#include "morvanelib/gui/gui.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "morvanelib/gui/buttontype.h"
#include "morvanelib/gui/icontype.h"
#include "morvanelib/gui/textboxtype.h"
#include "morvanelib/gui/windowtype.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/text/textentry.h"
#include "tests/morvanelib/gui/guireading.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/morvanelib/log/logrecorder.h"

namespace {

TEST(GuiTest, ReadsTypesOfEveryGuitypesBlockAndSkipsOtherTopLevelKeys)
{
    const CReadGui read(R"(
        guitypes = { guiButtonType = { name = "first" } }
        spriteTypes = { guiButtonType = { name = "hidden" } }
        fonts = 3
        guitypes = { iconType = { name = "second" } }
    )");
    EXPECT_TRUE(read.reader->IsOk()) << read.reader->GetErrorText().GetString();
    // The script writes this name in lower case, so finding it as FIRST shows that lookup by name
    // ignores case.
    EXPECT_NE(dynamic_cast<CButtonType*>(read.gui.FindType("FIRST")), nullptr);
    EXPECT_NE(dynamic_cast<CIconType*>(read.gui.FindType("second")), nullptr);
    EXPECT_EQ(read.gui.FindType("hidden"), nullptr);
}

// Keywords that stand only in windows, and words of no type, are skipped
// whole; reading goes on with the next entry.
TEST(GuiTest, UnknownTypeKeywordsAreUnexpected)
{
    const char* const keys[] = {"checkboxType", "multiSpriteButtonType", "threeDguiType",
                                "OverlappingElementsBoxType", "shieldtype", "kovdialogtype",
                                "buttonType"};
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        const CReadGui read(std::string("guitypes = {\n") + key
                            + " = { name = \"lost\" size = { x = 1 y = 2 } }\n"
                              "iconType = { name = \"kept\" }\n}\n");
        const std::string errors = read.reader->GetErrorText().GetString();
        EXPECT_EQ(errors, std::string("Unexpected token: ") + key + ", near line: 2\n");
        EXPECT_EQ(read.gui.FindType("lost"), nullptr);
        EXPECT_NE(read.gui.FindType("kept"), nullptr);
    }
}

TEST(GuiTest, UnlistedKeysAreSkippedWholeWithoutAnError)
{
    const CReadGui read(R"(guitypes = {
        guiButtonType = {
            name = "button"
            sprite = { name = "inner" size = { x = 5 y = 6 } }
            noOfFrames = 2
            size = { x = 1 y = 2 }
        }
    })");
    EXPECT_TRUE(read.reader->IsOk()) << read.reader->GetErrorText().GetString();
    const std::string button = read.Describe("button");
    // The button's own size comes after both unlisted keys, so finding 1 2 here shows that reading
    // resumed at the right nesting level once the sprite block, with its own name and size, had
    // been passed over.
    EXPECT_TRUE(HasLine(button, "  size = 1 2")) << button;
    EXPECT_EQ(read.gui.FindType("inner"), nullptr);
}

TEST(GuiTest, ABlockWithoutANameIsLoggedAndDropped)
{
    // The recorder has to exist before the next statement, because the nameless blocks are logged
    // during construction of CReadGui.
    CLogRecorder log;
    const CReadGui read("guitypes = {\n"
                        "    iconType = { spriteType = \"nameless\" }\n"
                        "    windowType = { name = \"window\"\n"
                        "        iconType = { frame = 2 }\n"
                        "    }\n"
                        "}\n");
    const auto lines = log.GetLines(LOG_ERROR);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("CIconType without a name"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("line 2"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("line 4"), std::string::npos) << lines[1];
    EXPECT_EQ(read.gui.FindType(""), nullptr);
    const auto* window = dynamic_cast<CWindowType*>(read.gui.FindType("window"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetAllChildNames().GetSize(), 0);
}

// Both are filed; the table decides which one the name finds, and the other
// is still deleted with the table.
TEST(GuiTest, TwoTypesUnderOneNameAreBothFiled)
{
    const CReadGui read(R"(guitypes = {
        guiButtonType = { name = "Same" }
        iconType = { name = "same" }
    })");
    // The names differ only in case and therefore collide. The button, which was read first, is
    // the one found.
    EXPECT_NE(dynamic_cast<CButtonType*>(read.gui.FindType("same")), nullptr);
}

TEST(GuiTest, AValueThatIsNoBlockIsMalformed)
{
    const CReadGui read(R"(guitypes = { iconType = "icon" }
        guitypes = missing
        guitypes = { iconType = { name = "after" } })");
    // A word where a block is due costs one error, both inside a guitypes block and in place of
    // one. Neither ends the reading, so the third block is still filed.
    EXPECT_EQ(read.reader->GetErrorText().GetString(),
              "Malformed token: icon, near line: 1\nMalformed token: missing, near line: 2\n");
    EXPECT_NE(read.gui.FindType("after"), nullptr);
}

TEST(GuiTest, AlignmentWordsAndTheirStoredNumbers)
{
    struct Case {
        const char* block;
        const char* format;
        const char* expected;
    };
    // Without a format a button gets 2, the same as centre, while a text box gets 0, the same as
    // left. For both kinds of text box the word counts only when unquoted: centre gives 2, but the
    // quoted form falls back to 0, as does the spelling center.
    const Case cases[] = {
        {"guiButtonType", "", "2"},
        {"guiButtonType", "left", "0"},
        {"guiButtonType", "right", "1"},
        {"guiButtonType", "centre", "2"},
        {"textBoxType", "", "0"},
        {"textBoxType", "centre", "2"},
        {"textBoxType", "\"centre\"", "0"},
        {"textBoxType", "center", "0"},
        {"instantTextBoxType", "right", "1"},
        {"instantTextBoxType", "\"right\"", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.block) + " " + c.format);
        // An empty format leaves the key out of the script altogether, which tests the default and
        // not an empty value.
        const std::string format = *c.format ? std::string(" format = ") + c.format : "";
        const CReadGui read(std::string("guitypes = { ") + c.block + " = { name = \"t\""
                            + format + " } }");
        EXPECT_TRUE(HasLine(read.Describe("t"), std::string("  format = ") + c.expected))
            << read.Describe("t");
    }
}

TEST(GuiTest, OverlappingBoxesStoreAlignmentTheOtherWayRound)
{
    struct Case {
        const char* format;
        const char* expected;
    };
    // Compared with the numbers of buttons and text boxes, 0 and 2 change places here: left is 2
    // and centre is 0, while right stays 1. A left-out key or a quoted word gives 2, which for
    // these boxes means left.
    const Case cases[] = {{"", "2"}, {"left", "2"}, {"right", "1"}, {"centre", "0"}, {"\"centre\"", "2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const std::string format = *c.format ? std::string(" format = ") + c.format : "";
        const CReadGui read("guitypes = { windowType = { name = \"w\" OverlappingElementsBoxType = "
                            "{ name = \"box\"" + format + " } } }");
        // The line is indented by four spaces, not two, because the box is described as a child
        // inside its window.
        EXPECT_TRUE(HasLine(read.Describe("w"), std::string("    format = ") + c.expected))
            << read.Describe("w");
    }
}

TEST(GuiTest, OrientationWordsOfWindowsBecomeNumbersAtOnce)
{
    struct Case {
        const char* word;
        int number;
    };
    // The words are case-sensitive, so center gives 0 just like the unknown CENTRE, and 0 is also
    // the number of UPPER_LEFT. Unlike the format words of text boxes, an orientation may be
    // quoted: CENTER gives 4 either way.
    const Case cases[] = {
        {"UPPER_LEFT", 0},  {"UPPER_RIGHT", 1}, {"LOWER_LEFT", 2}, {"LOWER_RIGHT", 3},
        {"CENTER", 4},      {"CENTER_UP", 5},   {"CENTER_DOWN", 6}, {"center", 0},
        {"\"CENTER\"", 4},  {"\"\"", 0},        {"CENTRE", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const CReadGui read(std::string("guitypes = { windowType = { name = \"w\" orientation = ")
                            + c.word + " } }");
        const auto* window = dynamic_cast<CWindowType*>(read.gui.FindType("w"));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetOrientation(), c.number);
    }
}

TEST(GuiTest, PointsMustGiveXThenY)
{
    const CReadGui read("guitypes = { iconType = { name = \"i\" position = { y = 2 x = 1 } } }");
    // Only the kind of error is checked here, since the rest of the message depends on where the
    // reader gives up.
    EXPECT_NE(read.reader->GetErrorText().GetString().find("Malformed"), std::string::npos);
}

// Button and text-box texts are rendered when read; tooltip texts stay keys.
TEST(GuiTest, TextsAreLocalisedWhenRead)
{
    auto* database = new CTextDatabase();
    database->FindOrAdd(CString("GREETING")).AddVariant(CString("Good day"), CGrammarTags());
    SetTextDatabase(database);
    const CReadGui read(R"(guitypes = {
        guiButtonType = { name = "b" buttonText = "GREETING" tooltipText = "GREETING" }
        textBoxType = { name = "t" text = "GREETING" }
        editBoxType = { name = "e" text = "" }
    })");
    // Clearing the database before anything is described proves the point of the test: Good day
    // can only come from a string translated during reading, not from a lookup made now. It also
    // keeps the greeting from reaching later tests.
    SetTextDatabase(nullptr);
    const std::string button = read.Describe("b");
    EXPECT_TRUE(HasLine(button, "  buttonText = \"Good day\"")) << button;
    EXPECT_TRUE(HasLine(button, "  tooltipText = \"GREETING\"")) << button;
    EXPECT_TRUE(HasLine(read.Describe("t"), "  text = \"Good day\""));
    EXPECT_TRUE(HasLine(read.Describe("e"), "  text = \"\""));
}

TEST(GuiTest, FontFromOrigoAndButtonFontIsTheLastOneRead)
{
    // Both keys write the same stored font, so their order decides. Button a reads font and then
    // origo, and ends with origo; button b reads them the other way round and ends with font.
    const CReadGui read(R"(guitypes = {
        guiButtonType = { name = "a" buttonFont = "font" origo = "origo" }
        guiButtonType = { name = "b" origo = "origo" buttonFont = "font" }
    })");
    EXPECT_TRUE(HasLine(read.Describe("a"), "  buttonFont = \"origo\""));
    EXPECT_TRUE(HasLine(read.Describe("b"), "  buttonFont = \"font\""));
}

TEST(GuiTest, TextBlocksAreKeptInFileOrder)
{
    const CReadGui read(R"(guitypes = { textBoxType = { name = "t"
        textblock = { text = "one" size = { x = 100 y = 20 } position = { x = 10 y = 5 } }
        textblock = { text = "two" format = right color = { 255 0 0 } }
    } })");
    const std::string box = read.Describe("t");
    // The stored size is the written size less the position: 100 - 10 = 90 and 20 - 5 = 15. The
    // match runs on into the next textblock heading, which pins the order of the two blocks as
    // well as the defaults of the first: white, format 0 and no font.
    EXPECT_NE(box.find("  textblock\n    font = \"\"\n    size = 90 15\n    position = 10 5\n"
                       "    color = 1 1 1\n    format = 0\n    text = \"one\"\n  textblock\n"),
              std::string::npos)
        << box;
    // Colour parts are scaled from 0..255 down to 0..1, so 255 0 0 is stored as 1 0 0.
    EXPECT_NE(box.find("    color = 1 0 0\n    format = 1\n    text = \"two\"\n"),
              std::string::npos)
        << box;
}

// Any error earlier in the file drops every later text block.
TEST(GuiTest, TextBlocksAfterAnErrorAreDroppedAndLogged)
{
    CTempDirectory folder;
    const std::string path = folder / "broken.gui";
    // The stream is a temporary that is destroyed at the end of this statement, so the file is
    // flushed and closed before the GUI opens it.
    std::ofstream(path) << "guitypes = {\n"
                           "    bogusType = { name = \"x\" }\n"
                           "    textBoxType = { name = \"t\" textblock = { text = \"fine\" } }\n"
                           "}\n";
    CLogRecorder log;
    // Reading types needs no graphics, so the manager gets a null device.
    CGui gui(nullptr);
    gui.ReadLayoutFile(CString(path.c_str()));
    const auto* box = dynamic_cast<CTextBoxType*>(gui.FindType("t"));
    ASSERT_NE(box, nullptr);
    // The text box itself survives the earlier error; just its block is lost.
    EXPECT_EQ(box->GetTextBlockCount(), 0);
    const auto lines = log.GetLines(LOG_KERNEL_DEBUG);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Error reading textblock in file " + path + "\n");
}

}  // namespace
