/*
 * Tests how templates from the text database become finished strings, with variables, formats,
 * grammar variants and agreement between words. Load installs a database made from CSV rows, Text
 * fetches an entry, the test adds variables to it, and GetString renders it for a set of grammar
 * tags. Load has to come before Text, since the entry is looked up in the global database, which
 * is dropped after each test.
 */
#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/text/texttable.h"
#include "tests/morvanelib/log/logrecorder.h"

#include <gtest/gtest.h>

namespace
{
// Number and gender are both 0, which picks the first variant of a text.
const CGrammarTags kEnglish(0, 0, 0, 1);

struct RenderCase
{
    const char* templateText;
    const char* rendered;
};

class TextRender : public ::testing::Test
{
protected:
    void TearDown() override { SetTextDatabase(nullptr); }

    // Installs a database of the English column of a CSV text.
    static void Load(const char* csv)
    {
        auto* database = new CTextDatabase();
        database->Load(CTextTable(CString(csv), 1), 1);
        SetTextDatabase(database);
    }

    static CInternationalizedText Text(const char* key)
    {
        return GetText(CSourceLocation(__FILE__, __LINE__), CString(key));
    }

    // Renders a one-row template with the variables NAME = "World",
    // COUNT = 5 and DIGITS = "12abc".
    static CString Render(const char* templateText)
    {
        // The template becomes one CSV cell, so it must not hold ";" or a line feed.
        Load((CString("T;") + templateText + ";\n").GetCharPtr());
        CInternationalizedText text = Text("T");
        text.AddString("NAME", "World");
        text.AddInt("COUNT", 5);
        text.AddString("DIGITS", "12abc");
        return text.GetString(kEnglish);
    }

