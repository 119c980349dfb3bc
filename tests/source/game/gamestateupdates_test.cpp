#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "morvanelib/core/random.h"
#include "morvanelib/net/command.h"
#include "morvanelib/net/session.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/diplomacy/declarewaraction.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/kovdate.h"
#include "source/game/savegamefile.h"
#include "source/map/building.h"
#include "source/map/province.h"
#include "source/modifiers/modifier.h"
#include "source/modifiers/modifiertype.h"
#include "source/script/effect.h"
#include "source/script/eventscope.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/game/samplegame.h"

namespace
{

// Every province's totals and every country's national modifier, by id or
// index, then by type.
struct CModifierTotals
{
    std::vector<std::vector<int>> provinces;
    std::vector<std::vector<int>> countries;
};

std::vector<int> ValuesOf(const CModifier& modifier)
{
    std::vector<int> values;
    for (int type = 0; type < GetModifierTypeCount(); ++type)
        values.push_back(modifier.GetValue(type).GetRaw());
    return values;
}

CModifierTotals ModifierTotals(const CCurrentGameState& state)
{
    CModifierTotals totals;
    for (int id = 0; id < state.GetNumProvinces(); ++id) {
        const CProvince* province = state.GetProvince(id);
        totals.provinces.push_back(province ? ValuesOf(province->GetModifiers()) : std::vector<int>{});
    }
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        CCountry* country = state.GetCountryByIndex(index);
        totals.countries.push_back(country ? ValuesOf(country->GetGlobalModifier()) : std::vector<int>{});
    }
    return totals;
}

void AddDifferences(const char* holder, const std::vector<std::vector<int>>& held,
                    const std::vector<std::vector<int>>& built, std::vector<std::string>& differences)
{
    for (size_t at = 0; at < held.size(); ++at) {
        const std::vector<int> none;
        const std::vector<int>& other = at < built.size() ? built[at] : none;
        for (size_t type = 0; type < held[at].size(); ++type) {
            const std::string rebuilt = type < other.size() ? std::to_string(other[type]) : "none";
            if (type >= other.size() || other[type] != held[at][type])
                differences.push_back(std::string(holder) + " " + std::to_string(at) + " type " + std::to_string(type) +
                                      ": " + std::to_string(held[at][type]) + " against " + rebuilt);
        }
    }
}

// The values of the first totals that the second do not hold alike.
std::vector<std::string> Differences(const CModifierTotals& held, const CModifierTotals& built)
{
    std::vector<std::string> differences;
    AddDifferences("province", held.provinces, built.provinces, differences);
    AddDifferences("country", held.countries, built.countries, differences);
    return differences;
}

// Draws from the shared generator every hour, as the game's model will.
class CDrawingGame : public CHeadlessGame
{
public:
    bool OnHour() override
    {
        GetRandomInteger(0);
        return true;
    }
};

class ModifierTotalsTest : public CSampleGameTest
{
protected:
    CCurrentGameState& State() { return m_game.GetState(); }

    CDrawingGame m_game;
};

class YearAheadModifierTotalsTest : public ModifierTotalsTest
{
};

// Changed between two hours, a source of the totals reaches them by the end
// of the next hour, as a game loaded from a save of that moment builds them.
// A province modifier with a national revolt risk is summed by its country,
// whose revolt risk the provinces read back: gone after its day, it must
// leave no revolt risk behind in them. A building's level and a neutrality
// are rebuilt alone, a war exhaustion moves the revolt risk and rebuilds all.
TEST_F(ModifierTotalsTest, ASourceChangedBetweenTheHoursLeavesTheTotalsALoadedGameBuilds)
{
    const auto provinceModifier = [this](const char* tag, int days) {
        return [this, tag, days] { LookupCountryTag(tag).GetCountry()->GetCapitalLocation()->AddTimedModifier("hard_player", days); };
    };
    const auto effect = [](const char* tag, const char* text) {
        return [tag, text] {
            CEffect block;
            ReadFromText(block, text);
            CEventScope scope(0);
            scope.SetCountry(LookupCountryTag(tag));
            block.Execute(scope, 0);
        };
    };
    const auto building = [](const char* tag, const char* name) {
        return [tag, name] {
            LookupCountryTag(tag).GetCountry()->GetCapitalLocation()->SetBuildingLevel(
                GetBuildingDataBase().GetBuildingByName(name), CFixedPoint(7), true);
        };
    };
    const auto neutrality = [](const char* tag) {
        return [tag] { LookupCountryTag(tag).GetCountry()->ChangeNeutrality(CFixedPoint(-20)); };
    };
    const auto warExhaustion = [](const char* tag) {
        return [tag] { LookupCountryTag(tag).GetCountry()->ChangeWarExhaustion(CFixedPoint(4)); };
    };
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a province modifier gone after its day", provinceModifier("FRA", 0)},
        {"a province modifier for a month", provinceModifier("ITA", 30)},
        {"an effect's dissent", effect("GER", "dissent = 1")},
        {"a capital's industry rebuilt alone", building("ENG", "industry")},
        {"a capital's radar station rebuilt alone", building("SWE", "radar_station")},
        {"a neutrality", neutrality("SWI")},
        {"a war exhaustion", warExhaustion("ITA")},
    };
    m_game.StartNewGame();
    m_game.SetUp(1936);
    CKovDate date(1936, 1, 2, 3);
    for (const auto& [what, change] : changes) {
        ASSERT_TRUE(m_game.RunUntil(date));
        change();
        date.AddHours(2);
        ASSERT_TRUE(m_game.RunUntil(date));
        const CModifierTotals held = ModifierTotals(State());
        WriteSaveGame(State(), "save games/changed.brel");
        ASSERT_TRUE(State().LoadSaveFile("save games/changed.brel"));
        m_game.Launch();
        EXPECT_EQ(Differences(held, ModifierTotals(State())), std::vector<std::string>{}) << what;
    }
}

// At every hour of a year of wars the game goes on with the totals that a
// rebuild from its sources alone gives, which is what a loaded game holds.
TEST_F(YearAheadModifierTotalsTest, EveryHourOfAYearOfWarsGoesOnWithTheTotalsItsSourcesGive)
{
    m_game.StartNewGame();
    m_game.SetUp(77);
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 2, 1, 0)));
    for (const auto& [actor, recipient] : {std::pair{"HUN", "CZE"}, {"GER", "POL"}, {"SOV", "FIN"}}) {
        CDeclareWarAction war(LookupCountryTag(actor), LookupCountryTag(recipient), State().GetDate());
        m_game.GetGameSession().PostCommand(war.CreateCommand().release());
    }
    for (CKovDate date(1936, 2, 1, 1); date < CKovDate(1936, 12, 31, 0); date.AddHours(1)) {
        ASSERT_TRUE(m_game.RunUntil(date));
        // What the next hour starts with.
        State().RefreshStaleModifierTotals();
        const CModifierTotals held = ModifierTotals(State());
        State().RefreshModifierTotals();
        const std::vector<std::string> differences = Differences(held, ModifierTotals(State()));
        ASSERT_EQ(differences, std::vector<std::string>{}) << date.ToString().GetString();
    }
}

} // namespace
