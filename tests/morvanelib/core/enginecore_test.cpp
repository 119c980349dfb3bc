/*
 * Takes one march order through reading, rendering, writing and logging. ReadOrder runs a text
 * file through COrderFile, whose march_order block fills a CMarchOrder by way of ReadField.
 * WriteFields puts the same fields out under the same keys, so the test can read its own output
 * back and compare. The text database and the log manager are global: the test installs them on
 * its way and TearDown clears them.
 */
#include <gtest/gtest.h>

#include <string>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/gregoriandate.h"
#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/discfile.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logfileoutput.h"
#include "morvanelib/log/logrouter.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/support/fixturepath.h"

// The engine core end to end: a data file read through the lexer and the
// reader, a localised text rendered with a date, the object written back and
// the text logged.
namespace {

const std::string kFixtures = FixturePath("/enginecore/");
constexpr int kFrench = 2;

// A word that is already registered gives the id it had, so the ids can be looked up afresh for
// each comparison.
int Key(const char* word)
{
    return GetOrAddKeywordId(word);
}

class CMarchOrder : public CPersistent
{
public:
    void ReadField(CTokenReader& reader, int key) override
    {
        if (key == Key("name"))
            reader.ReadString(m_army);
        else if (key == Key("year"))
            reader.ReadInt(m_year);
        else if (key == Key("month"))
            reader.ReadInt(m_month);
        else if (key == Key("day"))
            reader.ReadInt(m_day);
        else if (key == Key("strength"))
            reader.ReadFixedPoint(m_strength);
        else
            CPersistent::ReadField(reader, key);
    }

    // The order of these calls is the order of the lines in the file, which the test compares byte
    // for byte. The keys must stay the ones ReadField knows, or the file would not read back.
    void WriteFields(CTokenWriter& writer) override
    {
        writer.WriteString(Key("name"), m_army);
        writer.WriteInt(Key("year"), m_year);
        writer.WriteInt(Key("month"), m_month);
        writer.WriteInt(Key("day"), m_day);
        writer.WriteFixedPoint(Key("strength"), m_strength);
    }

    // The fields count month and day from 1, the date counts them from 0: month 5 and day 12 are
    // set as 4 and 11. SetMonth keeps the day, so the day comes last; a 31 set first could run
    // over into the next month.
    CGregorianDate GetDate() const
    {
        CGregorianDate date(CGregorianDate::kYearZero);
        date.SetYear(m_year);
        date.SetMonth(m_month - 1);
        date.SetDayOfMonth(m_day - 1);
        return date;
    }

    CString m_army;
    int m_year = 0;
    int m_month = 0;
    int m_day = 0;
    CFixedPoint m_strength;
};

// The file's one top-level pair.
class COrderFile : public CPersistent
{
public:
    void ReadField(CTokenReader& reader, int key) override
    {
        if (reader.GetKey().text == std::string("march_order"))
            reader.ReadObject(&m_order);
        else
            CPersistent::ReadField(reader, key);
    }

    CMarchOrder m_order;
};

CMarchOrder ReadOrder(const std::string& path)
{
    COrderFile file;
    CTokenReader reader(new CTextLexer(CString(path.c_str())), "UNNAMED_SESSION");
    file.Read(reader);
    // A failure here does not end the function: the caller still gets the order with whatever was
    // read.
    EXPECT_TRUE(reader.IsOk()) << reader.GetErrorText();
    return file.m_order;
}

void LoadTexts(const std::string& path, int language)
{
    CByteBuffer bytes;
    CDiscFile(CString(path.c_str()), 0, false).ReadIntoBuffer(bytes);
    CreateTextDatabase(bytes, language);
}

class EngineCoreTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // TearDown also runs after a failed test, so the next one does not find this test's
        // globals.
        SetLogManager(nullptr);
        SetTextDatabase(nullptr);
    }

    CTempDirectory m_directory;
};

TEST_F(EngineCoreTest, ReadsRendersWritesAndLogsAnObject)
{
    const CMarchOrder order = ReadOrder(kFixtures + "march.txt");
    // The literal is split after \xE9 because the following e is a hex digit and would be taken
    // into the escape.
    EXPECT_EQ(order.m_army, "Arm\xE9" "e du Rhin");
    EXPECT_EQ(order.m_strength.GetRaw(), 12500);

    LoadTexts(kFixtures + "localisation/orders.csv", kFrench);
    const CGrammarTags french(0, 0, 0, kFrench);
    CInternationalizedText text = GetText(CSourceLocation(__FILE__, __LINE__), "MARCH_ORDER");
    text.AddString("ARMY", order.m_army);
    text.AddString("DATE", order.GetDate().Format("d w mw w y", french));
    const CString rendered = text.GetString(french);
    EXPECT_EQ(rendered, "L'Arm\xE9" "e du Rhin se met en marche le 12 mai 1936.");

    const std::string written = m_directory / "written.txt";
    {
        // The inner block ends the writer's life before the file is read back.
        CTokenWriter writer(CString(written.c_str()), false, false, 0);
        // WriteFields is not const, so the const order is written through a copy.
        CMarchOrder copy = order;
        writer.WriteObjectNamed("march_order", copy);
    }
    // A block opened at depth 0 holds its pairs at depth 1, not indented.
    EXPECT_EQ(ReadFileBytes(written), "march_order={\r\n"
                                      "name=\"Arm\xE9" "e du Rhin\"\r\n"
                                      "year=1936\r\n"
                                      "month=5\r\n"
                                      "day=12\r\n"
                                      "strength=12.500\r\n"
                                      "}\r\n");
    const CMarchOrder reread = ReadOrder(written);
    EXPECT_EQ(reread.m_army, order.m_army);
    EXPECT_EQ(reread.GetDate(), order.GetDate());
    EXPECT_EQ(reread.m_strength, order.m_strength);

    const std::string logPath = m_directory / "game.log";
    // The output lives on the stack and is registered by address, so the log manager is cleared
    // below while gameLog still exists.
    CLogFileOutput gameLog(new CDiscFile(CString(logPath.c_str()), true));
    SetLogManager(new CLogRouter);
    RegisterLogOutput(LOG_GAME, &gameLog);
    // The same number goes to the stream and into the expected text, so lines added above do not
    // break the test.
    const int line = __LINE__ + 1;
    CLogStream(__FILE__, line, LOG_GAME) << rendered << "\n";
    SetLogManager(nullptr);
    EXPECT_EQ(ReadFileBytes(logPath), "Game[enginecore_test.cpp:" + std::to_string(line) + "]: " +
                                          rendered.GetString() + "\r\n");
}

} // namespace
