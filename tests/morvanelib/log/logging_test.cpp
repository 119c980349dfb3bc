/*
 * Exercises the path of a log line from CLogStream through the installed manager, and through
 * CLogRouter to the outputs registered for its channel. CRecordingLogManager stands at the
 * receiving end, as manager or as output, and stores what it gets in a vector owned by the test.
 * Comparing those vectors shows where a line went. Other tests cover who deletes a manager and
 * what is in place when none is installed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logmanager.h"
#include "morvanelib/log/logrouter.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/log/nulllogmanager.h"

namespace {

struct Line
{
    unsigned int channel;
    std::string file;
    int line;
    std::string text;
    // Lets whole vectors of lines be compared in one EXPECT_EQ, field by field.
    bool operator==(const Line&) const = default;
};

class CRecordingLogManager : public CLogManager
{
public:
    explicit CRecordingLogManager(std::vector<Line>& lines, bool* deleted = nullptr)
        : m_lines(lines), m_deleted(deleted)
    {
    }
    ~CRecordingLogManager() override
    {
        // The flag lives outside the object, so a test can still read it after the manager is
        // gone.
        if (m_deleted)
            *m_deleted = true;
    }
    void Write(unsigned int channel, const CString& file, int line, const CString& text) override
    {
        m_lines.push_back({channel, file.GetString(), line, text.GetString()});
    }

private:
    // Held by reference, so the vector must outlive the manager; the recorded lines remain
    // readable after its deletion.
    std::vector<Line>& m_lines;
    bool* m_deleted;
};

// Every test leaves the process-wide logging as it found it: nothing installed.
class LoggingTest : public testing::Test
{
protected:
    ~LoggingTest() override
    {
        // Runs before m_lines is destroyed, so recorders pointing at it are uninstalled first.
        SetLogManager(nullptr);
        SetDefaultLogOutput(nullptr);
    }

    std::vector<Line> m_lines;
};

TEST_F(LoggingTest, RecordHandsItsWholeTextToTheManagerOnce)
{
    SetLogManager(new CRecordingLogManager(m_lines));
    // The temporary stream ends with the statement, and its pieces arrive as one line. No
    // separator is added, hence "provinces1.5".
    CLogStream("source/map/province.cpp", 12, LOG_SETUP) << "Loaded " << 3 << ' ' << CString("provinces") << 1.5f
                                                      << "\n";
    // A record with nothing streamed into it still arrives, as an empty text.
    CLogStream("a.cpp", 7, LOG_GAME);
    const std::vector<Line> expected = {
        {LOG_SETUP, "source/map/province.cpp", 12, "Loaded 3 provinces1.5\n"}, {LOG_GAME, "a.cpp", 7, ""}};
    EXPECT_EQ(m_lines, expected);
}

TEST_F(LoggingTest, LinesBeforeAManagerIsInstalledGoNowhere)
{
    CLogStream("a.cpp", 1, LOG_SETUP) << "lost\n";
    // With nothing installed, GetLogManager gives a null-object manager and not a null pointer, so
    // callers can write without a check.
    EXPECT_NE(dynamic_cast<CNullLogManager*>(GetLogManager()), nullptr);
    SetLogManager(new CRecordingLogManager(m_lines));
    // Earlier lines are dropped, not held back for the first real manager.
    EXPECT_TRUE(m_lines.empty());
}

TEST_F(LoggingTest, InstallingAManagerDeletesOnlyADifferentOne)
{
    bool deleted = false;
    CLogManager* manager = new CRecordingLogManager(m_lines, &deleted);
    SetLogManager(manager);
    // Installing the same pointer again must not delete it, or the installed manager would dangle.
    SetLogManager(manager);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(GetLogManager(), manager);
    SetLogManager(nullptr);
    EXPECT_TRUE(deleted);
    EXPECT_NE(GetLogManager(), nullptr);
}

TEST_F(LoggingTest, RouterSendsEachChannelToItsLastOutputAndTheRestToTheDefault)
{
    std::vector<Line> first, second;
    CRecordingLogManager firstOutput(first), secondOutput(second);
    SetDefaultLogOutput(new CRecordingLogManager(m_lines));
    RegisterLogOutput(LOG_GAME, &firstOutput);
    // The later registration replaces the earlier one, so "game" reaches only the second output.
    RegisterLogOutput(LOG_GAME, &secondOutput);
    // This id falls in the same bucket as LOG_GAME, so the router has to compare full ids to keep
    // the two routes apart.
    RegisterLogOutput(LOG_GAME + LOG_TABLE_BUCKETS, &firstOutput);
    SetLogManager(new CLogRouter);
    CLogStream("a.cpp", 1, LOG_GAME) << "game\n";
    CLogStream("a.cpp", 2, LOG_GAME + LOG_TABLE_BUCKETS) << "same bucket\n";
    CLogStream("a.cpp", 3, LOG_ERROR) << "error\n";
    EXPECT_EQ(second, std::vector<Line>({{LOG_GAME, "a.cpp", 1, "game\n"}}));
    EXPECT_EQ(first, std::vector<Line>({{LOG_GAME + LOG_TABLE_BUCKETS, "a.cpp", 2, "same bucket\n"}}));
    EXPECT_EQ(m_lines, std::vector<Line>({{LOG_ERROR, "a.cpp", 3, "error\n"}}));
}

TEST_F(LoggingTest, DeletingTheRouterForgetsItsRoutes)
{
    std::vector<Line> routed;
    CRecordingLogManager output(routed);
    SetDefaultLogOutput(new CRecordingLogManager(m_lines));
    RegisterLogOutput(LOG_GAME, &output);
    SetLogManager(new CLogRouter);
    // Replacing the first router deletes it, and the route goes with it. The second router
    // therefore sends LOG_GAME to the default output, which is still in place.
    SetLogManager(new CLogRouter);
    CLogStream("a.cpp", 1, LOG_GAME) << "x\n";
    EXPECT_TRUE(routed.empty());
    EXPECT_EQ(m_lines.size(), 1u);
}

} // namespace
