#include <gtest/gtest.h>

#include <vector>

#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/kovdate.h"
#include "source/game/savegamefile.h"
#include "source/map/province.h"
#include "tests/source/game/samplegame.h"

namespace
{

const int kLeipzig = 98;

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
            for (int index = 0; province && index < State().GetNumCountries(); ++index) {
                const CCountry* country = State().GetCountryByIndex(index);
                row.push_back(country ? province->GetIntelLevel(country->GetCountryTag()) : -1);
            }
        }
        return levels;
    }

    CHeadlessGame m_game;
};

// Within a day the running game only raises levels, so what units saw
// before they moved on stays known until the next day's computation; a game
// loaded mid-day holds the same levels, not a fresh computation's.
TEST_F(IntelSaveTest, AGameLoadedMidDayHoldsTheIntelLevelsOfTheRunningGame)
{
    m_game.StartNewGame();
    m_game.SetUp(1936);
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 3, 5)));
    ASSERT_TRUE(State().IsFogOfWar());
    const CCountryTag spain = LookupCountryTag("SPA");
    CProvince* leipzig = State().GetProvince(kLeipzig);
    ASSERT_NE(leipzig, nullptr);
    leipzig->SetIntelLevel(spain, 7);
    const std::vector<std::vector<int>> running = AllIntelLevels();
    WriteSaveGame(State(), "save games/mid day.brel");

    ASSERT_TRUE(State().LoadSaveFile("save games/mid day.brel"));
    m_game.Launch();
    EXPECT_EQ(State().GetProvince(kLeipzig)->GetIntelLevel(spain), 7);
    EXPECT_EQ(AllIntelLevels(), running);
}

} // namespace
