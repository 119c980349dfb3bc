/*
 * Checks how a history container orders, runs, drops and writes its dated entries. The entries
 * used here do nothing but append to a shared trace, so the order and direction of a run can be
 * read from that list. The fixture adds entries directly, while the last test sends them through
 * text and back, where the container builds them again from their keys.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/history/history.h"
#include "tests/source/common/tokentext.h"

namespace
{

// An entry that logs its runs as "name+" or "name-".
class CTraceEntry : public CHistoryEntry
{
public:
    CTraceEntry(std::vector<std::string>& trace, const std::string& name) : m_trace(trace), m_name(name) {}

    // The same keyword serves here and in WriteFields, so a written entry reads back as a "name"
    // key.
    int GetToken() const override { return kKeywordName; }
    void Execute(bool forward) override { m_trace.push_back(m_name + (forward ? "+" : "-")); }
    void WriteFields(CTokenWriter& writer) override { writer.WriteString(kKeywordName, m_name.c_str()); }

private:
    std::vector<std::string>& m_trace;
    std::string m_name;
};

// "name" keys become trace entries.
class CTraceHistory : public CHistoryContainer
{
public:
    explicit CTraceHistory(std::vector<std::string>& trace) : m_trace(trace) {}

    bool KeepsEntryDates() const override { return true; }
    // The key itself is ignored, so whatever key arrives must carry a string value.
    void ParseCommand(const CKovDate& date, CTokenReader& reader, int) override
    {
        CString name;
        reader.ReadString(name);
        AddDated(new CTraceEntry(m_trace, name.GetCharPtr()), date);
    }

    void Add(const std::string& name, const CKovDate& date) { AddDated(new CTraceEntry(m_trace, name), date); }

private:
    std::vector<std::string>& m_trace;
};

class HistoryContainerTest : public ::testing::Test
{
protected:
    std::vector<std::string> Run(const CKovDate& from, const CKovDate& to)
    {
        // Entries hold a reference to this list, so it is emptied in place, and a run returns its
        // own steps alone.
        m_trace.clear();
        m_history.ExecuteBetween(from, to);
        return m_trace;
    }

    // Declared before the container, which is built with a reference to it.
    std::vector<std::string> m_trace;
    CTraceHistory m_history{m_trace};
};

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(HistoryContainerTest, EntriesKeepDateOrderAndEqualDatesTheirAddingOrder)
{
    m_history.Add("b", CKovDate(1937, 1, 1));
    m_history.Add("c", CKovDate(1938, 1, 1));
    m_history.Add("a", CKovDate(1936, 1, 1));
    // Added after "c" on the same date, so it runs after it. Going back is the exact reverse,
    // which undoes the later of two equal dates first.
    m_history.Add("c2", CKovDate(1938, 1, 1));
    m_history.Add("b2", CKovDate(1937, 1, 1));
    m_history.Execute(true);
    EXPECT_THAT(m_trace, ElementsAre("a+", "b+", "b2+", "c+", "c2+"));
    m_trace.clear();
    m_history.Execute(false);
    EXPECT_THAT(m_trace, ElementsAre("c2-", "c-", "b2-", "b-", "a-"));
}

TEST_F(HistoryContainerTest, ExecutingBetweenDatesRunsTheEntriesAfterTheFirstUpToTheSecond)
{
    m_history.Add("undated", CKovDate());
    m_history.Add("a", CKovDate(1936, 1, 1));
    m_history.Add("b", CKovDate(1936, 1, 1));
    m_history.Add("c", CKovDate(1938, 1, 1));
    const CKovDate start(1936, 1, 1);
    // The range leaves out its first date and takes in its second, so equal dates run nothing.
    EXPECT_THAT(Run(start, start), IsEmpty());
    // An undated entry has the empty date, which is this range's excluded start, so "undated"
    // stays out.
    EXPECT_THAT(Run(CKovDate(), start), ElementsAre("a+", "b+"));
    // The first-run range is the one that reaches undated entries, and it ends before 1936.1.1.
    EXPECT_THAT(Run(kHistoryFirstRunStart, kHistoryFirstRunEnd), ElementsAre("undated+"));
    EXPECT_THAT(Run(CKovDate(1935, 1, 1), CKovDate(1938, 1, 1)), ElementsAre("a+", "b+", "c+"));
    EXPECT_THAT(Run(CKovDate(1938, 1, 1), CKovDate(1935, 1, 1)), ElementsAre("c-", "b-", "a-"));
    // Going back leaves entries dated on the target in force: "a" and "b" of 1936.1.1 are not
    // undone, and "c" of 1938 was not reached.
    EXPECT_THAT(Run(CKovDate(1937, 1, 1), start), IsEmpty());
}

TEST_F(HistoryContainerTest, ResetUnlinksAndAFutureCutDeletesOnlyLaterEntries)
{
    m_history.Add("a", CKovDate(1936, 1, 1));
    m_history.Add("b", CKovDate(1939, 9, 1));
    m_history.DeleteEntriesAfter(CKovDate(1937, 1, 1));
    ASSERT_EQ(m_history.GetEntryCount(), 1);
    // Reset unlinks without deleting, so the pointer is kept to free the entry at the end.
    CHistoryEntry* kept = m_history.GetEntries().GetHeadData();
    m_history.SetDate(CKovDate(1936, 1, 1));
    m_history.Reset();
    EXPECT_EQ(m_history.GetEntryCount(), 0);
    EXPECT_EQ(m_history.GetDate(), CKovDate());
    delete kept;
}

TEST_F(HistoryContainerTest, UndatedEntriesAreWrittenBareAndDatedOnesInABlockEach)
{
    m_history.Add("start", CKovDate());
    m_history.Add("war", CKovDate(1939, 9, 1));
    m_history.Add("peace", CKovDate(1939, 9, 1));
    const std::string text = WriteToText(m_history);
    // Two entries of one date are not merged: each gets its own block, in adding order.
    EXPECT_EQ(text, "name=\"start\"\n1939.9.1.0={\nname=\"war\"\n}\n1939.9.1.0={\nname=\"peace\"\n}\n");

    std::vector<std::string> trace;
    CTraceHistory read(trace);
    ReadFromText(read, text);
    EXPECT_EQ(WriteToText(read), text);
    ASSERT_EQ(read.GetEntryCount(), 3);
    EXPECT_EQ(read.GetEntries().GetTailData()->GetDate(), CKovDate(1939, 9, 1));
}

} // namespace
