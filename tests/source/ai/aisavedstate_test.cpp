/*
 * Checks that the AI ministers' state survives saving and loading. The first test writes a running
 * game, loads it and compares the countdowns, then does the same with the state cut out of the
 * text. The second puts single bad entries into a good save and expects each load to be refused.
 * The third sends one CSavedMinister through text and back without a game file. Loading only holds
 * the state: the ministers take it over at Launch, so the order of load, launch and compare
 * matters.
 */
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "source/ai/aisavedstate.h"
#include "source/ai/kovai.h"
#include "source/ai/ministers.h"
#include "source/country/country.h"
#include "source/economy/technology.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/kovdate.h"
#include "source/game/savegamefile.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/game/samplegame.h"

namespace
{

class AISavedStateTest : public CSampleGameTest
{
protected:
    CCurrentGameState& State() { return GetCurrentGameState(); }

    // Every AI's ministers' countdowns, in country and office order.
    std::vector<int> Countdowns()
    {
        std::vector<int> countdowns;
        for (int index = 0; index < State().GetNumCountries(); ++index) {
            // A country without an AI gives null and adds nothing, so the list has no gaps for it.
            const CKovAI* ai = State().FindAI(index);
            for (const auto* node = ai ? ai->GetMinisters().GetHead() : nullptr; node; node = node->next)
                countdowns.push_back(node->value->GetCountdown());
        }
        return countdowns;
    }

    CHeadlessGame m_game;
};

// A loaded game's ministers go on from their saved countdowns; a save
// without the AI's state loads with ministers that draw theirs afresh.
TEST_F(AISavedStateTest, ALoadedGamesMinistersGoOnFromTheSavedCountdowns)
{
    m_game.StartNewGame();
    m_game.SetUp(1936);
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 9, 7)));
    const std::vector<int> saved = Countdowns();
    ASSERT_FALSE(saved.empty());
    WriteSaveGame(State(), "save games/ministers.brel");
    const std::string text = ReadGameFile("save games/ministers.brel");
    // Makes sure the state was written at all. Otherwise the older save made below would be the
    // same text and prove nothing.
    ASSERT_NE(text.find("ai_ministers={"), std::string::npos);

    ASSERT_TRUE(State().LoadSaveFile("save games/ministers.brel"));
    WriteSaveGame(State(), "save games/loaded.brel");
    // Saving again before Launch must give the same text, which shows that the loaded state is
    // kept although no minister has it yet.
    EXPECT_EQ(ReadGameFile("save games/loaded.brel"), text) << "held until the AI starts";
    m_game.Launch();
    EXPECT_EQ(Countdowns(), saved);

    std::string older = text;
    // Cuts out every country's block by counting braces from the first one. For "ai_ministers={
    // a={ } }" the depth goes 1, 2, 1, 0, and end then stands just past the last brace, so the
    // inner block does not end the cut early.
    for (std::size_t at = older.find("ai_ministers={"); at != std::string::npos; at = older.find("ai_ministers={")) {
        std::size_t end = older.find('{', at) + 1;
        for (int depth = 1; depth > 0; ++end)
            depth += older[end] == '{' ? 1 : older[end] == '}' ? -1 : 0;
        older.erase(at, end - at);
    }
    WriteGameFile("save games/older.brel", older);
    ASSERT_TRUE(State().LoadSaveFile("save games/older.brel"));
    m_game.Launch();
    for (int countdown : Countdowns())
        EXPECT_EQ(countdown, 0) << "drawn at the first hour";
}

// Each bad value in a country's AI state refuses the whole save.
TEST_F(AISavedStateTest, ABadValueInTheAIStateRefusesTheSave)
{
    m_game.StartNewGame();
    m_game.SetUp(1936);
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 2, 3)));
    WriteSaveGame(State(), "save games/good.brel");
    const std::string good = ReadGameFile("save games/good.brel");
    // The line break in front of GER ties the search to a line start, so a mention of the tag
    // elsewhere is not taken for the country's own block. A missing country also ends in npos and
    // fails below.
    const std::size_t block = good.find("ai_ministers={", good.find("\nGER={"));
    ASSERT_NE(block, std::string::npos);
    // Floats are saved as the integer with the same bits: 2139095040 is 0x7F800000, infinity, and
    // 1069547520 is 0x3FC00000, or 1.5.
    const struct
    {
        const char* entry;
        const char* fault;
    } cases[] = {
        {"foreign={ countdown=0 }", "a countdown that never runs out"},
        {"foreign={ countdown=27 }", "beyond the longest countdown"},
        {"politics={ last_day=31 }", "no day of a month: they count from 0"},
        {"foreign={ war_target=\"GER\" }", "its own country as war target"},
        {"foreign={ war_target=\"XXX\" }", "no country as war target"},
        {"foreign={ proposal_score=2139095040 }", "an infinite score"},
        {"tech={ folder_weight=1069547520 }", "a weight of 1.5"},
        {"request={ type=\"no_such_brigade\" priority=3 }", "no sub-unit type"},
    };
    for (const auto& entry : cases) {
        // Starts from the good text each time, so a case holds just one fault and the offset found
        // above stays right.
        std::string bad = good;
        bad.insert(block + std::string("ai_ministers={").size(), std::string(" ") + entry.entry + " ");
        WriteGameFile("save games/bad.brel", bad);
        EXPECT_FALSE(State().LoadSaveFile("save games/bad.brel")) << entry.fault;
    }
    // The largest values allowed, one below the refused 27 and 31. This also shows that an
    // inserted entry is not refused merely for being there.
    std::string valid = good;
    valid.insert(block + std::string("ai_ministers={").size(), " foreign={ countdown=26 last_day=30 } ");
    WriteGameFile("save games/valid.brel", valid);
    EXPECT_TRUE(State().LoadSaveFile("save games/valid.brel")) << "the bounds themselves";
}

// Scores and weights come back bit for bit: the scripts compare them.
TEST_F(AISavedStateTest, AMinistersScoresWeightsAndWarTargetComeBackExactly)
{
    m_game.StartNewGame();
    const CCountryTag germany = LookupCountryTag("GER");
    CSavedMinister written(germany);
    written.countdown = 7;
    written.lastDay = 0;
    // A third has no exact binary or short decimal form, so a save that rounded it would be
    // caught.
    written.proposalScore = -1.0f / 3.0f;
    written.warTarget = LookupCountryTag("POL");
    written.warTargetScore = 0.1f;
    const int folders = GetTechnologyDataBase().GetNumberOfFolders();
    // The loop includes the upper bound and so writes one weight more than there are folders. With
    // 4 folders that makes five weights of 0.2, which add up to about 1.
    for (int folder = 0; folder <= folders; ++folder)
        written.folderWeights.push_back(1.0f / static_cast<float>(folders + 1));

    CSavedMinister read(germany);
    ReadFromText(read, WriteToText(written));
    EXPECT_EQ(read.countdown, 7);
    EXPECT_EQ(read.lastDay, 0) << "the first day of a month";
    // Compares the bits and not the values, so even a difference in the last place fails.
    EXPECT_EQ(std::bit_cast<unsigned int>(read.proposalScore), std::bit_cast<unsigned int>(written.proposalScore));
    EXPECT_EQ(read.warTarget, written.warTarget);
    EXPECT_EQ(std::bit_cast<unsigned int>(read.warTargetScore), std::bit_cast<unsigned int>(0.1f));
    EXPECT_EQ(read.folderWeights, written.folderWeights);
}

} // namespace
