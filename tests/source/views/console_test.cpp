/*
 * Tests the console's line display, its browsing through earlier input and the history file behind
 * both. The console finds that file relative to the current folder, so the fixture moves the
 * process into a temporary folder and back again. A test writes the file first if it needs one,
 * then opens the console, which loads it on construction, and drives it through the edit box,
 * Execute and the history keys.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/gui.h"
#include "source/views/console.h"
#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/support/fixturepath.h"

namespace
{

namespace fs = std::filesystem;

// The sample game's types on the null device, in a folder of the test's own
// that sees the sample's interface and pictures, so that the console keeps
// its history file there.
class ConsoleTest : public NullGraphicsTest
{
protected:
    // The process id in the name keeps test processes running at the same time out of each other's
    // history.
    ConsoleTest()
        : m_previous(fs::current_path()),
          m_folder(fs::temp_directory_path() / ("console_test_" + std::to_string(::getpid())))
    {
        // Made absolute before the current folder changes; a relative path would point elsewhere
        // afterwards, and so would the links made from it.
        const fs::path game = fs::absolute(FixturePath("/../../game"));
        // Removes what an aborted run with the same id may have left, since an old history would
        // change the results.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        fs::create_directory_symlink(game / "interface", m_folder / "interface");
        fs::create_directory_symlink(game / "gfx", m_folder / "gfx");
        // Comes before the reads below, whose relative paths are resolved through the links.
        fs::current_path(m_folder);
        Make();
        EXPECT_TRUE(m_graphics->ReadTypeFile("interface/core.gfx"));
        EXPECT_TRUE(m_graphics->ReadTypeFile("interface/fonts.gfx"));
        m_graphics->LoadStartupTypes();
        m_gui = std::make_unique<CGui>(m_graphics.get());
        m_gui->ReadLayoutFile("interface/core.gui");
        m_gui->ReadLayoutFile("interface/console.gui");
        m_gui->ForEachType();
    }
    ~ConsoleTest() override
    {
        // The console was given pointers to the gui and the graphics, so it goes first.
        m_console.reset();
        m_gui.reset();
        // The process leaves the folder before it is deleted. remove_all deletes the links
        // themselves and does not follow them into the sample game.
        fs::current_path(m_previous);
        fs::remove_all(m_folder);
    }

    // Call it before Open, as the console reads the file when it is built. Binary mode keeps the
    // line breaks as given, and the temporary stream closes the file at the end of the statement.
    void WriteHistory(const char* content)
    {
        std::ofstream(m_folder / "console_history.txt", std::ios::binary) << content;
    }

    CConsole& Open()
    {
        m_console = std::make_unique<CConsole>(m_graphics.get(), m_gui.get());
        return *m_console;
    }

    std::string Typed() const { return m_console->GetEditBox()->GetText().GetString(); }

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        const CList<CString> shown = m_console->GetLines();
        for (const auto* node = shown.GetHead(); node; node = node->next)
            lines.push_back(node->value.GetString());
        return lines;
    }

    fs::path m_previous;
    fs::path m_folder;
    std::unique_ptr<CGui> m_gui;
    std::unique_ptr<CConsole> m_console;
};

TEST_F(ConsoleTest, AnEleventhLineDropsTheOldest)
{
    CConsole& console = Open();
    ASSERT_NE(console.GetEditBox(), nullptr);
    // Ten lines are kept, so the eleventh pushes out "1"; the list on screen has to follow.
    for (int line = 1; line <= 11; ++line)
        console.AddLine(CString::FromInt(line));
    const std::vector<std::string> expected{"2", "3", "4", "5", "6", "7", "8", "9", "10", "11"};
    EXPECT_EQ(Lines(), expected);
    EXPECT_EQ(console.GetList().GetRowCount(), 10);
}

TEST_F(ConsoleTest, UpBrowsesFromTheNewestLineOfTheFileAndDownReturnsToAnEmptyLine)
{
    WriteHistory("A\nB\nC\n");
    CConsole& console = Open();
    std::vector<std::string> seen;
    // The last line of the file is the newest. Three presses give C, B and A, and the fourth stays
    // on A, the oldest.
    for (int press = 0; press < 4; ++press) {
        console.HistoryUp();
        seen.push_back(Typed());
    }
    // From A the way back is B, then C, and one step past the newest line empties the box.
    for (int press = 0; press < 3; ++press) {
        console.HistoryDown();
        seen.push_back(Typed());
    }
    const std::vector<std::string> expected{"C", "B", "A", "A", "B", "C", ""};
    EXPECT_EQ(seen, expected);
}

TEST_F(ConsoleTest, ALastLineWithoutItsBreakIsNotLoadedAndDownWhileNotBrowsingKeepsTheText)
{
    // Only a line break completes an entry, so B is dropped and A is the whole history.
    WriteHistory("A\nB");
    CConsole& console = Open();
    ASSERT_EQ(console.GetHistory().GetSize(), 1);
    EXPECT_EQ(console.GetHistory().GetHeadData(), CString("A"));
    console.GetEditBox()->SetText("typed");
    // No Up came before, so there is nothing to return from and the text is not replaced by an
    // empty line.
    console.HistoryDown();
    EXPECT_EQ(Typed(), "typed");
}

TEST_F(ConsoleTest, AnExecutedLineIsTrimmedRecordedAppendedAndAnswered)
{
    WriteHistory("old\n");
    CConsole& console = Open();
    // Blanks on both sides and a tab, so the trimming is tested at both ends.
    console.GetEditBox()->SetText("  help \t");
    console.Execute();
    EXPECT_EQ(Typed(), "");
    // The answer is the one line shown; the command itself is not echoed.
    EXPECT_EQ(Lines(), std::vector<std::string>{"No help for you!"});
    EXPECT_EQ(console.GetHistory().GetHeadData(), CString("help"));
    std::ifstream file(m_folder / "console_history.txt", std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The new entry is appended with a carriage return and line feed, while the older line keeps
    // its plain break. Reading in binary mode makes the difference visible.
    EXPECT_EQ(content, "old\nhelp\r\n");
}

TEST_F(ConsoleTest, TheHistoryKeepsItsLoadedLengthAsLinesAreAdded)
{
    std::string lines;
    // Twelve lines, more than the ten the display holds, show that the history is not cut to that
    // size.
    for (int line = 0; line < 12; ++line)
        lines += "line" + std::to_string(line) + "\n";
    WriteHistory(lines.c_str());
    CConsole& console = Open();
    ASSERT_EQ(console.GetHistory().GetSize(), 12);
    console.GetEditBox()->SetText("help");
    console.Execute();
    EXPECT_EQ(console.GetHistory().GetSize(), 12);
    EXPECT_EQ(console.GetHistory().GetHeadData(), CString("help"));
    // The new entry takes the head and the oldest, line0, falls off the tail, so the length stays
    // at 12.
    EXPECT_EQ(console.GetHistory().GetTailData(), CString("line1"));
}

} // namespace
