/*
 * Tests how CSV text becomes the global text database and how keys are looked up in it. Load
 * passes the CSV bytes and a language column to CreateTextDatabase, and Render asks GetText for a
 * key and returns the shown string. The database and the last opened file name are global, so the
 * fixture resets both after each test. Tests of log output create a CLogRecorder before the calls
 * whose messages they check.
 */
#include "morvanelib/text/textdatabase.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/discfile.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/text/texttable.h"
#include "tests/morvanelib/log/logrecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
const CGrammarTags kEnglish(0, 0, 0, 1);

class TextDatabase : public ::testing::Test
{
protected:
    ~TextDatabase() override
    {
        SetTextDatabase(nullptr);
        SetLastOpenedFileName(CString());
    }

    static void Load(const std::string& csv, int language = 1)
    {
        CByteBuffer buffer;
        buffer.Append(csv.data(), static_cast<int>(csv.size()));
        CreateTextDatabase(buffer, language);
    }

    static CString Render(const char* key)
    {
        // The fixed location reappears in the missing-key message as "ui/window.cpp(12)".
        return GetText(CSourceLocation("ui/window.cpp", 12), CString(key)).GetString(kEnglish);
    }
};

TEST_F(TextDatabase, LoadsTheLanguageAndLogsTheBadRows)
{
    CLogRecorder log;
    Load("#CODE;ENGLISH;FRENCH;\n"
         "HELLO;Hello;Bonjour;\r\n"
         "HELLO;Again;Encore;\n"
         "EMPTY;Empty;;\n"
         "LINES;one\\ntwo\\x;un\\ndeux;\n"
         "key;lower;bas;\n"
         "KEY ;blank;blanc;\n",
         2);
    const std::string stars(59, '*');
    EXPECT_EQ(log.GetLines(LOG_TEXT_WARNINGS), (std::vector<std::string>{"Text-log for language: FRENCH\n\n",
                                                        "Duplicate text-key \"HELLO\".\n",
                                                        "Empty key \"EMPTY\" found.\n",
                                                        "\n\n" + stars + "\n\n\n"}));
    struct Case
    {
        const char* key;
        const char* text;
    };
    // Language 2 selects the French column. "EMPTY" has no French text and shows its key, "KEY "
    // with a blank is a different key from "KEY", and "#CODE" would show "FRENCH" if the heading
    // row were stored as an entry.
    const Case cases[] = {
        {"HELLO", "Bonjour"}, {"EMPTY", "EMPTY"},    {"LINES", "un\ndeux"}, {"key", "bas"},
        {"KEY ", "blanc"},    {"KEY", "KEY"},       {"#CODE", "#CODE"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Render(c.key), CString(c.text)) << c.key;
}

TEST_F(TextDatabase, FirstRowWinsAndEmptyTextShowsTheKey)
{
    Load("HELLO;Hello;\nHELLO;Again;\nEMPTY;;\nLINES;one\\ntwo\\x;\n");
    EXPECT_EQ(Render("HELLO"), CString("Hello"));
    EXPECT_EQ(Render("EMPTY"), CString("EMPTY"));
    EXPECT_EQ(Render("LINES"), CString("one\ntwo\\x"));
}

TEST_F(TextDatabase, BufferEndsAtItsFirstNul)
{
    // The length 16 keeps the NUL and the row behind it in the string; without it the literal
    // would end after B and the check on C would prove nothing.
    Load(std::string("A;a;\nB;b;\n\0C;c;\n", 16));
    EXPECT_EQ(Render("B"), CString("b"));
    EXPECT_EQ(Render("C"), CString("C"));
}

TEST_F(TextDatabase, LongTextsAreCut)
{
    CLogRecorder log;
    Load("LONG;" + std::string(3000, 'x') + ";\n");
    EXPECT_EQ(Render("LONG"), CString(std::string(2047, 'x').c_str()));
    // Entry 0 is the heading that loading writes first.
    EXPECT_EQ(log.GetLines(LOG_TEXT_WARNINGS).at(1), "Text of key \"LONG\" cut to 2047 bytes.\n");
}

TEST_F(TextDatabase, MissingKeyShowsAsItselfAndIsLoggedOnce)
{
    Load("HELLO;Hello;\n");
    // Made after Load, so that the lines written by loading are not recorded.
    CLogRecorder log;
    SetLastOpenedFileName("interface/topbar.gui");
    EXPECT_EQ(Render("NOPE"), CString("NOPE"));
    EXPECT_EQ(Render("NOPE"), CString("NOPE"));
    const std::string message = "Missing text-key \"NOPE\" added to database [last file: interface/topbar.gui, "
                                "sourcefile: ui/window.cpp(12)].\n";
    EXPECT_EQ(log.GetLines(LOG_TEXT_WARNINGS), std::vector<std::string>{message});
}

TEST_F(TextDatabase, MissingKeyIsLoggedOnlyAfterGuiCppOrTxtFiles)
{
    struct Case
    {
        const char* lastFile;
        bool logged;
    };
    // The ending is compared with its dot and in lower case, so "txt" and "EVENTS.TXT" log
    // nothing.
    const Case cases[] = {
        {"common/events.txt", true}, {"main.cpp", true},         {"a.gui", true},
        {"map/default.map", false},  {"localisation/a.csv", false}, {"EVENTS.TXT", false},
        {"txt", false},              {"", false},
    };
    // Each case needs a key of its own, "1" to "8", since a missing key is added at its first
    // lookup and not logged again.
    int key = 0;
    for (const Case& c : cases)
    {
        CLogRecorder log;
        SetLastOpenedFileName(c.lastFile);
        Render(CString::FromInt(++key).GetCharPtr());
        EXPECT_EQ(log.GetLines(LOG_TEXT_WARNINGS).size(), c.logged ? 1u : 0u) << c.lastFile;
    }
}

TEST_F(TextDatabase, EmptyKeyIsLoggedAtEveryLookup)
{
    SetLastOpenedFileName("a.txt");
    CLogRecorder log;
    EXPECT_EQ(Render(""), CString());
    EXPECT_EQ(Render(""), CString());
    // Unlike other missing keys, the empty key is not remembered, so two lookups give two
    // messages.
    EXPECT_EQ(log.GetLines(LOG_TEXT_WARNINGS).size(), 2u);
    SetTextDatabase(nullptr);
    Load(";shown;\n");
    EXPECT_EQ(Render(""), CString("shown"));
}

TEST_F(TextDatabase, FindOrAddKeepsKeysApart)
{
    CTextDatabase database;
    // The reference is used again after more keys are added, so adding must not move existing
    // entries in memory.
    CTextEntry& upper = database.FindOrAdd("KEY");
    EXPECT_EQ(&database.FindOrAdd("KEY"), &upper);
    EXPECT_NE(&database.FindOrAdd("key"), &upper);
    EXPECT_EQ(database.FindEntry(""), nullptr);
    EXPECT_EQ(&database.FindOrAdd(""), &database.FindOrAdd(""));
    EXPECT_FALSE(upper.HasVariants());
}

TEST(LanguageName, ColumnNames)
{
    EXPECT_EQ(GetLanguageName(0), CString("CODE"));
    EXPECT_EQ(GetLanguageName(1), CString("ENGLISH"));
    EXPECT_EQ(GetLanguageName(11), CString("PORTUGESE"));
    EXPECT_EQ(GetLanguageName(13), CString("FINNISH"));
    // 13 is the last index with a name; an index on either side of the range gives an empty
    // string.
    EXPECT_EQ(GetLanguageName(14), CString());
    EXPECT_EQ(GetLanguageName(-1), CString());
}
} // namespace
