/*
 * Checks that effects which choose their targets by lot do so repeatably on the sample world: the
 * description names the countries the run then reaches, and one seed played twice gives equal save
 * games. The fixture reads the effects block for a test, and RunLots describes and executes it in
 * one scope with the draws restarted in between. What the run did is read back from flags on the
 * countries and on the game state. Those flags outlast a run, so the tests either clear them or
 * start a new game before they run the block again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/config/flags.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/savegamefile.h"
#include "source/script/effect.h"
#include "source/script/eventscope.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/game/samplegame.h"
#include "tests/support/fixturepath.h"

namespace
{

// The effects drawn by lot of tests/fixtures/script/lots.txt on the sample
// world, run as an owner runs its block: described, then executed in a
// scope reseeded from the same seed.
class SampleEffectsTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_game.StartNewGame();
        // The recorder has to exist before the read, so that a fault in the block's text shows up
        // here and not as a puzzling result in a test.
        CLogRecorder log;
        const std::string path = std::string(FixturesDir()) + "/script/lots.txt";
        m_lots.Read(*OpenDataFile(path.c_str()));
        EXPECT_EQ(log.GetLines(LOG_ERROR), std::vector<std::string>());
    }

    static CEventScope GermanScope(int seed)
    {
        CEventScope scope(seed);
        scope.SetCountry(LookupCountryTag("GER"));
        // The country must be set first, because the capital is looked up through the scope's own
        // country.
        scope.SetProvince(CountryOf(scope.GetOwnCountry())->GetCapital());
        return scope;
    }

    // Runs the effects in a scope of the seed; answers their description.
    std::string RunLots(int seed)
    {
        CEventScope scope = GermanScope(seed);
        const std::string text = DescribeEffects(m_lots, scope).GetCharPtr();
        // Puts the draws back to the seed's first number, whatever the description used up.
        scope.ReseedRandom();
        m_lots.Execute(scope, 0);
        return text;
    }

    // The countries whose flag of the name is set; the flag is cleared.
    std::vector<CCountryTag> TakeFlagged(const char* flag) const
    {
        std::vector<CCountryTag> flagged;
        for (int index = 1; index < m_game.GetState().GetNumCountries(); ++index) {
            CCountry* country = m_game.GetState().GetCountryByIndex(index);
            if (country->GetFlags().HasFlag(flag))
                flagged.push_back(country->GetCountryTag());
            // Without this a country drawn for one seed would be counted again for the next, as
            // the game is not restarted between seeds.
            country->GetFlags().ClrFlag(flag);
        }
        return flagged;
    }

    static std::string Header(const CCountryTag& tag) { return "(" + std::string(tag.GetName().GetCharPtr()) + "): "; }

    static int CountHeaders(const std::string& text)
    {
        int count = 0;
        for (size_t at = text.find("): "); at != std::string::npos; at = text.find("): ", at + 1))
            ++count;
        return count;
    }

    CHeadlessGame m_game;
    CEffect m_lots;
};

TEST_F(SampleEffectsTest, TheDrawnTargetsAreTheOnesTheDescriptionNamed)
{
    std::set<int> drawnCountries;
    for (int seed = 1; seed <= 12; ++seed) {
        const std::string text = RunLots(seed);
        const std::vector<CCountryTag> country = TakeFlagged("drawn_country");
        const std::vector<CCountryTag> neighbour = TakeFlagged("drawn_neighbour");
        ASSERT_EQ(country.size(), 1u) << seed;
        ASSERT_EQ(neighbour.size(), 1u) << seed;
        EXPECT_NE(country[0], LookupCountryTag("GER"));
        EXPECT_NE(text.find(Header(country[0])), std::string::npos) << text;
        EXPECT_NE(text.find(Header(neighbour[0])), std::string::npos) << text;
        // One header for the country and one for the neighbour; a third would mean a target that
        // was not drawn.
        EXPECT_EQ(CountHeaders(text), 2) << text;
        drawnCountries.insert(country[0].GetIndex());
    }
    // The lot falls on more than one country.
    EXPECT_GT(drawnCountries.size(), 1u);
    // These flags are not cleared between seeds, so the checks cover all twelve runs together.
    CFlags& flags = m_game.GetState().GetFlags();
    EXPECT_TRUE(flags.HasFlag("first_lot") || flags.HasFlag("second_lot"));
    EXPECT_FALSE(flags.HasFlag("never_drawn"));
}

TEST_F(SampleEffectsTest, OneSeedTwiceSavesIdenticalGames)
{
    RunLots(1936);
    WriteSaveGame(m_game.GetState(), "save games/first.brel");
    m_game.StartNewGame();
    RunLots(1936);
    WriteSaveGame(m_game.GetState(), "save games/second.brel");
    const std::string first = ReadGameFile("save games/first.brel");
    EXPECT_EQ(ReadGameFile("save games/second.brel"), first);
    // Two saves would also match if the block had done nothing, so the flag must be there.
    EXPECT_NE(first.find("drawn_country"), std::string::npos);

    m_game.StartNewGame();
    WriteSaveGame(m_game.GetState(), "save games/untouched.brel");
    EXPECT_EQ(ReadGameFile("save games/untouched.brel").find("drawn_country"), std::string::npos);
}

} // namespace
