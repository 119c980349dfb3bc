#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/kovdate.h"
#include "source/game/savegamefile.h"
#include "source/map/province.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/game/samplegame.h"

namespace
{

const int kLeipzig = 98;
const char* const kSave = "save games/mid day.brel";

class IntelSaveTest : public CSampleGameTest
{
protected:
    static CCurrentGameState& State() { return GetCurrentGameState(); }

    // Every province's level for every country, by province id and country index.
    static std::vector<std::vector<int>> AllIntelLevels()
    {
        std::vector<std::vector<int>> levels;
        for (int id = 1; id < State().GetNumProvinces(); ++id) {
            std::vector<int>& row = levels.emplace_back();
            const CProvince* province = State().GetProvince(id);
            for (int index = 0; province && index < State().GetNumCountries(); ++index)
                row.push_back(province->GetIntelLevel(CCountryTag::GetTagOfIndex(index)));
        }
        return levels;
    }

    // A game in its third day whose levels in Leipzig a fresh computation
    // would not give: as if a unit had seen it since the day began, or the
    // country had lost sight of it.
    void RunToMidDay()
    {
        m_game.StartNewGame();
        m_game.SetUp(1936);
        ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 3, 5)));
        ASSERT_TRUE(State().IsFogOfWar());
        CProvince& leipzig = *State().GetProvince(kLeipzig);
        leipzig.SetIntelLevel(LookupCountryTag("SPA"), 4);
        leipzig.SetIntelLevel(CCountryTag::GetTagOfIndex(State().GetNumCountries() - 1), 3);
        leipzig.SetIntelLevel(LookupCountryTag("GER"), 1);
    }

    void LoadSave()
    {
        ASSERT_TRUE(State().LoadSaveFile(kSave));
        m_game.Launch();
    }

    CHeadlessGame m_game;
};

TEST_F(IntelSaveTest, AGameLoadedMidDayHoldsTheIntelLevelsOfTheRunningGame)
{
    RunToMidDay();
    const std::vector<std::vector<int>> running = AllIntelLevels();
    // A command of the day may have queued a computation; the load queues none of its own.
    const std::deque<int> queued = State().GetRefreshQueue();
    WriteSaveGame(State(), kSave);

    LoadSave();
    EXPECT_EQ(State().GetProvince(kLeipzig)->GetIntelLevel(LookupCountryTag("SPA")), 4);
    EXPECT_EQ(AllIntelLevels(), running);
    EXPECT_EQ(State().GetRefreshQueue(), queued);
}

// A command between the hours queues a computation that the next hour's end
// runs; until then the levels are the old ones, after a load as well.
TEST_F(IntelSaveTest, ARefreshQueuedBeforeTheSaveIsStillQueuedAfterTheLoad)
{
    RunToMidDay();
    State().QueueRefresh(kLeipzig);
    State().QueueRefresh(CCurrentGameState::kRefreshAll);
    const std::deque<int> queued = State().GetRefreshQueue();
    const std::vector<std::vector<int>> running = AllIntelLevels();
    WriteSaveGame(State(), kSave);

    LoadSave();
    EXPECT_EQ(State().GetRefreshQueue(), queued);
    EXPECT_EQ(AllIntelLevels(), running);
}

// A bad entry is logged with the save's name and line and left out: that
// province keeps the load's own computation, every other one its saved levels.
TEST_F(IntelSaveTest, BadLevelsAndRefreshesInASaveAreLoggedAndLeftOut)
{
    RunToMidDay();
    State().QueueRefresh(kLeipzig);
    const std::vector<std::vector<int>> running = AllIntelLevels();
    WriteSaveGame(State(), kSave);
    const std::string saved = ReadGameFile(kSave);
    const std::string tooMany(State().GetNumCountries() + 1, '1');
    struct Case
    {
        const char* name;
        std::string levels;
        std::string queued;
    };
    const Case cases[] = {
        {"a letter", "\"9x\"", "{ 98 }"},
        {"more countries than there are", "\"" + tooMany + "\"", "{ 98 }"},
        {"no digit", "\"\"", "{ 98 }"},
        {"no province", "", "{ 98 99999 0 -2 }"},
    };
    for (const Case& c : cases) {
        std::string text = saved;
        const std::size_t leipzig = text.find("\n98={");
        if (!c.levels.empty()) {
            const std::size_t start = text.find("intel_levels=", leipzig) + 13;
            text.replace(start, text.find('\r', start) - start, c.levels);
        }
        const std::size_t queue = text.find("queued={");
        ASSERT_NE(queue, std::string::npos);
        text.replace(queue + 7, text.find('}', queue) + 1 - queue - 7, c.queued);
        WriteGameFile(kSave, text);
        CLogRecorder log;
        LoadSave();
        const std::vector<std::string> errors = log.GetLines(LOG_ERROR);
        ASSERT_EQ(errors.size(), c.levels.empty() ? 3u : 1u) << c.name;
        for (const std::string& line : errors) {
            EXPECT_NE(line.find(kSave), std::string::npos) << line;
            EXPECT_NE(line.find("near line "), std::string::npos) << line;
        }
        EXPECT_EQ(State().GetRefreshQueue(), std::deque<int>{kLeipzig}) << c.name;
        std::vector<std::vector<int>> loaded = AllIntelLevels();
        if (!c.levels.empty()) {
            EXPECT_NE(loaded[kLeipzig - 1], running[kLeipzig - 1]) << c.name;
            State().RecomputeIntel();
            EXPECT_EQ(loaded[kLeipzig - 1], AllIntelLevels()[kLeipzig - 1]) << c.name;
            loaded[kLeipzig - 1] = running[kLeipzig - 1];
        }
        EXPECT_EQ(loaded, running) << c.name;
    }
}

} // namespace