    template <std::size_t Count>
    static void ExpectRenders(const RenderCase (&cases)[Count])
    {
        for (const RenderCase& c : cases)
            EXPECT_EQ(Render(c.templateText), CString(c.rendered)) << c.templateText;
    }
};

TEST_F(TextRender, Templates)
{
    // An unclosed "$" is dropped and the rest stays as text. After a backslash "$" is literal, so
    // in "\$NAME$" the last "$" is the unclosed one. "*" renders empty only when it is the whole
    // text, and "~" separates variants except inside a reference.
    const RenderCase cases[] = {
        {"Hello $NAME$!", "Hello World!"},
        {"$NAME$$COUNT$", "World5"},
        {"$$", ""},
        {"$NAME:$", ""},
        {"Hi $NAME", "Hi NAME"},
        {"$MISSING$", "NO_TEXT_FOR_KEY MISSING"},
        {"\\$NAME$", "\\$NAME"},
        {"end\\", "end\\"},
        {"*", ""},
        {"**", "**"},
        {"a~b", "a"},
        {"$NA~ME$", "NO_TEXT_FOR_KEY NA~ME"},
        {"\xA7Rred\xA7W", "\xA7Rred\xA7W"},
    };
    ExpectRenders(cases);
}

TEST_F(TextRender, Formats)
{
    // A format may hold one plain %d or %s, with other text and "%%" beside it; widths and flags
    // are refused. %d takes the leading digits of a string, so "12abc" gives 12. A missing
    // variable takes precedence over the format.
    const RenderCase cases[] = {
        {"$COUNT:%d$ units", "5 units"},
        {"$DIGITS:%d$", "12"},
        {"$COUNT:%s$", "5"},
        {"$NAME:%s$", "World"},
        {"$COUNT:%d km$", "5 km"},
        {"$COUNT:%d%%$", "5%"},
        {"$COUNT:%3d$", "Unknown format: %3d"},
        {"$COUNT:%-d$", "Unknown format: %-d"},
        {"$COUNT:%x$", "Unknown format: %x"},
        // A second conversion never reaches the runtime's formatting.
        {"$COUNT:%d %s$", "Unknown format: %d %s"},
        {"$NAME:%s%n$", "Unknown format: %s%n"},
        {"$COUNT:%d%$", "Unknown format: %d%"},
        {"$COUNT:%$", "Unknown format: %"},
        {"$COUNT:d$", "UNKNOWN TEXT FORMAT"},
        {"$MISSING:%d$", "NO_TEXT_FOR_KEY MISSING"},
    };
    ExpectRenders(cases);
}

TEST_F(TextRender, BadReferencesAreLogged)
{
    Load("T;Hi $NAME:%d#GONE$ $MISSING$ $NAME;\n");
    CLogRecorder log;
    CInternationalizedText text = Text("T");
    // The reference that agrees with the missing GONE renders as nothing, which leaves two spaces
    // after "Hi".
    EXPECT_EQ(text.GetString(kEnglish), CString("Hi  NO_TEXT_FOR_KEY MISSING NAME"));
    EXPECT_EQ(log.GetLines(LOG_KERNEL_DEBUG),
              (std::vector<std::string>{"Failed to find text key GONE\n", "Failed to find text key MISSING\n"}));
    // The parse error was logged when the text was loaded.
    EXPECT_TRUE(log.GetLines(LOG_TEXT_WARNINGS).empty());
    CLogRecorder loadLog;
    Load("T;Hi $NAME;\n");
    EXPECT_EQ(loadLog.GetLines(LOG_TEXT_WARNINGS).at(1), "TEXT ERROR: NAME\n");
}

TEST_F(TextRender, FormattedTextIsCutToThePrintBuffer)
{
    Load("T;$LONG:%s$;\n");
    CInternationalizedText text = Text("T");
    // Given as a variable, the text avoids the cut to 2047 bytes made on loading, so all 5000
    // characters reach the formatting.
    text.AddString("LONG", CString(std::string(5000, 'x').c_str()));
    EXPECT_EQ(text.GetString(kEnglish).GetLength(), 4095);
}

TEST_F(TextRender, LastAddedVariableWinsAlsoInCopies)
{
    Load("T;$NAME$;\nOUTER;<$INNER$>;\n");
    CInternationalizedText text = Text("T");
    text.AddString("NAME", "first");
    text.AddString("NAME", "second");
    EXPECT_EQ(text.GetString(kEnglish), CString("second"));
    CInternationalizedText outer = Text("OUTER");
    outer.AddText("INNER", text);
    EXPECT_EQ(outer.GetString(kEnglish), CString("<second>"));
}

TEST_F(TextRender, VariantsByScore)
{
    // The literal is split because F is a hexadecimal digit and would be read as part of \xBD.
    // That byte stands between a variant and its tag.
    Load("T;A~B\xBDPLURAL~C\xBD" "FEMININE;\n");
    struct Case
    {
        CGrammarTags request;
        const char* rendered;
    };
    const Case cases[] = {
        {CGrammarTags(0, 0, 0, 1), "A"},
        {CGrammarTags(1, 0, 0, 1), "B"},
        {CGrammarTags(0, 0, 1, 1), "C"},
        {CGrammarTags(1, 0, 1, 1), "B"}, // the number outweighs the gender
        {CGrammarTags(0, 0, 0, 0), "A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text("T").GetString(c.request), CString(c.rendered)) << c.request.m_number << c.request.m_gender;
}

TEST_F(TextRender, AgreementWithCounts)
{
    Load("UNIT;unit~units\xBDPLURAL;\n"
         "MSG;$COUNT$ $UNIT#COUNT$;\n"
         "FORMATTED;$COUNT$ $UNIT:%d#COUNT$;\n");
    for (const char* key : {"MSG", "FORMATTED"})
    {
        for (int count : {1, 0, 2, -1})
        {
            CInternationalizedText text = Text(key);
            text.AddInt("COUNT", count);
            // Only a count of exactly 1 is singular; 0 and -1 take the plural.
            const char* noun = count == 1 ? " unit" : " units";
            EXPECT_EQ(text.GetString(kEnglish), CString::FromInt(count) + noun) << key;
        }
    }
}

TEST_F(TextRender, AgreementWithGrammarWords)
{
    // MSG places the adjective before the country, so the gender of COUNTRY must be known before
    // its own text is reached.
    Load("FRANCE;\x80" "France|NEUTER\x80;\n"
         "ADJ;masculine~neuter\xBDNEUTER;\n"
         "MSG;$ADJ#COUNTRY$ $COUNTRY$;\n");
    CInternationalizedText text = Text("MSG");
    text.AddText("COUNTRY", Text("FRANCE"));
    EXPECT_EQ(text.GetString(kEnglish), CString("neuter France"));
}

TEST_F(TextRender, GrammarWords)
{
    // Between two \x80 bytes stand a word and, after "|", its tags; only the word is shown. An
    // empty word with none before it adds nothing. Without the closing byte, the text after "|" is
    // left over and shown.
    const RenderCase cases[] = {
        {"\x80word|PLURAL\x80 and \x80|FEMININE\x80", "word and word"}, // an empty word repeats the last
        {"\x80|PLURAL\x80x", "x"},
        {"\x80word|PLURAL|\x80", "word"},
        {"\x80word\x80", "word"},
        {"a\x80word|PLURAL", "aPLURAL"}, // the word was saved, not added
    };
    ExpectRenders(cases);
}

TEST_F(TextRender, AsteriskRendersEmptyExceptThroughAgreement)
{
    // As the value of a variable "*" renders empty, but fetched by key for an agreement it stays
    // visible.
    Load("STAR;*;\nVAR;[$T$];\nAGREE;[$STAR#T$];\n");
    CInternationalizedText variable = Text("VAR");
    variable.AddText("T", Text("STAR"));
    EXPECT_EQ(variable.GetString(kEnglish), CString("[]"));
    CInternationalizedText agreement = Text("AGREE");
    agreement.AddInt("T", 1);
    EXPECT_EQ(agreement.GetString(kEnglish), CString("[*]"));
}

TEST_F(TextRender, AgreementWithMissingKeyAddsItSilently)
{
    Load("T;[$NOKEY#N$];\n");
    CInternationalizedText text = Text("T");
    text.AddInt("N", 2);
    EXPECT_EQ(text.GetString(kEnglish), CString("[]"));
    // Load stored only T, so this entry was made by the rendering.
    EXPECT_NE(GetTextDatabase()->FindEntry("NOKEY"), nullptr);
}

TEST_F(TextRender, AgreementRingsAndFansEnd)
{
    // Both texts refer to themselves. LOOP ends after 17 levels, one "x" each. Such a depth limit
    // alone could not contain FAN: 8 references at each of 16 further levels would mean 8 to the
    // 16th, about 281 trillion, renderings.
    Load("FAN;$FAN#N$$FAN#N$$FAN#N$$FAN#N$$FAN#N$$FAN#N$$FAN#N$$FAN#N$;\nLOOP;x$LOOP#N$;\n");
    CInternationalizedText fan = Text("FAN");
    fan.AddInt("N", 2);
    EXPECT_EQ(fan.GetString(kEnglish), CString());
    CInternationalizedText text = Text("LOOP");
    text.AddInt("N", 2);
    CLogRecorder log;
    EXPECT_EQ(text.GetString(kEnglish), CString(std::string(17, 'x').c_str()));
    EXPECT_EQ(log.GetLines(LOG_TEXT_WARNINGS), (std::vector<std::string>{"TEXT ERROR: LOOP\n"}));
}
} // namespace
