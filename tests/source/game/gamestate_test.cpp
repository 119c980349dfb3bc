/*
 * Saves a running game, changes or replaces it, loads the file and compares the result, mostly by
 * saving again and matching the bytes. Play fills the state with distinct values and
 * PlayAnotherGame overwrites many of them, so whatever a load fails to restore shows up. Other
 * tests edit the saved text to drop, damage or add blocks before loading. The state, the id
 * counters and the shared random generator are global, so the order of saving, drawing and loading
 * matters: numbers drawn after a save are what the loaded game must draw next.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "morvanelib/core/random.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/referenceobject.h"
#include "source/game/savegamefile.h"
#include "source/history/historydatabase.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/game/testworld.h"
#include "tests/source/map/mapfixture.h"

namespace
{

// The sample countries on the fixture map.
class GameStateTest : public CMapTest
{
protected:
    void SetUp() override
    {
        CMapTest::SetUp();
        InitIDSystem(0, 1);
        m_world.UseProvincesOf(*CreateMap(nullptr));
        m_world.Install(m_state);
    }

    void TearDown() override
    {
        // The objects hold ids, so they go before the id system shuts down.
        m_objects.clear();
        ShutdownIDSystem();
        CCurrentGameState::DestroyInstance();
        CMapTest::TearDown();
    }

    // Gives every saved block values of its own, as a game in progress has.
    void Play()
    {
        m_state.SetDate(CKovDate(CString("1938.3.12.7")));
        m_state.SetPlayerCountry(m_world.GetCountry(1).GetCountryTag());
        CPlayer player(CString("Anna"), 1);
        // Flag 5 is 0 here while the delegation level is 3. The save writes the level in that
        // place, giving 1 0 1 0 0 3 1.
        player.automation = {1, 0, 1, 0, 0, 0, 1};
        player.delegationLevel = 3;
        m_state.AddPlayer(player);
        m_state.GetFlags().SetFlag(CString("anschluss"));
        m_state.GetGamePlaySettings().SetDifficulty(3);
        // In the order of EIdCounter: rebel 5, convoy 6, theatre 7, unit 8 and leader 120. All
        // differ, so swapped counters would be noticed.
        const int nextIds[] = {5, 6, 7, 8, 120};
        for (int counter = 0; counter < kIdCounterCount; ++counter)
            SetNextId(static_cast<EIdCounter>(counter), nextIds[counter]);
        for (int index = 1; index <= m_world.GetCountryCount(); ++index) {
            // Read, as from a save: this state is not the one the countries ask.
            ReadFromText(m_world.GetCountry(index), "capital = " + std::to_string(index * 3));
            // The raw value is set so that the manpower has odd low digits, which a save that
            // rounds would lose.
            CFixedPoint manpower;
            manpower.SetRaw(index * 1500 + 7);
            m_world.GetCountry(index).SetManpower(manpower);
        }
        for (int id = 1; id <= m_world.GetProvinceCount(); ++id)
            m_world.GetProvince(id).SetVictoryPoints(id % 4);
        m_state.GetNationSizeStatistics().TakeYearlySample("GER", 12, 1937);
        m_state.GetNationSizeStatistics().TakeYearlySample("FRA", 9, 1937);
        m_state.GetNationSizeStatistics().TakeYearlySample("GER", 13, 1938);
        // Three live objects take ids, so the first id handed out after a load must be number 4.
        for (int made = 0; made < 3; ++made)
            m_objects.push_back(std::make_unique<CReferenceObject>(CID::New()));
        SetGlobalRandomSeed(1234);
        ResyncGlobalRandom();
        // The shared generator now stands at seed 1234 with 700 draws, the numbers that the edited
        // saves below look for.
        Draw(700);
    }

    // A different game: the one running when a save is loaded.
    void PlayAnotherGame()
    {
        // Only some values change. The player stays as Play set it, which the test with another
        // player tag in the file relies on.
        m_state.SetDate(CKovDate(CString("1950.1.1")));
        m_state.GetFlags().RemoveAll();
        m_state.GetNationSizeStatistics().TakeYearlySample("ITA", 5, 1950);
        m_state.GetGamePlaySettings().SetDifficulty(0);
        m_state.GetLocalPlayer().delegationLevel = 1;
        ResetIdCounters();
        m_world.GetCountry(2).SetCapital(99);
        m_world.GetProvince(4).SetVictoryPoints(50);
        SetGlobalRandomSeed(99);
        ResyncGlobalRandom();
        Draw(3);
    }

    // The AI's generator seeded 77, with 700 numbers drawn.
    CCountedRandom& DrawForTheAI()
    {
        CCountedRandom& ai = m_state.GetAIRandom();
        ai.Seed(77);
        for (int draw = 0; draw < 700; ++draw)
            ai.GetInteger();
        return ai;
    }

    // Draws from the shared generator and so moves its count, which is part of the save. Compare
    // saves before drawing, not after.
    static std::vector<int> Draw(int count)
    {
        std::vector<int> draws;
        for (int index = 0; index < count; ++index)
            draws.push_back(GetRandomInteger(0));
        return draws;
    }

    // Returns the file's bytes, so that two states can be compared by their saves; the file stays
    // in the test's folder for Load.
    std::string Save(const std::string& name)
    {
        const std::string path = m_directory / name;
        WriteSaveGame(m_state, CString(path.c_str()));
        return ReadFileBytes(path);
    }

    bool Load(const std::string& name) { return m_state.LoadSaveFile(CString((m_directory / name).c_str())); }

    // The save as a game before the generator's state was kept wrote it.
    static std::string WithoutRandomState(std::string saved)
    {
        // Cuts the first random_state block in the text, from its key through the closing brace
        // and line end; the 3 is the length of that ending.
        const std::size_t block = saved.find("random_state={");
        saved.erase(block, saved.find("}\r\n", block) + 3 - block);
        return saved;
    }

    CTestWorld m_world{kSampleTags};
    CCurrentGameState& m_state = GetCurrentGameState();
    CTempDirectory m_directory;
    std::vector<std::unique_ptr<CReferenceObject>> m_objects;
};

} // namespace

TEST_F(GameStateTest, SavedGameLoadsAndContinuesAsTheSavedOneWould)
{
    Play();
    const std::string saved = Save("saved.brel");
    // Drawn after saving, so these are the numbers that the loaded game has to repeat.
    const std::vector<int> nextDraws = Draw(5);
    const int nextUnit = GetNextId(kUnitIds);

    PlayAnotherGame();
    // Starting the id system anew makes sure that the number 4 below doesn't come from the running
    // game's numbering.
    InitIDSystem(1, 1);
    ASSERT_TRUE(Load("saved.brel"));

    EXPECT_TRUE(m_state.IsLoadedFromSave());
    // Saved before the draws below, which would raise the count and make the files differ.
    EXPECT_EQ(Save("again.brel"), saved);
    EXPECT_EQ(Draw(5), nextDraws);
    EXPECT_EQ(GetNextId(kUnitIds), nextUnit);
    EXPECT_EQ(GetNextId(kLeaderIds), 120);
    EXPECT_EQ(CID::New().number, 4u) << "numbering goes on after the saved objects";
    EXPECT_EQ(m_state.GetLocalPlayer().delegationLevel, 3);
    EXPECT_EQ(m_world.GetCountry(2).GetTrueCapital(), 6);
}

// A save without the counter of a type handed none of that type out. Loaded
// after a game that handed some out, it numbers them as a new game does (the
// leaders after the history's), as a process that handed none out would; the
// counters it holds go on as saved.
TEST_F(GameStateTest, ASaveWithoutACounterNumbersThatTypeAsANewGameAfterAnyGame)
{
    const std::pair<const char*, EIdCounter> counters[] = {
        {"rebel", kRebelIds}, {"convoy", kConvoyIds}, {"theatre", kTheatreIds},
        {"unit", kUnitIds},   {"leader", kLeaderIds},
    };
    Play();
    const std::string saved = Save("saved.brel");
    std::array<int, kIdCounterCount> played{};
    for (const auto& [key, counter] : counters)
        played[counter] = GetNextId(counter);
    for (const auto& [key, missing] : counters) {
        std::string text = saved;
        // The leading newline finds the key only at the start of a line, not inside an indented
        // block or a longer key. Adding 1 keeps that newline, and the erase then takes the line
        // with its own ending.
        const size_t line = text.find(std::string("\n") + key + "=") + 1;
        text.erase(line, text.find('\n', line) + 1 - line);
        WriteFileBytes(m_directory / "without.brel", text);
        // 900 is neither a saved value nor a new game's, so a counter left over from the running
        // game fails the check.
        for (const auto& [other, counter] : counters)
            SetNextId(counter, 900);

        ASSERT_TRUE(Load("without.brel")) << key;
        for (const auto& [other, counter] : counters) {
            // The history's leaders already use up ids, so the leaders' counter starts after them;
            // the other types start at 1.
            const int newGame = counter == kLeaderIds ? GetHistoryDataBase().GetNewGameLeaderId() : 1;
            EXPECT_EQ(GetNextId(counter), counter == missing ? newGame : played[counter])
                << key << " left out, " << other;
        }
    }
}

// The AI's choices draw from the game state's own generator: a loaded game
// draws on where the saved one stood. A lone number is a seed with no draws.
// Past 2^32 draws the save keeps the rest of the count and the generator
// itself: the load draws on without replaying billions of draws.
TEST_F(GameStateTest, AGameBeyond2To32DrawsSavesAndLoads)
{
    Play();
    // Copied while the count is still 700, because this is the state that goes with the long count
    // too.
    const CSimpleRandom generator = *GetGlobalRandomAtCount();
    // Adding whole multiples of STATE_SIZE keeps the same place within the state, so the generator
    // of draw 700 still fits the count. A count that doesn't fit its state is refused on loading.
    const int64_t longCount = 700 + int64_t{CSimpleRandom::STATE_SIZE} * 7000000;
    SetGlobalRandomCount(longCount);
    RestoreGlobalRandom(generator);
    const std::string saved = Save("saved.brel");
    // The count is split at 31 bits: 2 * 2^31 + 73033404 = 4368000700, which is 700 + 624 *
    // 7000000.
    EXPECT_NE(saved.find("count=73033404\r\ncount_high=2\r\nrandom_state={"), std::string::npos);
    const std::vector<int> nextDraws = Draw(5);

    PlayAnotherGame();
    ASSERT_TRUE(Load("saved.brel"));
    EXPECT_EQ(GetGlobalRandomCount(), longCount);
    EXPECT_EQ(Save("again.brel"), saved);
    EXPECT_EQ(Draw(5), nextDraws);
    EXPECT_EQ(GetGlobalRandomCount(), longCount + 5);
}

// A save without the state replays the count from the seed, and the game
// saves the state from then on.
TEST_F(GameStateTest, ASaveWithoutTheGeneratorsStateReplaysItsDraws)
{
    Play();
    const std::string saved = Save("saved.brel");
    const std::vector<int> nextDraws = Draw(5);
    WriteFileBytes(m_directory / "replayed.brel", WithoutRandomState(saved));

    PlayAnotherGame();
    ASSERT_TRUE(Load("replayed.brel"));
    // The file loaded had no state, yet the new save matches the full one, so the replay ended in
    // exactly the saved state.
    EXPECT_EQ(Save("again.brel"), saved);
    EXPECT_EQ(Draw(5), nextDraws);
}

// The AI's generator is kept as the shared one is: its state, so that a
// load puts it back without replaying; a save without the state replays
// the count, and one with the seed alone starts from the seed.
TEST_F(GameStateTest, TheAIGeneratorGoesOnFromWhereTheSaveLeftIt)
{
    Play();
    CCountedRandom& ai = DrawForTheAI();
    const std::string saved = Save("saved.brel");
    const std::size_t block = saved.find("ai_seed={\r\n    seed=77\r\n    count=700\r\n    random_state={");
    ASSERT_NE(block, std::string::npos);
    // A brace right after a line end closes the outer block, as the inner one's brace is indented.
    // The 3 takes in the brace but leaves its line end for the replacement.
    const std::size_t blockEnd = saved.find("\r\n}", block) + 3;
    // This is draw 701 of seed 77, expected whether the state is restored or replayed; the seed
    // alone must give draw 1 instead.
    const int next = ai.GetInteger();
    CCountedRandom fresh;
    fresh.Seed(77);
    const int first = fresh.GetInteger();

    std::string withoutState = saved;
    const std::size_t state = withoutState.find("    random_state={", block);
    // The 7 covers four spaces, the brace and the two characters of the line end.
    withoutState.erase(state, withoutState.find("    }\r\n", state) + 7 - state);
    std::string seedOnly = saved;
    seedOnly.replace(block, blockEnd - block, "ai_seed=77");
    const std::pair<std::string, int> cases[] = {{saved, next}, {withoutState, next}, {seedOnly, first}};
    for (const auto& [text, expected] : cases) {
        WriteFileBytes(m_directory / "loaded.brel", text);
        // Another seed before each load, so a load that left the AI's generator alone can't pass
        // by chance.
        ai.Seed(5);
        ASSERT_TRUE(Load("loaded.brel"));
        EXPECT_EQ(ai.GetInteger(), expected) << text.substr(block, 80);
    }
}

TEST_F(GameStateTest, AnAIGeneratorBeyond2To32DrawsSavesAndLoads)
{
    Play();
    CCountedRandom& ai = DrawForTheAI();
    const int64_t longCount = 700 + int64_t{CSimpleRandom::STATE_SIZE} * 7000000;
    ai.Place(77, longCount, ai.GetGenerator());
    const std::string saved = Save("saved.brel");
    EXPECT_NE(saved.find("ai_seed={\r\n    seed=77\r\n    count=73033404\r\n    count_high=2\r\n    random_state={"),
              std::string::npos);
    // A copy made after the save draws on by itself, unaffected by the new seed and the load.
    CCountedRandom expected = ai;

    ai.Seed(5);
    ASSERT_TRUE(Load("saved.brel"));
    EXPECT_EQ(ai.GetCount(), longCount);
    EXPECT_EQ(Save("again.brel"), saved);
    EXPECT_EQ(ai.GetInteger(), expected.GetInteger());
    EXPECT_EQ(ai.GetCount(), longCount + 1);
}

TEST_F(GameStateTest, SaveHoldsTheBlocksInTheirOrder)
{
    Play();
    const std::string saved = Save("saved.brel");
    const char* keys[] = {"date=\"1938.3.12.7\"", "player=\"GER\"", "ai={", "1 0 1 0 0 3 1 }", "rebel=5",
                          "convoy=6", "theatre=7", "unit=8", "leader=120", "seed=1234", "count=700",
                          "flags={", "anschluss=yes", "gameplaysettings={", "id={", "1={", "14={", "GER={", "POL={",
                          "sunk_ships={", "weather={", "faction={", "diplomacy={", "combat={",
                          "income_statistics={", "nation_size_statistics={", "ledger_data={", "name=\"GER\"",
                          "inflation_statistics={"};
    size_t position = 0;
    for (const char* key : keys) {
        // Each search starts where the last key was found, so a key that stands only before its
        // predecessor fails the test.
        const size_t found = saved.find(key, position);
        ASSERT_NE(found, std::string::npos) << key;
        position = found;
    }
    // The newline matters: without it, the block of a province such as 10 would match as well.
    EXPECT_EQ(saved.find("\n0={"), std::string::npos) << "the null province is never saved";
    EXPECT_EQ(saved.find("\n---={"), std::string::npos) << "the null country is never saved";
    EXPECT_EQ(saved.substr(saved.size() - 3), "}\r\n");
}

TEST_F(GameStateTest, BadSaveIsRefusedAndLeavesTheRunningGameAlone)
{
    Play();
    const std::string saved = Save("saved.brel");
    // Changes the first match only. The text must occur in the save, since replace throws when
    // find returns npos.
    const auto replaced = [&saved](const std::string& from, const std::string& to) {
        std::string text = saved;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case
    {
        const char* name;
        std::string content;
    };
    std::string damagedState = saved;
    const std::string stateKey = "random_state={\r\n";
    // Flips one bit inside the state and keeps the file's length and layout, so only a check of
    // the state's content can catch it.
    damagedState[damagedState.find(stateKey) + stateKey.size() + 40] ^= 1;
    std::string aiCount = saved;
    // Searched from the AI's block, because the shared generator has a count of its own elsewhere.
    // The copies below start from the same text, so this position holds for them too.
    const std::size_t aiBlock = aiCount.find("count=", aiCount.find("ai_seed={"));
    aiCount.replace(aiBlock, aiCount.find('\r', aiBlock) - aiBlock, "count=4294967295");
    std::string aiOtherCount = saved;
    // Adds a digit to the AI's count, so the count no longer fits the state saved with it.
    aiOtherCount.insert(aiOtherCount.find('\r', aiBlock), "1");
    std::string aiDamagedState = saved;
    aiDamagedState[aiDamagedState.find(stateKey, aiBlock) + stateKey.size() + 40] ^= 1;
    std::string aiLongWithoutState = aiOtherCount;
    const std::size_t aiState = aiLongWithoutState.find("    random_state={", aiBlock);
    // Puts the high part of the count where the state was. The count is then too long to replay
    // and there is no state to restore.
    aiLongWithoutState.replace(aiState, aiLongWithoutState.find("    }\r\n", aiState) + 7 - aiState,
                               "    count_high=2\r\n");
    // Several cases are sound until late in the file, such as the renamed province followed by
    // data after the end. They show that blocks already read are not kept when a later one fails.
    const Case cases[] = {
        {"cut in the middle", saved.substr(0, saved.size() / 2)},
        {"draw count beyond any game's", replaced("count=700", "count=4294967295")},
        {"draw count beyond a replay without the state",
         WithoutRandomState(replaced("count=700", "count=700\r\ncount_high=2"))},
        {"random state of another draw count", replaced("count=700", "count=701")},
        {"damaged random state", damagedState},
        {"AI draw count beyond any game's", aiCount},
        {"AI draw count beyond a replay without the state", aiLongWithoutState},
        {"AI random state of another draw count", aiOtherCount},
        {"damaged AI random state", aiDamagedState},
        {"cut before the last brace", saved.substr(0, saved.size() - 3)},
        {"bad number in a country", replaced("capital=3", "capital=three")},
        {"id counter below 1", replaced("unit=8", "unit=-4")},
        {"province as a single value", replaced("3={", "3=5 x={")},
        {"id of no machine", replaced("type=4713", "type=7")},
        {"date as a block", replaced("date=\"1938.3.12.7\"", "date={ rebel=2 }")},
        {"data after the game state", saved + "GER={ capital=1 }\r\n"},
        {"province renamed in a bad save", replaced("3={", "3={ name=\"Nowhere\" ") + "GER={ capital=1 }\r\n"},
        {"empty file", ""},
    };
    // The running game must differ from the saved one, or values taken from a refused file would
    // go unseen.
    PlayAnotherGame();
    const std::string running = Save("running.brel");
    for (const Case& c : cases) {
        WriteFileBytes(m_directory / "bad.brel", c.content);
        // A recorder for each case keeps the errors of earlier files out of this one's check.
        CLogRecorder log;
        EXPECT_FALSE(Load("bad.brel")) << c.name;
        EXPECT_EQ(Save("after.brel"), running) << c.name;
        EXPECT_NE(m_world.GetProvince(3).GetTemplateName(), CString("Nowhere")) << c.name;
        const std::vector<std::string> errors = log.GetLines(LOG_ERROR);
        ASSERT_FALSE(errors.empty()) << c.name;
        EXPECT_NE(errors.back().find("bad.brel"), std::string::npos) << c.name << ": " << errors.back();
        EXPECT_NE(errors.back().find("line"), std::string::npos) << c.name << ": " << errors.back();
    }
    CLogRecorder log;
    EXPECT_FALSE(Load("missing.brel"));
    EXPECT_NE(log.GetLines(LOG_ERROR).back().find("missing.brel"), std::string::npos);
}

TEST_F(GameStateTest, ForeignBlocksAreSkippedAndTheRestIsRead)
{
    Play();
    const std::string saved = Save("saved.brel");
    std::string text = saved;
    // XYZ is no sample country and 999 no province of the map. Both blocks are well formed, so
    // they are skipped rather than making the load fail.
    const std::string foreign = "XYZ={\r\n    capital=77\r\n}\r\n999={\r\n    points=9\r\n}\r\n";
    text.insert(text.find("GER={"), foreign);
    text.replace(text.find("player=\"GER\""), 12, "player=\"FRA\"");
    WriteFileBytes(m_directory / "foreign.brel", text);

    PlayAnotherGame();
    ASSERT_TRUE(Load("foreign.brel"));
    // The running game's player is still GER, so reading FRA from the file would change this save.
    EXPECT_EQ(Save("again.brel"), saved) << "the player tag is not read either";
}

TEST_F(GameStateTest, MultiplayerSaveLeavesOutTheLocalAutomation)
{
    Play();
    const std::string singlePlayer = Save("single.brel");
    m_state.SetMultiplayer(true);
    EXPECT_EQ(Save("multi.brel").find("\nai={"), std::string::npos) << "the countries hold AI strategies of their own";

    // The file holds level 3 and flag 0 set. Different local values show that a load in
    // multiplayer leaves the player's own settings alone.
    m_state.GetLocalPlayer().delegationLevel = 1;
    m_state.GetLocalPlayer().automation[0] = 0;
    m_world.GetCountry(1).SetCapital(0);
    ASSERT_TRUE(Load("single.brel"));
    EXPECT_EQ(m_state.GetLocalPlayer().delegationLevel, 1);
    EXPECT_EQ(m_state.GetLocalPlayer().automation[0], 0);
    EXPECT_EQ(m_world.GetCountry(1).GetTrueCapital(), 3) << "the keys after the automation are read";
}

TEST_F(GameStateTest, AutomationBlockCarriesTheDelegationLevelInPlaceOfFlagFive)
{
    CPlayer player(CString("Anna"), 1);
    // Flag 5 is 1 and the level 2, so the sixth number tells which of them was written.
    player.automation = {0, 0, 0, 0, 0, 1, 0};
    player.delegationLevel = 2;
    m_state.AddPlayer(player);
    const std::string saved = Save("saved.brel");
    EXPECT_NE(saved.find("ai={\r\n0 0 0 0 0 2 0 }"), std::string::npos) << saved;

    ASSERT_TRUE(Load("saved.brel"));
    // The load puts the 2 into the level only, and flag 5 keeps the value that it had in the
    // running game.
    EXPECT_EQ(m_state.GetLocalPlayer().automation[5], 1) << "flag 5 itself is not saved";
    EXPECT_EQ(m_state.GetLocalPlayer().delegationLevel, 2);
}

TEST_F(GameStateTest, LoadingStartsFromAnEmptyWorld)
{
    Play();
    std::string text = Save("saved.brel");
    const size_t block = text.find("POL={");
    // The block ends with the first brace at the start of a line.
    text.erase(block, text.find("\n}\r\n", block) + 4 - block);
    WriteFileBytes(m_directory / "without.brel", text);

    // The running game still has Poland's capital, 8 * 3 = 24. The file says nothing of Poland, so
    // the 0 below shows that the load clears countries first, while country 7 gets its 21 from the
    // file.
    ASSERT_TRUE(Load("without.brel"));
    EXPECT_EQ(m_world.GetCountry(8).GetTrueCapital(), 0);
    EXPECT_EQ(m_world.GetCountry(7).GetTrueCapital(), 21);
}
