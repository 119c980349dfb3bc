/*
 * Checks the rolling credits: how the text file is split into entries, and how a fixed set of rows
 * scrolls and is reused for later lines. The screen tests run on the null device with a clock they
 * set themselves, so a position follows exactly from the seconds given. A row starts below the
 * visible area, shows while it is inside and is moved down with the next unread line once it
 * leaves at the top.
 */
#include "source/frontend/creditsscreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/textquad.h"
#include "morvanelib/io/bytebuffer.h"
#include "tests/morvanelib/gui/guiscreen.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace
{

CByteBuffer BytesOf(const std::string& text)
{
    CByteBuffer buffer;
    buffer.Append(text.data(), static_cast<int>(text.size()));
    return buffer;
}

TEST(CreditsEntriesTest, LinesBecomeEntriesHeadingsLoseTheirMarkAndLongLinesAreCut)
{
    struct Case
    {
        std::string file;
        std::vector<std::pair<std::string, bool>> entries;
    };
    const std::string longLine(200, 'x');
    // The mark \xA7 makes a heading only at the start of a line and is removed there; inside a
    // line it stays. A trailing newline gives one more empty entry, an empty file gives one empty
    // entry, and a carriage return is dropped. Lines are cut to 126 characters with the mark
    // counted, so a heading keeps 125.
    const Case cases[] = {
        {"\xA7Intro\nplain\n\nlast", {{"Intro", true}, {"plain", false}, {"", false}, {"last", false}}},
        {"one\n", {{"one", false}, {"", false}}},
        {"", {{"", false}}},
        {"dos\r\n\xA7" "again\r\n", {{"dos", false}, {"again", true}, {"", false}}},
        {"a\xA7" "b", {{"a\xA7" "b", false}}},
        {longLine + "\nnext", {{longLine.substr(0, 126), false}, {"next", false}}},
        {"\xA7" + longLine, {{longLine.substr(0, 125), true}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, bool>> read;
        for (const CCreditsEntry& entry : ReadCreditsEntries(BytesOf(c.file)))
            read.emplace_back(entry.text.GetCharPtr(), entry.bold);
        EXPECT_EQ(read, c.entries) << c.file;
    }
}

// The sample's credits (fewer lines than rows) on the null device, with a
// clock the test sets.
class CreditsScreenTest : public GuiScreenTest
{
protected:
    CreditsScreenTest()
    {
        EXPECT_TRUE(m_graphics->ReadTypeFile("interface/fonts.gfx"));
        m_graphics->LoadStartupTypes();
        m_gui->ReadLayoutFile(CString("interface/credits.gui"));
        m_gui->ForEachType();
    }

    // A credits file of lines "line 0", "line 1" and on, read from a folder
    // of its own.
    void UseNumberedLines(int count)
    {
        std::filesystem::create_directories(m_folder / "interface");
        std::ofstream file(m_folder / "interface/credits.txt", std::ios::binary);
        // The newline goes before each line but the first, so that the last line isn't followed by
        // an empty entry.
        for (int line = 0; line < count; ++line)
            file << (line > 0 ? "\n" : "") << "line " << line;
        // Closing writes the buffered text to disk before the screen reads it.
        file.close();
        std::filesystem::current_path(m_folder / "");
    }

    void At(double seconds)
    {
        m_clockSystem->m_seconds = seconds;
        m_credits.Update();
    }

    CTempDirectory m_folder;
    CCreditsScreen m_credits{nullptr, m_gui.get()};
};

TEST_F(CreditsScreenTest, TheFirstRowShowsOnceItPassesTheBottomAndIsRefilledPastTheTop)
{
    UseNumberedLines(37);
    m_credits.Activate();
    ASSERT_NE(m_credits.GetWindow(), nullptr);
    EXPECT_TRUE(m_credits.GetWindow()->IsVisible());
    const CInstantTextBox* first = m_credits.GetRow(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetText(), CString("line 0"));
    EXPECT_FLOAT_EQ(m_credits.GetRowPosition(0).y, 260.0f);
    EXPECT_FLOAT_EQ(m_credits.GetRowPosition(1).y, 280.0f);
    // Rows rise 20 pixels a second: from 260 the first row is at 220 after 2.0 seconds, still
    // hidden, and at 219 after 2.05, visible.
    At(2.0);
    EXPECT_FALSE(first->IsVisible()) << "at 220 exactly";
    At(2.05);
    EXPECT_TRUE(first->IsVisible());
    At(3.0);
    // After 3 seconds the row is at 260 - 60 = 200, and 40 less gives 160. Half the box's 600
    // pixels gives -300.
    EXPECT_EQ(first->GetQuad()->GetScreenPoint(), (CPoint<int>{-300, 160}))
        << "the 600-pixel box centred on the screen's centre, 40 above the row's place";
    // The upper limit lies near -86: at 17.29 seconds the row is at -85.8 and still shown, at
    // 17.31 it is at -86.2 and gets reused.
    At(17.29);
    EXPECT_TRUE(first->IsVisible());
    EXPECT_EQ(m_credits.GetRow(0), first);
    At(17.31);
    ASSERT_NE(m_credits.GetRow(0), nullptr);
    EXPECT_EQ(m_credits.GetRow(0)->GetText(), CString("line 35"));
    EXPECT_FALSE(m_credits.GetRow(0)->IsVisible());
    EXPECT_NEAR(m_credits.GetRowPosition(0).y, 260.0f - 346.2f + 700.0f, 0.01f);
    At(18.35);
    EXPECT_EQ(m_credits.GetRow(1)->GetText(), CString("line 36"));
    At(25.0);
    EXPECT_FLOAT_EQ(m_credits.GetRowPosition(2).y, -186.0f) << "no line left to refill it: parked";
}

TEST_F(CreditsScreenTest, RowsBeyondTheFileStayEmptyAndReopeningStartsAtTheFirstLine)
{
    // Without UseNumberedLines the sample's own credits are read, which fill 23 rows.
    m_credits.Activate();
    int filled = 0;
    while (filled < CCreditsScreen::kRowCount && m_credits.GetRow(filled) != nullptr)
        ++filled;
    EXPECT_EQ(filled, 23);
    for (int index = filled; index < CCreditsScreen::kRowCount; ++index)
        EXPECT_EQ(m_credits.GetRow(index), nullptr) << index;
    At(5.0);
    m_credits.Hide();
    EXPECT_FALSE(m_credits.GetWindow()->IsVisible());
    // The clock is set directly because At would also update the screen before it is opened again.
    m_clockSystem->m_seconds = 0.0;
    m_credits.Activate();
    ASSERT_NE(m_credits.GetRow(0), nullptr);
    EXPECT_EQ(m_credits.GetRow(0)->GetText(), CString("Morvane"));
    EXPECT_FLOAT_EQ(m_credits.GetRowPosition(0).y, 260.0f);
}

} // namespace
