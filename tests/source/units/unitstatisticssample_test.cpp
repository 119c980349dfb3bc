/*
 * Lets a war run in the sample game, saves it, loads the save and checks that each unit would
 * fight on with the same numbers. The fighting values of a unit are written out as one line of
 * text, and the lines are kept in a map by unit ID. One map is taken from the running game and one
 * after the load, and the two must match.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/diplomacy/declarewaraction.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/kovdate.h"
#include "source/game/savegamefile.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "tests/source/game/samplegame.h"

namespace {

using CUnitKey = std::pair<unsigned int, unsigned int>;

// Raw integers make the comparison exact, and the leading space keeps neighbouring numbers apart.
std::string Raw(CFixedPoint value)
{
    return " " + std::to_string(value.GetRaw());
}

// Serves a unit's summed statistics as well as a single sub-unit's type, walking the statistics in
// enum order so that two texts line up.
std::string StatisticsText(const CSubUnitDefinition& block)
{
    std::string text;
    for (int statistic = 0; statistic < kSubUnitStatisticCount; ++statistic)
        text += Raw(block.GetStatistic(static_cast<ESubUnitStatistic>(statistic)));
    return text;
}

// What a unit fights with: its statistics and its last combat hour's
// factors, then its sub-units' rebuilt types and factors.
std::string FightingText(const CUnit& unit)
{
    std::string text = unit.GetName().GetString() + ":" + StatisticsText(unit.GetStatistics()) + " factors" +
                       Raw(unit.GetAttackFactor()) + Raw(unit.GetDefenceFactor());
    for (const auto* node = unit.GetSubUnitList().GetHead(); node; node = node->next) {
        const CSubUnit& subUnit = *node->value;
        text += " |" + StatisticsText(subUnit.GetDefinition()) + " factors" + Raw(subUnit.GetAttackFactor()) +
                Raw(subUnit.GetDefenceFactor());
    }
    return text;
}

// Keyed by ID because names may repeat. Index 0 of the country database is skipped.
std::map<CUnitKey, std::string> FightingTexts()
{
    std::map<CUnitKey, std::string> texts;
    const CCountryDataBase& countries = GetCountryDataBase();
    for (int index = 1; index < countries.GetCount(); ++index) {
        for (const auto* node = countries.GetCountry(index)->GetUnits().GetHead(); node; node = node->next)
            texts[{node->value->GetID().type, node->value->GetID().number}] = FightingText(*node->value);
    }
    return texts;
}

class UnitStatisticsSampleTest : public CSampleGameTest
{
protected:
    CHeadlessGame m_game;
};

// Six weeks into Hungary's war, units fresh from the muster, units that
// fought and units fighting come back from a save as the running game held
// them: a loaded game goes on as the unbroken one.
TEST_F(UnitStatisticsSampleTest, ALoadedGamesUnitsFightAsTheRunningGamesDid)
{
    m_game.StartNewGame();
    m_game.SetUp(4711);
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 2, 1)));
    CDeclareWarAction declaration(LookupCountryTag("HUN"), LookupCountryTag("CZE"), m_game.GetState().GetDate());
    m_game.GetGameSession().PostCommand(declaration.CreateCommand().release());
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 3, 17)));
    // Text is kept rather than unit pointers, as the load goes into this same game state.
    const std::map<CUnitKey, std::string> running = FightingTexts();
    WriteSaveGame(m_game.GetState(), "save games/fighting.brel");
    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/fighting.brel"));
    m_game.Launch();
    const std::map<CUnitKey, std::string> loaded = FightingTexts();
    // Equal sizes, together with each running ID being found below, mean that no unit is missing
    // and none was added.
    ASSERT_EQ(loaded.size(), running.size());
    for (const auto& [id, text] : running) {
        const auto found = loaded.find(id);
        // Stops before the end iterator is dereferenced, and prints the lost unit's text.
        ASSERT_NE(found, loaded.end()) << text;
        EXPECT_EQ(found->second, text);
    }
}

} // namespace
